// The cards overview behind F3 on the account index: the golden screen of
// a handful of cards (amount and other limits, a card without register, a
// damaged register, the totals), the window scrolled through 999 cards,
// Enter into a register and back, the printout byte for byte, and Esc back
// to the index at the highlighted card.
#include "accounts_fixture.h"
#include "support/golden.h"
#include "support/register_files.h"

class CardsOverviewTest : public AccountsTest {
 protected:
  // The index's fields after Type Card: bank, holder, number, expiry, limit.
  static std::string Card(const std::string& typeCard, const std::string& registerName,
                          const std::string& number, const std::string& limit) {
    return Rec(typeCard, registerName, {"Bank", "Holder", number, "05/29", limit});
  }

  // Five cards: amount limits in three forms, a limit in words, a card
  // whose register was never opened and one whose register is damaged.
  void Handful() {
    WriteFileBytes("00000001.Dat", RegisterBytes("01-01-90", 0, {{"01-15-90", "PURC", "Shoes", -12550},
                                                                 {"02-03-90", "PAYM", "Payment", 5000}}));
    WriteFileBytes("00000002.Dat", RegisterBytes("03-01-90", 25000, {{"03-20-90", "PURC", "Fuel", -4599}}));
    WriteFileBytes("00000003.Dat", RegisterBytes("06-01-90", -450000, {}));
    WriteFileBytes("00000005.Dat", std::string(64, '\0') + "torn");
    MakeIndex({Card("AMEX", "00000001", "3712 345678 91001", "$5,000"),
               Card("Department Store", "00000002", "88-2041", "ask bank"),
               Card("MasterCard", "00000003", "5500123412341234", "5,000.00"),
               Card("Shell Gasoline", "00000004", "7741", "1500"),
               Card("VISA", "00000005", "4000123412349999", "none")});
  }

  int RunOverview() { return Run([this] { CardsOverviewScreen(tk(), session); }); }
};

TEST_F(CardsOverviewTest, AHandfulOfCardsWithTheirFiguresAndTheTotals) {
  Handful();
  session.CurrentAccount = 3;
  Keys({});
  EXPECT_EQ(RunOverview(), -1);
  EXPECT_EQ(Dump(), Golden("accounts/golden/cards_overview_handful.txt", Dump()));
}
