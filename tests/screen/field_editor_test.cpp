// The field editor: its state machine driven key by key without a screen
// (the text, the cursor, the clicks and how it ends), and the same keys on
// the in-memory console through EditField (the field's cells, the cursor
// and the sounds after every key, and what a call hands back when it ends).
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "screen/field_editor.h"
#include "screen/screen.h"
#include "entry_replay.h"
#include "screen/colours.h"

using FieldEditorOnScreen = EntryReplay;

namespace {
constexpr int kRow = 10;
constexpr int kCol = 20;

// One key and what the field shows right after it.
struct Step {
  int key;            // a character code, or Ext(scan) for an extended key
  std::string field;  // the text in the field, blanks to the width implied
  int cursor;         // 1-based cell of the cursor within the field
  std::string sound;  // "" or the one sound this key makes
};

struct EditCase {
  std::string name;
  std::string initial;
  int width;
  bool navKeys;
  std::vector<Step> steps;  // the last one ends the edit
  std::string result;
  int exitKey;
};

// clang-format off
const std::vector<EditCase> kEditCases = {
    {"FirstLetterReplacesPrefilledText", "Hello", 10, false,
     {{'x', "x", 2, ""}, {13, "x", 2, ""}}, "x", 13},
    {"EndThenLetterAppends", "ab", 8, false,
     {{Ext(KeyEnd), "ab", 3, ""}, {'c', "abc", 4, ""}, {13, "abc", 4, ""}}, "abc", 13},
    {"TypeOverStillArmedAfterRightAndLeft", "Hello", 10, false,
     {{Ext(KeyRight), "Hello", 2, ""}, {Ext(KeyLeft), "Hello", 1, ""}, {'x', "x", 2, ""},
      {'y', "xy", 3, ""}, {13, "xy", 3, ""}}, "xy", 13},
    {"TypeOverStillArmedAfterDel", "Hello", 10, false,
     {{Ext(KeyDel), "ello", 1, ""}, {'x', "x", 2, ""}, {27, "x", 2, ""}}, "x", 27},
    {"EndOnOneCharacterClicksAndRightMovesAfterIt", "A", 6, false,
     {{Ext(KeyEnd), "A", 1, "click"}, {Ext(KeyRight), "A", 2, ""}, {'b', "Ab", 3, ""},
      {13, "Ab", 3, ""}}, "Ab", 13},
    {"FullFieldOverwriteReplacesLastCellWithClick", "abcdefgh", 8, false,
     {{Ext(KeyEnd), "abcdefgh", 8, ""}, {'x', "abcdefgx", 8, "click"},
      {'y', "abcdefgy", 8, "click"}, {Ext(KeyRight), "abcdefgy", 8, "click"},
      {13, "abcdefgy", 8, ""}}, "abcdefgy", 13},
    {"FullFieldInsertDropsLastCharacterSilently", "abcdefgh", 8, false,
     {{Ext(KeyRight), "abcdefgh", 2, ""}, {Ext(KeyRight), "abcdefgh", 3, ""},
      {Ext(KeyIns), "abcdefgh", 3, ""}, {'x', "abxcdefg", 4, ""}, {'y', "abxycdef", 5, ""},
      {13, "abxycdef", 5, ""}}, "abxycdef", 13},
    {"TypingFillsTheFieldThenClicksOnTheLastCell", "", 3, false,
     {{'a', "a", 2, ""}, {'b', "ab", 3, ""}, {'c', "abc", 3, ""}, {'d', "abd", 3, "click"},
      {13, "abd", 3, ""}}, "abd", 13},
    {"OverwriteInTheMiddle", "abcd", 8, false,
     {{Ext(KeyRight), "abcd", 2, ""}, {'X', "aXcd", 3, ""}, {13, "aXcd", 3, ""}}, "aXcd", 13},
    {"DelAfterTheTextIsSilentBackspaceAtStartClicks", "abc", 8, false,
     {{8, "abc", 1, "click"}, {Ext(KeyLeft), "abc", 1, "click"},
      {Ext(KeyHome), "abc", 1, "click"}, {Ext(KeyEnd), "abc", 4, ""},
      {Ext(KeyDel), "abc", 4, ""}, {Ext(KeyRight), "abc", 4, "click"}, {8, "ab", 3, ""},
      {Ext(KeyHome), "ab", 1, ""}, {Ext(KeyDel), "b", 1, ""}, {13, "b", 1, ""}}, "b", 13},
    {"BackspaceOnAnEmptyFieldClicks", "", 5, false,
     {{8, "", 1, "click"}, {Ext(KeyEnd), "", 1, "click"}, {Ext(KeyRight), "", 1, "click"},
      {13, "", 1, ""}}, "", 13},
    {"NavigationKeysIgnoredWithoutTheFlag", "ab", 5, false,
     {{Ext(KeyUp), "ab", 1, ""}, {Ext(KeyDown), "ab", 1, ""}, {Ext(KeyF10), "ab", 1, ""},
      {13, "ab", 1, ""}}, "ab", 13},
    {"UpEndsWithTheFlag", "ab", 5, true, {{Ext(KeyUp), "ab", 1, ""}}, "ab", KeyUp},
    {"DownEndsWithTheFlag", "ab", 5, true,
     {{Ext(KeyEnd), "ab", 3, ""}, {'c', "abc", 4, ""}, {Ext(KeyDown), "abc", 4, ""}}, "abc",
     KeyDown},
    {"F10EndsWithTheFlag", "", 5, true, {{Ext(KeyF10), "", 1, ""}}, "", KeyF10},
    {"EscReturnsTheEditedText", "abc", 8, false,
     {{Ext(KeyEnd), "abc", 4, ""}, {'d', "abcd", 5, ""}, {27, "abcd", 5, ""}}, "abcd", 27},
    {"KeysAreRawAndOnlyPrintablesAreTyped", "", 8, false,
     {{'A', "A", 2, ""}, {';', "A;", 3, ""}, {'~', "A;~", 4, ""}, {' ', "A;~ ", 5, ""},
      {9, "A;~ ", 5, ""}, {127, "A;~ ", 5, ""}, {200, "A;~ ", 5, ""}, {1, "A;~ ", 5, ""},
      {Ext(KeyPgUp), "A;~ ", 5, ""}, {Ext(KeyF2), "A;~ ", 5, ""}, {13, "A;~ ", 5, ""}},
     "A;~ ", 13},
    {"LongInitialTextIsCutToTheField", "abcdefghijkl", 5, false,
     {{Ext(KeyEnd), "abcde", 5, ""}, {'z', "abcdz", 5, "click"}, {13, "abcdz", 5, ""}},
     "abcdz", 13},
};
// clang-format on

// Blanks after `text` up to `width` cells.
std::string Padded(const std::string& text, int width) {
  return text + std::string(static_cast<size_t>(width) - text.size(), ' ');
}

// The key of a script step as the keyboard delivers it.
Key KeyOf(int step) {
  return step >= 1000 ? Key{true, static_cast<uint8_t>(step - 1000)} : Key{false, static_cast<uint8_t>(step)};
}
}  // namespace

