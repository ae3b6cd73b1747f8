// The export and import modes of the built program: the real hledger and
// ledger reading its journal, the folder's lock, --folder, and the exit
// statuses of usage errors.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "storage/index_file.h"
#include "exchange_fixture.h"
#include "support/headless.h"
#include "support/register_files.h"
#include "exchange/exchange.h"

namespace {

// Runs the built program as a shell would and checks what it leaves behind. A test writes an index
// and registers into its own folder, calls the program through Shell, then compares the exit
// status, both output streams and the files. Exported journals and CSV files are handed on to
// outside tools, whose reading is compared with values worked out from the register bytes. The
// accounts added so far are the state the helpers share.
class ExchangeProgram : public Headless {
 protected:
  // A status of -1 means that the shell did not exit normally, so it cannot be mistaken for the 0,
  // 1 or 2 that the tests expect.
  struct Result {
    int status = -1;
    std::string out, err;
  };

  // Runs a shell command line in the test's folder.
  Result Shell(const std::string& command) {
    // The parentheses make the redirections cover a whole pipeline, so the messages of every
    // program in it land in stderr.txt. A redirection inside the command, such as >/dev/full,
    // still wins for that command. The status of a pipeline is that of its last program, so tests
    // that pipe also compare the text.
    std::string line = "cd '" + Folder() + "' && (" + command + ") >stdout.txt 2>stderr.txt";
    // std::system gives a wait status, not an exit code: an exit with 2 has to be unpacked by
    // WEXITSTATUS before it can be compared with 2.
    int raw = std::system(line.c_str());
    Result result;
    result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    // Both files are read before they are removed, and they are removed so that the folder holds
    // just what the test and the command put there. The usage error test relies on this when it
    // expects an empty listing.
    result.out = ReadFileBytes("stdout.txt");
    result.err = ReadFileBytes("stderr.txt");
    ::unlink((Folder() + "/stdout.txt").c_str());
    ::unlink((Folder() + "/stderr.txt").c_str());
    return result;
  }

  // The path may hold blanks, so shell command lines put it in single quotes; execl takes it as it
  // is.
  static std::string Program() { return std::string(PENNYROL_BINARY_DIR) + "/pennyrol"; }
  // hledger and ledger on a journal, in a UTF-8 locale (hledger reads its
  // files as the locale's encoding, and the test may run with none set).
  static std::string Hledger(const std::string& args) { return "LC_ALL=C.UTF-8 hledger " + args; }
  static std::string Ledger(const std::string& args) { return "LC_ALL=C.UTF-8 ledger " + args; }

  // The folder's CSV export to out.csv, then `command` run on it.
  Result AfterExport(const std::string& command) {
    Result exported = Shell("'" + Program() + "' --export csv --output out.csv");
    // This has to be an EXPECT: the ASSERT macros return without a value and do not compile in a
    // function that returns a Result. The command therefore runs even after a failed export, and
    // both failures are reported.
    EXPECT_EQ(exported.status, 0) << exported.err;
    return Shell(command);
  }
  // The folder's CSV export, read by a Python program run by `python`.
  Result ExportReadBy(const std::string& python, const std::string& program) {
    // The program text stands between double quotes for the shell, so it must use single quotes
    // for its Python strings and hold no double quote, dollar sign or backquote.
    return AfterExport(python + " -c \"" + program + "\"");
  }

  // Adds one account to the index and writes its register. The index file is written anew from
  // index_ on each call, so it lists the accounts in the order of the calls, and earlier ones are
  // kept. Two accounts in one test need different register names, or the second register replaces
  // the first.
  void AddAccount(const std::string& typeCard, const std::string& number, const std::string& registerName,
                  const std::string& registerBytes) {
    index_ += AccountBytes(typeCard, number, registerName);
    WriteFileBytes("Pennyrol.Dex", index_);
    WriteFileBytes(registerName + ".Dat", registerBytes);
  }

