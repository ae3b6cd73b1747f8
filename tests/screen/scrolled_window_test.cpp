// The scrolled window: where each browsing key leaves the window and its
// highlight, which keys find it at an end, and the lines it draws.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "screen/screen.h"
#include "support/headless.h"

namespace {
// A window of nine lines from row 9, as on the register screen.
constexpr int kTop = 9, kRows = 9;

using Move = ScrolledWindow::Move;

// One key of a script and what it should do.
struct Press {
  int16_t key;
  Move move;
};

struct Case {
  const char* name;
  int count;
  // Empty when a case checks just the position the window opens in.
  std::vector<Press> presses;
  int first;        // afterwards
  int highlighted;  // afterwards (the first entry without a highlight)
};

// Runs the presses on `window` as it stands.
void Check(const Case& c, ScrolledWindow& window) {
  // The presses share one window, so each starts where the one before left it. A wrong result is
  // reported and the script goes on. The message adds 1 to i to count keys from 1.
  for (size_t i = 0; i < c.presses.size(); ++i)
    EXPECT_EQ(window.Step(c.presses[i].key, c.count), c.presses[i].move) << c.name << ", key " << i + 1;
  EXPECT_EQ(window.First(), c.first) << c.name;
  EXPECT_EQ(window.Highlighted(), c.highlighted) << c.name;
}

constexpr Move Moved = Move::Moved, Edge = Move::AtEdge, Other = Move::NotABrowseKey;
}  // namespace

TEST(ScrolledWindowTest, TheHighlightMovesByLinesAndTheWindowByPages) {
  // With nine lines and 30 entries the last full window starts at 30 - 9 + 1 = 22. A page is eight
  // lines, so one old line stays in view: PgDn goes from 1 to 9 to 17, and the next, which would
  // give 25, is held at 22 with the highlight sent to 30. From 30, eight Ups reach the top line at
  // 22 and the ninth scrolls to 21.
  const Case cases[] = {
      {"4 entries open on the last", 4, {}, 1, 4},
      {"30 entries open on the last full window", 30, {}, 22, 30},
      {"Home", 30, {{KeyHome, Moved}}, 1, 1},
      {"Home PgDn keeps the row", 30, {{KeyHome, Moved}, {KeyPgDn, Moved}}, 9, 9},
      {"PgDn clamps at the end", 30, {{KeyHome, Moved}, {KeyPgDn, Moved}, {KeyPgDn, Moved}, {KeyPgDn, Moved}},
       22, 30},
      {"PgDn on a short list goes to the end", 12, {{KeyHome, Moved}, {KeyPgDn, Moved}}, 4, 12},
      {"PgUp keeps the row", 30, {{KeyPgUp, Moved}}, 14, 22},
      {"PgUp clamps at the start", 30, {{KeyPgUp, Moved}, {KeyPgUp, Moved}, {KeyPgUp, Moved}}, 1, 1},
      {"Up to the top line, then the window scrolls", 30,
       {{KeyUp, Moved}, {KeyUp, Moved}, {KeyUp, Moved}, {KeyUp, Moved}, {KeyUp, Moved}, {KeyUp, Moved},
        {KeyUp, Moved}, {KeyUp, Moved}, {KeyUp, Moved}},
       21, 21},
      {"Down and Space step on", 30, {{KeyHome, Moved}, {KeyDown, Moved}, {KeySpace, Moved}}, 1, 3},
      {"Down on the bottom line scrolls", 30, {{KeyPgUp, Moved}, {KeyDown, Moved}}, 15, 23},
      {"End", 30, {{KeyHome, Moved}, {KeyEnd, Moved}}, 22, 30},
      {"edges at the end", 30, {{KeyDown, Edge}, {KeySpace, Edge}, {KeyPgDn, Edge}, {KeyEnd, Edge}}, 22, 30},
      {"edges at the start", 4, {{KeyHome, Moved}, {KeyUp, Edge}, {KeyPgUp, Edge}, {KeyHome, Edge}}, 1, 1},
      {"one entry", 1, {{KeyDown, Edge}, {KeyUp, Edge}, {KeyEnd, Edge}, {KeyHome, Edge}}, 1, 1},
      {"an empty list", 0, {{KeyDown, Edge}, {KeyUp, Edge}, {KeyPgUp, Edge}, {KeyPgDn, Edge}}, 1, 0},
      {"other keys", 4, {{'x', Other}, {KeyF10, Other}, {KeyEnter, Other}, {KeyEsc, Other}}, 1, 4},
  };
  for (const Case& c : cases) {
    // The window works on this variable itself, so it is declared first and outlives the window. A
    // new pair for each case keeps the cases independent.
    int16_t row = 0;
    ScrolledWindow window(kTop, kRows, row);
    window.PlaceAtEnd(c.count);  // where the register opens
    Check(c, window);
    // For 30 entries the row is 9 + 30 - 22 = 17, the bottom line. The empty list has highlight 0
    // and first entry 1, which puts the row at 8, one above the window.
    EXPECT_EQ(row, kTop + c.highlighted - c.first) << c.name << ": the caller's row follows";
  }
}

