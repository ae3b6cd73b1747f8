// The export and import modes on a folder of accounts, as the user runs
// them: what they print, the exit status, and the exact bytes of the
// register before and after. Every refusal leaves the register as it was.
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/fatal_error.h"
#include "storage/index_file.h"
#include "storage/register_file.h"
#include "exchange/exchange_modes.h"
#include "exchange_fixture.h"
#include "support/headless.h"
#include "support/register_files.h"

namespace {

// Runs whole import and export commands against a small folder of account files and checks exit
// status, printed text and the register's bytes. SetUp writes an index of two accounts and a
// register for each; a test then adds statement files, builds a command with Import or Export, and
// hands it to Run, which leaves the result in output. File names are relative, so the tests rely
// on the working folder being the one the base fixture prepared. Accounts reach the index through
// AddAccount, while their register files are written separately. Expected registers are built from
// records rather than kept as files, so a comparison covers the balances as well as the entries.
class ExchangeModes : public Headless {
 protected:
  static constexpr const char* kVisa = "21121345.Dat";
  static constexpr const char* kGas = "01020304.Dat";
  // The start record holds -1000.00 and the one purchase takes the balance to -1005.00. Refusal
  // tests compare the register with these bytes, so a change here also moves the balances quoted
  // in expected messages.
  std::string visaStart = RegisterBytes("12-31-23", -100000, {{"01-02-24", "PURC", "OLD", -500}});

  // The order of the two accounts matters: exports and the account lists in error messages follow
  // the index, so VISA is expected first. The byte 0x82 in the second card's name is stored in the
  // DOS code page and is expected back as the UTF-8 pair C3 A9.
  void SetUp() override {
    Headless::SetUp();
    AddAccount("VISA", "4000 1234 9010", "21121345");
    AddAccount("Caf\x82 Card", "77-1", "01020304");
    WriteFileBytes(kVisa, visaStart);
    // This register has a start record and nothing else, so an import into it has no earlier
    // entries to match.
    WriteFileBytes(kGas, RegisterBytes("01-01-90", 0, {}));
  }

  // Appends one record to the bytes gathered so far and rewrites the whole index, so accounts add
  // up in call order. It makes no register file; a test that imports into the new account must
  // write one itself.
  void AddAccount(const std::string& typeCard, const std::string& number, const std::string& registerName,
                  const std::string& bank = "", const std::string& holder = "") {
    index_ += AccountBytes(typeCard, number, registerName, bank, holder);
    WriteFileBytes("Pennyrol.Dex", index_);
  }

  // A statement written into the folder.
  std::string Statement(const std::string& name, const std::string& bytes) {
    // A second call with the same name replaces the earlier statement, which lets a test reuse
    // s.csv for several cases.
    WriteFileBytes(name, bytes);
    return name;
  }

  // The flag is set even when the text is empty, because the command keeps "no account given"
  // apart from an account text; the usage test clears the flag again to get the first.
  static ExchangeCommand Import(const std::string& file, const std::string& account) {
    ExchangeCommand command;
    command.importFile = file;
    command.accountGiven = true;
    command.account = account;
    return command;
  }

  // With no account set, the command covers the accounts of the whole index; tests that want one
  // set accountGiven and account themselves.
  static ExchangeCommand Export(const std::string& format) {
    ExchangeCommand command;
    command.exportFormat = format;
    return command;
  }

  // The output is emptied first, so that text from an earlier run in the same test cannot satisfy
  // or spoil the next comparison.
  int Run(const ExchangeCommand& command) {
    output = ExchangeOutput{};
    return RunExchange(command, output);
  }

  ExchangeOutput output;

 private:
  // Kept between calls because each AddAccount writes the index from its beginning.
  std::string index_;
};

}  // namespace

// The three imports also name the account in three ways: by card name, by part of the card number
// and by register name. The balance message follows from the records: -1005.00 plus the five
// January amounts, which sum to 168.08, gives -836.92, and that lies 369.50 from the statement's
// -1,206.42.
TEST_F(ExchangeModes, AStatementImportedTwiceAddsNothingTheSecondTime) {
  std::string file = Statement("january.ofx", StatementFile("january.ofx"));
  // The statement's closing balance: this register started from another.
  const std::string january =
      "Pennyrol: the statement says $-1,206.42 on 2024-01-31; the register's balance then "
      "is $-836.92, $369.50 apart\n";
  ASSERT_EQ(Run(Import(file, "visa")), 0) << output.err;
  EXPECT_EQ(output.out,
            "Pennyrol: added 5 and skipped 0 (already in the register) from january.ofx to VISA, "
            "register 21121345.Dat\n" +
                january);
  EXPECT_EQ(output.err, "");
  const std::string after = ReadFileBytes(kVisa);
  // The expected types are four characters wide, hence the blank after INT and SER. The accented
  // capital is stored as the single byte 0x90, not as UTF-8.
  EXPECT_EQ(after, RegisterBytes("12-31-23", -100000,
                                 {{"01-02-24", "PURC", "OLD", -500},
                                  {"01-03-24", "PURC", "GROCER'S MARKET #17", -4217},
                                  {"01-09-24", "PURC", "CAF\x90 & BAKERY", -350},
                                  {"01-15-24", "PAYM", "PAYMENT - THANK YOU", 25000},
                                  {"01-31-24", "INT ", "INTEREST CHARGE ON PURCHASES", -125},
                                  {"01-31-24", "SER ", "LATE FEE", -3500}}));
  // The second run must reach the same register by another text, skip the five lines and still
  // report the balance, since that comparison does not depend on anything having been added.
  ASSERT_EQ(Run(Import(file, "1234 9010")), 0);
  EXPECT_EQ(output.out,
            "Pennyrol: added 0 and skipped 5 (already in the register) from january.ofx to VISA, "
            "register 21121345.Dat\n" +
                january);
  EXPECT_EQ(ReadFileBytes(kVisa), after);
  // The next month's statement repeats the late fee: only the new three.
  ASSERT_EQ(Run(Import(Statement("february.qfx", StatementFile("february.qfx")), "21121345")), 0);
  EXPECT_EQ(output.out,
            "Pennyrol: added 3 and skipped 1 (already in the register) from february.qfx to VISA, "
            "register 21121345.Dat\n"
            "Pennyrol: the statement says $-1,348.32 on 2024-02-29; the register's balance then is "
            "$-943.82, $404.50 apart\n");
  // A record takes 64 bytes, so three added lines lengthen the file by 192; the skipped late fee
  // adds nothing.
  EXPECT_EQ(ReadFileBytes(kVisa).size(), after.size() + 3 * 64);
  // The exact listing also proves that neither import left a temporary file behind.
  EXPECT_EQ(FolderListing(), (std::vector<std::string>{"01020304.Dat", "21121345.Dat", "Pennyrol.Dex",
                                                       "february.qfx", "january.ofx"}));
}

