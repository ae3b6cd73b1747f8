// The export and import modes on a folder of accounts, as the user runs
// them: what they print, the exit status, and the exact bytes of the
// register before and after. Every refusal leaves the register as it was.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "storage/index_file.h"
#include "exchange/exchange_modes.h"
#include "exchange_fixture.h"
#include "support/headless.h"
#include "support/register_files.h"

namespace {

class ExchangeModes : public Headless {
 protected:
  static constexpr const char* kVisa = "21121345.Dat";
  static constexpr const char* kGas = "01020304.Dat";
  std::string visaStart = RegisterBytes("12-31-23", -100000, {{"01-02-24", "PURC", "OLD", -500}});

  void SetUp() override {
    Headless::SetUp();
    AddAccount("VISA", "4000 1234 9010", "21121345");
    AddAccount("Caf\x82 Card", "77-1", "01020304");
    WriteFileBytes(kVisa, visaStart);
    WriteFileBytes(kGas, RegisterBytes("01-01-90", 0, {}));
  }

  void AddAccount(const std::string& typeCard, const std::string& number, const std::string& registerName,
                  const std::string& bank = "", const std::string& holder = "") {
    index_ += AccountBytes(typeCard, number, registerName, bank, holder);
    WriteFileBytes("Pennyrol.Dex", index_);
  }

  // A statement written into the folder.
  std::string Statement(const std::string& name, const std::string& bytes) {
    WriteFileBytes(name, bytes);
    return name;
  }

  static ExchangeCommand Import(const std::string& file, const std::string& account) {
    ExchangeCommand command;
    command.importFile = file;
    command.accountGiven = true;
    command.account = account;
    return command;
  }

  static ExchangeCommand Export(const std::string& format) {
    ExchangeCommand command;
    command.exportFormat = format;
    return command;
  }

  int Run(const ExchangeCommand& command) {
    output = ExchangeOutput{};
    return RunExchange(command, output);
  }

  ExchangeOutput output;

 private:
  std::string index_;
};

}  // namespace

TEST_F(ExchangeModes, AStatementImportedTwiceAddsNothingTheSecondTime) {
  std::string file = Statement("january.ofx", StatementFile("january.ofx"));
  ASSERT_EQ(Run(Import(file, "visa")), 0) << output.err;
  EXPECT_EQ(output.out, "Pennyrol: added 5 and skipped 0 (already in the register) from january.ofx to VISA, "
                        "register 21121345.Dat\n");
  EXPECT_EQ(output.err, "");
  const std::string after = ReadFileBytes(kVisa);
  EXPECT_EQ(after, RegisterBytes("12-31-23", -100000, {{"01-02-24", "PURC", "OLD", -500},
                                                       {"01-03-24", "PURC", "GROCER'S MARKET #17", -4217},
                                                       {"01-09-24", "PURC", "CAF\x90 & BAKERY", -350},
                                                       {"01-15-24", "PAYM", "PAYMENT - THANK YOU", 25000},
                                                       {"01-31-24", "INT ", "INTEREST CHARGE ON PURCHASES", -125},
                                                       {"01-31-24", "SER ", "LATE FEE", -3500}}));
  ASSERT_EQ(Run(Import(file, "1234 9010")), 0);
  EXPECT_EQ(output.out, "Pennyrol: added 0 and skipped 5 (already in the register) from january.ofx to VISA, "
                        "register 21121345.Dat\n");
  EXPECT_EQ(ReadFileBytes(kVisa), after);
  // The next month's statement repeats the late fee: only the new three.
  ASSERT_EQ(Run(Import(Statement("february.qfx", StatementFile("february.qfx")), "21121345")), 0);
  EXPECT_EQ(output.out, "Pennyrol: added 3 and skipped 1 (already in the register) from february.qfx to VISA, "
                        "register 21121345.Dat\n");
  EXPECT_EQ(ReadFileBytes(kVisa).size(), after.size() + 3 * 64);
  EXPECT_EQ(FolderListing(), (std::vector<std::string>{"01020304.Dat", "21121345.Dat", "Pennyrol.Dex", "february.qfx",
                                                        "january.ofx"}));
}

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

TEST_F(ExchangeModes, PositiveChargesWithInvertAndDebitCreditColumns) {
  ExchangeCommand command = Import(Statement("debit_credit.csv", StatementFile("debit_credit.csv")), "visa");
  ASSERT_EQ(Run(command), 0) << output.err;
  WriteFileBytes(kVisa, visaStart);
  ExchangeCommand inverted = Import(Statement("positive.csv", "Date,Description,Amount\n2024-02-02,BOOKSHOP,18.90\n"
                                                              "2024-02-10,FUEL STOP,\"1,045.00\"\n"
                                                              "2024-02-20,PAYMENT RECEIVED,-500.00\n"),
                                    "visa");
  inverted.statement.invert = true;
  ASSERT_EQ(Run(inverted), 0) << output.err;
  std::string expected = RegisterBytes("12-31-23", -100000, {{"01-02-24", "PURC", "OLD", -500},
                                                             {"02-02-24", "PURC", "BOOKSHOP", -1890},
                                                             {"02-10-24", "PURC", "FUEL STOP", -104500},
                                                             {"02-20-24", "PAYM", "PAYMENT RECEIVED", 50000}});
  EXPECT_EQ(ReadFileBytes(kVisa), expected);
}