TEST(ScrolledWindowTest, WithoutAHighlightTheWindowMovesUpToItsLastFullWindow) {
  // Without a highlight Highlighted() answers the same as First(), so the last two columns are
  // equal, 1 and 1 even for an empty list. Ten entries have their last full window at 10 - 9 + 1 =
  // 2: PgDn moves a single line and Down is then at the edge.
  const Case cases[] = {
      {"opens on the first entry", 30, {}, 1, 1},
      {"Down and Space", 30, {{KeyDown, Moved}, {KeySpace, Moved}}, 3, 3},
      {"Up", 30, {{KeyEnd, Moved}, {KeyUp, Moved}, {KeyUp, Moved}}, 20, 20},
      {"PgDn by a page", 30, {{KeyPgDn, Moved}}, 9, 9},
      {"PgDn clamps at the last full window", 30, {{KeyPgDn, Moved}, {KeyPgDn, Moved}, {KeyPgDn, Moved}}, 22, 22},
      {"PgUp by a page", 30, {{KeyEnd, Moved}, {KeyPgUp, Moved}}, 14, 14},
      {"PgUp clamps", 30, {{KeyEnd, Moved}, {KeyPgUp, Moved}, {KeyPgUp, Moved}, {KeyPgUp, Moved}}, 1, 1},
      {"End and Home", 30, {{KeyEnd, Moved}, {KeyHome, Moved}}, 1, 1},
      {"edges at the end", 30,
       {{KeyEnd, Moved}, {KeyDown, Edge}, {KeySpace, Edge}, {KeyPgDn, Edge}, {KeyEnd, Edge}}, 22, 22},
      {"edges at the start", 30, {{KeyUp, Edge}, {KeyPgUp, Edge}, {KeyHome, Edge}}, 1, 1},
      {"a list that fits is at both ends", 9,
       {{KeyDown, Edge}, {KeyPgDn, Edge}, {KeyEnd, Edge}, {KeyUp, Edge}, {KeyHome, Edge}}, 1, 1},
      {"ten entries move one line", 10, {{KeyPgDn, Moved}, {KeyDown, Edge}}, 2, 2},
      {"an empty list", 0, {{KeyDown, Edge}, {KeyEnd, Edge}, {KeyHome, Edge}}, 1, 1},
      {"other keys", 30, {{'x', Other}, {KeyF2, Other}, {KeyEsc, Other}}, 1, 1},
  };
  for (const Case& c : cases) {
    ScrolledWindow window(kTop, kRows);
    Check(c, window);
  }
  ScrolledWindow placed(kTop, kRows);
  placed.PlaceAtEnd(30);
  EXPECT_EQ(placed.First(), 22) << "placed at the end: the last full window";
  // 4 - 9 + 1 would be -4, so a list shorter than the window is held at entry 1, wherever the
  // window stood before.
  placed.PlaceAtEnd(4);
  EXPECT_EQ(placed.First(), 1);
}