// A dry run still decides line by line what would be added or skipped. The line numbers are those
// of the statement file, not a count of entries, so they may jump, as here from 4 to 6.
TEST_F(ExchangeModes, ADryRunShowsEachLineAndWritesNothing) {
  std::string file = Statement("card.csv", StatementFile("card.csv"));
  WriteFileBytes(kVisa, RegisterBytes("12-31-23", 0, {{"01-20-24", "PURC", "COFFEE HOUSE", -425}}));
  ExchangeCommand command = Import(file, "VISA");
  command.dryRun = true;
  ASSERT_EQ(Run(command), 0) << output.err;
  EXPECT_EQ(output.out,
            "add   line 2  2024-01-03        -42.17  PURC  GROCER'S MARKET #17\n"
            "add   line 3  2024-01-09         -3.50  PURC  Caf\xC3\xA9 \"Le Coin\", Paris\n"
            "add   line 4  2024-01-12      -1234.56  PURC  TWO LINE MERCHANT\n"
            "add   line 6  2024-01-15        250.00  PAYM  PAYMENT - THANK YOU\n"
            "skip  line 7  2024-01-20         -4.25  PURC  COFFEE HOUSE\n"
            "add   line 8  2024-01-20         -4.25  PURC  COFFEE HOUSE\n"
            "add   line 9  2024-01-31        -35.00  SER   LATE FEE\n"
            "Pennyrol: would add 6 and skip 1 (already in the register) from card.csv to VISA, register "
            "21121345.Dat; nothing written (--dry-run)\n"
            "Pennyrol: columns read: date \"Transaction Date\" (1), description \"Description\" (3), "
            "amount \"Amount\" (6), type \"Type\" (5)\n");
  EXPECT_EQ(ReadFileBytes(kVisa), RegisterBytes("12-31-23", 0, {{"01-20-24", "PURC", "COFFEE HOUSE", -425}}));
}

// Two ways for a bank to write charges: in separate debit and credit columns, or as positive
// amounts that --invert turns round.
TEST_F(ExchangeModes, PositiveChargesWithInvertAndDebitCreditColumns) {
  ExchangeCommand command = Import(Statement("debit_credit.csv", StatementFile("debit_credit.csv")), "visa");
  ASSERT_EQ(Run(command), 0) << output.err;
  // Puts the register back to its starting bytes, so the expected result below holds the inverted
  // statement's lines alone.
  WriteFileBytes(kVisa, visaStart);
  ExchangeCommand inverted = Import(Statement("positive.csv",
                                              "Date,Description,Amount\n2024-02-02,BOOKSHOP,18.90\n"
                                              "2024-02-10,FUEL STOP,\"1,045.00\"\n"
                                              "2024-02-20,PAYMENT RECEIVED,-500.00\n"),
                                    "visa");
  // Inverting turns 18.90 into -1890 cents and -500.00 into 50000. The types PURC and PAYM follow
  // the sign after the turn, not the one in the file.
  inverted.statement.invert = true;
  ASSERT_EQ(Run(inverted), 0) << output.err;
  std::string expected = RegisterBytes("12-31-23", -100000,
                                       {{"01-02-24", "PURC", "OLD", -500},
                                        {"02-02-24", "PURC", "BOOKSHOP", -1890},
                                        {"02-10-24", "PURC", "FUEL STOP", -104500},
                                        {"02-20-24", "PAYM", "PAYMENT RECEIVED", 50000}});
  EXPECT_EQ(ReadFileBytes(kVisa), expected);
}

TEST_F(ExchangeModes, EveryRefusalIsOneLineNamingTheFileAndLineAndChangesNothing) {
  std::vector<StoredRecord> many(997, StoredRecord{"01-02-24", "PURC", "OLD", -1});
  struct Case {
    // Two fields have special values: an empty statement means that the file is not written at
    // all, and registerBytes is empty for the usual register or a single blank for a register of
    // zero bytes.
    std::string name, statement, account, shown, registerBytes = std::string();
  };
  // Each text holds the full message, so the wording is fixed too. The 20-digit amount is beyond a
  // 64-bit integer even before it is turned into cents, and the account text "a" is found in both
  // VISA and Café Card.
  const Case cases[] = {
      {"unreadable line", "Date,Amount\n2024-01-05,-1\n2024-13-01,-2\n", "VISA",
       "Pennyrol: s.csv:3: \"2024-13-01\" is not a date from 1950 to 2049 (--date-format gives the form)\n"},
      {"before the start", "Date,Amount\n2024-01-05,-1\n2023-12-30,-2\n", "VISA",
       "Pennyrol: s.csv:3: the date 12-30-23 is before the register's start 12-31-23\n"},
      {"outside the window", "Date,Amount\n2050-01-01,-2\n", "VISA",
       "Pennyrol: s.csv:2: \"2050-01-01\" is not a date from 1950 to 2049 (--date-format gives the form)\n"},
      {"amount too large", "Date,Amount\n2024-01-05,99999999999999999999\n", "VISA",
       "Pennyrol: s.csv:2: \"99999999999999999999\" is not an amount that fits\n"},
      {"999 records", "Date,Amount\n2024-01-05,-1\n2024-01-06,-1\n", "VISA",
       "Pennyrol: s.csv:3: the register would pass 999 records\n", RegisterBytes("12-31-23", 0, many)},
      {"no start record", "Date,Amount\n2024-01-05,-1\n", "VISA",
       "Pennyrol: 21121345.Dat: the register has no start record yet; open it in the program first\n", " "},
      {"no statement", "", "VISA", "Pennyrol: cannot read missing.csv: No such file or directory\n"},
      {"no account", "Date,Amount\n2024-01-05,-1\n", "AMEX",
       "Pennyrol: no account matches \"AMEX\"; the accounts are:\n"
       "  VISA 4000 1234 9010 (21121345.Dat)\n  Caf\xC3\xA9 Card 77-1 (01020304.Dat)\n"},
      {"two accounts", "Date,Amount\n2024-01-05,-1\n", "a",
       "Pennyrol: 2 accounts match \"a\"; --account must pick one of:\n"
       "  VISA 4000 1234 9010 (21121345.Dat)\n  Caf\xC3\xA9 Card 77-1 (01020304.Dat)\n"},
  };
  for (const Case& c : cases) {
    // Translates the two special values: nothing given becomes visaStart, and the single blank
    // becomes an empty file, which has no start record.
    std::string before = c.registerBytes.empty() ? visaStart : c.registerBytes == " " ? "" : c.registerBytes;
    WriteFileBytes(kVisa, before);
    std::string file = c.statement.empty() ? "missing.csv" : Statement("s.csv", c.statement);
    ExchangeCommand command = Import(file, c.account);
    // The case files have just a date and an amount column, so the command says that no
    // description is to be looked for.
    command.statement.noDescription = true;
    // Status 1 stands for a command that was well formed but refused; options that do not fit
    // together give 2 instead.
    EXPECT_EQ(Run(command), 1) << c.name;
    EXPECT_EQ(output.err, c.shown) << c.name;
    EXPECT_EQ(output.out, "") << c.name;
    EXPECT_EQ(ReadFileBytes(kVisa), before) << c.name;
    // Temp.Dat is the name of the folder's own rewrite file; one left here would mean that a
    // refused import had begun to write.
    EXPECT_FALSE(Exists("Temp.Dat")) << c.name;
  }
}