  // The last balance of a register's bytes, as the journal tools show it.
  static std::string LastBalance(const std::string& registerBytes) {
    // The last eight bytes of a register are the balance of its last record, in cents. They are
    // copied out with memcpy because they need not be aligned for an int64_t. The bytes must
    // number at least eight. A balance of -6525 becomes "$-65.25", with the sign after the dollar.
    int64_t balance = 0;
    std::memcpy(&balance, registerBytes.data() + registerBytes.size() - 8, 8);
    return "$" + DecimalText(balance);
  }

 private:
  // Grows with each AddAccount. GoogleTest makes a new fixture object for each test, so it starts
  // empty every time.
  std::string index_;
};

// "account<TAB>amount" lines as a map.
std::map<std::string, std::string> Balances(const std::string& text) {
  // Empty text gives an empty map, and a line without a tab is passed over. If an account came
  // twice, its later amount would replace the earlier one.
  std::map<std::string, std::string> balances;
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find('\n', at);
    std::string line = text.substr(at, end - at);
    size_t tab = line.find('\t');
    if (tab != std::string::npos) balances[line.substr(0, tab)] = line.substr(tab + 1);
    // Without this break a last line that lacks its line end would loop for ever: npos + 1 wraps
    // to 0, and the scan would start again at the top.
    if (end == std::string::npos) break;
    at = end + 1;
  }
  return balances;
}

}  // namespace

TEST_F(ExchangeProgram, HledgerAndLedgerReadTheJournalAndGiveEachCardItsLastBalance) {
  std::map<std::string, std::string> expected;
  // Writes the account and notes the balance expected for it in one step. The last argument is the
  // name the export should give the card, spelled out by hand so that the naming is tested too.
  auto add = [&](const std::string& card, const std::string& number, const std::string& name,
                 const std::string& bytes, const std::string& account) {
    AddAccount(card, number, name, bytes);
    expected["liabilities:" + account] = LastBalance(bytes);
  };
  // The account takes the last four digits of the number with blanks passed over: "5678 901" gives
  // 8901. The descriptions hold characters that mean something in a journal, such as quotes, a
  // semicolon, parentheses, an asterisk and an equals sign. In cents the balance runs -12550,
  // -12900, 7100, 7100, 6975, 3475 and ends at -6525. The year 49 is 2049, so the dates stay in
  // order.
  add("VISA", "4000 1234 5678 901", "21121345",
      RegisterBytes("01-01-90", -12550,
                    {{"01-05-90", "PURC", "Caf\x82 \"Le Coin\", Paris; 2", -350},
                     {"01-06-90", "PAYM", "PAYMENT - THANK YOU", 20000},
                     {"01-07-90", "OC  ", "(refund) zero", 0},
                     {"01-08-90", "INT ", "  Interest *", -125},
                     {"01-09-90", "SER ", "=FEE", -3500},
                     {"12-31-49", "CASH",
                      "Gro\xE1"
                      "e Bank: 100% @ home",
                      -10000}}),
      "VISA 8901");
  // The literal is split after \x81 because a hex escape takes in every hex digit that follows,
  // and the "c" of "cher" is one. The empty description and the amounts of one and two cents are
  // the small extremes: 30000 - 1 - 2 leaves $299.97.
  add("Master Card", "5500 0000 0004", "22222222",
      RegisterBytes("06-01-99", 30000,
                    {{"06-02-99", "OD  ", "", -1},
                     {"06-03-99", "PURC",
                      "B\x81"
                      "cher",
                      -2}}),
      "Master Card 0004");
  // The colon would start a subaccount, so it becomes a dash, as do the brackets; with no number
  // there are no digits to append. The balance goes from 0 to INT64_MAX, back to 0 and down to
  // INT64_MIN, which touches both ends of the range without overflowing and ends at
  // $-92233720368547758.08.
  add("Gas: Station [1]", "", "33333333",
      RegisterBytes("01-01-50", 0,
                    {{"01-02-50", "PAYM", "largest", INT64_MAX},
                     {"01-03-50", "PURC", "back", -INT64_MAX},
                     {"01-04-50", "PURC", "least", INT64_MIN}}),
      "Gas- Station -1-");
  // This card and its last four digits give the same name as the second account, so the export
  // must tell them apart with " 2". Otherwise the two balances would run together in one journal
  // account.
  add("Master Card", "0004", "44444444", RegisterBytes("01-01-24", 0, {{"01-02-24", "PURC", "x", -99}}),
      "Master Card 0004 2");

  Result exported = Shell("'" + Program() + "' --export ledger --output cards.journal");
  ASSERT_EQ(exported.status, 0) << exported.err;
  // With --output the program says nothing on success, so a script sees text only when something
  // is wrong.
  EXPECT_EQ(exported.out + exported.err, "");

  Result check = Shell(Hledger("-f cards.journal check"));
  EXPECT_EQ(check.status, 0) << check.err;
  EXPECT_EQ(check.out + check.err, "");
  // The strict check also wants accounts and commodities to be declared, so the journal must carry
  // those declarations and not just balanced transactions.
  Result strict = Shell(Hledger("-f cards.journal check --strict"));
  EXPECT_EQ(strict.status, 0) << strict.err;

  // The pipeline turns hledger's CSV into the lines that Balances reads: tail drops the header,
  // and tr removes the quotes and makes each comma a tab. This holds as long as no account name or
  // amount contains a comma. -E keeps accounts whose balance is zero.
  Result hledger = Shell(Hledger("-f cards.journal balance liabilities --flat --no-total -E -O csv") +
                         " | tail -n +2 | tr -d '\"' | tr ',' '\\t'");
  ASSERT_EQ(hledger.status, 0) << hledger.err;
  EXPECT_EQ(Balances(hledger.out), expected) << hledger.out;
  Result ledger =
      Shell(Ledger("-f cards.journal --strict --pedantic balance --flat --no-total --empty"
                   " --format '%(account)\\t%(display_total)\\n' ^liabilities"));
  ASSERT_EQ(ledger.status, 0) << ledger.err;
  // Under --strict and --pedantic ledger complains of undeclared names on its error stream, so the
  // stream must be empty as well as the status 0.
  EXPECT_EQ(ledger.err, "");
  EXPECT_EQ(Balances(ledger.out), expected) << ledger.out;

  // Standard output, as in `pennyrol --export ledger | hledger -f - balance`.
  Result piped = Shell("'" + Program() + "' --export ledger | " +
                       Hledger("-f - balance liabilities --flat --no-total -E -O csv") +
                       " | tail -n +2 | tr -d '\"' | tr ',' '\\t'");
  EXPECT_EQ(Balances(piped.out), expected) << piped.err;
}

