// The report modes on a folder of accounts, as the user runs them: the
// figures against balances the test adds up itself from the amounts it
// wrote, the cards --account picks, the lines of registers that cannot be
// read; and the built program with its lock, --folder and exit statuses.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/text.h"
#include "reports/report_modes.h"
#include "reports_fixture.h"
#include "storage/register_file.h"
#include "support/headless.h"
#include "support/register_files.h"

namespace {

// The cells of a CSV text without quoted cells, row by row.
std::vector<std::vector<std::string>> CsvRows(const std::string& csv) {
  std::vector<std::vector<std::string>> rows;
  std::istringstream lines(csv);
  for (std::string line; std::getline(lines, line);) {
    // getline takes the line feed away and leaves the carriage return, so each row is checked for
    // its CR before it is cut off; otherwise it would cling to the last cell.
    EXPECT_FALSE(line.empty() || line.back() != '\r') << "a line without its CR: " << line;
    if (!line.empty()) line.pop_back();
    std::vector<std::string> cells;
    std::istringstream fields(line);
    for (std::string cell; std::getline(fields, cell, ',');) cells.push_back(cell);
    // Reading up to commas yields nothing after a final one: "a,b," would give two cells. The
    // empty third is added here, so that counts of columns hold for rows that end in an empty
    // cell.
    if (!line.empty() && line.back() == ',') cells.push_back("");
    rows.push_back(cells);
  }
  return rows;
}

// "-12.34" as hundredths.
int64_t Hundredths(const std::string& decimal) {
  // The sign is taken off first because "-0" reads as plain 0: "-0.05" would otherwise come back
  // as 5 instead of -5.
  bool negative = !decimal.empty() && decimal[0] == '-';
  std::string digits = decimal.substr(negative ? 1 : 0);
  size_t point = digits.find('.');
  // Relies on a point with exactly two decimals after it, as the reports write amounts; "1.5"
  // would read as 105. An empty cell makes stoll throw, which fails the test.
  int64_t value = std::stoll(digits.substr(0, point)) * 100 + std::stoll(digits.substr(point + 1));
  return negative ? -value : value;
}

// Runs reports inside the test process. A test adds its accounts and registers, builds a command
// with Summary or Monthly, passes it to Run and then looks at the status returned and at the texts
// left in output.
class ReportModes : public Headless {
 protected:
  void AddAccount(const std::string& typeCard, const std::string& number, const std::string& limit,
                  const std::string& registerName) {
    // The index is collected in memory and written out whole after each account, so the file on
    // disk is complete whenever a report runs and the accounts keep the order in which they were
    // added.
    index_ += Account(typeCard, number, limit, registerName).bytes;
    WriteFileBytes("Pennyrol.Dex", index_);
  }

  static ReportCommand Summary(const std::string& format = "") {
    ReportCommand command;
    command.summary = true;
    command.format = format;
    return command;
  }

  // Whether --account was given is kept apart from its text, so an option with an empty text can
  // be told from no option.
  static ReportCommand Monthly(const std::string& format = "", const std::string& account = "",
                               bool given = false) {
    ReportCommand command;
    command.report = "monthly";
    command.format = format;
    command.accountGiven = given;
    command.account = account;
    return command;
  }

  int Run(const ReportCommand& command) {
    // Starts from a fresh output, so what a test checks belongs to the latest run and holds
    // nothing of the one before.
    output = ReportOutput{};
    return RunReport(command, output);
  }

  ReportOutput output;