TEST_F(ExchangeModes, EveryRefusalIsOneLineNamingTheFileAndLineAndChangesNothing) {
  std::vector<StoredRecord> many(997, StoredRecord{"01-02-24", "PURC", "OLD", -1});
  struct Case { std::string name, statement, account, shown, registerBytes = std::string(); };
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
    std::string before = c.registerBytes.empty() ? visaStart : c.registerBytes == " " ? "" : c.registerBytes;
    WriteFileBytes(kVisa, before);
    std::string file = c.statement.empty() ? "missing.csv" : Statement("s.csv", c.statement);
    ExchangeCommand command = Import(file, c.account);
    command.statement.noDescription = true;
    EXPECT_EQ(Run(command), 1) << c.name;
    EXPECT_EQ(output.err, c.shown) << c.name;
    EXPECT_EQ(output.out, "") << c.name;
    EXPECT_EQ(ReadFileBytes(kVisa), before) << c.name;
    EXPECT_FALSE(Exists("Temp.Dat")) << c.name;
  }
}

TEST_F(ExchangeModes, AccountsArePickedByCardNumberOrRegisterNameInAnyCase) {
  std::string file = Statement("s.csv", "Date,Description,Amount\n2024-01-05,TEA,-1\n");
  for (const char* text : {"caf\xC3\xA9", "CAF\xC3\x89 c", "77-", "01020304", "0102"}) {
    ASSERT_EQ(Run(Import(file, text)), 0) << text << output.err;
    EXPECT_NE(output.out.find("to Caf\xC3\xA9 Card, register 01020304.Dat"), std::string::npos) << output.out;
  }
}

TEST_F(ExchangeModes, AccountsArePickedByTheirIssuingBankAndCardHolderToo) {
  AddAccount("MASTERCARD", "5500", "33333333", "First Prairie Bank", "Ada Q. Lovelace");
  WriteFileBytes("33333333.Dat", RegisterBytes("01-01-24", 0, {}));
  std::string file = Statement("s.csv", "Date,Description,Amount\n2024-01-05,TEA,-1\n");
  for (const char* text : {"prairie", "LOVELACE"}) {
    ASSERT_EQ(Run(Import(file, text)), 0) << text << output.err;
    EXPECT_NE(output.out.find("to MASTERCARD, register 33333333.Dat"), std::string::npos) << output.out;
  }
}

TEST_F(ExchangeModes, TheSummaryNamesTheColumnsOfACsvStatement) {
  ASSERT_EQ(Run(Import(Statement("s.csv", "Posted,Payee,Amount\n2024-01-05,TEA,-1\n"), "visa")), 1);
  EXPECT_EQ(output.err, "Pennyrol: s.csv:1: no header row names a date and an amount column (--columns names them)\n");
  ExchangeCommand command = Import(Statement("s.csv", "Posted,Payee,Amount\n2024-01-05,TEA,-1\n"), "visa");
  command.statement.columns = "date=Posted";
  ASSERT_EQ(Run(command), 0) << output.err;
  EXPECT_EQ(output.out, "Pennyrol: added 1 and skipped 0 (already in the register) from s.csv to VISA, register "
                        "21121345.Dat\nPennyrol: columns read: date \"Posted\" (1), description \"Payee\" (2), "
                        "amount \"Amount\" (3)\n");
  command.statement.columns = "";
  command.importFile = Statement("s.csv", "Date,Amount\n2024-01-06,-1\n");
  command.statement.noDescription = true;
  ASSERT_EQ(Run(command), 0) << output.err;
  EXPECT_EQ(output.out, "Pennyrol: added 1 and skipped 0 (already in the register) from s.csv to VISA, register "
                        "21121345.Dat\nPennyrol: columns read: date \"Date\" (1), description none, amount "
                        "\"Amount\" (2)\n");
}

