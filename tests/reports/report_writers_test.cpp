// The text and CSV forms of the overview and of the monthly pictures, byte
// for byte: aligned columns in UTF-8 with block-character bars, figures
// too wide for the money form, code page 437 names, texts a spreadsheet
// would run, and the lines of registers that could not be read.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "reports/card_figures.h"
#include "reports/report_writers.h"
#include "reports_fixture.h"
#include "storage/register_file.h"
#include "support/register_files.h"

namespace {

// Builds a card as the index alone gives it: state, balance, date and available stay at their
// defaults until Read or Damaged fills them in. A card left like this, as GAS is, prints as "no
// register".
CardFigures Card(int n, const std::string& typeCard, const std::string& number,
                 const std::string& limitText) {
  CardFigures card;
  card.index_record = n;
  card.type_card = typeCard;
  card.account_number = number;
  // The min keeps the start from wrapping below zero for numbers shorter than four characters,
  // which would make substr throw. "77" is kept whole, and `5555 "4444"` gives `444"`, since the
  // quote counts as a character.
  card.last_four = number.substr(number.size() - std::min<size_t>(4, number.size()));
  const std::string digit = std::to_string(n);
  // Gives eight digits before the extension only while n has one digit: 1 becomes "01000000.Dat".
  card.register_file = "0" + digit + "000000.Dat";
  card.limit_text = limitText;
  // The amount is in hundredths and may be absent: "$5,000" gives 500000 and "1000" gives 100000,
  // while "none" and "ask bank" give no amount and leave the Limit column blank.
  card.limit = CreditLimitAmount(limitText);
  return card;
}

// Turns a card into one whose register was read. The card is taken by value, so the caller's copy
// is untouched, and the percentage is passed in rather than worked out here.
CardFigures Read(CardFigures card, int64_t balance, const std::string& date, std::optional<int> used) {
  card.state = CardFigures::Register::Read;
  card.balance = balance;
  card.last_date = date;
  // Money owed is a negative balance, so adding it gives what is left: 500000 + -123456 = 376544.
  // Without a limit nothing is added, which also keeps INT64_MIN out of this sum.
  if (card.limit) card.available = *card.limit + balance;
  card.used_percent = used;
  return card;
}

// Leaves balance, date and available unset but keeps the limit, so the text row of a damaged card
// still shows $  1,000.00.
CardFigures Damaged(CardFigures card, const std::string& damage) {
  card.state = CardFigures::Register::Damaged;
  card.damage = damage;
  return card;
}

// One card for each form a row can take: partly used, no register, damaged, a balance at the
// lowest int64_t with no usable limit, and fully used. The totals are set by hand because adding
// the other two balances to INT64_MIN would overflow.
CardsOverview Overview() {
  CardsOverview overview;
  // clang-format off
  overview.cards = {
      Read(Card(1, "Caf\x82 Card", "4000 1234 9010", "$5,000"), -123456, "03-09-24", 25),
      Card(2, "GAS", "77", "none"),
      Damaged(Card(3, "=STORE", "5555 \"4444\"", "1000"), "not a plain file, but a FIFO"),
      Read(Card(4, "BIG", "1", "ask bank"), INT64_MIN, "12-31-49", std::nullopt),
      Read(Card(5, "FULL", "22", "100"), -10000, "01-01-50", 100),
  };
  // clang-format on
  overview.total_balance = INT64_MIN;
  // 500000 + 100000 + 10000: the damaged card's limit is counted, and the cards without an amount
  // add nothing.
  overview.total_limit = 610000;
  // Card 1's 376544 plus card 5's 0. The damaged card has a limit but no available figure, so it
  // adds nothing.
  overview.total_available = 376544;
  return overview;
}

// The bar has ten cells drawn in half-cell steps: 25% is two full blocks and a half, 100% is ten
// full blocks. The e-acute takes two bytes but one column, so padding has to count characters. A
// balance too wide for the money form is marked with % and widens its whole column, the heading
// and total included. Only the last four characters of the number are shown.
TEST(SummaryText, AlignedColumnsWithTheShareUsedAsABar) {
  EXPECT_EQ(SummaryText(Overview()),
            "Card       Number                       Balance        Limit    Available  Used              "
            "Last      Note\n"
            "Caf\xC3\xA9 Card  9010                     $ -1,234.56  $  5,000.00  $  3,765.44   25%  "
            "\xE2\x96\x88\xE2\x96\x88\xE2\x96\x8C         03-09-24\n"
            "GAS        77                       no register         none\n"
            "=STORE     444\"                         damaged  $  1,000.00                                   "
            "        not a plain file, but a FIFO\n"
            "BIG        1       $%-92,233,720,368,547,758.08     ask bank                                 "
            "12-31-49\n"
            "FULL       22                       $   -100.00  $    100.00  $      0.00  100%  "
            "\xE2\x96\x88\xE2\x96\x88\xE2\x96\x88\xE2\x96\x88\xE2\x96\x88\xE2\x96\x88\xE2\x96\x88\xE2\x96\x88"
            "\xE2\x96\x88\xE2\x96\x88  01-01-50\n"
            "Total              $%-92,233,720,368,547,758.08  $  6,100.00  $  3,765.44\n");
}

// With no cards the widths come from the headings and the total row alone. The Note heading is
// absent here, though it appears when a card has a note.
TEST(SummaryText, AnEmptyIndexGivesTheHeadAndAZeroTotal) {
  EXPECT_EQ(SummaryText(CardsOverview{}),
            "Card   Number      Balance        Limit    Available  Used  Last\n"
            "Total          $      0.00  $      0.00  $      0.00\n");
}

// Unlike the text form, this gives the whole account number and plain amounts, with the limit both
// as typed and as parsed. A leading = gets an apostrophe in front, and fields holding a comma or a
// quote are quoted with inner quotes doubled. The two dates next to the century boundary pin it:
// year 49 becomes 2049 and year 50 becomes 1950.
TEST(SummaryCsv, OneRowACardAndTheTotalInRfc4180) {
  EXPECT_EQ(
      SummaryCsv(Overview()),
      "Card,Account Number,Register,Balance,Credit Limit,Limit,Available,Used,Last Date,Note\r\n"
      "Caf\xC3\xA9 Card,4000 1234 9010,01000000.Dat,-1234.56,\"$5,000\",5000.00,3765.44,25,2024-03-09,\r\n"
      "GAS,77,02000000.Dat,,none,,,,,no register\r\n"
      "'=STORE,\"5555 \"\"4444\"\"\",03000000.Dat,,1000,1000.00,,,,\"damaged register: not a plain file, but "
      "a "
      "FIFO\"\r\n"
      "BIG,1,04000000.Dat,-92233720368547758.08,ask bank,,,,2049-12-31,\r\n"
      "FULL,22,05000000.Dat,-100.00,100,100.00,0.00,100,1950-01-01,\r\n"
      "Total,,,-92233720368547758.08,,6100.00,3765.44,,,\r\n");
}

// One card of each register state. Only the first has monthly figures, so the other two show what
// the writers do without any.
std::vector<CardMonths> Months() {
  // Each record carries its amount and then the balance after it, in hundredths: -10000, -10975,
  // -13025, 0, 25, 24. The first record sets the opening balance and is not counted as a charge,
  // so November shows charges of 9.75 but ends at -109.75. December and February have no records,
  // yet still get rows that carry the balance forward.
  std::vector<TransactionRecord> records = Records(
      RecordBytes("11-20-23", std::string(4, '\xFA'), "", -10000, -10000) +
      RecordBytes("11-25-23", "PURC", "", -975, -10975) + RecordBytes("01-02-24", "CASH", "", -2050, -13025) +
      RecordBytes("01-03-24", "PAYM", "", 13025, 0) + RecordBytes("03-04-24", "OC  ", "", 25, 25) +
      RecordBytes("03-05-24", "INT ", "", -1, 24));
  // The account number and file name are both present here, so the heading line shows its full
  // form.
  CardMonths visa{
      "VISA", "4000 1234 9010", "21121345.Dat", {CardFigures::Register::Read, "", MonthlyFigures(records)}};
  CardMonths gas{"-GAS", "", "01020304.Dat", {CardFigures::Register::Missing, "", {}}};
  // The empty file name is printed as "(no register file)", and byte 0x99 comes out as a capital O
  // with umlaut in UTF-8.
  CardMonths store{
      "ST\x99RE", "9", "", {CardFigures::Register::Damaged, "the record names no register file", {}}};
  return {visa, gas, store};
}

// Months run newest first. Charges are printed without a sign, while the type totals keep theirs:
// March's interest is 0.01 in the first table and -0.01 in the second. January's net is 130.25 -
// 20.50 = 109.75.
TEST(MonthlyText, EachCardItsMonthsWithBarsThenItsTypeTotals) {
  const std::string full = "\xE2\x96\x88", half = "\xE2\x96\x8C";
  // 9.75 against the largest month's 20.50 on 20 cells: 19.02 halves.
  std::string bar975, bar2050;
  // Nineteen halves make nine full blocks and one half block; the largest month fills all twenty
  // cells. March's 0.01 comes to far less than one half, so its line has no bar and no trailing
  // blanks.
  for (int i = 0; i < 9; ++i) bar975 += full;
  bar975 += half;
  for (int i = 0; i < 20; ++i) bar2050 += full;
  EXPECT_EQ(MonthlyText(Months()),
            "VISA 4000 1234 9010 (21121345.Dat)\n"
            "Month         Charges      Credits   Net change      Balance\n"
            "Mar 2024  $      0.01  $      0.25  $      0.24  $      0.24\n"
            "Feb 2024  $      0.00  $      0.00  $      0.00  $      0.00\n"
            "Jan 2024  $     20.50  $    130.25  $    109.75  $      0.00  " +
                bar2050 +
                "\n"
                "Dec 2023  $      0.00  $      0.00  $      0.00  $   -109.75\n"
                "Nov 2023  $      9.75  $      0.00  $     -9.75  $   -109.75  " +
                bar975 +
                "\n"
                "\n"
                "Month        Purchase  Cash Advance  Interest Charge  Service Charge  Other Debit  Payment "
                "Credit  "
                "Other Credit\n"
                "Mar 2024  $      0.00   $      0.00      $     -0.01     $      0.00  $      0.00     $     "
                " 0.00   "
                "$      0.25\n"
                "Feb 2024  $      0.00   $      0.00      $      0.00     $      0.00  $      0.00     $     "
                " 0.00   "
                "$      0.00\n"
                "Jan 2024  $      0.00   $    -20.50      $      0.00     $      0.00  $      0.00     $    "
                "130.25   "
                "$      0.00\n"
                "Dec 2023  $      0.00   $      0.00      $      0.00     $      0.00  $      0.00     $     "
                " 0.00   "
                "$      0.00\n"
                "Nov 2023  $     -9.75   $      0.00      $      0.00     $      0.00  $      0.00     $     "
                " 0.00   "
                "$      0.00\n"
                "\n"
                "-GAS (01020304.Dat): no register\n"
                "\n"
                "ST\xC3\x96RE 9 (no register file): damaged register: the record names no register file\n");
}

// The missing and the damaged card leave no row at all, so a reader of this form learns of them
// only from the other reports.
TEST(MonthlyCsv, OneRowAMonthOfEachCardThatWasRead) {
  EXPECT_EQ(
      MonthlyCsv(Months()),
      "Card,Account Number,Register,Month,Charges,Credits,Net Change,Balance,Purchase,Cash Advance,"
      "Interest Charge,Service Charge,Other Debit,Payment Credit,Other Credit\r\n"
      "VISA,4000 1234 9010,21121345.Dat,2024-03,0.01,0.25,0.24,0.24,0.00,0.00,-0.01,0.00,0.00,0.00,0.25\r\n"
      "VISA,4000 1234 9010,21121345.Dat,2024-02,0.00,0.00,0.00,0.00,0.00,0.00,0.00,0.00,0.00,0.00,0.00\r\n"
      "VISA,4000 1234 "
      "9010,21121345.Dat,2024-01,20.50,130.25,109.75,0.00,0.00,-20.50,0.00,0.00,0.00,130.25,0.00\r\n"
      "VISA,4000 1234 9010,21121345.Dat,2023-12,0.00,0.00,0.00,-109.75,0.00,0.00,0.00,0.00,0.00,0.00,0.00\r\n"
      "VISA,4000 1234 "
      "9010,21121345.Dat,2023-11,9.75,0.00,-9.75,-109.75,-9.75,0.00,0.00,0.00,0.00,0.00,0.00\r\n");
  // An empty list still gives the heading row, and no total row follows it.
  EXPECT_EQ(MonthlyCsv({}),
            "Card,Account Number,Register,Month,Charges,Credits,Net Change,Balance,Purchase,Cash Advance,"
            "Interest Charge,Service Charge,Other Debit,Payment Credit,Other Credit\r\n");
}

}  // namespace