TEST_F(ExchangeModes, AccountsArePickedByCardNumberOrRegisterNameInAnyCase) {
  std::string file = Statement("s.csv", "Date,Description,Amount\n2024-01-05,TEA,-1\n");
  // The account is typed in UTF-8 but stored in the code page, so matching has to convert before
  // it compares, and has to fold the accented capital too. The texts cover part of the name, part
  // of the card number, the whole register name and its beginning.
  for (const char* text : {"caf\xC3\xA9", "CAF\xC3\x89 c", "77-", "01020304", "0102"}) {
    ASSERT_EQ(Run(Import(file, text)), 0) << text << output.err;
    // The first run adds the line and the later ones skip it, so the counts differ between rounds;
    // the check looks just at the part that names the account.
    EXPECT_NE(output.out.find("to Caf\xC3\xA9 Card, register 01020304.Dat"), std::string::npos) << output.out;
  }
}

TEST_F(ExchangeModes, AccountsArePickedByTheirIssuingBankAndCardHolderToo) {
  // The searched words stand in the bank and holder fields and nowhere else in the index, so a
  // match proves that those fields are read.
  AddAccount("MASTERCARD", "5500", "33333333", "First Prairie Bank", "Ada Q. Lovelace");
  WriteFileBytes("33333333.Dat", RegisterBytes("01-01-24", 0, {}));
  std::string file = Statement("s.csv", "Date,Description,Amount\n2024-01-05,TEA,-1\n");
  // One text lies inside the bank's name and the other ends the holder's name, both in a different
  // case from the stored one.
  for (const char* text : {"prairie", "LOVELACE"}) {
    ASSERT_EQ(Run(Import(file, text)), 0) << text << output.err;
    EXPECT_NE(output.out.find("to MASTERCARD, register 33333333.Dat"), std::string::npos) << output.out;
  }
}

TEST_F(ExchangeModes, TheSummaryNamesTheColumnsOfACsvStatement) {
  ASSERT_EQ(Run(Import(Statement("s.csv", "Posted,Payee,Amount\n2024-01-05,TEA,-1\n"), "visa")), 1);
  EXPECT_EQ(output.err,
            "Pennyrol: s.csv:1: no header row names a date and an amount column (--columns names them)\n");
  ExchangeCommand command = Import(Statement("s.csv", "Posted,Payee,Amount\n2024-01-05,TEA,-1\n"), "visa");
  // Only the date has to be named. Payee and Amount are still recognised from the header, as the
  // summary's column list shows, with column numbers that count from 1.
  command.statement.columns = "date=Posted";
  ASSERT_EQ(Run(command), 0) << output.err;
  EXPECT_EQ(output.out,
            "Pennyrol: added 1 and skipped 0 (already in the register) from s.csv to VISA, register "
            "21121345.Dat\nPennyrol: columns read: date \"Posted\" (1), description \"Payee\" (2), "
            "amount \"Amount\" (3)\n");
  // The next file has no column called Posted, so the earlier choice is cleared and its Date
  // header must be found unaided.
  command.statement.columns = "";
  command.importFile = Statement("s.csv", "Date,Amount\n2024-01-06,-1\n");
  // With this option the summary says "description none" in place of a column name and number.
  command.statement.noDescription = true;
  ASSERT_EQ(Run(command), 0) << output.err;
  EXPECT_EQ(output.out,
            "Pennyrol: added 1 and skipped 0 (already in the register) from s.csv to VISA, register "
            "21121345.Dat\nPennyrol: columns read: date \"Date\" (1), description none, amount "
            "\"Amount\" (2)\n");
}

// The descriptions are picked for what CSV handling can spoil: an accented letter, quotes and a
// comma, text that a spreadsheet would take for a formula, leading blanks and a leading
// apostrophe. A zero amount, a large one and the last accepted date, 12-31-49, test the other
// fields.
TEST_F(ExchangeModes, AnExportedRegisterImportedIntoANewAccountIsTheSameByteForByte) {
  WriteFileBytes(kVisa, RegisterBytes("12-31-23", -100000,
                                      {
                                          {"01-02-24", "PURC", "Caf\x82 \"Le Coin\", Paris", -500},
                                          {"01-02-24", "PURC", "=1+1", -500},
                                          {"01-03-24", "OC  ", "  zero and blanks", 0},
                                          {"01-04-24", "PAYM", "PAYMENT, THANK YOU", 99999999},
                                          {"12-31-49", "SER ", "'+apostrophe", -1},
                                      }));
  ExchangeCommand command = Export("csv");
  command.accountGiven = true;
  command.account = "VISA";
  command.output = "visa.csv";
  ASSERT_EQ(Run(command), 0) << output.err;
  EXPECT_EQ(output.out, "");
  AddAccount("Copy", "", "99999999");
  // The first 64 bytes are the start record. Copying it gives the new account the same date and
  // opening balance, without which the running balances could not come out equal.
  WriteFileBytes("99999999.Dat", ReadFileBytes(kVisa).substr(0, 64));
  ASSERT_EQ(Run(Import("visa.csv", "copy")), 0) << output.err;
  EXPECT_EQ(ReadFileBytes("99999999.Dat"), ReadFileBytes(kVisa));
  // The prefix with its trailing dot matches names made by extending the output's name, but not
  // visa.csv itself.
  for (const std::string& name : FolderListing())
    EXPECT_NE(name.rfind("visa.csv.", 0), 0u) << "temporary file left: " << name;
}

// Symbolic links stand under names that a temporary file could easily be given. Opening one of
// them for writing would follow the link and change a file outside the folder.
TEST_F(ExchangeModes, AnExportNeverWritesThroughALinkPlantedBesideItsOutput) {
  WriteFileBytes(kVisa, RegisterBytes("12-31-23", -100000, {{"01-02-24", "PURC", "Books", -500}}));
  // The process id keeps the name apart from that of another test run at work in the same parent
  // folder.
  const std::string outside = Folder() + "/../outside-" + std::to_string(::getpid());
  WriteFileBytes(outside, "keep me");
  for (const char* planted : {"visa.csv.part", "visa.csv.tmp", "visa.csv~"})
    ASSERT_EQ(::symlink(outside.c_str(), (Folder() + "/" + planted).c_str()), 0);
  ExchangeCommand command = Export("csv");
  command.output = "visa.csv";
  ASSERT_EQ(Run(command), 0) << output.err;
  EXPECT_EQ(ReadFileBytes(outside), "keep me");
  EXPECT_NE(ReadFileBytes("visa.csv").find("Books"), std::string::npos);
  // This file lies outside the test's folder, so the test removes it itself.
  std::remove(outside.c_str());
}