// Deleting the last entries of a scrolled list leaves the highlight below
// them; the next placement puts the window at the end again. A dialog that
// moved the caller's row moves the highlighted entry with it.
TEST(ScrolledWindowTest, AHighlightLeftOnAnEmptyLineGoesBackToTheEnd) {
  int16_t row = 0;
  ScrolledWindow window(kTop, kRows, row);
  window.PlaceAtEnd(11);
  EXPECT_EQ(window.First(), 3);
  // The row goes from 17 to 16, and the highlighted entry is worked out from it: 3 + 16 - 9 = 10.
  --row;  // the last entry deleted: 10 left
  EXPECT_EQ(window.Highlighted(), 10);
  window.KeepHighlightOnEntry(10);
  EXPECT_EQ(window.First(), 3) << "the highlight is still on an entry";
  // Entry 10 is now past the end, so the window is placed at the end again: first entry 1, row 9 +
  // 9 - 1 = 17.
  window.KeepHighlightOnEntry(9);
  EXPECT_EQ(window.First(), 1);
  EXPECT_EQ(row, 17);
  EXPECT_EQ(window.Highlighted(), 9);
  // The window ends at row 17; row 30 would stand for entry 22 of a list of nine.
  row = 30;
  window.KeepHighlightOnEntry(9);
  EXPECT_EQ(row, 17) << "a row off the window";
}

TEST(ScrolledWindowTest, EachLineIsDrawnWithItsEntryAndTheHighlightedOne) {
  struct Line {
    int row, entry;
    bool highlighted;
    bool operator==(const Line&) const = default;
  };
  int16_t row = 0;
  ScrolledWindow window(5, 4, row);
  window.PlaceAtEnd(2);
  std::vector<Line> lines;
  // The callback runs once for each of the four lines from the top, also below the last entry,
  // where it gets entry 0.
  window.Draw(2, [&](int r, int entry, bool highlighted) { lines.push_back({r, entry, highlighted}); });
  EXPECT_EQ(lines, (std::vector<Line>{{5, 1, false}, {6, 2, true}, {7, 0, false}, {8, 0, false}}));
  EXPECT_EQ(window.LastShown(2), 2);

  ScrolledWindow plain(5, 4);
  plain.PlaceAtEnd(10);
  lines.clear();
  plain.Draw(10, [&](int r, int entry, bool highlighted) { lines.push_back({r, entry, highlighted}); });
  EXPECT_EQ(lines, (std::vector<Line>{{5, 7, false}, {6, 8, false}, {7, 9, false}, {8, 10, false}}));
  EXPECT_EQ(plain.LastShown(10), 10);
}

using ScrolledWindowSounds = Headless;

TEST_F(ScrolledWindowSounds, BrowseClicksAtAnEndOnlyAndTellsWhichKeysItTook) {
  ScrolledWindow window(kTop, kRows);
  EXPECT_TRUE(window.Browse(tk(), KeyDown, 30));
  EXPECT_TRUE(window.Browse(tk(), KeyEnd, 30));
  EXPECT_EQ(SoundsWithoutTicks(), std::vector<std::string>{});
  // The window already stands at 22, so this End clicks. The result is still true: it says that
  // the key was a browsing key, not that the window moved.
  EXPECT_TRUE(window.Browse(tk(), KeyEnd, 30));
  EXPECT_EQ(SoundsWithoutTicks(), std::vector<std::string>{"click"});
  EXPECT_FALSE(window.Browse(tk(), KeyF4, 30));
  // The recorded sounds are not cleared between the checks, so this is still the click of the
  // second End.
  EXPECT_EQ(SoundsWithoutTicks(), std::vector<std::string>{"click"});
}
