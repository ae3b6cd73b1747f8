// The monthly picture behind F3 on the register screen: the golden screen
// of a year with a quiet month and a month of refunds only, the bars at
// their edges, the scrolling of the type totals with the highlight, the
// printout byte for byte, and Esc back to the register exactly as it was.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "base/text.h"
#include "register_fixture.h"
#include "screen/screen.h"
#include "support/golden.h"

class MonthlyPictureTest : public RegisterTest {
 protected:
  // 1990 from a start of -100.00 on 01-01-90: charges every month but May
  // (no entry at all) and August (a refund only); December the largest.
  static std::string AYear() {
    return Build("01-01-90", -10000,
                 {{"01-05-90", "PURC", "Books", -4000},
                  {"01-20-90", "PAYM", "Payment", 10000},
                  {"02-11-90", "CASH", "Cash", -2000},
                  {"03-02-90", "PURC", "Fuel", -1000},
                  {"03-30-90", "INT ", "Interest", -150},
                  {"04-14-90", "SER ", "Card fee", -2500},
                  {"06-06-90", "OD  ", "Adjustment", -500},
                  {"07-07-90", "PURC", "Train", -3333},
                  {"08-08-90", "OC  ", "Refund", 1200},
                  {"09-09-90", "PURC", "Radio", -7999},
                  {"10-10-90", "PURC", "Tyres", -6000},
                  {"11-11-90", "PURC", "Lamp", -25},
                  {"12-01-90", "PURC", "Presents", -16000},
                  {"12-24-90", "PAYM", "Payment", 20000}});
  }
};

TEST_F(MonthlyPictureTest, AYearWithAQuietMonthAndAMonthOfRefundsOnly) {
  MakeRegister(AYear());
  Keys({Ext(KeyF3)});
  EXPECT_EQ(RunScreen(), -1);
  EXPECT_EQ(Dump(), Golden("register/golden/monthly_picture_year.txt", Dump()));
}

TEST_F(MonthlyPictureTest, BarsRunFromNothingThroughHalfACellToTheLargestMonth) {
  MakeRegister(AYear());
  Keys({Ext(KeyF3)});
  EXPECT_EQ(RunScreen(), -1);
  // clang-format off
  const struct { int row; const char* month; std::string bar; } bars[] = {
      {8, "Dec 1990", std::string(17, '\xDB')},  // the largest month: the whole bar
      {9, "Nov 1990", ""},                        // 0.25 of 160.00: less than half a cell
      {12, "Aug 1990", ""},                       // a refund only
      {14, "Jun 1990", "\xDD"},                   // 5.00 of 160.00: half a cell
      {15, "May 1990", ""},                       // no entry at all
  };
  // clang-format on
  for (const auto& bar : bars) {
    EXPECT_EQ(TextAt(bar.row, 4, 8), bar.month);
    EXPECT_EQ(TextAt(bar.row, 61, 17), PadTo(bar.bar, 17)) << bar.month;
  }
}

TEST_F(MonthlyPictureTest, TheTypeTotalsFollowTheHighlightToTheOldestMonth) {
  MakeRegister(AYear());
  Keys({Ext(KeyF3), Ext(KeyEnd)});
  EXPECT_EQ(RunScreen(), -1);
  EXPECT_EQ(TextAt(15, 4, 8), "Jan 1990");
  EXPECT_EQ(BgAt(15, 4), Blue);
  EXPECT_EQ(TextAt(16, 62, 10), " Jan 1990 ");
  EXPECT_EQ(TextAt(17, 4, 27), "Purchase        $    -40.00");
  EXPECT_EQ(TextAt(18, 42, 27), "Payment Credit  $    100.00");
  EXPECT_EQ(FgAt(17, 20), LightRed);
  EXPECT_EQ(FgAt(18, 58), LightGreen);
  // The start record's balance opens January; it is no charge or credit.
  EXPECT_EQ(TextAt(15, 13, 47), "$     40.00\xB3$    100.00\xB3$     60.00\xB3$    -40.00");
}

TEST_F(MonthlyPictureTest, EscGivesTheRegisterScreenBackAsItWas) {
  MakeRegister(AYear());
  Keys({Ext(KeyUp), Ext(KeyUp)});
  EXPECT_EQ(RunScreen(), -1);
  std::string before = Dump();
  session.Register.Close();
  tk().InitConsole();
  Keys({Ext(KeyUp), Ext(KeyUp), Ext(KeyF3), Ext(KeyPgDn), 27});
  EXPECT_EQ(RunScreen(), -1);
  EXPECT_EQ(Dump(), before);
  EXPECT_EQ(session.HelpLine, 207);
}

TEST_F(MonthlyPictureTest, F2PrintsTheMonthsWithTheirBarsUnderThePageHeader) {
  MakeRegister(AYear());
  Keys({Ext(KeyF3), Ext(KeyDown)});
  EXPECT_EQ(RunScreen(), -1);
  std::string before = Dump();
  session.Register.Close();
  tk().InitConsole();
  Keys({Ext(KeyF3), Ext(KeyDown), Ext(KeyF2), 13});
  EXPECT_EQ(RunScreen(), -1);
  auto line = [](const std::string& text) { return text + "\r\n"; };
  std::string rule(78, '\xC4'), stars(78, '*'), full(17, '\xDB');
  std::string expected =
      line(rule) +
      line("Pennyrol, v1.2" + std::string(14, ' ') + "Credit Card Account" + std::string(24, ' ') +
           "Page 1 ") +
      line(rule) + line("Gasoline         #4000 1234 5678    ") + line("Date: 12-21-1990") +
      line("Time: 11:13 hrs.") + line(stars) +
      line("Month        Charges     Credits  Net Change     Balance Charges") + line(stars) +
      line("Dec 1990 $    160.00 $    200.00 $     40.00 $   -223.07 " + full) +
      line("Nov 1990 $      0.25 $      0.00 $     -0.25 $   -263.07") +
      line("Oct 1990 $     60.00 $      0.00 $    -60.00 $   -262.82 \xDB\xDB\xDB\xDB\xDB\xDB\xDD") +
      line("Sep 1990 $     79.99 $      0.00 $    -79.99 $   -202.82 \xDB\xDB\xDB\xDB\xDB\xDB\xDB\xDB\xDD") +
      line("Aug 1990 $      0.00 $     12.00 $     12.00 $   -122.83") +
      line("Jul 1990 $     33.33 $      0.00 $    -33.33 $   -134.83 \xDB\xDB\xDB\xDD") +
      line("Jun 1990 $      5.00 $      0.00 $     -5.00 $   -101.50 \xDD") +
      line("May 1990 $      0.00 $      0.00 $      0.00 $    -96.50") +
      line("Apr 1990 $     25.00 $      0.00 $    -25.00 $    -96.50 \xDB\xDB\xDD") +
      line("Mar 1990 $     11.50 $      0.00 $    -11.50 $    -71.50 \xDB") +
      line("Feb 1990 $     20.00 $      0.00 $    -20.00 $    -60.00 \xDB\xDB") +
      line("Jan 1990 $     40.00 $    100.00 $     60.00 $    -40.00 \xDB\xDB\xDB\xDB\xDD") + line(stars) +
      "\f";
  EXPECT_EQ(platform.printed, expected);
  EXPECT_EQ(platform.jobEnds, std::vector<size_t>{expected.size()});
  EXPECT_EQ(Dump(), before);
}