TEST_F(ExchangeModes, AnExportNeverReplacesTheFolderFilesOrAFifo) {
  WriteFileBytes(kVisa, RegisterBytes("12-31-23", -100000, {{"01-02-24", "PURC", "Books", -500}}));
  const std::string index = ReadFileBytes("Pennyrol.Dex"), visa = ReadFileBytes(kVisa);
  ExchangeCommand command = Export("csv");
  // This path leaves the folder and comes back in through its own name, so comparing the text with
  // "Pennyrol.Dex" would not recognise it; the file it leads to must be what counts.
  const std::string throughParent = "../" + Folder().substr(Folder().rfind('/') + 1) + "/Pennyrol.Dex";
  for (const std::string& name :
       {std::string("Pennyrol.Dex"), std::string("./21121345.Dat"), std::string("Temp.Dat"), throughParent}) {
    // Temp.Dat is refused although no such file exists at this point: the name is reserved for the
    // folder's rewrites, not merely protected while it is in use.
    command.output = name;
    EXPECT_EQ(Run(command), 1) << name;
    EXPECT_EQ(output.err,
              "Pennyrol: --output " + name + " is one of the folder's own files; nothing written\n");
  }
  EXPECT_EQ(ReadFileBytes("Pennyrol.Dex"), index);
  EXPECT_EQ(ReadFileBytes(kVisa), visa);
  EXPECT_FALSE(Exists("Temp.Dat"));

  // A FIFO (or a terminal, or /dev/stdout) takes the export as it comes and
  // stays what it is. Opened for reading and writing here, it never blocks.
  ASSERT_EQ(::mkfifo("pipe", 0600), 0);
  // Holding the read end open lets the export open the pipe for writing without waiting, and keeps
  // its bytes until they are read below. The non-blocking flag makes the read return at once if
  // nothing arrived, so a failure cannot hang the test.
  int fifo = ::open("pipe", O_RDWR | O_NONBLOCK);
  ASSERT_GE(fifo, 0);
  command.output = "pipe";
  ASSERT_EQ(Run(command), 0) << output.err;
  char got[4096];
  ssize_t n = ::read(fifo, got, sizeof got);
  ::close(fifo);
  ASSERT_GT(n, 0);
  EXPECT_NE(std::string(got, static_cast<size_t>(n)).find("Books"), std::string::npos);
  struct stat status {};
  // lstat looks at the name itself, so a regular file or a link put in the pipe's place would be
  // noticed.
  ASSERT_EQ(::lstat("pipe", &status), 0);
  EXPECT_TRUE(S_ISFIFO(status.st_mode));
}

TEST_F(ExchangeModes, ExportsEveryAccountOrThoseChosenAndRefusesABrokenRegister) {
  // The start record is exported as a row of its own with the type START, and the balance runs on
  // from it: -1000.00, then -1005.00. Rows end in CR LF.
  ASSERT_EQ(Run(Export("csv")), 0);
  EXPECT_EQ(
      output.out,
      "Card,Account Number,Date,Type,Type Name,Description,Amount,Balance\r\n"
      "VISA,4000 1234 9010,2023-12-31,START,Start,*** Start of Electronic Register ***,-1000.00,-1000.00\r\n"
      "VISA,4000 1234 9010,2024-01-02,PURC,Purchase,OLD,-5.00,-1005.00\r\n"
      "Caf\xC3\xA9 Card,77-1,1990-01-01,START,Start,*** Start of Electronic Register ***,0.00,0.00\r\n");
  ExchangeCommand one = Export("ledger");
  one.accountGiven = true;
  // "77" is found in the card number 77-1. The ledger account name carries that number without its
  // hyphen, as 771.
  one.account = "77";
  ASSERT_EQ(Run(one), 0);
  EXPECT_NE(output.out.find("account liabilities:Caf\xC3\xA9 Card 771\n"), std::string::npos) << output.out;
  EXPECT_EQ(output.out.find("VISA"), std::string::npos);

  // February 30 does not exist. The start record counts as record 1, so the purchase is reported
  // as record 2.
  WriteFileBytes(kGas, RegisterBytes("01-01-90", 0, {{"02-30-90", "PURC", "no such day", -1}}));
  EXPECT_EQ(Run(Export("csv")), 1);
  EXPECT_EQ(output.err, "Pennyrol: 01020304.Dat:2: record 2 holds no date from 1950 to 2049\n");
  // VISA comes first in the index and is sound, yet none of its rows may appear: the export is
  // complete or it is empty.
  EXPECT_EQ(output.out, "");
}

// Status 2 marks a command that makes no sense as given. The imports here name a file "x" that the
// test does not create, so the usage message also shows that options are checked before the
// statement is opened.
TEST_F(ExchangeModes, OptionsThatDoNotGoTogetherAreUsageErrors) {
  struct Case {
    ExchangeCommand command;
    std::string shown;
  };
  ExchangeCommand both = Export("csv");
  both.importFile = "x";
  ExchangeCommand pdf = Export("pdf");
  ExchangeCommand noAccount = Import("x", "");
  // Unlike an account text that matches nothing, a missing --account is a usage error, and the
  // flag is what tells the two apart.
  noAccount.accountGiven = false;
  ExchangeCommand dryExport = Export("csv");
  dryExport.dryRun = true;
  ExchangeCommand outputImport = Import("x", "VISA");
  outputImport.output = "y";
  ExchangeCommand badDate = Import("x", "VISA");
  badDate.statement.dateFormat = "%d/%m/%Y";
  ExchangeCommand badColumns = Import("x", "VISA");
  badColumns.statement.columns = "when=1";
  ExchangeCommand csvCommodity = Export("csv");
  // A commodity has a meaning just for a ledger export, so giving one with CSV is refused instead
  // of being ignored.
  csvCommodity.commodity = "EUR";
  ExchangeCommand twoBlanks = Export("ledger");
  // The two blanks inside the name are the point of this case; a single blank is not among the
  // things the message forbids.
  twoBlanks.paymentsFrom = "assets:bank  x";
  ExchangeCommand semicolon = Export("ledger");
  semicolon.paymentsFrom = "assets;bank";
  ExchangeCommand digits = Export("ledger");
  digits.commodity = "US1";
  ExchangeCommand blank = Export("ledger");
  // An empty commodity counts as given and wrong; it does not fall back on a default.
  blank.commodity = "";
  const std::string account =
      "is not an account name (no leading or trailing blank or colon, no two blanks "
      "together, no \";\", not opening with a bracket)";
  const std::string commodity =
      "is not a commodity (a sign such as $ or a name such as EUR; no digits, blanks or "
      "punctuation)";
  ExchangeCommand undoExport = Export("csv");
  undoExport.undo = true;
  ExchangeCommand keepExport = Export("ledger");
  keepExport.keepSigns = true;
  const Case cases[] = {
      {undoExport, "--undo and --keep-signs go with --import"},
      {keepExport, "--undo and --keep-signs go with --import"},
      {csvCommodity, "--payments-from and --commodity go with --export ledger"},
      {twoBlanks, "--payments-from: \"assets:bank  x\" " + account},
      {semicolon, "--payments-from: \"assets;bank\" " + account},
      {digits, "--commodity: \"US1\" " + commodity},
      {blank, "--commodity: \"\" " + commodity},
      {both, "--export and --import do not go together"},
      {pdf, "--export takes csv or ledger, not \"pdf\""},
      {noAccount, "--import needs --account TEXT naming the account"},
      {dryExport, "--dry-run, --invert, --date-format and --columns go with --import"},
      {outputImport, "--output goes with --export"},
      {badDate, "--date-format: \"%d/%m/%Y\" is not a date form"},
      {badColumns, "--columns: \"when\" is not one of date, description, amount, debit, credit, type"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Run(c.command), 2) << c.shown;
    EXPECT_EQ(output.err, "Pennyrol: " + c.shown + "\n");
  }
}

