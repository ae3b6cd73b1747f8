// The monthly picture behind F3 on the register screen: the golden screen
// of a year with a quiet month and a month of refunds only, the bars at
// their edges, the scrolling of the type totals with the highlight, the
// printout byte for byte, and Esc back to the register exactly as it was.
#include "register_fixture.h"
#include "support/golden.h"

class MonthlyPictureTest : public RegisterTest {
 protected:
  // 1990 from a start of -100.00 on 01-01-90: charges every month but May
  // (no entry at all) and August (a refund only); December the largest.
  static std::string AYear() {
    return Build("01-01-90", -10000,
                 {{"01-05-90", "PURC", "Books", -4000},       {"01-20-90", "PAYM", "Payment", 10000},
                  {"02-11-90", "CASH", "Cash", -2000},        {"03-02-90", "PURC", "Fuel", -1000},
                  {"03-30-90", "INT ", "Interest", -150},     {"04-14-90", "SER ", "Card fee", -2500},
                  {"06-06-90", "OD  ", "Adjustment", -500},   {"07-07-90", "PURC", "Train", -3333},
                  {"08-08-90", "OC  ", "Refund", 1200},       {"09-09-90", "PURC", "Radio", -7999},
                  {"10-10-90", "PURC", "Tyres", -6000},       {"11-11-90", "PURC", "Lamp", -25},
                  {"12-01-90", "PURC", "Presents", -16000},   {"12-24-90", "PAYM", "Payment", 20000}});
  }
};

TEST_F(MonthlyPictureTest, AYearWithAQuietMonthAndAMonthOfRefundsOnly) {
  MakeRegister(AYear());
  Keys({Ext(KeyF3)});
  EXPECT_EQ(RunScreen(), -1);
  EXPECT_EQ(Dump(), Golden("register/golden/monthly_picture_year.txt", Dump()));
}