// The state machine alone: one editor per case, fed one key at a time.
TEST(FieldEditorState, KeyByKey) {
  for (const EditCase& c : kEditCases) {
    SCOPED_TRACE(c.name);
    FieldEditor editor(c.initial, c.width, c.navKeys ? FieldKeys::WithNavigation : FieldKeys::EnterEsc);
    for (size_t n = 1; n <= c.steps.size(); ++n) {
      const Step& step = c.steps[n - 1];
      SCOPED_TRACE("after key " + std::to_string(n));
      FieldEditor::Reaction reaction = editor.HandleKey(KeyOf(step.key));
      EXPECT_EQ(Padded(editor.Text(), c.width), Padded(step.field, c.width));
      EXPECT_EQ(editor.Cursor(), step.cursor);
      EXPECT_EQ(reaction.click, step.sound == "click");
      EXPECT_EQ(reaction.ended, n == c.steps.size());
    }
    EditedText result = editor.Result();
    EXPECT_EQ(result.text, c.result);
    EXPECT_EQ(result.key, c.exitKey);
  }
}

TEST(FieldEditorState, InsSwitchesTheModeAndAnEndedEditTakesNoMoreKeys) {
  FieldEditor editor("abc", 6, FieldKeys::EnterEsc);
  EXPECT_FALSE(editor.Inserting());
  editor.HandleKey({true, KeyIns});
  EXPECT_TRUE(editor.Inserting());
  editor.HandleKey({false, 13});
  FieldEditor::Reaction after = editor.HandleKey({false, 'x'});
  EXPECT_FALSE(after.ended);
  EXPECT_EQ(editor.Text(), "abc");
  EXPECT_EQ(editor.Result().key, 13);
  EXPECT_EQ(FieldEditor("", 0, FieldKeys::EnterEsc).Width(), 1);
}