TEST_F(ExchangeModes, EchoedTextsShowControlCharactersAsVisibleEscapes) {
  struct Case {
    // An empty shown means that the exact message is not compared and just the general rules in
    // the loop apply. An empty statement means that the file is not created.
    std::string name, file, statement, account, shown;
  };
  // clang-format off
  const Case cases[] = {
      {"escape in a cell", "s.csv", "Date,Description,Amount\n2024-01-05\x1B]0;owned\x07,TEA,-1\n", "VISA", ""},
      {"line break in a cell", "s.csv", "Date,Description,Amount\n\"2024-01-05\nPennyrol: added 9\",TEA,-1\n", "VISA", ""},
      {"C1 control in a cell", "s.csv", "Date,Description,Amount\n2024-01-05\xC2\x9B" "2J,TEA,-1\n", "VISA", ""},
      {"file name", "missing\x1B[2J\n.csv", "", "VISA",
       "Pennyrol: cannot read missing\\x1B[2J\\x0A.csv: No such file or directory\n"},
      {"account text", "s.csv", "Date,Description,Amount\n2024-01-05,TEA,-1\n", "AMEX\r\x9B",
       "Pennyrol: no account matches \"AMEX\\x0D\\x9B\"; the accounts are:\n"
       "  VISA 4000 1234 9010 (21121345.Dat)\n  Caf\xC3\xA9 Card 77-1 (01020304.Dat)\n"},
  };
  // clang-format on
  for (const Case& c : cases) {
    if (!c.statement.empty()) Statement(c.file, c.statement);
    EXPECT_EQ(Run(Import(c.file, c.account)), 1) << c.name;
    if (!c.shown.empty()) { EXPECT_EQ(output.err, c.shown) << c.name; }
    // Whatever the message, it reaches the terminal as plain lines.
    EXPECT_EQ(output.err.rfind("Pennyrol: ", 0), 0u) << c.name;
    // Looks at each byte of the message: line feed is the one control character allowed, and DEL
    // is ruled out along with those below 0x20.
    for (size_t at = 0; at < output.err.size(); ++at) {
      unsigned char byte = static_cast<unsigned char>(output.err[at]);
      EXPECT_TRUE(byte >= 0x20 ? byte != 0x7F : byte == '\n') << c.name << ": " << output.err;
      // In UTF-8 the control characters U+0080 to U+009F are the byte C2 followed by 80 to 9F, so
      // after C2 the next byte must be at least A0. A test of single bytes would let them through.
      if (byte == 0xC2 && at + 1 < output.err.size()) {
        EXPECT_GE(static_cast<unsigned char>(output.err[at + 1]), 0xA0) << c.name << ": " << output.err;
      }
    }
    // The account message goes on to list the accounts on further lines. The others must be a
    // single line, even where the quoted cell or the file name holds a line break.
    if (c.name != "account text") {
      EXPECT_EQ(std::count(output.err.begin(), output.err.end(), '\n'), 1) << output.err;
    }
  }
  EXPECT_EQ(VisibleText("Caf\xC3\xA9 \x1B \x7F \xC2\x85 \xFF \xE2\x82 \xF0\x9F\x92\xB3"),
            "Caf\xC3\xA9 \\x1B \\x7F \\u0085 \\xFF \\xE2\\x82 \xF0\x9F\x92\xB3");
}

TEST_F(ExchangeModes, AStatementIsReadUpToABoundAndRefusedBeyondIt) {
  const std::string refused = " MB, more than any statement of 999 lines holds; nothing imported\n";
  int fd = ::open("big.csv", O_WRONLY | O_CREAT, 0600);
  ASSERT_GE(fd, 0);
  // The 3 is made an off_t before the shift, because 3 times 2 to the 30th, 3221225472, does not
  // fit a 32-bit int.
  ASSERT_EQ(::ftruncate(fd, off_t{3} << 30), 0);  // sparse: refused by its size, unread
  ::close(fd);
  EXPECT_EQ(Run(Import("big.csv", "visa")), 1);
  EXPECT_EQ(output.err, "Pennyrol: big.csv: more than 8" + refused);
  // An endless device is read up to the bound, then refused.
  EXPECT_EQ(Run(Import("/dev/zero", "visa")), 1);
  // The device reports no useful size, so the bound has to hold while reading as well; a check of
  // the file size alone would never end this import.
  EXPECT_EQ(output.err, "Pennyrol: /dev/zero: more than 8" + refused);
  EXPECT_EQ(ReadFileBytes(kVisa), visaStart);
}

// Both modes count the index and the register before reading them, as the
// screens do, and refuse them with the screens' own report.
TEST_F(ExchangeModes, AnIndexOrRegisterOfTooManyRecordsIsRefusedUnread) {
  std::string file = Statement("s.csv", "Date,Description,Amount\n2024-01-05,TEA,-1\n");
  // The index and the register are enlarged in turn, with the other one left sound, so that each
  // check is reached by itself.
  for (const std::string& name : {std::string("Pennyrol.Dex"), std::string(kVisa)}) {
    const std::string before = ReadFileBytes(name);
    ASSERT_EQ(::truncate(name.c_str(), off_t{3} << 30), 0);  // a sparse file of 3 GB
    std::string screens;
    try {
      // The expected text is taken from the classes' own failure instead of being written out, so
      // both ways of opening the file must give the same report.
      if (name == kVisa) AccountRegister().Open(kVisa);
      else AccountIndex().Open();
    } catch (const FatalFailure& failure) { screens = failure.Report() + "\n"; }
    // If Open had not thrown, screens would still be empty and this check would fail, rather than
    // the comparisons below running against an empty text.
    EXPECT_NE(screens.find("error 6: more "), std::string::npos) << screens;
    EXPECT_EQ(Run(Import(file, "visa")), 1) << name;
    EXPECT_EQ(output.err, screens);
    ExchangeCommand exported = Export("csv");
    EXPECT_EQ(Run(exported), 1) << name;
    EXPECT_EQ(output.err, screens);
    EXPECT_EQ(output.out, "");
    // Restored before the next round, which would otherwise be stopped by the oversized index
    // before it reached the register.
    WriteFileBytes(name, before);
  }
}

namespace {
// Makes one file unwritable for this process, root included: a read-only
// bind mount of it onto itself in a mount namespace of the process's own;
// where mounting is not allowed (no root), its write permissions go.
class WriteProtected {
 public:
  // Tries the mount first because root passes over permission bits, which makes chmod useless for
  // it. When neither way works the object is still built, with Made() false, and the caller has to
  // skip its test.
  explicit WriteProtected(const std::string& file) : file_(file) {
    std::string path = std::filesystem::absolute(file).string();
    // Marking the mounts private, from the root downwards, keeps the bind mount below from
    // spreading to the namespace the process came from.
    if (::unshare(CLONE_NEWNS) == 0 && ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
        ::mount(path.c_str(), path.c_str(), nullptr, MS_BIND, nullptr) == 0) {
      // Noted as soon as the bind mount stands, so that the destructor takes it away even if
      // making it read-only fails.
      mounted_ = path;
      // A second call is needed because Linux does not apply the read-only flag when a bind mount
      // is first made, but does on a remount.
      made_ = ::mount(nullptr, path.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) == 0;
    } else if (::geteuid() != 0) {
      made_ = ::chmod(file.c_str(), 0444) == 0;
    }
  }
  ~WriteProtected() {
    // A lazy unmount succeeds even if something still holds the file open, where a plain one would
    // report it as busy.
    if (!mounted_.empty()) ::umount2(mounted_.c_str(), MNT_DETACH);
    else if (made_) ::chmod(file_.c_str(), 0600);
  }
  // False means that the file can still be written, so a test that went on would prove nothing.
  bool Made() const { return made_; }