 private:
  std::string index_;
};

// A register the test writes and keeps its own sums of: each month's
// charges, credits and the balance after its last record, worked out from
// the amounts alone, quiet months filled in.
struct KeptRegister {
  std::string bytes;
  struct Month {
    int64_t charges = 0, credits = 0, balance = 0;
  };
  // The zero-padded key makes the order of the text the order of the calendar, so rbegin is the
  // latest month; unpadded, "2024-9" would sort after "2024-10".
  std::map<std::string, Month> months;  // "2024-03"
  int64_t balance = 0;
};

std::string MonthKey(int year, int month) {
  return std::to_string(year) + "-" + (month < 10 ? "0" : "") + std::to_string(month);
}

// Some hundred records of every type from a start in 1998 to 2000, across
// the turn of the century, with quiet months between.
KeptRegister MakeRegister(std::mt19937& random) {
  KeptRegister kept;
  // Between -150000 and 49999 hundredths, so that cards start in debt as well as in credit.
  int64_t start = static_cast<int64_t>(random() % 200000) - 150000;
  kept.balance = start;
  int year = 1998 + static_cast<int>(random() % 2), month = 1 + static_cast<int>(random() % 12), day = 1;
  // Captures by reference: each call gives the date as it stands at that moment, first for the
  // start and then for each record.
  auto stored = [&] { return TwoDigits(month) + "-" + TwoDigits(day) + "-" + TwoDigits(year); };
  std::string startDate = stored();
  // The opening month gets its entry at once, since it must be reported even when no record falls
  // into it.
  kept.months[MonthKey(year, month)].balance = start;
  std::vector<StoredRecord> records;
  int count = 50 + static_cast<int>(random() % 300);
  for (int i = 0; i < count; ++i) {
    // Moves on by 0 to 5 days and keeps days within 1 to 28, so the date exists in whatever month
    // it lands. From day 27, four days more give 31, which becomes day 3; the month then moves by
    // one or two, and a step of two leaves a quiet month.
    for (day += static_cast<int>(random() % 6); day > 28; day -= 28) {
      month += 1 + static_cast<int>(random() % 2);
      if (month > 12) month -= 12, ++year;
    }
    const TransactionType& type = TransactionTypeTable[random() % 7];
    // The size is 1 to 50000 hundredths, so no amount is zero, and the sign follows the type:
    // negative for debits. Charges and the debit columns can therefore be compared later.
    int64_t amount = (1 + static_cast<int64_t>(random() % 50000)) * (type.debit ? -1 : 1);
    records.push_back({stored(), type.code, "R" + std::to_string(i), amount});
    kept.balance += amount;
    KeptRegister::Month& figures = kept.months[MonthKey(year, month)];
    (amount < 0 ? figures.charges : figures.credits) += amount < 0 ? -amount : amount;
    // Overwritten by each record, so the balance of the month's last one remains.
    figures.balance = kept.balance;
  }
  // The records are passed with amounts but no balances, so the balances in the bytes do not come
  // from the sums kept here and the two can be compared.
  kept.bytes = RegisterBytes(startDate, start, records);
  // The quiet months between keep the balance of the month before.
  int64_t balance = start;
  // Adding 1900 is right because the start lies in 1998 or 1999. The walk goes month by month to
  // the last one that has records; the entries it adds lie before that one, so the end does not
  // move.
  for (int y = std::stoi(startDate.substr(6)) + 1900, m = std::stoi(startDate.substr(0, 2));
       MonthKey(y, m) <= kept.months.rbegin()->first; m == 12 ? (m = 1, ++y) : ++m) {
    // try_emplace leaves a month that has records as it is and adds a missing one with no charges
    // or credits. If December closed on -342 and January is missing, January gets -342 and hands
    // it on to the next.
    auto place = kept.months.try_emplace(MonthKey(y, m), KeptRegister::Month{0, 0, balance}).first;
    balance = place->second.balance;
  }
  return kept;
}

TEST_F(ReportModes, TheFiguresAgreeWithBalancesAddedUpFromTheAmounts) {
  // A fixed seed: the engine gives the same numbers on each run, so a failure can be repeated.
  std::mt19937 random(20240309);
  std::vector<KeptRegister> kept;
  for (int card = 0; card < 6; ++card) {
    std::string name = "1000000" + std::to_string(card);
    kept.push_back(MakeRegister(random));
    WriteFileBytes(name + ".Dat", kept.back().bytes);
    AddAccount("CARD" + std::to_string(card), "4000 000" + std::to_string(card),
               std::to_string(1000 * (card + 1)), name);
  }
  ASSERT_EQ(Run(Summary("csv")), 0) << output.err;
  std::vector<std::vector<std::string>> summary = CsvRows(output.out);
  // One row per card, with the header above and the total below.
  ASSERT_EQ(summary.size(), kept.size() + 2);
  int64_t total = 0, available = 0;
  for (size_t card = 0; card < kept.size(); ++card) {
    const std::vector<std::string>& row = summary[card + 1];
    ASSERT_EQ(row.size(), 10u);
    EXPECT_EQ(row[0], "CARD" + std::to_string(card));
    EXPECT_EQ(Hundredths(row[3]), kept[card].balance) << row[0];
    int64_t limit = 100000 * static_cast<int64_t>(card + 1);
    EXPECT_EQ(Hundredths(row[5]), limit) << row[0];
    // The balance is negative when money is owed, so adding it to the limit gives what is left: a
    // limit of 100000 and a balance of -14217 leave 85783.
    EXPECT_EQ(Hundredths(row[6]), limit + kept[card].balance) << row[0];
    total += kept[card].balance;
    available += limit + kept[card].balance;
  }
  EXPECT_EQ(Hundredths(summary.back()[3]), total);
  // The six limits run from 1000 to 6000 and add up to 21000.00.
  EXPECT_EQ(Hundredths(summary.back()[5]), 2100000);
  EXPECT_EQ(Hundredths(summary.back()[6]), available);

  ASSERT_EQ(Run(Monthly("csv")), 0) << output.err;
  std::vector<std::vector<std::string>> months = CsvRows(output.out);
  // Starts after the header and runs on through the cards, whose months follow each other in one
  // table.
  size_t row = 1;
  for (size_t card = 0; card < kept.size(); ++card) {
    // Newest first.
    for (auto month = kept[card].months.rbegin(); month != kept[card].months.rend(); ++month, ++row) {
      ASSERT_LT(row, months.size());
      ASSERT_EQ(months[row].size(), 15u);
      EXPECT_EQ(months[row][0], "CARD" + std::to_string(card));
      EXPECT_EQ(months[row][3], month->first);
      EXPECT_EQ(Hundredths(months[row][4]), month->second.charges) << month->first;
      EXPECT_EQ(Hundredths(months[row][5]), month->second.credits) << month->first;
      EXPECT_EQ(Hundredths(months[row][6]), month->second.credits - month->second.charges) << month->first;
      EXPECT_EQ(Hundredths(months[row][7]), month->second.balance) << month->first;
      int64_t debits = 0, credits = 0;
      // Columns 8 to 12 are the five debit types and 13 and 14 the two credit types. The type
      // columns carry signs whereas Charges is positive, hence the minus in the check below.
      for (size_t t = 8; t < 15; ++t) (t < 13 ? debits : credits) += Hundredths(months[row][t]);
      EXPECT_EQ(-debits, month->second.charges) << month->first;
      EXPECT_EQ(credits, month->second.credits) << month->first;
    }
  }
  // Every row has been matched to a month: the table has no surplus month and, unlike the summary,
  // no total row.
  EXPECT_EQ(row, months.size());
}

TEST_F(ReportModes, AccountPicksTheCardsAsTheExportDoes) {
  AddAccount("VISA", "4000 1234", "1000", "21121345");
  AddAccount("VISA GOLD", "4000 9999", "", "01020304");
  AddAccount("GAS", "77", "", "03030303");
  WriteFileBytes("21121345.Dat", RegisterBytes("01-01-24", 0, {{"01-05-24", "PURC", "A", -100}}));
  WriteFileBytes("01020304.Dat", RegisterBytes("02-01-24", -5, {}));
  // Lower-case "visa" finds both cards whose type contains it, whatever the case of the letters;
  // GAS is left out.
  ASSERT_EQ(Run(Monthly("csv", "visa", true)), 0) << output.err;
  EXPECT_EQ(
      output.out,
      "Card,Account Number,Register,Month,Charges,Credits,Net Change,Balance,Purchase,Cash Advance,"
      "Interest Charge,Service Charge,Other Debit,Payment Credit,Other Credit\r\n"
      "VISA,4000 1234,21121345.Dat,2024-01,1.00,0.00,-1.00,-1.00,-1.00,0.00,0.00,0.00,0.00,0.00,0.00\r\n"
      "VISA GOLD,4000 9999,01020304.Dat,2024-02,0.00,0.00,0.00,-0.05,0.00,0.00,0.00,0.00,0.00,0.00,0.00\r\n");
  // These digits occur in no account number here, just in the register name 01020304, so a card
  // can be picked by its register too.
  ASSERT_EQ(Run(Monthly("", "0304", true)), 0) << output.err;
  EXPECT_EQ(output.out.substr(0, output.out.find('\n')), "VISA GOLD 4000 9999 (01020304.Dat)");
  // Without a match nothing goes to the standard output, and the message lists the accounts to
  // choose from, including GAS, whose register file does not exist.
  EXPECT_EQ(Run(Monthly("", "amex", true)), 1);
  EXPECT_EQ(output.out, "");
  EXPECT_EQ(output.err,
            "Pennyrol: no account matches \"amex\"; the accounts are:\n"
            "  VISA 4000 1234 (21121345.Dat)\n"
            "  VISA GOLD 4000 9999 (01020304.Dat)\n"
            "  GAS 77 (03030303.Dat)\n");
}

TEST_F(ReportModes, ARegisterThatCannotBeReadIsReportedAndTheRestIsWritten) {
  AddAccount("FIFO", "1", "", "04040404");
  AddAccount("VISA", "2", "", "21121345");
  AddAccount("NEW", "3", "", "05050505");
  ASSERT_EQ(::mkfifo("04040404.Dat", 0600), 0);
  WriteFileBytes("21121345.Dat", RegisterBytes("01-01-24", -100, {}));
  // The status is 1 for the damaged register in both reports and both formats. The missing one of
  // NEW is no error: the message names the FIFO alone, and VISA is still written.
  for (const ReportCommand& command : {Summary(), Summary("csv"), Monthly(), Monthly("csv")}) {
    EXPECT_EQ(Run(command), 1) << output.out;
    EXPECT_EQ(output.err, "Pennyrol: 04040404.Dat: not a plain file, but a FIFO\n");
    EXPECT_NE(output.out.find("VISA"), std::string::npos) << output.out;
  }
  // The loop ended on the CSV form, so the text form is run again to have its output to compare.
  Run(Monthly());
  EXPECT_EQ(
      output.out,
      "FIFO 1 (04040404.Dat): damaged register: not a plain file, but a FIFO\n"
      "\n"
      "VISA 2 (21121345.Dat)\n"
      "Month         Charges      Credits   Net change      Balance\n"
      "Jan 2024  $      0.00  $      0.00  $      0.00  $     -1.00\n"
      "\n"
      "Month        Purchase  Cash Advance  Interest Charge  Service Charge  Other Debit  Payment Credit  "
      "Other Credit\n"
      "Jan 2024  $      0.00   $      0.00      $      0.00     $      0.00  $      0.00     $      0.00   "
      "$      0.00\n"
      "\n"
      "NEW 3 (05050505.Dat): no register\n");
  EXPECT_FALSE(Exists("05050505.Dat"));  // a report creates nothing
}

TEST_F(ReportModes, AFolderWithoutAnIndexIsReportedEmptyAndKeepsNoIndex) {
  EXPECT_EQ(Run(Summary()), 0);
  EXPECT_EQ(output.out,
            "Card   Number      Balance        Limit    Available  Used  Last\n"
            "Total          $      0.00  $      0.00  $      0.00\n");
  EXPECT_EQ(Run(Monthly("csv")), 0);
  // An empty folder is a valid report with status 0, but asking for a card in it fails, with a
  // message of its own in place of an empty list.
  EXPECT_EQ(Run(Monthly("", "x", true)), 1);
  EXPECT_EQ(output.err, "Pennyrol: no account matches \"x\"; there are no accounts in this folder\n");
  EXPECT_EQ(FolderListing(), std::vector<std::string>{});
}

TEST(ReportUsage, OptionsThatDoNotGoTogether) {
  struct Case {
    ReportCommand command;
    const char* problem;
  };
  // Starts from a default command and applies the change, so a case states just the options that
  // differ.
  auto with = [](auto change) {
    ReportCommand command;
    change(command);
    return command;
  };
  // An empty text means the options may be used together. The third case gives --account without a
  // text and is accepted, so the check here concerns which options are present, not whether a card
  // matches.
  const std::vector<Case> cases = {
      {with([](ReportCommand& c) { c.summary = true; }), ""},
      {with([](ReportCommand& c) { c.summary = true, c.format = "csv"; }), ""},
      {with([](ReportCommand& c) { c.report = "monthly", c.format = "text", c.accountGiven = true; }), ""},
      {with([](ReportCommand& c) { c.summary = true, c.report = "monthly"; }),
       "--summary and --report do not go together"},
      {with([](ReportCommand& c) { c.report = "weekly"; }), "--report takes monthly, not \"weekly\""},
      {with([](ReportCommand& c) { c.format = "csv"; }), "--format goes with --summary or --report"},
      {with([](ReportCommand& c) { c.summary = true, c.format = "pdf"; }),
       "--format takes text or csv, not \"pdf\""},
      {with([](ReportCommand& c) { c.summary = true, c.accountGiven = true; }),
       "--summary reports every account; --account goes with --report"},
  };
  for (const Case& c : cases) EXPECT_EQ(ReportUsageProblem(c.command), c.problem) << c.problem;
}

// ---- The built program ----------------------------------------------------

class ReportProgram : public ReportModes {
 protected:
  // The status stays -1 when the program did not exit by itself, for instance when a signal ended
  // it, so it cannot be taken for one of its own exit statuses.
  struct Result {
    int status = -1;
    std::string out, err;
  };

