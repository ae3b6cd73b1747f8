// The topics of the later screens, after the manual proper's 356 lines: kept
// apart when loading, browsed and printed within their own lines, and a
// manual without them answered with the missing-topic notice.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "help/help.h"
#include "help_fixture.h"
#include "platform/platform.h"
#include "screen/screen.h"
#include "support/headless.h"

class LaterTopics : public HelpTest {
 protected:
  // The numbered manual of `count` lines, loaded.
  void LoadNumbered(int count) {
    WriteFileBytes("Pennyrol.Hlp", NumberedManual(count));
    LoadHelpText(session);
    ASSERT_FALSE(session.HelpMissing);
  }
};

TEST_F(LaterTopics, LinesPast356AreKeptApartFromTheManualProper) {
  for (const char* end : {"\r\n", "\n"}) {
    WriteFileBytes("Pennyrol.Hlp", NumberedManual(400, end));
    LoadHelpText(session);
    ASSERT_EQ(session.HelpText.size(), 356u) << end;
    ASSERT_EQ(session.HelpLaterText.size(), 44u) << end;
    EXPECT_EQ(session.HelpLaterText.front(), NumberedLine(357)) << end;
    EXPECT_EQ(session.HelpLaterText.back(), NumberedLine(400)) << end;
  }
  LoadNumbered(356);
  EXPECT_TRUE(session.HelpLaterText.empty());
}

TEST_F(LaterTopics, TheViewerScrollsWithinTheLaterLinesOnly) {
  LoadNumbered(400);  // later lines 357..400: the last window starts at 386
  // clang-format off
  const struct { int from; int key; int top; bool click; } cases[] = {
      {357, Ext(KeyUp), 357, true},    {357, Ext(KeyHome), 357, true},
      {357, Ext(KeyPgUp), 357, true},  {357, Ext(KeyDown), 358, false},
      {357, Ext(KeyPgDn), 372, false}, {357, Ext(KeyEnd), 386, false},
      {380, Ext(KeyPgDn), 386, false}, {386, Ext(KeyDown), 386, true},
      {386, ' ', 386, true},           {386, Ext(KeyEnd), 386, true},
      {386, Ext(KeyPgUp), 371, false}, {362, Ext(KeyPgUp), 357, false},
      {390, Ext(KeyHome), 357, false},
  };
  // clang-format on
  for (const auto& c : cases) {
    tk().InitConsole();
    ClearSounds();
    ViewerAfter(c.from, {c.key});
    EXPECT_EQ(TopShown(), c.top) << "from " << c.from << " key " << c.key;
    EXPECT_TRUE(WindowShows(c.top, 400)) << "from " << c.from << " key " << c.key;
    EXPECT_EQ(SoundsWithoutTicks(), c.click ? std::vector<std::string>{"click"} : std::vector<std::string>{})
        << "from " << c.from << " key " << c.key;
  }
}

TEST_F(LaterTopics, NeitherPartShowsTheOthersLines) {
  LoadNumbered(400);
  ViewerAfter(350, {});  // the manual proper ends at 356, the window shows blanks after it
  EXPECT_TRUE(WindowShows(350, 356));
  tk().InitConsole();
  ViewerAfter(342, {Ext(KeyDown)});
  EXPECT_EQ(TopShown(), 342);
  EXPECT_EQ(SoundsWithoutTicks(), std::vector<std::string>{"click"});

  // A later part shorter than the window: its lines, then blanks; nothing
  // scrolls.
  LoadNumbered(360);
  tk().InitConsole();
  ClearSounds();
  ViewerAfter(357, {Ext(KeyDown), Ext(KeyEnd), Ext(KeyPgDn)});
  EXPECT_TRUE(WindowShows(357, 360));
  EXPECT_EQ(SoundsWithoutTicks(), (std::vector<std::string>{"click", "click", "click"}));
}

