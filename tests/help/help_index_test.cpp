// The topic index inside the viewer: its window, the highlight that wraps
// round and is remembered for the run, Enter and Esc.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "help_fixture.h"
#include "screen/screen.h"
#include "support/headless.h"

namespace {

// clang-format off
const char* const kTitles[19] = {
    "Introduction", "Program Requirements", "Program Features", "Starting the Program",
    "The Account Index Screen", "  Adding   an Account", "  Editing  an Account",
    "  Deleting an Account", "The Account Register Screen", "  Adding   a Transaction",
    "    Date Entry", "    Type Entry", "    Description Entry", "    Amount Entry",
    "  Editing  a Transaction", "  Deleting a Transaction",
    "  Printing  the Account Register", "  Searching the Account Register",
    "Quitting the Program"};
// clang-format on

}  // namespace

class HelpIndexTest : public HelpTest {
 protected:
  // The number (1..19) of the highlighted title, 0 when none or several.
  int Highlighted() {
    int found = 0;
    for (int i = 1; i <= 19; ++i) {
      std::string title = kTitles[i - 1];
      EXPECT_EQ(TextAt(i + 2, 45, static_cast<int>(title.size())), title) << i;
      uint8_t attr = tk().CellAttr(i + 2, 45);
      if (attr == Attr(Black, Cyan)) found = found ? -1 : i;
      else EXPECT_EQ(attr, Attr(Blue, Brown)) << i;
    }
    return found < 0 ? 0 : found;
  }
};

TEST_F(HelpIndexTest, FirstUseHighlightsTheIntroductionWhateverThePageAndEnterShowsIt) {
  LoadNumberedManual();
  ViewerAfter(200, {Ext(KeyF1)});
  EXPECT_EQ(Highlighted(), 1);
  // The index window, its heading box and its three key labels.
  EXPECT_EQ(tk().CellChar(2, 41), 0xC9);
  EXPECT_EQ(tk().CellChar(22, 78), 0xBC);
  EXPECT_EQ(tk().CellAttr(2, 41), Attr(Black, Brown));
  EXPECT_EQ(FgAt(23, 79), Gray);
  EXPECT_EQ(TextAt(5, 23, 17), "Help Screen Index");
  EXPECT_EQ(TextAt(6, 23, 17), "w/ Quick-Selector");
  EXPECT_EQ(tk().CellAttr(5, 23), Attr(Blue, Cyan));
  EXPECT_EQ(TextAt(11, 32, 10),
            "\x18\x19\xBA\xBA"
            "Browse");
  EXPECT_EQ(TextAt(16, 32, 10),
            "\x11\xD9\xBA\xBA"
            "Select");
  EXPECT_EQ(TextAt(21, 26, 16),
            "Esc\xBA\xBA"
            "Help Screen");
  // The viewer's title and key line and the frame's title are blanked.
  EXPECT_EQ(TextAt(4, 12, 8), std::string(8, ' '));
  EXPECT_EQ(TextAt(22, 12, 13), std::string(13, ' '));
  EXPECT_EQ(TextAt(2, 19, 22), std::string(22, ' '));
  EXPECT_EQ(BgAt(2, 19), Magenta);

  tk().InitConsole();
  tk().EnableHelpKey(true);
  ViewerAfter(200, {';', 13});  // ';' is F1 here
  EXPECT_TRUE(WindowShows(1));
  EXPECT_EQ(TextAt(4, 12, 12), "Help Screen ");  // the viewer is back
  EXPECT_EQ(tk().CellAttr(6, 12), Attr(Cyan, Black));
}

TEST_F(HelpIndexTest, TheHighlightWrapsRoundBothWays) {
  LoadNumberedManual();
  ViewerAfter(1, {Ext(KeyF1), Ext(KeyUp)});
  EXPECT_EQ(Highlighted(), 19);
  tk().InitConsole();
  ViewerAfter(1, {Ext(KeyF1), Ext(KeyDown)});  // opens again on row 19
  EXPECT_EQ(Highlighted(), 1);
  tk().InitConsole();
  ViewerAfter(1, {Ext(KeyF1), Ext(KeyUp), 13});
  EXPECT_TRUE(WindowShows(341));
}

TEST_F(HelpIndexTest, AChosenTopicIsOfferedAgainAfterTheViewerClosed) {
  LoadNumberedManual();
  Keys({Ext(KeyF1), Ext(KeyF1)});
  for (int i = 0; i < 13; ++i) Keys({Ext(KeyDown)});
  Keys({13, 27, 'k'});
  int16_t key = 0;
  EXPECT_EQ(Run([&] {
              session.HelpLine = 147;
              key = tk().GetKey();
            }),
            -2);
  EXPECT_EQ(key, 'k');
  EXPECT_EQ(session.HelpLine, 147);

  tk().InitConsole();
  ViewerAfter(147, {Ext(KeyF1)});
  EXPECT_EQ(Highlighted(), 14);
  EXPECT_EQ(TextAt(16, 45, 16), "    Amount Entry");
  EXPECT_EQ(session.HelpLine, 265);
}

TEST_F(HelpIndexTest, EscReturnsToThePageShownBeforeAndTheViewerStaysOpen) {
  LoadNumberedManual();
  ViewerAfter(200, {Ext(KeyF1), Ext(KeyDown), Ext(KeyDown), 27});
  EXPECT_TRUE(WindowShows(200));
  EXPECT_EQ(TextAt(4, 12, 12), "Help Screen ");
  EXPECT_EQ(TextAt(22, 12, 10), "\x18\x19 Browse ");
  EXPECT_NE(tk().CellChar(2, 41), 0xC9);  // the index window is gone
}
