// The help viewer over a small stand-in screen: its frame, the window on the
// manual, every browsing key with its limits and clicks, the missing-manual
// notice and the exact return to the interrupted screen.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "help/help.h"
#include "help_fixture.h"
#include "platform/platform.h"
#include "screen/screen.h"
#include "session/session.h"
#include "support/headless.h"

namespace {

// A stand-in screen: a frame, a topic line and a key wait with the cursor
// and colour somewhere of its own; returns the key its wait got.
int16_t StandInScreen(Toolkit& tk, Session& s) {
  tk.DrawScreenFrame("Stand-In");
  tk.SetColor(Yellow, Blue);
  tk.WriteAt(12, 30, "stand-in text");
  s.HelpLine = 147;
  tk.Locate(12, 33);
  return tk.GetKey();
}

}  // namespace

class Viewer : public HelpTest {
 protected:
  // Runs the stand-in screen as ViewerAfter runs the viewer.
  // Runs the stand-in screen as ViewerAfter runs the viewer; `standInKey`
  // is the key its wait got.
  int RunStandIn() {
    return Run([this] { standInKey = StandInScreen(tk(), session); });
  }
  int16_t standInKey = 0;
};

TEST_F(Viewer, F1ShowsTheTopicInTheFramedWindow) {
  LoadNumberedManual();
  Keys({Ext(KeyF1)});
  EXPECT_EQ(RunStandIn(), -1);

  EXPECT_TRUE(WindowShows(147));
  EXPECT_EQ(tk().CellAttr(6, 12), Attr(Cyan, Black));
  EXPECT_EQ(tk().CellAttr(20, 69), Attr(Cyan, Black));
  // The box, its shadow and the two separators.
  EXPECT_EQ(tk().CellChar(3, 10), 0xC9);
  EXPECT_EQ(tk().CellChar(23, 70), 0xBC);
  EXPECT_EQ(tk().CellAttr(3, 10), Attr(Red, Black));
  EXPECT_EQ(FgAt(24, 71), Gray);
  for (int row : {5, 21}) {
    const std::string rule(59, '\xCD');
    EXPECT_EQ(TextAt(row, 10, 61), "\xCC" + rule + "\xB9") << row;
    EXPECT_EQ(tk().CellAttr(row, 40), Attr(Red, Black)) << row;
  }
  EXPECT_EQ(TextAt(4, 12, 12), "Help Screen ");
  EXPECT_EQ(FgAt(4, 12), LightMagenta);
  // The frame's F1 label is shaded over (the box covers its lower left
  // corner), the bottom band is bare.
  for (int row = 1; row <= 4; ++row) {
    int from = row <= 2 ? 69 : 72;
    EXPECT_EQ(TextAt(row, from, 80 - from), std::string(80 - from, '\xB1')) << row;
    EXPECT_EQ(tk().CellAttr(row, 79), Attr(Blue, Cyan)) << row;
  }
  EXPECT_EQ(TextAt(25, 1, 80), std::string(80, '\xB1'));
  // The key line: keys black on white, meanings brown on black.
  EXPECT_EQ(TextAt(22, 12, 57), "\x18\x19 Browse    F1  Index    F2  Print Manual    Esc  Return");
  const struct {
    int col;
    uint8_t attr;
  } pieces[] = {{12, Attr(Black, White)}, {14, Attr(Brown, Black)}, {24, Attr(Black, White)},
                {28, Attr(Brown, Black)}, {37, Attr(Black, White)}, {41, Attr(Brown, Black)},
                {57, Attr(Black, White)}, {62, Attr(Brown, Black)}, {68, Attr(Brown, Black)}};
  for (const auto& piece : pieces) EXPECT_EQ(tk().CellAttr(22, piece.col), piece.attr) << piece.col;
  EXPECT_FALSE(tk().Console().cursorVisible);
}

TEST_F(Viewer, EscGivesTheScreenBackExactlyAndTheNextF1StartsAtTheTopicAgain) {
  LoadNumberedManual();
  tk().DrawScreenFrame("Stand-In");
  tk().SetColor(Yellow, Blue);
  tk().WriteAt(12, 30, "stand-in text");
  TextScreen before = tk().Console();

  // F1, browse elsewhere, Esc; the stand-in's wait then gets 'k'.
  Keys({Ext(KeyF1), Ext(KeyPgDn), Ext(KeyDown), 27, 'k'});
  EXPECT_EQ(RunStandIn(), -2);
  EXPECT_EQ(standInKey, 'k');
  EXPECT_EQ(session.HelpLine, 147);
  for (int row = 1; row <= 25; ++row)
    for (int col = 1; col <= 80; ++col)
      ASSERT_EQ(tk().Console().cells[row - 1][col - 1], before.cells[row - 1][col - 1]) << row << "," << col;
  EXPECT_EQ(tk().Console().cursorRow, 12);
  EXPECT_EQ(tk().Console().cursorCol, 33);
  // The colour is the one of the cell under the cursor.
  EXPECT_EQ(tk().CurrentForeground(), Yellow);
  EXPECT_EQ(tk().CurrentBackground(), Blue);
  EXPECT_TRUE(tk().HelpKeyEnabled());

  Keys({Ext(KeyF1)});
  EXPECT_EQ(RunStandIn(), -1);
  EXPECT_TRUE(WindowShows(147));
}