TEST_F(LaterTopics, AManualOfOnly356LinesShowsTheMissingTopicNotice) {
  LoadNumbered(356);
  ViewerAfter(357, {});
  const struct {
    int row, col;
    std::string text;
    int fg;
  } notice[] = {{10, 34, "Cannot locate", Brown},
                {12, 34, "this topic in", Brown},
                {14, 34, "Pennyrol.Hlp", Yellow},
                {22, 12, "Press any key-", LightMagenta}};
  for (const auto& piece : notice) {
    EXPECT_EQ(TextAt(piece.row, piece.col, static_cast<int>(piece.text.size())), piece.text);
    EXPECT_EQ(FgAt(piece.row, piece.col), piece.fg) << piece.text;
  }
  EXPECT_EQ(tk().CellAttr(8, 25), Attr(LightCyan, Black));
  EXPECT_EQ(TextAt(6, 12, 10), std::string(10, ' '));

  // Any key closes it and gives the screen its topic back.
  tk().InitConsole();
  tk().EnableHelpKey(true);
  tk().DrawScreenFrame("Stand-In");
  TextScreen before = tk().Console();
  session.HelpLine = 377;
  Keys({Ext(KeyF1), Ext(KeyDown), 'k'});
  int16_t key = 0;
  EXPECT_EQ(Run([&] { key = tk().GetKey(); }), -2);
  EXPECT_EQ(key, 'k');
  EXPECT_EQ(session.HelpLine, 377);
  EXPECT_EQ(Dump(), [&] {
    tk().Console() = before;
    return Dump();
  }());
}

TEST_F(LaterTopics, F2PrintsTheLaterLinesInTheManualsPages) {
  LoadNumbered(400);
  ViewerAfter(377, {Ext(KeyF2), 13});
  const std::string crLf = "\r\n", rule = std::string(57, '\xC4') + crLf, stars = std::string(57, '*') + crLf;
  auto at = [&](int column, const std::string& text) { return std::string(column - 1, ' ') + text + crLf; };
  std::string title = rule + "Pennyrol, v1.2" + crLf + rule + stars + stars + at(22, "P e n n y r o l") +
                      at(22, "On-Line  Manual") + stars + stars + crLf + crLf;
  auto footer = [&](int page) {
    return crLf + crLf + stars + stars + at(26, "Page " + std::to_string(page) + " ") + stars + stars;
  };
  std::string expected = title;
  for (int n = 357; n <= 399; ++n) expected += NumberedLine(n) + crLf;
  expected += footer(1) + "\f" + title + NumberedLine(400) + crLf + footer(2) + at(26, "End  of") +
              at(22, "P e n n y r o l") + at(22, "On-Line  Manual") + "\f";
  EXPECT_EQ(platform.printed, expected);
  EXPECT_EQ(platform.jobEnds, std::vector<size_t>{platform.printed.size()});
  EXPECT_TRUE(WindowShows(377, 400));
}

TEST_F(LaterTopics, TheTopicIndexFromTheLaterLinesLeadsIntoTheManualProper) {
  LoadNumbered(400);
  // The index lists the manual proper's 19 topics only; Enter on the
  // second opens it, and the keys scroll there again.
  ViewerAfter(377, {Ext(KeyF1), Ext(KeyDown), 13, Ext(KeyEnd)});
  EXPECT_TRUE(WindowShows(342));
  tk().InitConsole();
  ViewerAfter(377, {Ext(KeyF1), Ext(KeyUp)});
  EXPECT_EQ(TextAt(21, 45, 20), "Quitting the Program");
  EXPECT_EQ(TextAt(22, 45, 20).substr(0, 1), "\xCD");  // the box's bottom edge, no 20th
  // Esc in the index brings the later line back.
  tk().InitConsole();
  ViewerAfter(377, {Ext(KeyF1), Ext(KeyDown), 27});
  EXPECT_TRUE(WindowShows(377, 400));
}
