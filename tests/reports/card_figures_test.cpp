// The figures behind the overview and the monthly picture: how Credit Limit
// texts read, what each card's line holds whatever state its register is
// in, the months of a register and the bar lengths at their edges.
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "reports/card_figures.h"
#include "reports_fixture.h"
#include "storage/index_file.h"
#include "storage/register_file.h"
#include "support/headless.h"
#include "support/register_files.h"

namespace {

// Pairs a limit text with the hundredths expected of it; an empty optional means the text holds no
// amount, which is a different answer from 0, as "$0" and "none" show.
struct LimitCase {
  const char* text;
  std::optional<int64_t> hundredths;
};

// The cases fix the grammar. Spaces around the text are dropped, but "$ 5000" is refused for the
// space inside. Commas must set off groups of three, so "5,00" and "5000,000" give nothing. One or
// two decimals may follow a digit: "12.3" is 1230, while "50." and ".50" are refused. Thirteen
// nines still read as 999999999999900; a fourteenth digit is too much.
TEST(CreditLimitAmount, ReadsTheAmountsUsersTypeAndNothingElse) {
  // clang-format off
  const std::vector<LimitCase> cases = {
      {"5000", 500000},       {"$5,000", 500000},     {"5,000.00", 500000},  {"  750.5 ", 75050},
      {"$0", 0},              {"1,234,567", 123456700}, {"12.3", 1230},      {"$ 5000", std::nullopt},
      {"none", std::nullopt}, {"ask bank", std::nullopt}, {"", std::nullopt}, {"        ", std::nullopt},
      {"5k", std::nullopt},   {"-500", std::nullopt},   {"5,00", std::nullopt}, {",500", std::nullopt},
      {"5000,000", std::nullopt}, {"50.", std::nullopt}, {".50", std::nullopt}, {"5.001", std::nullopt},
      {"$", std::nullopt},    {"5 000", std::nullopt},  {"$$5", std::nullopt}, {"5000$", std::nullopt},
      {"9999999999999", 999999999999900}, {"99999999999999", std::nullopt},
  };
  // clang-format on
  for (const LimitCase& c : cases) EXPECT_EQ(CreditLimitAmount(c.text), c.hundredths) << '"' << c.text << '"';
}

// The tests name their files without a folder, to the helpers as well as to mkfifo and chmod, so
// they rely on the fixture's folder being the working directory.
class CardFiguresFiles : public Headless {};

TEST_F(CardFiguresFiles, EachCardReadsItsLastRecordOrSaysWhyNot) {
  // The running balance goes -10000, -14217, 10783, and the start record counts as one of the 3
  // records shown. With a limit of 500000 the available sum is 510783, and a balance above zero
  // uses 0 per cent.
  WriteFileBytes("21121345.Dat",
                 RegisterBytes("12-15-23", -10000,
                               {{"01-05-24", "PURC", "A", -4217}, {"03-09-24", "PAYM", "B", 25000}}));
  // Overdrawn on purpose: -250000 and -300000 make -550000, so 500000 leaves -50000 available and
  // the share used passes a hundred, at 110.
  WriteFileBytes("03030303.Dat", RegisterBytes("01-01-24", -250000, {{"02-01-24", "CASH", "C", -300000}}));
  // The last eight bytes of the date field read "Killed", so the register has a start but its
  // second record cannot be dated; one such record makes the whole register damaged.
  WriteFileBytes("05050505.Dat", RegisterBytes("01-01-24", 0, {{"Killed  ", "PURC", "D", -1}}));
  WriteFileBytes("06060606.Dat", std::string(20, 'x'));  // no whole record: never started
  // A record takes 64 bytes, so this is one record more than the 999 kept. The blank dates are
  // wrong as well, yet the expected reason is the count.
  WriteFileBytes("07070707.Dat", std::string(1000 * 64, ' '));
  // A plain open of a FIFO for reading waits until a writer comes. The reader has to find out what
  // kind of file it has without waiting, or this test would hang instead of failing.
  ASSERT_EQ(::mkfifo("04040404.Dat", 0600), 0);
  CardsOverview overview = ReadCardsOverview({
      Account("VISA", "4000 1234 9010", "$5,000", "21121345"),
      Account("GAS", "77", "none", "01020304"),
      Account("STORE", "5555 4444", "5,000.00", "03030303"),
      Account("FIFO", "1", "100", "04040404"),
      Account("KILLED", "2", "", "05050505"),
      Account("TORN", "3", "", "06060606"),
      Account("HUGE", "4", "", "07070707"),
      Account("NONAME", "5", "", "../x"),
  });
  // Cards without a readable balance still bring their limit to the total: 500000 + 500000 + 10000
  // from the FIFO card is 1010000. The available total adds just the two cards that were read,
  // 510783 - 50000 = 460783, so it is not the total limit plus the total balance of -539217.
  EXPECT_EQ(Shown(overview),
            std::vector<std::string>({
                "1 VISA 9010 read 10783 03-09-24 3 limit 500000 available 510783 used 0",
                "2 GAS 77 missing limit none",
                "3 STORE 4444 read -550000 02-01-24 2 limit 500000 available -50000 used 110",
                "4 FIFO 1 damaged (not a plain file, but a FIFO) limit 10000",
                "5 KILLED 2 damaged (record 2 holds no date) limit none",
                "6 TORN 3 missing limit none",
                "7 HUGE 4 damaged (more records than the 999 kept: 1000) limit none",
                "8 NONAME 5 damaged (the record names no register file) limit none",
                "total -539217 limit 1010000 available 460783",
            }));
}

TEST_F(CardFiguresFiles, AnUnreadableRegisterIsDamagedAndTheOthersStillRead) {
  // Permission bits do not stop root, so the open below would succeed and the expected damage
  // would not appear.
  if (::geteuid() == 0) GTEST_SKIP() << "root reads every file";
  WriteFileBytes("21121345.Dat", RegisterBytes("12-15-23", -100, {}));
  WriteFileBytes("01020304.Dat", RegisterBytes("12-15-23", -200, {}));
  ASSERT_EQ(::chmod("21121345.Dat", 0), 0);
  CardsOverview overview =
      ReadCardsOverview({Account("A", "1", "", "21121345"), Account("B", "2", "", "01020304")});
  // Card B has a balance but no limit: its -200 counts in the total, while limit and available
  // stay 0 rather than turning negative.
  EXPECT_EQ(
      Shown(overview),
      std::vector<std::string>({"1 A 1 damaged (cannot open (Permission denied)) limit none",
                                "2 B 2 read -200 12-15-23 1 limit none", "total -200 limit 0 available 0"}));
}

TEST_F(CardFiguresFiles, TheOpenIndexIsReadAsTheRecordsAre) {
  // An index is its account records laid end to end, so joining the bytes of two accounts makes a
  // file with records 1 and 2.
  WriteFileBytes("Pennyrol.Dex",
                 Account("VISA", "9", "1,000", "21121345").bytes + Account("GAS", "8", "", "x").bytes);
  WriteFileBytes("21121345.Dat", RegisterBytes("12-15-23", -5000, {}));
  AccountIndex index;
  index.Open();
  // Compares the overload that takes the open index with the one that takes a list of records.
  // Index records count from 1, whereas the cards of the overview are a vector counted from 0.
  EXPECT_EQ(Shown(ReadCardsOverview(index)), Shown(ReadCardsOverview({index.Read(1), index.Read(2)})));
  EXPECT_EQ(ReadCardsOverview(index).cards.at(0).available, 95000);
}

// Of a limit of 100000 hundredths, -500 is exactly half a per cent and goes up to 1, -499 goes
// down to 0. A limit of 0 is an amount but gives no share, as nothing can be divided by it. Owing
// 1000000 on 10000 would be 10000 per cent and is held at 9999; INT64_MIN against one hundredth
// checks that the scaling does not overflow.
TEST_F(CardFiguresFiles, TheShareUsedRoundsToTheNearestAndStopsAtItsMost) {
  struct Case {
    // In hundredths, negative when money is owed; the limit beside it is text in whole units, so
    // "1000" stands against 100000.
    int64_t balance;
    const char* limit;
    std::optional<int> used;
  };
  // clang-format off
  const std::vector<Case> cases = {
      {0, "1000", 0},        {5000, "1000", 0},      {-500, "1000", 1},     {-499, "1000", 0},
      {-100000, "1000", 100}, {-99949, "1000", 100}, {-99400, "1000", 99},  {-1000, "0", std::nullopt},
      {-1000, "none", std::nullopt}, {INT64_MIN, "0.01", kMostPercent}, {-999800, "100", 9998},
      {-1000000, "100", 9999}, {-1000050, "100", kMostPercent},
  };
  // clang-format on
  for (const Case& c : cases) {
    // One record carrying the balance directly is enough, since a card's figures come from its
    // last record. The file is written anew for each case.
    WriteFileBytes("21121345.Dat", RecordBytes("01-01-24", std::string(4, '\xFA'), "", c.balance, c.balance));
    CardFigures card = ReadCardFigures(Account("VISA", "1", c.limit, "21121345"), 1);
    EXPECT_EQ(card.used_percent, c.used) << c.balance << " of " << c.limit;
  }
}

// ---- Months ---------------------------------------------------------------

TEST(MonthlyFigures, AMonthALineNewestFirstWithQuietMonthsAndRefunds) {
  // Balances run -10000, -11000 after November, -342 after December, 1658 after February and 1348
  // after March. The record of the unknown type XXXX counts in March's charges, 300 + 7 + 3 = 310,
  // but in no type column, so the columns there add up to -307.
  std::vector<TransactionRecord> records = Records(RegisterBytes("11-20-23", -10000,
                                                                 {
                                                                     {"11-25-23", "PURC", "", -1000},
                                                                     {"12-02-23", "PURC", "", -4217},
                                                                     {"12-09-23", "CASH", "", -5000},
                                                                     {"12-15-23", "PAYM", "", 20000},
                                                                     {"12-31-23", "INT ", "", -125},
                                                                     // January quiet
                                                                     {"02-03-24", "OC  ", "refund", 1999},
                                                                     {"02-04-24", "OC  ", "refund", 1},
                                                                     {"03-01-24", "SER ", "", -300},
                                                                     {"03-02-24", "OD  ", "", -7},
                                                                     {"03-03-24", "XXXX", "unknown", -3},
                                                                 }));
  EXPECT_EQ(Shown(MonthlyFigures(records)),
            std::vector<std::string>({
                "2024-03 charges 310 credits 0 net -310 end 1348 types PURC 0 PAYM 0 CASH 0 INT 0 SER -300 "
                "OC 0 OD -7",
                "2024-02 charges 0 credits 2000 net 2000 end 1658 types PURC 0 PAYM 0 CASH 0 INT 0 SER 0 OC "
                "2000 OD 0",
                "2024-01 charges 0 credits 0 net 0 end -342 types PURC 0 PAYM 0 CASH 0 INT 0 SER 0 OC 0 OD 0",
                "2023-12 charges 9342 credits 20000 net 10658 end -342 types PURC -4217 PAYM 20000 CASH "
                "-5000 INT -125 SER 0 "
                "OC 0 OD 0",
                "2023-11 charges 1000 credits 0 net -1000 end -11000 types PURC -1000 PAYM 0 CASH 0 INT 0 "
                "SER 0 OC 0 OD 0",
            }));
}

TEST(MonthlyFigures, TheCenturyTurnsInsideTheWindowAndExtremeAmountsHold) {
  // The two-digit years 99 and 00 must come out as neighbouring months of 1999 and 2000. Sorted as
  // plain numbers they would stand 99 years apart.
  std::vector<TransactionRecord> records = Records(RecordBytes("12-31-99", std::string(4, '\xFA'), "", 0, 0) +
                                                   RecordBytes("01-01-00", "PURC", "", INT64_MIN, INT64_MIN) +
                                                   RecordBytes("01-01-00", "PURC", "", INT64_MIN, INT64_MIN) +
                                                   RecordBytes("01-02-00", "PAYM", "", INT64_MAX, -1) +
                                                   RecordBytes("01-03-00", "PAYM", "", INT64_MAX, INT64_MAX));
  std::vector<MonthFigures> months = MonthlyFigures(records);
  ASSERT_EQ(months.size(), 2u);
  EXPECT_EQ(months[0].year, 2000);
  EXPECT_EQ(months[0].month, 1);
  // Two charges of INT64_MIN exceed what the type can hold, and so do two credits of INT64_MAX;
  // both sums stop at INT64_MAX. The net of 0 is the difference of these capped sums, and the
  // signed purchase column stops at the other end, INT64_MIN.
  EXPECT_EQ(months[0].charges, INT64_MAX);
  EXPECT_EQ(months[0].credits, INT64_MAX);
  EXPECT_EQ(months[0].net, 0);
  EXPECT_EQ(months[0].by_type[0], INT64_MIN);
  EXPECT_EQ(months[1].year, 1999);
  EXPECT_EQ(months[1].month, 12);
}

TEST(MonthlyFigures, OnlyTheStartRecordGivesOneQuietMonth) {
  // The opening balance of -777 is no charge: it shows as the month's end balance while charges,
  // credits and net stay 0. An empty list of records gives no month at all.
  std::vector<MonthFigures> months = MonthlyFigures(Records(RegisterBytes("02-29-24", -777, {})));
  EXPECT_EQ(
      Shown(months),
      std::vector<std::string>(
          {"2024-02 charges 0 credits 0 net 0 end -777 types PURC 0 PAYM 0 CASH 0 INT 0 SER 0 OC 0 OD 0"}));
  EXPECT_TRUE(MonthlyFigures({}).empty());
}

// A register out of date order, as an edited date leaves it: the months
// still run from the earliest, each closing on the balance of its last
// record in file order, and the records read in place give the same.
TEST(MonthlyFigures, ARecordDatedBeforeTheOthersOpensTheList) {
  std::string bytes = RegisterBytes("03-01-24", -1000,
                                    {
                                        {"03-05-24", "PURC", "", -100},
                                        {"01-10-24", "PAYM", "", 500},
                                        {"03-20-24", "PURC", "", -20},
                                    });
  // In file order the balances are -1000, -1100, -600 and -620. March ends on -620, its last
  // record in the file. January ends on -600, which already includes the March purchase before it,
  // and February, being quiet, takes over that -600.
  std::vector<std::string> expected = {
      "2024-03 charges 120 credits 0 net -120 end -620 types PURC -120 PAYM 0 CASH 0 INT 0 SER 0 OC 0 OD 0",
      "2024-02 charges 0 credits 0 net 0 end -600 types PURC 0 PAYM 0 CASH 0 INT 0 SER 0 OC 0 OD 0",
      "2024-01 charges 0 credits 500 net 500 end -600 types PURC 0 PAYM 500 CASH 0 INT 0 SER 0 OC 0 OD 0",
  };
  EXPECT_EQ(Shown(MonthlyFigures(Records(bytes))), expected);
  EXPECT_EQ(Shown(MonthlyFiguresOfRecords(bytes)), expected);
}

TEST(MonthOfStoredDate, TakesCalendarDatesOfTheWindowOnly) {
  struct Case {
    const char* date;
    int year, month;  // 0: no date
  };
  // Two-digit years from 50 up belong to the 1900s and those up to 49 to the 2000s. Leap years are
  // worked out on the full year, so 29 February passes in 2000 and 2024 but not in 2023.
  const std::vector<Case> cases = {
      {"01-31-50", 1950, 1}, {"12-31-49", 2049, 12}, {"02-29-00", 2000, 2},    {"02-29-24", 2024, 2},
      {"02-29-23", 0, 0},    {"02-30-24", 0, 0},     {"04-31-24", 0, 0},       {"13-01-24", 0, 0},
      {"00-10-24", 0, 0},    {"01-00-24", 0, 0},     {"1-5-24  ", 0, 0},       {"01/05/24", 0, 0},
      {"Killed  ", 0, 0},    {"01-05-2", 0, 0},      {"\xFA\xFA-01-24", 0, 0},
  };
  for (const Case& c : cases) {
    // Both start at 0 and must still be 0 after a refusal: a date such as "02-30-24" may not leave
    // its month or year behind in the caller's variables.
    int year = 0, month = 0;
    EXPECT_EQ(MonthOfStoredDate(c.date, year, month), c.year != 0) << c.date;
    EXPECT_EQ(year, c.year) << c.date;
    EXPECT_EQ(month, c.month) << c.date;
  }
}

TEST_F(CardFiguresFiles, ARegisterReadWholeForItsMonthsOrRefused) {
  // The four bytes at the end are no whole record; they are passed over and the two records before
  // them still count.
  WriteFileBytes("21121345.Dat", RegisterBytes("12-15-23", -100, {{"01-02-24", "PURC", "", -50}}) + "torn");
  WriteFileBytes("05050505.Dat", RegisterBytes("01-01-24", 0, {{"Killed  ", "PURC", "D", -1}}));
  WriteFileBytes("07070707.Dat", std::string(1000 * 64, ' '));
  ASSERT_EQ(::mkfifo("04040404.Dat", 0600), 0);
  RegisterMonths read = ReadRegisterMonths("21121345.Dat");
  EXPECT_EQ(read.state, CardFigures::Register::Read);
  EXPECT_EQ(Shown(read.months).size(), 2u);
  EXPECT_EQ(read.months.at(0).end_balance, -150);
  // An empty name is damage, since the record points to no file, whereas a proper name without a
  // file is merely missing, as the last check of this test shows.
  const std::vector<std::pair<std::string, std::string>> refused = {
      {"05050505.Dat", "record 2 holds no date"},
      {"07070707.Dat", "more records than the 999 kept: 1000"},
      {"04040404.Dat", "not a plain file, but a FIFO"},
      {"", "the record names no register file"},
  };
  for (const auto& [file, damage] : refused) {
    RegisterMonths months = ReadRegisterMonths(file);
    EXPECT_EQ(months.state, CardFigures::Register::Damaged) << file;
    EXPECT_EQ(months.damage, damage) << file;
    // In 05050505.Dat the first record is fine, but no months of the readable part may be handed
    // out with the damage.
    EXPECT_TRUE(months.months.empty()) << file;
  }
  EXPECT_EQ(ReadRegisterMonths("09090909.Dat").state, CardFigures::Register::Missing);
}

// ---- Bars -----------------------------------------------------------------

TEST(BarHalfCells, ScalesToTheLargestInHalfCells) {
  // The length is value / largest * 2 * cells, rounded to the nearest. On 20 cells, 12 of 1000 is
  // 0.48 and gives 0, 13 is 0.52 and gives 1. Values at or below 0, or a largest of 0, give no
  // bar, and 5000 of 1000 stops at the full 40.
  struct Case {
    // The cases near INT64_MAX would overflow if the value were simply multiplied by the cells
    // first; half of it must still give 20.
    int64_t value, largest;
    // Two halves fill a cell. A width of INT_MAX would overflow when doubled, so the expected
    // length stops at 131072 halves.
    int cells, halves;
  };
  // clang-format off
  const std::vector<Case> cases = {
      {0, 1000, 20, 0},          {-5, 1000, 20, 0},          {1000, 0, 20, 0},       {12, 1000, 20, 0},
      {13, 1000, 20, 1},         {25, 1000, 20, 1},          {37, 1000, 20, 1},      {38, 1000, 20, 2},
      {500, 1000, 20, 20},       {987, 1000, 20, 39},        {988, 1000, 20, 40},    {1000, 1000, 20, 40},
      {5000, 1000, 20, 40},      {INT64_MAX - 1, INT64_MAX, 20, 40}, {INT64_MAX / 2, INT64_MAX, 20, 20},
      {1, INT64_MAX, 20, 0},     {50, 100, 10, 10},          {5, 100, 0, 0},         {1, 1, INT_MAX, 1 << 17},
  };
  // clang-format on
  for (const Case& c : cases)
    EXPECT_EQ(BarHalfCells(c.value, c.largest, c.cells), c.halves)
        << c.value << " of " << c.largest << " on " << c.cells;
}

// The bytes are code page 437: DB is the full block, DD the left half. An odd count ends in the
// half, so 7 gives three full blocks and one half; zero and negative counts give an empty text.
TEST(BarText, FullBlocksAndALeftHalf) {
  EXPECT_EQ(BarText(0), "");
  EXPECT_EQ(BarText(-3), "");
  EXPECT_EQ(BarText(1), "\xDD");
  EXPECT_EQ(BarText(2), "\xDB");
  EXPECT_EQ(BarText(7), "\xDB\xDB\xDB\xDD");
}

}  // namespace
