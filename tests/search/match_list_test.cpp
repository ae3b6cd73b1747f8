// The match list: window rows and colours, the totals box, every scroll key
// with its clicks, F2 and Esc.
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>

#include "platform/platform.h"
#include "screen/screen.h"
#include "search_fixture.h"
#include "support/headless.h"

class MatchListScreen : public SearchTest {
 protected:
  // Opens a register of n hits, searches for them and runs `moves` in the
  // list; the run ends at the list's next key.
  void ListHits(int n, std::initializer_list<int> moves) {
    OpenHits(n);
    SearchDescription("hit");
    Keys(moves);
    ClearSounds();
    ASSERT_EQ(RunSearch(), -1);
  }

  // The list position shown on window row 9 (read back from "hit N").
  int Top() const { return std::stoi(TextAt(9, 22, 3)); }

  // The clicks heard after the search, its ticks left out.
  int Clicks() const { return Count("click"); }
};

TEST_F(MatchListScreen, OneMatchFillsRowNineAndEveryScrollKeyClicks) {
  ListHits(1, {Ext(KeyDown), Ext(KeyUp), Ext(KeyPgUp), Ext(KeyPgDn), Ext(KeyHome), Ext(KeyEnd), KeySpace});
  EXPECT_EQ(Clicks(), 7);
  EXPECT_EQ(TextAt(9, 4, 8), "01-01-90");
  EXPECT_EQ(FgAt(9, 4), LightMagenta);
  EXPECT_EQ(TextAt(9, 13, 4), "PURC");
  EXPECT_EQ(FgAt(9, 13), LightBlue);
  EXPECT_EQ(TextAt(9, 18, 5), "hit 1");
  EXPECT_EQ(FgAt(9, 18), Brown);
  EXPECT_EQ(TextAt(9, 55, 11), "$     -1.00");
  EXPECT_EQ(FgAt(9, 55), LightRed);
  EXPECT_EQ(TextAt(9, 67, 11), std::string(11, ' '));  // no balance in a match list
  EXPECT_EQ(BgAt(9, 18), Black);
  for (int row = 10; row <= 17; ++row) {
    for (int col : {4, 13, 18, 55, 67}) EXPECT_EQ(tk().CellChar(row, col), ' ') << row << "," << col;
  }
  EXPECT_EQ(tk().CellChar(23, 3), 0xB1);  // no Browse label for a single window
  EXPECT_EQ(TextAt(23, 58, 20), "Abort Search Display");
}

TEST_F(MatchListScreen, TheTotalsBoxAndTheF2Hint) {
  ListHits(3, {});
  EXPECT_EQ(TextAt(20, 20, 21), "Total Matches: 3 of 4");
  EXPECT_EQ(FgAt(20, 20), Black);
  EXPECT_EQ(tk().CellAttr(20, 35), Attr(Blue, Brown));
  EXPECT_EQ(TextAt(21, 20, 26), "Total   Debit: $     -6.00");
  EXPECT_EQ(FgAt(21, 36), LightRed);
  EXPECT_EQ(TextAt(22, 20, 26), "Total  Credit: $      0.00");
  EXPECT_EQ(FgAt(22, 36), LightGreen);
  for (int col = 5; col <= 14; ++col)
    EXPECT_EQ(tk().Console().cells[18][col - 1], before.cells[18][col - 1]) << col;  // " F2  Print"
  EXPECT_EQ(TextAt(19, 15, 3), std::string(3, ' '));
  EXPECT_EQ(BgAt(19, 15), Black);
  EXPECT_EQ(TextAt(19, 18, 1), "\xC9");  // the totals box starts on the band
}

TEST_F(MatchListScreen, NineMatchesFillTheWindowWithoutScrolling) {
  ListHits(9, {Ext(KeyDown), Ext(KeyPgDn), Ext(KeyEnd), Ext(KeyUp), Ext(KeyPgUp), Ext(KeyHome)});
  EXPECT_EQ(Clicks(), 6);
  EXPECT_EQ(Top(), 1);
  EXPECT_EQ(TextAt(17, 18, 5), "hit 9");
  EXPECT_EQ(tk().CellChar(23, 3), 0xB1);
}

TEST_F(MatchListScreen, TenMatchesScrollByOne) {
  ListHits(10, {Ext(KeyDown)});
  EXPECT_EQ(TextAt(23, 8, 6), "Browse");
  EXPECT_EQ(Top(), 2);
  EXPECT_EQ(TextAt(17, 18, 6), "hit 10");
  EXPECT_EQ(Clicks(), 0);

  ListHits(10, {Ext(KeyDown), KeySpace, Ext(KeyHome)});
  EXPECT_EQ(Clicks(), 1);
  EXPECT_EQ(Top(), 1);
}