// Payments are money from the bank and cash advances cash received, in
// the default accounts or --payments-from's, in --commodity's units; and
// each payee is read back as the description by both tools.
TEST_F(ExchangeProgram, PaymentsComeFromABankCashAdvancesAreCashAndPayeesReadBackExactly) {
  // The first six become purchases; the last two are used by position below, as the payment and
  // the cash advance. A new purchase payee therefore belongs before them.
  const std::vector<std::string> payees = {"(555) 123-4567 Phone Co",
                                           "  (after blanks) here",
                                           "(unclosed",
                                           "a;b ; c",
                                           "*starred !bang",
                                           "x | y",
                                           "PAYMENT - THANK YOU",
                                           "ATM"};
  std::vector<StoredRecord> records;
  // Stops two short of the end and dates the purchases 01-02 to 01-07. The day is built as "0" and
  // one digit, which holds only up to day 9.
  for (size_t i = 0; i + 2 < payees.size(); ++i)
    records.push_back({"01-0" + std::to_string(i + 2) + "-24", "PURC", payees[i], -100});
  records.push_back({"01-10-24", "PAYM", payees[6], 25000});
  records.push_back({"01-11-24", "CASH", payees[7], -4000});
  // The expected amounts come from these records: -100.00 at the start, six purchases of 1.00, a
  // payment of 250.00 and a cash advance of 40.00 leave the card at 104.00. The bank is 250.00
  // down and cash 40.00 up.
  AddAccount("VISA", "4000 1234", "21121345", RegisterBytes("12-31-23", -10000, records));

  // The options go into the shell line as they stand, with their own quotes. The other three are
  // "account<TAB>amount" lines as the tools should show them: a symbol such as $ stands before the
  // amount, a code such as EUR after it with a blank.
  struct Case {
    std::string options, bank, cash, card;
  };
  // clang-format off
  const Case cases[] = {
      {"", "assets:bank:payments\t$-250.00", "assets:cash\t$40.00", "liabilities:VISA 1234\t$104.00"},
      {"--payments-from 'assets:bank:Big Bank' --commodity EUR", "assets:bank:Big Bank\t-250.00 EUR",
       "assets:cash\t40.00 EUR", "liabilities:VISA 1234\t104.00 EUR"},
      {"--commodity '\xE2\x82\xAC'", "assets:bank:payments\t\xE2\x82\xAC" "-250.00",
       "assets:cash\t\xE2\x82\xAC" "40.00", "liabilities:VISA 1234\t\xE2\x82\xAC" "104.00"},
  };
  // clang-format on
  for (const Case& c : cases) {
    Result exported = Shell("'" + Program() + "' --export ledger --output cards.journal " + c.options);
    ASSERT_EQ(exported.status, 0) << exported.err;
    Result strict = Shell(Hledger("-f cards.journal check --strict"));
    EXPECT_EQ(strict.status, 0) << c.options << strict.err;
    std::map<std::string, std::string> expected;
    for (const std::string& line : {c.bank, c.cash, c.card})
      expected[line.substr(0, line.find('\t'))] = line.substr(line.find('\t') + 1);
    Result hledger = Shell(Hledger("-f cards.journal balance assets liabilities --flat --no-total -O csv") +
                           " | tail -n +2 | tr -d '\"' | tr ',' '\\t'");
    EXPECT_EQ(Balances(hledger.out), expected) << c.options << hledger.err;
    Result ledger =
        Shell(Ledger("-f cards.journal --strict --pedantic balance --flat --no-total"
                     " --format '%(account)\\t%(display_total)\\n' ^assets ^liabilities"));
    // A commodity or account that the journal uses but does not declare would show up here as a
    // message, for instance when --commodity changes the unit but not its declaration.
    EXPECT_EQ(ledger.err, "") << c.options;
    EXPECT_EQ(Balances(ledger.out), expected) << c.options;
  }

  // What both tools take as each transaction's payee, one line each: the
  // description, with ";" as "," and the leading blanks that both drop.
  std::string shown = "Opening balance\n";
  for (const std::string& payee : payees) {
    // "a;b ; c" is expected back as "a,b , c", and "  (after blanks) here" without its two blanks.
    // A payee of blanks alone would make find_first_not_of return npos and substr throw, so the
    // list must not hold one.
    std::string read = payee.substr(payee.find_first_not_of(' '));
    std::replace(read.begin(), read.end(), ';', ',');
    shown += read + "\n";
  }
  // The journal is the one left by the last case above; the options change accounts and units, not
  // payees. Python's csv module takes the description column by name, so payees with commas or
  // quotes come through whole.
  Result hledger = Shell(
      Hledger("-f cards.journal register liabilities -O csv") +
      " | python3 -c \"import csv, sys; [print(r['description']) for r in csv.DictReader(sys.stdin)]\"");
  EXPECT_EQ(hledger.out, shown) << hledger.err;
  Result ledger = Shell(Ledger("-f cards.journal register ^liabilities --format '%(payee)\\n'"));
  EXPECT_EQ(ledger.out, shown) << ledger.err;
}

