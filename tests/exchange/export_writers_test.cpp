// The CSV and journal writers on registers that hold what users' registers
// hold: code page 437 letters, commas and quotes, texts a spreadsheet would
// run, zero and extreme amounts, both ends of the window of years; and the
// CSV read back into a new register, byte for byte.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "exchange/exchange.h"
#include "support/register_files.h"

namespace {
// Two registers shared by the CSV, round trip and ledger tests, so a changed record here changes
// the texts expected in those tests too. The first starts at -12550 cents and runs through -12900,
// -13000, -13000 and 12000 to 11875. It carries the awkward texts: a code page 437 letter, quotes,
// a comma, a formula, leading blanks and a semicolon.
std::vector<ExportAccount> Accounts() {
  ExportAccount visa{"VISA            ", "4000 1234 5678 9010", "21121345.Dat",
                     RegisterBytes("01-01-90", -12550,
                                   {
                                       {"01-05-90", "PURC", "Caf\x82 \"Le Coin\", Paris", -350},
                                       {"01-06-90", "PURC", "=SUM(A1)", -100},
                                       {"01-07-90", "OC  ", "  leading blanks", 0},
                                       {"01-08-90", "PAYM", "PAYMENT - THANK YOU", 25000},
                                       {"01-09-90", "INT ", "(interest); see note", -125},
                                   })};
  // The extremes of the 64-bit amount: the balance starts at INT64_MAX, falls to 0 with the first
  // record and to INT64_MIN with the second. The least amount is spelled -INT64_MAX in one record
  // and INT64_MIN in the other, since these differ by one cent. The year 50 is the earliest of the
  // window and stands for 1950, and the last record has an empty description.
  ExportAccount gas{
      "@Gas: Station", "no digits", "01020304.Dat",
      RegisterBytes("01-01-50", INT64_MAX,
                    {{"12-31-99", "SER ", "-@x", -INT64_MAX}, {"12-31-99", "CASH", "", INT64_MIN}})};
  return {visa, gas};
}
}  // namespace

// Rows of both registers follow a single header, in the order the accounts are given. The padding
// of the card name and of the type code is gone: "OC  " is written as OC.
TEST(CsvWriter, OneRowPerRecordAfterTheHeaderInRfc4180) {
  std::string out;
  ASSERT_FALSE(WriteCsv(Accounts(), out));
  // A field is quoted for a comma, a quote or leading blanks, and a quote inside it is doubled;
  // the semicolon needs no quoting. Texts starting with =, - or @ get an apostrophe so that a
  // spreadsheet shows them instead of running them, while negative amounts such as -3.50 stay
  // plain numbers. The byte 82 of code page 437 becomes the UTF-8 pair C3 A9.
  EXPECT_EQ(out,
            "Card,Account Number,Date,Type,Type Name,Description,Amount,Balance\r\n"
            "VISA,4000 1234 5678 9010,1990-01-01,START,Start,*** Start of Electronic Register "
            "***,-125.50,-125.50\r\n"
            "VISA,4000 1234 5678 9010,1990-01-05,PURC,Purchase,\"Caf\xC3\xA9 \"\"Le Coin\"\", "
            "Paris\",-3.50,-129.00\r\n"
            "VISA,4000 1234 5678 9010,1990-01-06,PURC,Purchase,'=SUM(A1),-1.00,-130.00\r\n"
            "VISA,4000 1234 5678 9010,1990-01-07,OC,Other Credit,\"  leading blanks\",0.00,-130.00\r\n"
            "VISA,4000 1234 5678 9010,1990-01-08,PAYM,Payment Credit,PAYMENT - THANK YOU,250.00,120.00\r\n"
            "VISA,4000 1234 5678 9010,1990-01-09,INT,Interest Charge,(interest); see note,-1.25,118.75\r\n"
            "'@Gas: Station,no digits,1950-01-01,START,Start,*** Start of Electronic Register ***,"
            "92233720368547758.07,92233720368547758.07\r\n"
            "'@Gas: Station,no digits,1999-12-31,SER,Service Charge,'-@x,-92233720368547758.07,0.00\r\n"
            "'@Gas: Station,no digits,1999-12-31,CASH,Cash "
            "Advance,,-92233720368547758.08,-92233720368547758.08\r\n");
}

// The strongest check on the writer's escapes: the apostrophes, quotes, leading blanks and the
// UTF-8 letter must all be undone for the bytes to match. The type has to come back from its
// column as well, since the sign of the amount cannot tell CASH from PURC, or say what the zero OC
// record was.
TEST(CsvWriter, TheExportReadBackIntoANewRegisterGivesTheSameBytes) {
  for (const ExportAccount& account : Accounts()) {
    std::string csv;
    ASSERT_FALSE(WriteCsv({account}, csv));
    Statement statement = ReadStatement(csv, {});
    ASSERT_FALSE(statement.error) << statement.error->message;
    // A record takes 64 bytes and the first is the start record, so the fresh register has the
    // right opening balance and no transactions. The START row in the CSV must therefore not be
    // planned as a further record, or the result would be 64 bytes too long.
    std::string fresh = account.registerBytes.substr(0, 64);  // the same start record
    ImportPlan plan = PlanImport(fresh, statement.lines);
    ASSERT_FALSE(plan.error) << plan.error->message;
    EXPECT_EQ(plan.registerBytes, account.registerBytes) << account.typeCard;
  }
}