TEST_F(MatchListScreen, TwentyMatchesPageByEight) {
  struct Case {
    std::initializer_list<int> moves;
    int top, clicks;
  };
  for (const Case& c :
       {Case{{Ext(KeyPgDn)}, 9, 0}, Case{{Ext(KeyPgDn), Ext(KeyPgDn)}, 12, 0},
        Case{{Ext(KeyPgDn), Ext(KeyPgDn), Ext(KeyPgDn)}, 12, 1}, Case{{Ext(KeyEnd)}, 12, 0},
        Case{{Ext(KeyEnd), Ext(KeyPgUp)}, 4, 0}, Case{{Ext(KeyEnd), Ext(KeyPgUp), Ext(KeyPgUp)}, 1, 0},
        Case{{Ext(KeyEnd), Ext(KeyDown), Ext(KeyEnd)}, 12, 2},
        Case{{Ext(KeyEnd), Ext(KeyUp), Ext(KeyHome), Ext(KeyHome)}, 1, 1}}) {
    ListHits(20, c.moves);
    EXPECT_EQ(Top(), c.top) << "after " << c.moves.size() << " keys";
    EXPECT_EQ(Clicks(), c.clicks) << "after " << c.moves.size() << " keys";
  }
}

TEST_F(MatchListScreen, ZeroAmountsAreLightGreen) {
  OpenRegister({{"02-01-90", "OC  ", "zero", 0}, {"02-02-90", "PAYM", "paid", 500}});
  SearchDescription("");
  ASSERT_EQ(RunSearch(), -1);
  EXPECT_EQ(TextAt(10, 55, 11), "$      0.00");
  EXPECT_EQ(FgAt(10, 55), LightGreen);
  EXPECT_EQ(FgAt(11, 55), LightGreen);
}

TEST_F(MatchListScreen, EscAtThePrinterPromptKeepsTheListWhereItWas) {
  ListHits(20, {Ext(KeyPgDn), Ext(KeyF2)});
  EXPECT_EQ(TextAt(23, 5, 29), "Ready your printer and press ");
  EXPECT_EQ(TextAt(23, 58, 20), "Abort  Print  Option");
  EXPECT_EQ(tk().CellAttr(23, 64), Attr(Cyan, Blue));

  ListHits(20, {Ext(KeyPgDn)});
  TextScreen listed = tk().Console();
  ListHits(20, {Ext(KeyPgDn), Ext(KeyF2), 'x', KeyEsc});
  EXPECT_TRUE(SameScreen(listed)) << Dump();
  EXPECT_EQ(platform.printed, "");
}

TEST_F(MatchListScreen, EscLeavesTheRegisterScreenAsItWas) {
  OpenHits(12);
  SearchDescription("hit");
  Keys({Ext(KeyEnd), KeyEsc});
  EXPECT_EQ(RunSearch(), -2);
  EXPECT_TRUE(SameScreen(before)) << Dump();
}

// The largest amounts show cut within the amount column and the totals box,
// "%" kept, and print in full.
TEST_F(MatchListScreen, HugeAmountsAndTotalsStayInTheirColumnsAndPrintInFull) {
  OpenRegister({{"02-01-90", "OC  ", "max", INT64_MAX},
                {"02-02-90", "PURC", "min", INT64_MIN},
                {"02-03-90", "PURC", "small", -100}});
  SearchDescription("");
  Keys({Ext(KeyF2), KeyEnter});
  ASSERT_EQ(RunSearch(), -1);
  // Row 9 holds the start record, which an empty description matches too.
  EXPECT_EQ(TextAt(10, 55, 13), "$%92,233,72  ");
  EXPECT_EQ(TextAt(11, 55, 13), "$%-92,233,7  ");
  EXPECT_EQ(TextAt(12, 55, 13), "$     -1.00  ");
  EXPECT_EQ(TextAt(21, 20, 28), "Total   Debit: $%-92,233,7 \xBA");
  EXPECT_EQ(TextAt(22, 20, 28), "Total  Credit: $%92,233,72 \xBA");
  EXPECT_EQ(FgAt(21, 45), LightRed);
  const std::string& printed = platform.printed;
  for (const char* full :
       {"$%92,233,720,368,547,758.07", "$%-92,233,720,368,547,758.08",
        "Total   Debit: $%-92,233,720,368,547,758.08", "Total  Credit: $%92,233,720,368,547,758.07"})
    EXPECT_NE(printed.find(full), std::string::npos) << full;
}