// The last posting of each card asserts the register's last balance, so
// a register whose balances do not add up is caught by both tools.
TEST_F(ExchangeProgram, BothToolsCheckEachCardsLastBalanceAgainstTheRegister) {
  // The start balance of -100.00 and the purchase of 1.00 make the true last balance -101.00,
  // which the good journal asserts.
  std::string bytes = RegisterBytes("12-31-23", -10000, {{"01-02-24", "PURC", "TEA", -100}});
  AddAccount("VISA", "4000 1234", "21121345", bytes);
  // A register with nothing but its start record still has a last balance, here 300.00, and its
  // journal must pass too.
  AddAccount("AMEX", "3700 5678", "22222222", RegisterBytes("06-01-99", 30000, {}));
  ASSERT_EQ(Shell("'" + Program() + "' --export ledger --output good.journal").status, 0);
  EXPECT_EQ(Shell(Hledger("-f good.journal check")).status, 0);
  EXPECT_EQ(Shell(Ledger("-f good.journal balance")).err, "");

  // Only the stored balance changes, from -10100 to -10200; the purchase amount stays. The
  // postings then add up to -101.00 while the assertion says -102.00.
  bytes.replace(bytes.size() - 8, 8, MoneyBytes(-10200));  // a balance one dollar off
  WriteFileBytes("21121345.Dat", bytes);
  // The export itself still succeeds: it writes the balance that the register holds, and the
  // disagreement comes to light when a tool adds up the postings.
  ASSERT_EQ(Shell("'" + Program() + "' --export ledger --output bad.journal").status, 0);
  Result hledger = Shell(Hledger("-f bad.journal balance"));
  EXPECT_NE(hledger.status, 0);
  EXPECT_NE(hledger.err.find("balance assertion"), std::string::npos) << hledger.err;
  Result ledger = Shell(Ledger("-f bad.journal balance"));
  EXPECT_NE(ledger.status, 0);
  // The difference is the asserted balance less the sum of the postings: -102.00 - (-101.00) =
  // -1.00.
  EXPECT_NE(ledger.err.find("Balance assertion off by $-1.00"), std::string::npos) << ledger.err;
}