// The date field holds a word in place of MM-DD-YY. The start record counts as record 1, so the
// first transaction is reported as 2, and the file named is the register's own, not the export's.
TEST(CsvWriter, ARecordWithoutADateIsRefusedNamingItsRegisterAndRecord) {
  ExportAccount broken{"VISA", "1", "21121345.Dat",
                       RegisterBytes("01-01-90", 0, {{"Killed  ", "PURC", "x", -1}})};
  std::string out;
  std::optional<ExchangeError> error = WriteCsv({broken}, out);
  // The error is dereferenced below, so the test has to stop here when there is none.
  ASSERT_TRUE(error);
  EXPECT_EQ(error->file, "21121345.Dat");
  EXPECT_EQ(error->line, 2);
  EXPECT_EQ(error->message, "record 2 holds no date from 1950 to 2049");
  // The ledger writer must refuse the same register.
  EXPECT_TRUE(WriteLedger({broken}, out));
}

// Payments come from the bank, cash advances are cash received, and each
// card's last posting asserts the register's last balance.
TEST(LedgerWriter, AnOpeningBalanceThenOneTransactionARecordAgainstItsTypesAccount) {
  std::vector<ExportAccount> accounts = Accounts();
  // The copy keeps the card name and number, so both would be called "VISA 9010"; the later one
  // gets the suffix " 2" to keep their postings apart.
  ExportAccount twin = accounts[0];  // a second VISA ending in the same digits
  // A register of a start record alone: its opening posting is also its last, so it carries the
  // balance assertion, "$0.00 = $0.00". The year 49 is the latest of the window and stands for
  // 2049.
  twin.registerBytes = RegisterBytes("02-01-49", 0, {});
  accounts.push_back(twin);
  std::string out;
  ASSERT_FALSE(WriteLedger(accounts, out));
  // Transactions stay grouped by register, so 1950 follows 1990. A colon would split an account
  // name into levels, hence "-Gas- Station". In a description a semicolon would start a comment
  // and becomes a comma, and a leading parenthesis would be read as a transaction code, so an
  // empty "()" goes before it. The two postings of a transaction cancel out; for INT64_MIN the
  // opposite amount, 92233720368547758.08, is one cent more than a signed 64-bit number holds.
  EXPECT_EQ(out,
            "; Credit-card registers exported by Pennyrol\n"
            "\n"
            "commodity $\n"
            "account liabilities:VISA 9010\n"
            "account liabilities:-Gas- Station\n"
            "account liabilities:VISA 9010 2\n"
            "account assets:bank:payments\n"
            "account assets:cash\n"
            "account equity:opening balances\n"
            "account expenses:purchases\n"
            "account expenses:interest\n"
            "account expenses:service charges\n"
            "account expenses:other debits\n"
            "account income:other credits\n"
            "\n"
            "1990-01-01 * Opening balance\n"
            "    ; *** Start of Electronic Register ***\n"
            "    liabilities:VISA 9010  $-125.50\n"
            "    equity:opening balances  $125.50\n"
            "\n"
            "1990-01-05 * Caf\xC3\xA9 \"Le Coin\", Paris\n"
            "    ; PURC Purchase\n"
            "    liabilities:VISA 9010  $-3.50\n"
            "    expenses:purchases  $3.50\n"
            "\n"
            "1990-01-06 * =SUM(A1)\n"
            "    ; PURC Purchase\n"
            "    liabilities:VISA 9010  $-1.00\n"
            "    expenses:purchases  $1.00\n"
            "\n"
            "1990-01-07 *   leading blanks\n"
            "    ; OC Other Credit\n"
            "    liabilities:VISA 9010  $0.00\n"
            "    income:other credits  $0.00\n"
            "\n"
            "1990-01-08 * PAYMENT - THANK YOU\n"
            "    ; PAYM Payment Credit\n"
            "    liabilities:VISA 9010  $250.00\n"
            "    assets:bank:payments  $-250.00\n"
            "\n"
            "1990-01-09 * () (interest), see note\n"
            "    ; INT Interest Charge\n"
            "    liabilities:VISA 9010  $-1.25 = $118.75\n"
            "    expenses:interest  $1.25\n"
            "\n"
            "1950-01-01 * Opening balance\n"
            "    ; *** Start of Electronic Register ***\n"
            "    liabilities:-Gas- Station  $92233720368547758.07\n"
            "    equity:opening balances  $-92233720368547758.07\n"
            "\n"
            "1999-12-31 * -@x\n"
            "    ; SER Service Charge\n"
            "    liabilities:-Gas- Station  $-92233720368547758.07\n"
            "    expenses:service charges  $92233720368547758.07\n"
            "\n"
            "1999-12-31 * \n"
            "    ; CASH Cash Advance\n"
            "    liabilities:-Gas- Station  $-92233720368547758.08 = $-92233720368547758.08\n"
            "    assets:cash  $92233720368547758.08\n"
            "\n"
            "2049-02-01 * Opening balance\n"
            "    ; *** Start of Electronic Register ***\n"
            "    liabilities:VISA 9010 2  $0.00 = $0.00\n"
            "    equity:opening balances  $0.00\n");
}
