// Planning an import into a register: placement after every record of the
// same date, balances chained, duplicates skipped one for one, and every
// refusal leaving nothing planned. Registers are built byte by byte by the
// test support, independent of the code under test.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "exchange/exchange.h"
#include "exchange_fixture.h"
#include "support/register_files.h"

namespace {
using Tx = StoredRecord;

// Two records share 01-05-24, so that a test can tell insertion after the whole date from
// insertion after its first record. The positive PAYM on a later date shows whether following
// records are moved and their balances redone.
const std::vector<Tx> kJanuary = {
    {"01-05-24", "PURC", "A", -100},
    {"01-05-24", "PURC", "B", -200},
    {"01-09-24", "PAYM", "C", 5000},
};

// Starts at -10000 cents, so the balances after the three records are -10100, -10300 and -5300.
std::string January() { return RegisterBytes("01-01-24", -10000, kJanuary); }

// The plan's decisions as "+line" (added) and "-line" (skipped).
std::string Decisions(const ImportPlan& plan) {
  // Decisions keep the order of the statement's lines, and a blank follows each one, which is why
  // the expected strings end in a blank.
  std::string shown;
  for (const ImportDecision& decision : plan.decisions)
    shown += (decision.added ? "+" : "-") + std::to_string(decision.line) + " ";
  return shown;
}
}  // namespace

// The lines are deliberately out of date order. X and W share a date with A and B and go behind
// them in statement order, and Y has the start date itself, which is allowed and lands right after
// the start record.
TEST(ImportPlan, NewRecordsFollowEveryRecordOfTheirDateWithBalancesChained) {
  // clang-format off
  std::vector<StatementLine> lines = {
      Line(1, "2024-01-05", -300, "X"), Line(2, "2024-01-01", -400, "Y"),
      Line(3, "2024-01-20", -500, "Z"), Line(4, "2024-01-05", 600, "W"),
  };
  // clang-format on
  ImportPlan plan = PlanImport(January(), lines);
  ASSERT_FALSE(plan.error) << plan.error->message;
  EXPECT_EQ(plan.added, 4);
  EXPECT_EQ(plan.skipped, 0);
  // Inserting Y shifts the balances of the old records too: from -10000 they run -10400, -10500,
  // -10700, -11000, -10400, -5400 and -5900. The expected types follow the sign: PURC for the
  // negative amounts, PAYM for the positive one.
  EXPECT_EQ(plan.registerBytes, RegisterBytes("01-01-24", -10000,
                                              {{"01-01-24", "PURC", "Y", -400},
                                               kJanuary[0],
                                               kJanuary[1],
                                               {"01-05-24", "PURC", "X", -300},
                                               {"01-05-24", "PAYM", "W", 600},
                                               kJanuary[2],
                                               {"01-20-24", "PURC", "Z", -500}}));
}

TEST(ImportPlan, DuplicatesAreSkippedOneRecordForOneLine) {
  // One coffee is in the register; the statement lists two on that day.
  std::string bytes = RegisterBytes("01-01-24", 0, {{"01-20-24", "PURC", "COFFEE HOUSE", -425}});
  // clang-format off
  std::vector<StatementLine> lines = {Line(7, "2024-01-20", -425, "COFFEE HOUSE"),
                                      Line(8, "2024-01-20", -425, "COFFEE HOUSE"),
                                      Line(9, "2024-01-20", -426, "COFFEE HOUSE"),
                                      Line(10, "2024-01-21", -425, "COFFEE HOUSE")};
  // clang-format on
  ImportPlan plan = PlanImport(bytes, lines);
  ASSERT_FALSE(plan.error);
  EXPECT_EQ(Decisions(plan), "-7 +8 +9 +10 ");
  EXPECT_EQ(plan.added, 3);
  EXPECT_EQ(plan.skipped, 1);
  // The same statement again adds nothing.
  ImportPlan again = PlanImport(plan.registerBytes, lines);
  // The register now holds four matching records, one for each line, so nothing is left to add.
  EXPECT_EQ(Decisions(again), "-7 -8 -9 -10 ");
  EXPECT_EQ(again.registerBytes, plan.registerBytes);
}

TEST(ImportPlan, OverlappingStatementsAddOnlyWhatIsNew) {
  Statement january = ReadStatement(StatementFile("january.ofx"), {});
  Statement february = ReadStatement(StatementFile("february.qfx"), {});
  ImportPlan first = PlanImport(RegisterBytes("12-31-23", -100000, {}), january.lines);
  ASSERT_FALSE(first.error);
  ImportPlan second = PlanImport(first.registerBytes, february.lines);
  ASSERT_FALSE(second.error);
  EXPECT_EQ(Decisions(second), "-13 +20 +28 +35 ");
  // One start record, five from January and three from February, at 64 bytes each.
  EXPECT_EQ(second.registerBytes.size(), (1u + 5 + 3) * 64);
  // Going back to the older statement after the newer one must change nothing, so the order in
  // which statements are imported again does not matter here.
  ImportPlan again = PlanImport(second.registerBytes, january.lines);
  EXPECT_EQ(again.added, 0);
  EXPECT_EQ(again.registerBytes, second.registerBytes);
}