  // The program run with `args` in the test's folder.
  Result Program(const std::string& args) {
    // The arguments go to the shell as they are, so a test may add a pipe or a redirection. The
    // parentheses collect the output of the whole pipeline, and a redirection inside them wins
    // over the one outside. With a pipe, the status is that of the last command, not of the
    // program.
    std::string line = "cd '" + Folder() + "' && ('" + PENNYROL_BINARY_DIR + "/pennyrol' " + args +
                       ") >stdout.txt 2>stderr.txt";
    int raw = std::system(line.c_str());
    // Both files are read before they are removed below; they lie in the test's folder and would
    // otherwise turn up in its listing.
    Result result{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, ReadFileBytes("stdout.txt"),
                  ReadFileBytes("stderr.txt")};
    ::unlink((Folder() + "/stdout.txt").c_str());
    ::unlink((Folder() + "/stderr.txt").c_str());
    return result;
  }
};

TEST_F(ReportProgram, WritesTheReportOfTheFolderItIsGiven) {
  // The accounts lie in a subfolder while the program starts in the folder above, so a report that
  // ignored --folder would find no cards.
  ASSERT_EQ(::mkdir((Folder() + "/cards").c_str(), 0700), 0);
  WriteFileBytes("cards/Pennyrol.Dex", Account("VISA", "4000 1234 9010", "$5,000", "21121345").bytes);
  WriteFileBytes("cards/21121345.Dat", RegisterBytes("12-15-23", -10000, {{"01-05-24", "PURC", "A", -4217}}));
  const std::string bytes = ReadFileBytes("cards/21121345.Dat");
  Result summary = Program("--folder cards --summary");
  EXPECT_EQ(summary.status, 0) << summary.err;
  // The balance is -10000 - 4217 = -14217, which leaves 485783 of 500000. The share used is 2.84
  // per cent, shown as 3, and its bar is a single left half block, here as the three bytes of
  // UTF-8.
  EXPECT_EQ(summary.out,
            "Card   Number      Balance        Limit    Available  Used              Last\n"
            "VISA   9010    $   -142.17  $  5,000.00  $  4,857.83    3%  \xE2\x96\x8C           01-05-24\n"
            "Total          $   -142.17  $  5,000.00  $  4,857.83\n");
  EXPECT_EQ(summary.err, "");
  Result monthly = Program("--folder=cards --report monthly --account 9010 --format csv");
  EXPECT_EQ(monthly.status, 0) << monthly.err;
  // Skips the header row. The CSV gives the whole account number where the text report shows its
  // last group, 9010.
  EXPECT_EQ(monthly.out.substr(monthly.out.find("\r\n") + 2),
            "VISA,4000 1234 "
            "9010,21121345.Dat,2024-01,42.17,0.00,-42.17,-142.17,-42.17,0.00,0.00,0.00,0.00,0.00,0.00\r\n"
            "VISA,4000 1234 "
            "9010,21121345.Dat,2023-12,0.00,0.00,0.00,-100.00,0.00,0.00,0.00,0.00,0.00,0.00,0.00\r\n");
  // Reporting must leave the register byte for byte as it was and put nothing beside the folder of
  // cards.
  EXPECT_EQ(ReadFileBytes("cards/21121345.Dat"), bytes);
  EXPECT_EQ(FolderListing(), std::vector<std::string>{"cards"});
}

// Python's csv module and pandas, with their usual settings, read the CSV
// reports' cells as written: names with commas and quotes, a text that
// starts like a formula, signed amounts as numbers.
TEST_F(ReportProgram, PythonAndPandasReadTheCsvReportsAsTheyAre) {
  // Byte 82 is an e with an acute accent in code page 437 and must arrive as the UTF-8 pair C3 A9.
  // The comma and the quotes in the name force the cell to be quoted, which the plain splitting of
  // CsvRows could not read.
  AddAccount("Caf\x82, \"Le Coin\"", "4000 1", "$5,000", "21121345");
  AddAccount("=GAS", "77", "none", "01020304");
  WriteFileBytes("21121345.Dat", RegisterBytes("12-15-23", -10000, {{"01-05-24", "PURC", "A", -4217}}));
  WriteFileBytes("01020304.Dat", RegisterBytes("01-01-24", 2500, {}));
  Result read = Program(
      "--summary --format csv | /usr/bin/python3 -c \"import csv, sys; rows = list(csv.reader(sys.stdin));"
      " print(len(rows), rows[1][0], rows[1][4], rows[2][0], rows[3][3])\"");
  ASSERT_EQ(read.status, 0) << read.err;
  // Four rows are the header, two cards and the total, -14217 + 2500 = -11717. The limit keeps its
  // text as typed, and "=GAS" comes with an apostrophe in front, so that a spreadsheet takes it
  // for text.
  EXPECT_EQ(read.out, "4 Caf\xC3\xA9, \"Le Coin\" $5,000 '=GAS -117.17\n");
  // Debian's own Python, for which its pandas package is installed.
  read = Program(
      "--report monthly --format csv | /usr/bin/python3 -c \"import pandas, sys; f = "
      "pandas.read_csv(sys.stdin);"
      " print(list(f['Month']), list(f['Balance']), f['Charges'].sum(), str(f['Net Change'].dtype))\"");
  ASSERT_EQ(read.status, 0) << read.err;
  // The float64 type shows that the signed column holds plain numbers; a single cell that is not
  // one would turn it into text. The quiet months add 0 to the charges, which leaves 42.17.
  EXPECT_EQ(read.out, "['2024-01', '2023-12', '2024-01'] [-142.17, -100.0, 25.0] 42.17 float64\n");
}

TEST_F(ReportProgram, RefusesWhileAnotherCopyWorksInTheFolder) {
  AddAccount("VISA", "1", "", "21121345");
  // The lock is on the folder itself. It belongs to this open descriptor, so the program, which
  // opens the folder for itself, meets it as it would that of another process; it lasts until the
  // close at the end.
  int fd = ::open(Folder().c_str(), O_RDONLY | O_DIRECTORY);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);  // as a running copy holds it
  for (const char* args : {"--summary", "--report monthly --format csv"}) {
    Result refused = Program(args);
    EXPECT_EQ(refused.status, 1) << args;
    EXPECT_EQ(refused.err, "Pennyrol: another copy is already working in this folder\n") << args;
    EXPECT_EQ(refused.out, "") << args;
  }
  ::close(fd);
}