 private:
  std::string file_, mounted_;
  bool made_ = false;
};
}  // namespace

// Opened as the screens open it, a write-protected register is refused
// with their report (error 70), whatever the import would do to it.
TEST_F(ExchangeModes, AWriteProtectedRegisterIsRefusedWithTheScreensReport) {
  std::string file = Statement("s.csv", "Date,Description,Amount\n2024-01-05,TEA,-1\n");
  // Must come before the Open below, which is expected to fail on the protected file, and lasts
  // until the end of the test.
  WriteProtected locked(kVisa);
  if (!locked.Made()) GTEST_SKIP() << "no way to write-protect a file here";
  std::string screens;
  try {
    AccountRegister().Open(kVisa);
  } catch (const FatalFailure& failure) { screens = failure.Report() + "\n"; }
  // Fixes which report was caught; with nothing thrown, screens would be empty and fail here.
  EXPECT_EQ(screens.rfind("Pennyrol: error 70: ", 0), 0u) << screens;
  // A dry run would write nothing, yet it is refused like the others: the register is opened in
  // the same way whatever the command goes on to do.
  ExchangeCommand dry = Import(file, "visa"), undo = Import(file, "visa");
  dry.dryRun = true;
  undo.undo = true;
  for (const ExchangeCommand& command : {Import(file, "visa"), dry, undo}) {
    EXPECT_EQ(Run(command), 1);
    EXPECT_EQ(output.err, screens);
    EXPECT_EQ(output.out, "");
  }
  EXPECT_EQ(ReadFileBytes(kVisa), visaStart);
  EXPECT_FALSE(Exists("Temp.Dat"));
}

// An export only reads: a write-protected index and register export as
// they would writable, and nothing is left beside them.
TEST_F(ExchangeModes, AnExportReadsWriteProtectedFiles) {
  WriteFileBytes(kVisa, RegisterBytes("12-31-23", -100000, {{"01-02-24", "PURC", "Books", -500}}));
  ASSERT_EQ(Run(Export("csv")), 0) << output.err;
  // Taken while both files can still be written, as the measure for the export under protection.
  const std::string writable = output.out;
  {
    // The inner block ends the protection before the checks after it and before the fixture clears
    // up.
    WriteProtected index("Pennyrol.Dex"), visa(kVisa);
    if (!index.Made() || !visa.Made()) GTEST_SKIP() << "no way to write-protect a file here";
    ASSERT_EQ(Run(Export("csv")), 0) << output.err;
    EXPECT_EQ(output.out, writable);
    EXPECT_EQ(output.err, "");
  }
  EXPECT_FALSE(Exists("Temp.Dat"));
  EXPECT_FALSE(Exists("Temp.Dex"));
}

// A file newly created in the old one's place would have its mode set by the umask and belong to
// whoever runs the export, so mode and owner have to be carried over on purpose.
TEST_F(ExchangeModes, AnExportOverAnExistingFileKeepsItsModeAndOwner) {
  WriteFileBytes("visa.csv", "old");
  ASSERT_EQ(::chmod("visa.csv", 0640), 0);
  const bool root = ::geteuid() == 0;
  // Only root may give a file to another user, so the ownership half of the test runs for root
  // alone. The two numbers differ so that swapping user and group would show.
  if (root) { ASSERT_EQ(::chown("visa.csv", 4242, 4343), 0); }
  ExchangeCommand command = Export("csv");
  command.output = "visa.csv";
  ASSERT_EQ(Run(command), 0) << output.err;
  struct stat status {};
  ASSERT_EQ(::stat("visa.csv", &status), 0);
  // The mask drops the file type bits and keeps the permissions with the set-id and sticky bits.
  EXPECT_EQ(status.st_mode & 07777, 0640u);
  if (root) {
    EXPECT_EQ(status.st_uid, 4242u);
    EXPECT_EQ(status.st_gid, 4343u);
  }
  // The header's first bytes in place of "old" show that the export did reach the file whose mode
  // was checked.
  EXPECT_EQ(ReadFileBytes("visa.csv").substr(0, 5), "Card,");
}

TEST_F(ExchangeModes, AStatementThatIsAFolderTemporaryFileIsRefusedAndKept) {
  // A statement that would import without complaint under another name, so the refusal can come
  // from nothing but which file it is.
  const std::string statement = "Date,Description,Amount\n2024-01-05,TEA,-1\n";
  const std::string folderName = Folder().substr(Folder().rfind('/') + 1);
  for (const char* temp : {"Temp.Dat", "Temp.Dex"}) {
    WriteFileBytes(temp, statement);
    ASSERT_EQ(::symlink(temp, "link.csv"), 0);
    // Four ways to the same file: its plain name, one with a leading "./", one through the parent
    // folder, and a symbolic link whose own name gives nothing away. The message repeats the name
    // as the user gave it.
    for (const std::string& named : {std::string(temp), "./" + std::string(temp),
                                     "../" + folderName + "/" + temp, std::string("link.csv")}) {
      EXPECT_EQ(Run(Import(named, "visa")), 1) << named;
      EXPECT_EQ(output.err,
                "Pennyrol: " + named +
                    " is a temporary file of the folder's own rewrites, not a statement; nothing imported\n");
      // Checked after each attempt, because a rewrite of the folder's files would reuse this name
      // and destroy the user's text.
      EXPECT_EQ(ReadFileBytes(temp), statement);
    }
    // Without this the next round could not create its link, since symlink fails when the name is
    // taken.
    std::remove("link.csv");
    std::remove(temp);
  }
  EXPECT_EQ(ReadFileBytes(kVisa), visaStart);
}

TEST_F(ExchangeModes, AnImportTakesTheLockOnlyOnceItsStatementIsRead) {
  std::string file = Statement("s.csv", "Date,Description,Amount\n2024-01-05,TEA,-1\n");
  std::vector<std::string> seen;
  // Stands in for a folder held by another copy: it refuses each request and notes that it was
  // asked, so the test can tell whether and how often the lock was wanted.
  FolderLock refused = [&] {
    seen.push_back(Exists(file) ? "lock" : "?");
    return false;
  };
  output = ExchangeOutput{};
  EXPECT_EQ(RunExchange(Import("missing.csv", "visa"), output, refused), 1);
  EXPECT_EQ(output.err, "Pennyrol: cannot read missing.csv: No such file or directory\n");
  // A statement that cannot be read ends the import before the lock is asked for, so its own error
  // is shown and not the one about another copy.
  EXPECT_TRUE(seen.empty());
  for (const ExchangeCommand& command : {Import(file, "visa"), Export("csv")}) {
    output = ExchangeOutput{};
    EXPECT_EQ(RunExchange(command, output, refused), 1);
    EXPECT_EQ(output.err, "Pennyrol: another copy is already working in this folder\n");
    EXPECT_EQ(output.out, "");
  }
  // One request from the import and one from the export; neither asks again after a refusal.
  EXPECT_EQ(seen.size(), 2u);
  EXPECT_EQ(ReadFileBytes(kVisa), visaStart);
}