TEST_F(ExchangeProgram, BothModesRefuseWhileACopyWorksInTheFolder) {
  std::string bytes = RegisterBytes("01-01-24", 0, {});
  AddAccount("VISA", "1", "21121345", bytes);
  // A statement that would import without trouble, so that an import which ignored the lock would
  // show as a changed register.
  WriteFileBytes("s.csv", "Date,Description,Amount\n2024-01-05,TEA,-1\n");
  int fd = ::open(Folder().c_str(), O_RDONLY | O_DIRECTORY);
  ASSERT_GE(fd, 0);
  // The lock belongs to this open of the folder. The program opens the folder for itself, so its
  // own attempt conflicts although it is a child of the process that holds the lock.
  ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);  // as a running copy (or import) holds it
  for (const char* args : {"--import s.csv --account VISA", "--export csv", "--export ledger --output x"}) {
    Result refused = Shell("'" + Program() + "' " + args);
    EXPECT_EQ(refused.status, 1) << args;
    EXPECT_EQ(refused.err, "Pennyrol: another copy is already working in this folder\n") << args;
    EXPECT_EQ(refused.out, "") << args;
  }
  ::close(fd);
  EXPECT_EQ(ReadFileBytes("21121345.Dat"), bytes);
  // A refused export must not leave its output file behind, not even an empty one.
  EXPECT_FALSE(Exists("x"));
}