TEST_F(ReportProgram, UsageErrorsEndWithStatusTwoAndTouchNothing) {
  // Covers clashing options, values left out or unknown, an option given twice, and stray text.
  // They end with status 2, while a report that fails while running ends with 1.
  for (const char* args :
       {"--summary --report monthly", "--report", "--report weekly", "--summary --format",
        "--summary --format pdf", "--format csv", "--summary --account visa", "--summary --export csv",
        "--report monthly --import s.csv --account v", "--summary --output x", "--report monthly --dry-run",
        "--summary TEXT", "--summary --summary"}) {
    Result result = Program(args);
    EXPECT_EQ(result.status, 2) << args;
    EXPECT_EQ(result.out, "") << args;
    // rfind from position 0 can match at the very start alone, so this asks for the message to
    // begin with the program's name.
    EXPECT_EQ(result.err.rfind("Pennyrol: ", 0), 0u) << args << ": " << result.err;
  }
  EXPECT_EQ(FolderListing(), std::vector<std::string>{});
}

TEST_F(ReportProgram, AStandardOutputThatCannotBeWrittenIsSaidInOneLine) {
  // The redirection inside the parentheses replaces the outer one. /dev/full refuses writes with
  // "No space left on device", and as buffered output may reach it just at the flush, the program
  // has to check that step too in order to end with 1.
  Result result = Program("--summary >/dev/full");
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.err, "Pennyrol: cannot write the standard output: No space left on device\n");
}

}  // namespace