// The undo goes through a dry run, the real run and a repeat. It works from the statement alone
// and matches its lines with the register's records.
TEST_F(ExchangeModes, AnUndoTakesOutWhatTheStatementAddedAndNothingElse) {
  std::string file = Statement("january.ofx", StatementFile("january.ofx"));
  ExchangeCommand undo = Import(file, "visa");
  undo.undo = true;
  ASSERT_EQ(Run(Import(file, "visa")), 0) << output.err;
  const std::string imported = ReadFileBytes(kVisa);
  undo.dryRun = true;
  ASSERT_EQ(Run(undo), 0) << output.err;
  EXPECT_EQ(output.out,
            "remove  line 37  2024-01-03        -42.17  PURC  GROCER'S MARKET #17\n"
            "remove  line 45  2024-01-09         -3.50  PURC  CAF\xC3\x89 & BAKERY\n"
            "remove  line 52  2024-01-15        250.00  PAYM  PAYMENT - THANK YOU\n"
            "remove  line 59  2024-01-31         -1.25  INT   INTEREST CHARGE ON PURCHASES\n"
            "remove  line 66  2024-01-31        -35.00  SER   LATE FEE\n"
            "Pennyrol: would remove 5; 0 lines were not in the register; nothing written (--dry-run)\n");
  // The dry run names the five lines it would remove and leaves the imported register as it is.
  EXPECT_EQ(ReadFileBytes(kVisa), imported);
  undo.dryRun = false;
  ASSERT_EQ(Run(undo), 0) << output.err;
  EXPECT_EQ(output.out, "Pennyrol: removed 5; 0 lines were not in the register\n");
  // Byte for byte the register from before the import, including the older purchase that the
  // statement does not mention.
  EXPECT_EQ(ReadFileBytes(kVisa), visaStart);
  ASSERT_EQ(Run(undo), 0) << output.err;
  // Finding nothing to remove is not an error: the status stays 0 and the five lines are merely
  // counted.
  EXPECT_EQ(output.out, "Pennyrol: removed 0; 5 lines were not in the register\n");
  EXPECT_EQ(ReadFileBytes(kVisa), visaStart);
  EXPECT_FALSE(Exists("Temp.Dat"));
}

TEST_F(ExchangeModes, AnUndoTakesOneRecordALineTheLatestOfEqualOnesAndChainsTheBalances) {
  WriteFileBytes(kVisa, RegisterBytes("12-31-23", 0,
                                      {{"01-20-24", "PURC", "COFFEE HOUSE", -425},
                                       {"01-20-24", "PAYM", "KEPT", 1000},
                                       {"01-20-24", "OD  ", "COFFEE HOUSE", -425},
                                       {"01-21-24", "PURC", "COFFEE HOUSE", -425},
                                       {"02-01-24", "PURC", "LATER", -100}}));
  ExchangeCommand undo = Import(Statement("s.csv",
                                          "Date,Description,Amount\n2024-01-20,COFFEE HOUSE,-4.25\n"
                                          "2024-01-22,COFFEE HOUSE,-4.25\n"),
                                "visa");
  undo.undo = true;
  ASSERT_EQ(Run(undo), 0) << output.err;
  EXPECT_EQ(output.out, "Pennyrol: removed 1; 1 lines were not in the register\n");
  EXPECT_EQ(ReadFileBytes(kVisa), RegisterBytes("12-31-23", 0,
                                                {{"01-20-24", "PURC", "COFFEE HOUSE", -425},
                                                 {"01-20-24", "PAYM", "KEPT", 1000},
                                                 {"01-21-24", "PURC", "COFFEE HOUSE", -425},
                                                 {"02-01-24", "PURC", "LATER", -100}}));
}

TEST_F(ExchangeModes, AnUndoIsAllOrNothing) {
  // The balance starts at the largest 64-bit value, falls by 1000 and rises by 1000 again, so it
  // just fits. Without TEA the last step would go from that maximum to 1000 above it, and the undo
  // must be refused.
  const std::string crowded = RegisterBytes("12-31-23", 0,
                                            {{"01-02-24", "PAYM", "BIG", INT64_MAX},
                                             {"01-03-24", "PURC", "TEA", -1000},
                                             {"01-04-24", "PAYM", "BACK", 1000}});
  struct Case {
    // The first case opens with a line that matches the OLD purchase, so an undo that removed
    // records while still reading would change the register before it met the bad date.
    std::string name, statement, registerBytes, shown;
  };
  // clang-format off
  const Case cases[] = {
      {"a line that cannot be read", "Date,Description,Amount\n2024-01-02,OLD,-5\n2024-13-01,X,-1\n", visaStart,
       "Pennyrol: s.csv:3: \"2024-13-01\" is not a date from 1950 to 2049 (--date-format gives the form)\n"},
      {"balances that would not fit", "Date,Description,Amount\n2024-01-03,TEA,-10.00\n", crowded,
       "Pennyrol: 21121345.Dat: the running balance would not fit without the records taken out\n"},
  };
  // clang-format on
  for (const Case& c : cases) {
    WriteFileBytes(kVisa, c.registerBytes);
    ExchangeCommand undo = Import(Statement("s.csv", c.statement), "visa");
    undo.undo = true;
    EXPECT_EQ(Run(undo), 1) << c.name;
    EXPECT_EQ(output.err, c.shown) << c.name;
    EXPECT_EQ(output.out, "") << c.name;
    EXPECT_EQ(ReadFileBytes(kVisa), c.registerBytes) << c.name;
    EXPECT_FALSE(Exists("Temp.Dat")) << c.name;
  }
}