// Each case is replayed once per key prefix, so the field is seen after
// every key; the last replay runs to the end of the call.
TEST_F(FieldEditorOnScreen, KeyByKey) {
  for (const EditCase& c : kEditCases) {
    SCOPED_TRACE(c.name);
    for (size_t n = 1; n <= c.steps.size(); ++n) {
      const Step& step = c.steps[n - 1];
      SCOPED_TRACE("after key " + std::to_string(n));
      tk().SetColor(White, Black);
      const std::string field(c.width, '.');
      tk().WriteAt(kRow, kCol - 1, "#" + field + "#");
      EditedText edited{-1, c.initial};
      FieldKeys keys = c.navKeys ? FieldKeys::WithNavigation : FieldKeys::EnterEsc;
      bool ended = ReplayFirstKeys(c.steps, n, [&] {
        edited = tk().EditField(kRow, kCol, c.width, ColorEntryField, c.initial, keys);
      });

      EXPECT_EQ(TextAt(kRow, kCol, c.width), Padded(step.field, c.width));
      EXPECT_EQ(TextAt(kRow, kCol - 1, 1), "#");
      EXPECT_EQ(TextAt(kRow, kCol + c.width, 1), "#");
      EXPECT_EQ(tk().Console().cursorRow, kRow);
      EXPECT_EQ(tk().Console().cursorCol, kCol + step.cursor - 1);
      if (!ended) {
        EXPECT_TRUE(tk().Console().cursorVisible);
        continue;
      }
      EXPECT_EQ(edited.text, c.result);
      EXPECT_EQ(edited.key, c.exitKey);
      EXPECT_FALSE(tk().Console().cursorVisible);
      EXPECT_EQ(tk().Console().cursorStart, 6);
      EXPECT_EQ(tk().Console().cursorEnd, 7);
    }
  }
}

TEST_F(FieldEditorOnScreen, DrawsTheFieldInItsColoursAndLeavesThemCurrent) {
  tk().SetColor(Yellow, Red);
  tk().WriteAt(kRow, 1, std::string(80, '='));
  platform.PressChar(13);
  std::string text = "ab";
  tk().EditField(kRow, kCol, 6, ColorFormField, text);
  for (int col = kCol; col < kCol + 6; ++col) {
    EXPECT_EQ(FgAt(kRow, col), Blue) << col;
    EXPECT_EQ(BgAt(kRow, col), Cyan) << col;
  }
  EXPECT_EQ(TextAt(kRow, kCol - 1, 8), "=ab    =");
  EXPECT_EQ(FgAt(kRow, kCol + 6), Yellow);
  EXPECT_EQ(tk().CurrentForeground(), Blue);
  EXPECT_EQ(tk().CurrentBackground(), Cyan);
}

