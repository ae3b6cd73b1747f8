// The cards overview behind F3 on the account index: the golden screen of
// a handful of cards (amount and other limits, a card without register, a
// damaged register, the totals), the window scrolled through 999 cards,
// Enter into a register and back, the printout byte for byte, and Esc back
// to the index at the highlighted card.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "accounts/accounts.h"
#include "accounts_fixture.h"
#include "screen/screen.h"
#include "shell/shell.h"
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
    WriteFileBytes("00000001.Dat", RegisterBytes("01-01-90", 0,
                                                 {{"01-15-90", "PURC", "Shoes", -12550},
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

  int RunOverview() {
    return Run([this] { CardsOverviewScreen(tk(), session); });
  }
};

TEST_F(CardsOverviewTest, AHandfulOfCardsWithTheirFiguresAndTheTotals) {
  Handful();
  session.CurrentAccount = 3;
  Keys({});
  EXPECT_EQ(RunOverview(), -1);
  EXPECT_EQ(Dump(), Golden("accounts/golden/cards_overview_handful.txt", Dump()));
}

TEST_F(CardsOverviewTest, TheWindowScrollsThrough999CardsToTheEnd) {
  std::vector<std::string> records;
  for (int i = 1; i <= 999; ++i) {
    char name[16], file[16];
    std::snprintf(name, sizeof name, "Card %03d", i);
    std::snprintf(file, sizeof file, "%08d", i);
    records.push_back(Card(name, file, "4000" + std::to_string(1000 + i), std::to_string(i * 10)));
    WriteFileBytes(std::string(file) + ".Dat", RegisterBytes("01-01-90", -i, {}));
  }
  MakeIndex(records);
  session.CurrentAccount = 1;
  Keys({Ext(KeyEnd)});
  EXPECT_EQ(RunOverview(), -1);
  EXPECT_EQ(Dump(), Golden("accounts/golden/cards_overview_999_end.txt", Dump()));

  // Each browsing key moves the highlight as in the other lists; the card
  // on the highlighted row is the one the keys reached.
  // clang-format off
  const struct { int from; int key; int card; } cases[] = {
      {1, Ext(KeyDown), 2},     {1, Ext(KeyPgDn), 10},   {1, Ext(KeyEnd), 999},
      {999, Ext(KeyUp), 998},   {999, Ext(KeyPgUp), 990}, {999, Ext(KeyHome), 1},
      {500, ' ', 501},          {500, Ext(KeyPgUp), 491},
  };
  // clang-format on
  for (const auto& c : cases) {
    tk().InitConsole();
    session.CurrentAccount = static_cast<int16_t>(c.from);
    Keys({c.key, 27});
    EXPECT_EQ(RunOverview(), -2);
    EXPECT_EQ(session.CurrentAccount, c.card) << "from " << c.from << " key " << c.key;
  }
}

TEST_F(CardsOverviewTest, EnterOpensTheRegisterAndEscThereComesBackWithFreshFigures) {
  Handful();
  session.CurrentAccount = 1;
  Keys({Ext(KeyEnter)});
  EXPECT_EQ(RunOverview(), -1);
  EXPECT_NE(RowText(2).find("AMEX Account, #3712 345678 91001"), std::string::npos);

  // The card without register: its starting date (today) and a debit of
  // 12.00, Esc from the register, and the overview shows what the register
  // now holds, the highlight where it was.
  tk().InitConsole();
  session.TodayText = "12-21-90";
  session.CurrentAccount = 4;
  Keys({13, 13, '1', '2', '0', '0', 13, 13, 27});
  EXPECT_EQ(RunOverview(), -1);
  EXPECT_EQ(TextAt(2, 34, 14), "Cards Overview");
  EXPECT_EQ(TextAt(11, 3, 75),
            "Shell Gasoline  \xB3"
            "7741\xB3$    -12.00\xB3$  1,500.00\xB3$  1,488.00\xB3  1%    \xB3"
            "12-21-90");
  EXPECT_EQ(BgAt(11, 3), Blue);
  EXPECT_TRUE(Exists("00000004.Dat"));
}

TEST_F(CardsOverviewTest, EnterOnADamagedRegisterOnlySoundsTheAlarm) {
  Handful();
  session.CurrentAccount = 5;
  Keys({Ext(KeyEnter)});
  EXPECT_EQ(RunOverview(), -1);
  EXPECT_EQ(SoundsWithoutTicks(), std::vector<std::string>{"alarm"});
  EXPECT_EQ(TextAt(2, 34, 14), "Cards Overview");
  EXPECT_EQ(ReadFileBytes("00000005.Dat"), std::string(64, '\0') + "torn");
}

TEST_F(CardsOverviewTest, EscShowsTheIndexAtTheCardOfTheHighlight) {
  Handful();
  Keys({Ext(KeyF3), Ext(KeyDown), Ext(KeyDown), 27});
  EXPECT_EQ(Run([&] { RunAccountIndex(tk(), session); }), -1);
  EXPECT_EQ(TextAt(2, 35, 13), "Account Index");
  EXPECT_EQ(TextAt(9, 61, 10), "  3 of   5");
  EXPECT_EQ(TextAt(9, 30, 10), "MasterCard");
}

TEST_F(CardsOverviewTest, F2PrintsTheOverviewUnderThePageHeaderAndTheScreenComesBack) {
  Handful();
  session.CurrentAccount = 1;
  Keys({});
  EXPECT_EQ(RunOverview(), -1);
  std::string before = Dump();
  Keys({Ext(KeyF2), 13});
  EXPECT_EQ(RunOverview(), -1);
  auto line = [](const std::string& text) { return text + "\r\n"; };
  std::string rule(78, '\xC4'), stars(78, '*');
  std::string expected =
      line(rule) +
      line("Pennyrol, v1.2" + std::string(14, ' ') + "Credit Card Account" + std::string(24, ' ') +
           "Page 1 ") +
      line(rule) + line("Cards Overview") + line("Date: 12-21-1990") + line("Time: 11:13 hrs.") +
      line(stars) + line("Type Card        Acct     Balance       Limit   Available Used     Latest") +
      line(stars) + line("AMEX             1001 $    -75.50 $  5,000.00 $  4,924.50   2%     02-03-90") +
      line("Department Store 2041 $    204.01    ask bank                      03-20-90") +
      line("MasterCard       1234 $ -4,500.00 $  5,000.00 $    500.00  90%\xDB\xDB\xDB\xDD 06-01-90") +
      line("Shell Gasoline   7741 no register $  1,500.00") +
      line("VISA             9999     damaged        none record 1 holds no date") + line(stars) +
      line("Total                 $ -4,371.49 $ 11,500.00 $  5,424.50") + line(stars) + "\f";
  EXPECT_EQ(platform.printed, expected);
  EXPECT_EQ(platform.jobEnds, std::vector<size_t>{expected.size()});
  EXPECT_EQ(Dump(), before);

  // Esc at the prompt prints nothing and gives the screen back.
  platform.printed.clear();
  Keys({Ext(KeyF2), 27});
  EXPECT_EQ(RunOverview(), -1);
  EXPECT_EQ(platform.printed, "");
  EXPECT_EQ(Dump(), before);
}