TEST_F(Viewer, BrowsingKeysMoveTheTopWithinItsLimitsOrClick) {
  LoadNumberedManual();
  const struct {
    int from;
    int key;
    int top;
    bool click;
  } cases[] = {
      {1, Ext(KeyHome), 1, true},      {1, Ext(KeyUp), 1, true},        {1, Ext(KeyPgUp), 1, true},
      {1, Ext(KeyEnd), 342, false},    {1, Ext(KeyDown), 2, false},     {1, ' ', 2, false},
      {1, Ext(KeyPgDn), 16, false},    {330, Ext(KeyPgDn), 342, false}, {342, Ext(KeyPgDn), 342, true},
      {342, Ext(KeyDown), 342, true},  {342, ' ', 342, true},           {342, Ext(KeyEnd), 342, true},
      {342, Ext(KeyPgUp), 327, false}, {342, Ext(KeyUp), 341, false},   {10, Ext(KeyPgUp), 1, false},
      {200, Ext(KeyHome), 1, false},   {341, Ext(KeyDown), 342, false}, {341, Ext(KeyEnd), 342, false},
      {200, 'x', 200, false},          {200, Ext(KeyF4), 200, false},
  };
  for (const auto& c : cases) {
    tk().InitConsole();
    ClearSounds();
    ViewerAfter(c.from, {c.key});
    EXPECT_EQ(TopShown(), c.top) << "from " << c.from << " key " << c.key;
    EXPECT_TRUE(WindowShows(c.top)) << "from " << c.from << " key " << c.key;
    EXPECT_EQ(SoundsWithoutTicks(), c.click ? std::vector<std::string>{"click"} : std::vector<std::string>{})
        << "from " << c.from << " key " << c.key;
  }
}

TEST_F(Viewer, TheQuitTopicAndTheLastWindowShowTheManualsEnd) {
  LoadNumberedManual();
  ViewerAfter(341, {});
  EXPECT_TRUE(WindowShows(341));
  EXPECT_EQ(TextAt(20, 12, 15), NumberedLine(355));

  tk().InitConsole();
  ViewerAfter(1, {Ext(KeyEnd)});
  EXPECT_TRUE(WindowShows(342));
  EXPECT_EQ(TextAt(20, 12, 15), NumberedLine(356));
}

TEST_F(Viewer, LongLinesAreCutAtTheWindowsWidthAndBytesShowAsGlyphs) {
  std::string manual = NumberedManual(356);
  std::string longLine = std::string(57, 'a') + "BCDEFG";
  std::string oddBytes = std::string("\x01\xFF\x7F\xDB", 4);
  size_t at = manual.find(NumberedLine(2));
  manual.replace(at, NumberedLine(2).size(), longLine);
  at = manual.find(NumberedLine(3));
  manual.replace(at, NumberedLine(3).size(), oddBytes);
  WriteFileBytes("Pennyrol.Hlp", manual);
  LoadHelpText(session);
  ViewerAfter(1, {});
  EXPECT_EQ(TextAt(7, 12, 58), std::string(57, 'a') + "B");
  EXPECT_EQ(tk().CellChar(7, 70), 0xBA);  // the box's right edge stays
  EXPECT_EQ(TextAt(8, 12, 5), oddBytes + " ");
}

TEST_F(Viewer, OtherKeysOnlyRedrawAndEscCloses) {
  LoadNumberedManual();
  Keys({Ext(KeyF1), 'q', Ext(KeyIns), 13, 27, 'k'});
  EXPECT_EQ(RunStandIn(), -2);
  EXPECT_EQ(standInKey, 'k');
  EXPECT_EQ(SoundsWithoutTicks(), std::vector<std::string>{});
  EXPECT_EQ(TextAt(12, 30, 13), "stand-in text");
}

TEST_F(Viewer, AMissingManualShowsTheNoticeAndAnyKeyReturns) {
  LoadHelpText(session);
  ASSERT_TRUE(session.HelpMissing);
  Keys({Ext(KeyF1)});
  EXPECT_EQ(RunStandIn(), -1);
  EXPECT_EQ(TextAt(10, 34, 13), "Cannot locate");
  EXPECT_EQ(FgAt(10, 34), Brown);
  EXPECT_EQ(TextAt(12, 34, 12), "Pennyrol.Hlp");
  EXPECT_EQ(FgAt(12, 34), Yellow);
  EXPECT_EQ(TextAt(14, 38, 4), "file");
  EXPECT_EQ(FgAt(14, 38), Brown);
  EXPECT_EQ(TextAt(22, 12, 14), "Press any key-");
  EXPECT_EQ(FgAt(22, 12), LightMagenta);
  EXPECT_EQ(tk().CellChar(8, 25), 0xC9);
  EXPECT_EQ(tk().CellAttr(8, 25), Attr(LightCyan, Black));
  EXPECT_EQ(TextAt(6, 12, 10), std::string(10, ' '));  // no manual text

  tk().InitConsole();
  tk().EnableHelpKey(true);  // the run above stopped inside the viewer
  Keys({Ext(KeyF1), Ext(KeyDown), 'k'});
  EXPECT_EQ(RunStandIn(), -2);
  EXPECT_EQ(standInKey, 'k');
  EXPECT_EQ(TextAt(12, 30, 13), "stand-in text");
  EXPECT_EQ(session.HelpLine, 147);
}