// A FIFO statement never holds the import for ever, nor the folder: it is
// read only as its data comes, within a few seconds, and the folder's lock
// is taken once the statement is read.
TEST_F(ExchangeProgram, AFifoStatementIsReadOnlyAsItsDataComesAndBeforeTheLock) {
  AddAccount("VISA", "1", "21121345", RegisterBytes("01-01-24", 0, {}));
  const std::string pipe = Folder() + "/pipe";
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  // No writer ever: refused in a few seconds, and not for the lock that
  // another copy holds all the while.
  int held = ::open(Folder().c_str(), O_RDONLY | O_DIRECTORY);
  // With the lock held, the message tells which step came first: an import that took the lock
  // before reading would say that another copy is working, not that no data came.
  ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);
  Result waited = Shell("'" + Program() + "' --import pipe --account visa");
  ::close(held);
  EXPECT_EQ(waited.status, 1);
  EXPECT_EQ(waited.err, "Pennyrol: no data came from pipe within 5 seconds\n");

  // A writer that comes: while the import waits for it the folder is free.
  pid_t child = ::fork();
  // The import runs in a child started directly, since Shell would wait for it to end while this
  // process still has to write to the FIFO. The child leaves through _exit when a step fails, so
  // that it does not go on as a second copy of the test; 126 and 127 then fail the status check
  // below.
  if (child == 0) {
    int out = ::open((Folder() + "/err.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (::chdir(Folder().c_str()) != 0 || out < 0 || ::dup2(out, 1) < 0 || ::dup2(out, 2) < 0) ::_exit(126);
    ::execl(Program().c_str(), "pennyrol", "--import", "pipe", "--account", "visa",
            static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ASSERT_GT(child, 0);
  // Opening a FIFO for writing with O_NONBLOCK fails until a reader has it open, so success shows
  // that the import has reached its reading. A thousand tries 10 ms apart give it about ten
  // seconds before the test gives up.
  int writer = -1;  // opens once the import has the FIFO open for reading
  for (int tries = 0; tries < 1000 && writer < 0; ++tries)
    if ((writer = ::open(pipe.c_str(), O_WRONLY | O_NONBLOCK)) < 0) ::usleep(10000);
  ASSERT_GE(writer, 0);
  // The writer is open but has sent nothing, so the import is waiting now. The probe must get the
  // lock at once, and must be closed before the data is written, because the import needs the lock
  // as soon as it has read the statement.
  int probe = ::open(Folder().c_str(), O_RDONLY | O_DIRECTORY);
  EXPECT_EQ(::flock(probe, LOCK_EX | LOCK_NB), 0);
  ::close(probe);
  const std::string statement = "Date,Description,Amount\n2024-01-05,TEA,-1\n";
  EXPECT_EQ(::write(writer, statement.data(), statement.size()), static_cast<ssize_t>(statement.size()));
  ::close(writer);
  // Closing the writer gave the import its end of file. Waiting for the child comes before the
  // register is read, which would otherwise race with the import.
  int raw = 0;
  ASSERT_EQ(::waitpid(child, &raw, 0), child);
  EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << ReadFileBytes("err.txt");
  EXPECT_EQ(ReadFileBytes("21121345.Dat"), RegisterBytes("01-01-24", 0, {{"01-05-24", "PURC", "TEA", -100}}));
}

TEST_F(ExchangeProgram, FolderNamesTheFilesAndStatementsStayThoseOfTheCurrentFolder) {
  ASSERT_EQ(::mkdir((Folder() + "/cards").c_str(), 0700), 0);
  // The index is built by hand here because AddAccount writes into the test's folder itself, and
  // this account has to lie in cards.
  AccountRecord record;
  record.SetField(TypeCardField, "VISA");
  record.SetField(RegisterNameField, "21121345");
  WriteFileBytes("cards/Pennyrol.Dex", record.bytes);
  WriteFileBytes("cards/21121345.Dat", RegisterBytes("01-01-24", 0, {}));
  WriteFileBytes("s.csv", "Date,Description,Amount\n2024-01-05,TEA,-1\n");
  // s.csv is found in the current folder while the index and register come from cards. The name
  // "visa" finds the card VISA, so case does not matter.
  Result imported = Shell("'" + Program() + "' --folder cards --import s.csv --account visa");
  ASSERT_EQ(imported.status, 0) << imported.err;
  EXPECT_EQ(ReadFileBytes("cards/21121345.Dat"),
            RegisterBytes("01-01-24", 0, {{"01-05-24", "PURC", "TEA", -100}}));
  // The other spelling, with an equals sign, must work alike. out.csv is looked for in the current
  // folder, not in cards.
  Result exported = Shell("'" + Program() + "' --folder=cards --export csv --output out.csv");
  ASSERT_EQ(exported.status, 0) << exported.err;
  EXPECT_EQ(ReadFileBytes("out.csv").substr(0, 4), "Card");
  Result missing = Shell("'" + Program() + "' --folder nowhere --export csv");
  EXPECT_EQ(missing.status, 1);
  EXPECT_EQ(missing.err, "Pennyrol: cannot work in nowhere: No such file or directory\n");
}

TEST_F(ExchangeProgram, UsageErrorsEndWithStatusTwoAndTouchNothing) {
  // The cases cover a missing or unknown value, an option of the other mode, a stray word, a
  // misspelled option and options with no mode at all. s.csv does not exist here, yet the status
  // is 2 and not 1, so the arguments are judged before the statement is opened.
  for (const char* args :
       {"--export", "--export pdf", "--import s.csv", "--export csv --dry-run",
        "--import s.csv --account V --output x", "--export csv TEXT",
        "--import s.csv --account V --date-format Q", "--import s.csv --account V --colums x", "--dry-run",
        "--invert visa", "--columns date=1", "--account V"}) {
    std::string command = "'";
    command += Program();
    command += "' ";
    command += args;
    Result result = Shell(command);
    EXPECT_EQ(result.status, 2) << args;
    EXPECT_EQ(result.out, "") << args;
    // rfind with position 0 can match only at the start, so this asks whether the message begins
    // with the program's name.
    EXPECT_EQ(result.err.rfind("Pennyrol: ", 0), 0u) << args << ": " << result.err;
  }
  EXPECT_EQ(FolderListing(), std::vector<std::string>{});
}

TEST_F(ExchangeProgram, AnOutputThatCannotBeWrittenIsSaidInOneLine) {
  AddAccount("VISA", "4000", "21121345",
             RegisterBytes("01-01-90", 0, {{"02-03-90", "PURC", "Books", -1250}}));
  // /dev/full can be opened but refuses every write with "No space left on device". A short export
  // may sit in a buffer until the end, so the program has to notice a failure of the final flush
  // as well.
  for (const char* args : {"--export csv", "--export ledger --account visa"}) {
    Result result = Shell("'" + Program() + "' " + args + " >/dev/full");
    EXPECT_EQ(result.status, 1) << args;
    EXPECT_EQ(result.err, "Pennyrol: cannot write the standard output: No space left on device\n") << args;
  }
}

TEST_F(ExchangeProgram, PythonsCsvModuleReadsTheExportWithoutOptions) {
  AddAccount("Caf\x82", "4000 1", "21121345",
             RegisterBytes("01-01-90", -12550,
                           {{"01-05-90", "PURC", "Caf\x82 \"Le Coin\", Paris", -350},
                            {"01-06-90", "PURC", "=SUM(A1)", -100},
                            {"01-07-90", "OC  ", "  blanks", 0}}));
  Result read =
      ExportReadBy("python3",
                   "import csv; rows = list(csv.DictReader(open('out.csv', encoding='utf-8')));"
                   " print('|'.join(r['Card'] + '/' + r['Type'] + '/' + r['Description'] + '/' + r['Amount']"
                   " for r in rows))");
  ASSERT_EQ(read.status, 0) << read.err;
  // The text beginning with an equals sign comes back with an apostrophe before it, which keeps a
  // spreadsheet from taking it as a formula. The two leading blanks survive, and the start row
  // carries the opening balance as its amount.
  EXPECT_EQ(read.out,
            "Caf\xC3\xA9/START/*** Start of Electronic Register ***/-125.50|"
            "Caf\xC3\xA9/PURC/Caf\xC3\xA9 \"Le Coin\", Paris/-3.50|Caf\xC3\xA9/PURC/'=SUM(A1)/-1.00|"
            "Caf\xC3\xA9/OC/  blanks/0.00\n");
}

TEST_F(ExchangeProgram, PandasReadsTheExportWithoutOptions) {
  AddAccount("Caf\x82", "4000 1", "21121345",
             RegisterBytes("01-01-90", -12550,
                           {{"01-05-90", "PURC", "Caf\x82 \"Le Coin\", Paris", -350},
                            {"12-31-49", "PAYM", "+1 refund", 99999999}}));
  // Debian's own Python, for which its pandas package is installed.
  Result read =
      ExportReadBy("/usr/bin/python3",
                   "import pandas; f = pandas.read_csv('out.csv'); print(list(f.columns));"
                   " print('|'.join(str(v) for v in f['Date']) + ' ' + '|'.join(f['Description']) + ' ' +"
                   " '|'.join('%.2f' % v for v in f['Amount']) + ' ' + '%.2f' % f['Balance'].iloc[-1])");
  ASSERT_EQ(read.status, 0) << read.err;
  // A plus sign at the start gets the apostrophe too. The last balance is -125.50 - 3.50 +
  // 999999.99 = 999870.99, and the year 49 is read as 2049.
  EXPECT_EQ(read.out,
            "['Card', 'Account Number', 'Date', 'Type', 'Type Name', 'Description', 'Amount', 'Balance']\n"
            "1990-01-01|1990-01-05|2049-12-31 *** Start of Electronic Register ***|Caf\xC3\xA9 \"Le Coin\", "
            "Paris|'+1 refund "
            "-125.50|-3.50|999999.99 999870.99\n");
}

// LibreOffice Calc opens the export as it is: each cell is printed from
// the spreadsheet it saves, with its kind (string, date, float); dates and
// amounts are taken as such, and no cell becomes a formula.
TEST_F(ExchangeProgram, LibreOfficeCalcOpensTheExportWithoutOptions) {
  AddAccount("Caf\x82", "4000 1", "21121345",
             RegisterBytes("01-01-90", -12550,
                           {{"01-05-90", "PURC", "Caf\x82 \"Le Coin\", Paris", -350},
                            {"06-30-99", "PURC", "=SUM(A1)", -100},
                            {"12-31-49", "PAYM", "@refund", 99999999}}));
  // The script passes over cells without a value type, which are empty. A cell's value is its
  // number or date if it has one, else its text. Equal neighbours can be saved as one cell with a
  // repeat count, as the start row's two amounts of -125.5 may be, so the count is multiplied out.
  WriteFileBytes(
      "cells.py",
      "import xml.etree.ElementTree as tree\n"
      "table = '{urn:oasis:names:tc:opendocument:xmlns:table:1.0}'\n"
      "office = '{urn:oasis:names:tc:opendocument:xmlns:office:1.0}'\n"
      "text = '{urn:oasis:names:tc:opendocument:xmlns:text:1.0}'\n"
      "for row in tree.parse('out.fods').iter(table + 'table-row'):\n"
      "    cells = []\n"
      "    for cell in row.findall(table + 'table-cell'):\n"
      "        kind = cell.get(office + 'value-type')\n"
      "        if kind is None:\n"
      "            continue\n"
      "        lines = [''.join(line.itertext()) for line in cell.findall(text + 'p')]\n"
      "        value = cell.get(office + 'value') or cell.get(office + 'date-value') or '/'.join(lines)\n"
      "        shown = kind + ':' + value + (' formula' if cell.get(table + 'formula') else '')\n"
      "        cells += [shown] * int(cell.get(table + 'number-columns-repeated', '1'))\n"
      "    if cells:\n"
      "        print('|'.join(cells))\n");
  // Read with the settings Calc's text import starts from: a comma, a
  // double quote and the system's character set, that of a UTF-8 locale as
  // a desktop's is today. (Given no settings at all, a conversion without
  // a window takes the text as Windows-1252.)
  Result converted =
      AfterExport("LC_ALL=C.UTF-8 soffice -env:UserInstallation=file://" + Folder() +
                  "/profile --headless --norestore --infilter=CSV:44,34,0 --convert-to fods out.csv");
  ASSERT_EQ(converted.status, 0) << converted.err;
  // The script opens out.fods by its bare name, which works because Shell runs both the conversion
  // and the script in the test's folder.
  Result read = Shell("python3 cells.py");
  ASSERT_EQ(read.status, 0) << read.err;
  const std::string card = "string:Caf\xC3\xA9|string:4000 1|";
  // The last balance is -130.00 + 999999.99 = 999869.99. An amount or date that Calc took as text
  // would show "string:" here, and a formula would show the word after its value.
  EXPECT_EQ(read.out,
            "string:Card|string:Account Number|string:Date|string:Type|string:Type Name|string:Description|"
            "string:Amount|string:Balance\n" +
                card +
                "date:1990-01-01|string:START|string:Start|string:*** Start of Electronic Register ***|"
                "float:-125.5|float:-125.5\n" +
                card +
                "date:1990-01-05|string:PURC|string:Purchase|string:Caf\xC3\xA9 \"Le Coin\", "
                "Paris|float:-3.5|float:-129\n" +
                card + "date:1999-06-30|string:PURC|string:Purchase|string:'=SUM(A1)|float:-1|float:-130\n" +
                card +
                "date:2049-12-31|string:PAYM|string:Payment "
                "Credit|string:'@refund|float:999999.99|float:999869.99\n");
}