TEST(ImportPlan, OneTransactionListedTwiceByTheBankIsAddedOnce) {
  StatementLine line = Line(3, "2024-01-10", -999, "TWICE");
  line.id = "FIT-1";
  StatementLine repeat = line;
  repeat.line = 9;
  StatementLine other = line;  // the same purchase made again, its own id
  other.line = 12;
  other.id = "FIT-2";
  ImportPlan plan = PlanImport(January(), {line, repeat, other});
  EXPECT_EQ(Decisions(plan), "+3 -9 +12 ");
}

// A new record goes before the first record with a later date. Seen from the front, 01-07 stops at
// 01-09 and so precedes both old records; a search from the back would have put it after 01-05.
// The old records are not sorted, and 01-30 finds no later date and goes to the end.
TEST(ImportPlan, ARegisterOutOfDateOrderGetsEachRecordAsTheAddDialogWouldPlaceIt) {
  std::string bytes =
      RegisterBytes("01-01-24", 0, {{"01-09-24", "PURC", "late", -1}, {"01-05-24", "PURC", "early", -2}});
  ImportPlan plan = PlanImport(bytes, {Line(2, "2024-01-07", -3, "new"), Line(3, "2024-01-30", -4, "last")});
  ASSERT_FALSE(plan.error);
  EXPECT_EQ(plan.registerBytes, RegisterBytes("01-01-24", 0,
                                              {{"01-07-24", "PURC", "new", -3},
                                               {"01-09-24", "PURC", "late", -1},
                                               {"01-05-24", "PURC", "early", -2},
                                               {"01-30-24", "PURC", "last", -4}}));
}

TEST(ImportPlan, RefusalsNameTheLineAndPlanNothing) {
  // 997 records and the start record make 998, which leaves room for exactly one more.
  std::string full = RegisterBytes("01-01-24", 0, std::vector<Tx>(997, Tx{"01-02-24", "PURC", "old", -1}));
  // Ten cents below the greatest balance: the line of 10 reaches it exactly and the next line of 1
  // would overflow.
  std::string nearTop = RegisterBytes("01-01-24", INT64_MAX - 10, {});
  // The line is the statement line that the refusal must name, or 0 when the fault lies in the
  // register and not in a line. The name only labels a failed check.
  struct Case {
    std::string name, bytes;
    std::vector<StatementLine> lines;
    int line;
    std::string message;
  };
  // clang-format off
  const Case cases[] = {
      {"before the start", January(), {Line(1, "2024-01-02", -1, "ok"), Line(2, "2023-12-31", -1, "early")}, 2,
       "the date 12-31-23 is before the register's start 01-01-24"},
      {"999 records", full, {Line(4, "2024-01-03", -1, "999th"), Line(5, "2024-01-02", -1, "old"),
                             Line(6, "2024-01-03", -1, "1000th")},
       6, "the register would pass 999 records"},
      {"balance", nearTop, {Line(3, "2024-01-02", 10, "fits"), Line(4, "2024-01-03", 1, "too much")}, 4,
       "the running balance would not fit"},
      {"no start record", "", {Line(1, "2024-01-02", -1, "x")}, 0,
       "the register has no start record yet; open it in the program first"},
  };
  // clang-format on
  for (const Case& c : cases) {
    ImportPlan plan = PlanImport(c.bytes, c.lines);
    ASSERT_TRUE(plan.error) << c.name;
    EXPECT_EQ(plan.error->line, c.line) << c.name;
    EXPECT_EQ(plan.error->message, c.message) << c.name;
    EXPECT_TRUE(plan.registerBytes.empty()) << c.name;
  }
  // Without the last line it fits exactly, the duplicate not counting.
  ImportPlan fits = PlanImport(full, {Line(4, "2024-01-03", -1, "999th"), Line(5, "2024-01-02", -1, "old")});
  ASSERT_FALSE(fits.error);
  EXPECT_EQ(fits.registerBytes.size(), 999u * 64);
}

// The four extra bytes do not fill a record. The new record must start right after the last whole
// one, or the 64-byte steps of the register would be lost.
TEST(ImportPlan, ATornTailOfTheRegisterIsDroppedLikeEveryRewriteDropsIt) {
  ImportPlan plan = PlanImport(January() + "torn", {Line(1, "2024-01-30", -1, "x")});
  ASSERT_FALSE(plan.error);
  EXPECT_EQ(plan.registerBytes,
            RegisterBytes("01-01-24", -10000,
                          {kJanuary[0], kJanuary[1], kJanuary[2], {"01-30-24", "PURC", "x", -1}}));
}

// Stored years have two digits, so comparing them as they stand would put 00 before 99. The line
// of 2000 must come last and must not be refused as earlier than the start in 1999.
TEST(ImportPlan, TheYearsFrom2000OnComeAfter1999) {
  std::string bytes = RegisterBytes("12-01-99", 0, {{"12-15-99", "PURC", "old", -1}});
  ImportPlan plan =
      PlanImport(bytes, {Line(2, "2000-01-05", -2, "new year"), Line(3, "1999-12-10", -3, "before")});
  ASSERT_FALSE(plan.error);
  EXPECT_EQ(plan.registerBytes, RegisterBytes("12-01-99", 0,
                                              {{"12-10-99", "PURC", "before", -3},
                                               {"12-15-99", "PURC", "old", -1},
                                               {"01-05-00", "PURC", "new year", -2}}));
  // One day before the start record is still refused, so the window of years does not turn 1999
  // into a later date.
  ImportPlan early = PlanImport(bytes, {Line(4, "1999-11-30", -1, "too early")});
  ASSERT_TRUE(early.error);
  EXPECT_EQ(early.error->line, 4);
}