TEST_F(ExchangeModes, AnExportedRegisterImportedIntoANewAccountIsTheSameByteForByte) {
  WriteFileBytes(kVisa, RegisterBytes("12-31-23", -100000, {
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
  WriteFileBytes("99999999.Dat", ReadFileBytes(kVisa).substr(0, 64));
  ASSERT_EQ(Run(Import("visa.csv", "copy")), 0) << output.err;
  EXPECT_EQ(ReadFileBytes("99999999.Dat"), ReadFileBytes(kVisa));
  for (const std::string& name : FolderListing())
    EXPECT_NE(name.rfind("visa.csv.", 0), 0u) << "temporary file left: " << name;
}

TEST_F(ExchangeModes, AnExportNeverWritesThroughALinkPlantedBesideItsOutput) {
  WriteFileBytes(kVisa, RegisterBytes("12-31-23", -100000, {{"01-02-24", "PURC", "Books", -500}}));
  const std::string outside = Folder() + "/../outside-" + std::to_string(::getpid());
  WriteFileBytes(outside, "keep me");
  for (const char* planted : {"visa.csv.part", "visa.csv.tmp", "visa.csv~"})
    ASSERT_EQ(::symlink(outside.c_str(), (Folder() + "/" + planted).c_str()), 0);
  ExchangeCommand command = Export("csv");
  command.output = "visa.csv";
  ASSERT_EQ(Run(command), 0) << output.err;
  EXPECT_EQ(ReadFileBytes(outside), "keep me");
  EXPECT_NE(ReadFileBytes("visa.csv").find("Books"), std::string::npos);
  std::remove(outside.c_str());
}

TEST_F(ExchangeModes, AnExportNeverReplacesTheFolderFilesOrAFifo) {
  WriteFileBytes(kVisa, RegisterBytes("12-31-23", -100000, {{"01-02-24", "PURC", "Books", -500}}));
  const std::string index = ReadFileBytes("Pennyrol.Dex"), visa = ReadFileBytes(kVisa);
  ExchangeCommand command = Export("csv");
  const std::string throughParent = "../" + Folder().substr(Folder().rfind('/') + 1) + "/Pennyrol.Dex";
  for (const std::string& name : {std::string("Pennyrol.Dex"), std::string("./21121345.Dat"),
                                  std::string("Temp.Dat"), throughParent}) {
    command.output = name;
    EXPECT_EQ(Run(command), 1) << name;
    EXPECT_EQ(output.err, "Pennyrol: --output " + name + " is one of the folder's own files; nothing written\n");
  }
  EXPECT_EQ(ReadFileBytes("Pennyrol.Dex"), index);
  EXPECT_EQ(ReadFileBytes(kVisa), visa);
  EXPECT_FALSE(Exists("Temp.Dat"));

  // A FIFO (or a terminal, or /dev/stdout) takes the export as it comes and
  // stays what it is. Opened for reading and writing here, it never blocks.
  ASSERT_EQ(::mkfifo("pipe", 0600), 0);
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
  ASSERT_EQ(::lstat("pipe", &status), 0);
  EXPECT_TRUE(S_ISFIFO(status.st_mode));
}

TEST_F(ExchangeModes, ExportsEveryAccountOrThoseChosenAndRefusesABrokenRegister) {
  ASSERT_EQ(Run(Export("csv")), 0);
  EXPECT_EQ(output.out,
            "Card,Account Number,Date,Type,Type Name,Description,Amount,Balance\r\n"
            "VISA,4000 1234 9010,2023-12-31,START,Start,*** Start of Electronic Register ***,-1000.00,-1000.00\r\n"
            "VISA,4000 1234 9010,2024-01-02,PURC,Purchase,OLD,-5.00,-1005.00\r\n"
            "Caf\xC3\xA9 Card,77-1,1990-01-01,START,Start,*** Start of Electronic Register ***,0.00,0.00\r\n");
  ExchangeCommand one = Export("ledger");
  one.accountGiven = true;
  one.account = "77";
  ASSERT_EQ(Run(one), 0);
  EXPECT_NE(output.out.find("account liabilities:Caf\xC3\xA9 Card 771\n"), std::string::npos) << output.out;
  EXPECT_EQ(output.out.find("VISA"), std::string::npos);

  WriteFileBytes(kGas, RegisterBytes("01-01-90", 0, {{"02-30-90", "PURC", "no such day", -1}}));
  EXPECT_EQ(Run(Export("csv")), 1);
  EXPECT_EQ(output.err, "Pennyrol: 01020304.Dat:2: record 2 holds no date from 1950 to 2049\n");
  EXPECT_EQ(output.out, "");
}

TEST_F(ExchangeModes, OptionsThatDoNotGoTogetherAreUsageErrors) {
  struct Case { ExchangeCommand command; std::string shown; };
  ExchangeCommand both = Export("csv");
  both.importFile = "x";
  ExchangeCommand pdf = Export("pdf");
  ExchangeCommand noAccount = Import("x", "");
  noAccount.accountGiven = false;
  ExchangeCommand dryExport = Export("csv");
  dryExport.dryRun = true;
  ExchangeCommand outputImport = Import("x", "VISA");
  outputImport.output = "y";
  ExchangeCommand badDate = Import("x", "VISA");
  badDate.statement.dateFormat = "%d/%m/%Y";
  ExchangeCommand badColumns = Import("x", "VISA");
  badColumns.statement.columns = "when=1";
  const Case cases[] = {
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