// The refusal needs more than half of the lines to be credits: 2 of 3 and 1 of 1 are refused, 1 of
// 2 goes through. Either option settles the question, --invert by turning the signs and
// --keep-signs by accepting them.
TEST_F(ExchangeModes, AStatementOfMostlyCreditsIsRefusedUnlessTheSignsAreSaid) {
  const std::string refused =
      " lines would be credits (payments, refunds): if this bank writes charges as positive "
      "amounts, add --invert; to import them as they stand, add --keep-signs\n";
  struct Case {
    std::string name, amounts;
    bool invert, keep;
    std::string shown;
    // The records expected after OLD; empty for the refused cases, whose register must stay as it
    // was.
    std::vector<StoredRecord> added;
  };
  // clang-format off
  const Case cases[] = {
      {"most credits", "18.90,-500.00,1.00", false, false, "Pennyrol: s.csv: 2 of 3" + refused, {}},
      {"all credits", "18.90", false, false, "Pennyrol: s.csv: 1 of 1" + refused, {}},
      {"half credits", "18.90,-500.00", false, false, "",
       {{"02-01-24", "PAYM", "L1", 1890}, {"02-02-24", "PURC", "L2", -50000}}},
      {"--invert", "18.90,-500.00,1.00", true, false, "",
       {{"02-01-24", "PURC", "L1", -1890}, {"02-02-24", "PAYM", "L2", 50000}, {"02-03-24", "PURC", "L3", -100}}},
      {"--keep-signs", "18.90,-500.00,1.00", false, true, "",
       {{"02-01-24", "PAYM", "L1", 1890}, {"02-02-24", "PURC", "L2", -50000}, {"02-03-24", "PAYM", "L3", 100}}},
  };
  // clang-format on
  for (const Case& c : cases) {
    WriteFileBytes(kVisa, visaStart);
    std::string csv = "Date,Description,Amount\n";
    int day = 0;
    // Cuts the amounts at their commas and makes one CSV line of each. For "18.90,-500.00", 13
    // characters long, the ends are 5 and 13; the position after the last is 14, beyond the size,
    // which stops the loop. The day is written after a fixed 0, so a case can have at most nine
    // amounts.
    for (size_t at = 0; at <= c.amounts.size();) {
      size_t end = std::min(c.amounts.find(',', at), c.amounts.size());
      ++day;
      csv += "2024-02-0" + std::to_string(day) + ",L" + std::to_string(day) + "," +
             c.amounts.substr(at, end - at) + "\n";
      at = end + 1;
    }
    // The dry run comes first and must give the same verdict and message as the real one.
    for (bool dry : {true, false}) {
      ExchangeCommand command = Import(Statement("s.csv", csv), "visa");
      command.statement.invert = c.invert;
      command.keepSigns = c.keep;
      command.dryRun = dry;
      EXPECT_EQ(Run(command), c.shown.empty() ? 0 : 1) << c.name;
      EXPECT_EQ(output.err, c.shown) << c.name;
    }
    std::vector<StoredRecord> expected = {{"01-02-24", "PURC", "OLD", -500}};
    expected.insert(expected.end(), c.added.begin(), c.added.end());
    EXPECT_EQ(ReadFileBytes(kVisa), RegisterBytes("12-31-23", -100000, expected)) << c.name;
  }
}

// The register's balance is taken as of the statement's date, with the newly imported lines
// counted in, also on a dry run. After TEA it is -1006.00; the purchase of 03-01-24 lies later and
// must not bring it to -1031.00. A date before the start record has no balance to compare, so the
// message says just that.
TEST_F(ExchangeModes, TheSummarySaysWhetherTheStatementsBalanceAgreesWithTheRegister) {
  WriteFileBytes(kVisa,
                 RegisterBytes("12-31-23", -100000,
                               {{"01-02-24", "PURC", "OLD", -500}, {"03-01-24", "PURC", "LATER", -2500}}));
  struct Case {
    std::string name, statement;
    bool invert;
    std::string shown;
  };
  // The fields are left without closing tags, as the older SGML form of OFX allows; each case adds
  // its own closing balance.
  const std::string header =
      "<OFX><CREDITCARDMSGSRSV1><CCSTMTTRNRS><CCSTMTRS><BANKTRANLIST>"
      "<STMTTRN><TRNTYPE>DEBIT<DTPOSTED>20240105<TRNAMT>-1.00<FITID>1<NAME>TEA</STMTTRN>"
      "</BANKTRANLIST>";
  const Case cases[] = {
      {"agrees", "Date,Description,Amount,Balance\n2024-01-05,TEA,-1.00,\"-1,006.00\"\n", false,
       "Pennyrol: the statement's balance $-1,006.00 on 2024-01-05 agrees with the register\n"},
      {"apart", "Date,Description,Amount,Balance\n2024-01-05,TEA,-1.00,-1000.00\n", false,
       "Pennyrol: the statement says $-1,000.00 on 2024-01-05; the register's balance then is $-1,006.00, "
       "$6.00 "
       "apart\n"},
      {"inverted", "Date,Description,Amount,Balance\n2024-01-05,TEA,1.00,1006.00\n", true,
       "Pennyrol: the statement's balance $-1,006.00 on 2024-01-05 agrees with the register\n"},
      {"OFX, before a later record",
       header + "<LEDGERBAL><BALAMT>-1006.00<DTASOF>20240229</LEDGERBAL>"
                "</CCSTMTRS></CCSTMTTRNRS></CREDITCARDMSGSRSV1></OFX>\n",
       false, "Pennyrol: the statement's balance $-1,006.00 on 2024-02-29 agrees with the register\n"},
      {"OFX, before the start",
       header + "<LEDGERBAL><BALAMT>0<DTASOF>20231130</LEDGERBAL>"
                "</CCSTMTRS></CCSTMTTRNRS></CREDITCARDMSGSRSV1></OFX>\n",
       false, "Pennyrol: the statement says $0.00 on 2023-11-30, before the register's start 12-31-23\n"},
      {"no balance", "Date,Description,Amount\n2024-01-05,TEA,-1.00\n", false, ""},
  };
  const std::string before = ReadFileBytes(kVisa);
  for (const Case& c : cases) {
    for (bool dry : {true, false}) {
      // Each run starts from the same register, so TEA is always a new line and not one skipped
      // from the run before.
      WriteFileBytes(kVisa, before);
      // CSV and OFX texts both go under the name s.txt, so the kind of statement has to be
      // recognised from its content and not from an extension.
      ExchangeCommand command = Import(Statement("s.txt", c.statement), "visa");
      // Inverting applies to the balance as well as to the amounts: 1006.00 in the file is
      // compared as -1006.00.
      command.statement.invert = c.invert;
      command.dryRun = dry;
      ASSERT_EQ(Run(command), 0) << c.name << output.err;
      // The line after the summary, before any other.
      const size_t summary =
          output.out.find("\nPennyrol: ", output.out.find(dry ? "would add" : "added")) + 1;
      const std::string next = output.out.substr(summary, output.out.find('\n', summary) + 1 - summary);
      // A statement without a balance is followed by the line about the columns instead; that
      // counts as empty here, to match the empty text of that case.
      EXPECT_EQ(next.rfind("Pennyrol: the statement", 0) == 0 ? next : "", c.shown) << c.name << output.out;
    }
  }
}

// The program's own export carries the register's signs: a register of
// mostly payments goes back in as it came out, with no question on signs.
TEST_F(ExchangeModes, AnExportOfMostlyPaymentsImportsBackWithoutASignRefusal) {
  // Two of the three records are credits, the same share that gets another bank's file refused.
  WriteFileBytes(kVisa, RegisterBytes("12-31-23", 0,
                                      {{"01-02-24", "PAYM", "A", 100},
                                       {"01-03-24", "PAYM", "B", 100},
                                       {"01-04-24", "PURC", "C", -50}}));
  ExchangeCommand command = Export("csv");
  command.accountGiven = true;
  command.account = "VISA";
  command.output = "visa.csv";
  ASSERT_EQ(Run(command), 0) << output.err;
  // Replaces the second account's register, whose own start is dated 1990, with VISA's start
  // record, so that the import can make the two files equal.
  WriteFileBytes(kGas, ReadFileBytes(kVisa).substr(0, 64));
  // Neither --keep-signs nor --invert is set, so the import has to recognise the program's own
  // export by itself.
  ASSERT_EQ(Run(Import("visa.csv", "01020304")), 0) << output.err;
  EXPECT_EQ(ReadFileBytes(kGas), ReadFileBytes(kVisa));
}