TEST_F(FieldEditorOnScreen, InsTogglesTheCursorShapeAndEveryCallStartsInOverwrite) {
  platform.PressExtended(KeyIns);
  std::string text = "abc";
  Run([&] { tk().EditField(kRow, kCol, 6, ColorEntryField, text); });
  EXPECT_EQ(tk().Console().cursorStart, 4);
  EXPECT_EQ(tk().Console().cursorEnd, 7);

  platform.PressExtended(KeyIns);
  platform.PressExtended(KeyIns);
  Run([&] { tk().EditField(kRow, kCol, 6, ColorEntryField, text); });
  EXPECT_EQ(tk().Console().cursorStart, 6);

  // A new call is in overwrite mode even after one that ended in insert mode.
  platform.PressExtended(KeyIns);
  platform.PressChar(13);
  text = tk().EditField(kRow, kCol, 6, ColorEntryField, text).text;
  EXPECT_EQ(tk().Console().cursorStart, 6);
  platform.PressExtended(KeyRight);
  platform.PressChar('X');
  platform.PressChar(13);
  EXPECT_EQ(tk().EditField(kRow, kCol, 6, ColorEntryField, text).text, "aXc");
}

TEST_F(FieldEditorOnScreen, NavigationKeysEndOnlyTheEditThatAsksForThem) {
  std::string text = "ab";
  platform.PressExtended(KeyDown);
  EXPECT_EQ(tk().EditField(kRow, kCol, 5, ColorEntryField, text, FieldKeys::WithNavigation).key, KeyDown);

  platform.PressExtended(KeyDown);
  platform.PressExtended(KeyUp);
  platform.PressExtended(KeyF10);
  platform.PressChar(27);
  EXPECT_EQ(tk().EditField(kRow, kCol, 5, ColorEntryField, text).key, 27);
  EXPECT_EQ(platform.PendingKeys(), 0u);
  EXPECT_TRUE(SoundNames().empty());
}

TEST_F(FieldEditorOnScreen, KeysTypedAheadAreDiscarded) {
  platform.TypeAhead({false, 'z'});
  platform.TypeAhead({false, 13});
  platform.PressChar('k');
  platform.PressChar(13);
  EXPECT_EQ(tk().EditField(kRow, kCol, 5, ColorEntryField, "").text, "k");
}

TEST_F(FieldEditorOnScreen, F1ShowsHelpAndEditingGoesOnAsBefore) {
  viewerRow = kRow;
  InstallDrawingViewer();
  tk().EnableHelpKey(true);
  // Stops in the wait right after the viewer closed.
  platform.PressExtended(KeyRight);
  platform.PressExtended(KeyIns);
  platform.PressChar('a');
  platform.PressExtended(KeyF1);
  platform.PressChar(27);  // closes the stand-in viewer
  std::string text = "xyz";
  Run([&] { tk().EditField(kRow, kCol, 6, ColorEntryField, text); });
  EXPECT_EQ(viewerRuns, 1);
  EXPECT_EQ(TextAt(kRow, kCol, 6), "xayz  ");
  EXPECT_EQ(tk().CellAttr(kRow, kCol), Black | (Cyan << 4));
  EXPECT_TRUE(tk().Console().cursorVisible);
  EXPECT_EQ(tk().Console().cursorStart, 4);  // still in insert mode

  // The same keys, then editing goes on where it was.
  platform.PressExtended(KeyRight);
  platform.PressExtended(KeyIns);
  platform.PressChar('a');
  platform.PressExtended(KeyF1);
  platform.PressChar(27);
  platform.PressChar('b');
  platform.PressChar(13);
  EditedText edited = tk().EditField(kRow, kCol, 6, ColorEntryField, "xyz");
  EXPECT_EQ(viewerRuns, 2);
  EXPECT_EQ(edited.text, "xabyz");
  EXPECT_EQ(TextAt(kRow, kCol, 6), "xabyz ");
  for (int col = kCol; col < kCol + 6; ++col) {
    EXPECT_EQ(FgAt(kRow, col), Black) << col;
    EXPECT_EQ(BgAt(kRow, col), Cyan) << col;
  }
  EXPECT_EQ(tk().Console().cursorCol, kCol + 3);
  tk().EnableHelpKey(false);
}
