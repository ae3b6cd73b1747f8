// Boxes, shadows, slots, key labels, the screen frame and the keyboard
// routines with the F1 latch, checked cell by cell on the in-memory console.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "screen/colours.h"
#include "screen/screen.h"
#include "support/headless.h"

using ToolkitTest = Headless;

// A choice-list entry: each piece at its column or right after the one
// before, in its role for the entry's state; the cells between pieces keep
// what they held, and the last piece's colours stay current.
TEST_F(ToolkitTest, AChoiceEntryDrawsEachPieceInTheRoleOfItsState) {
  for (bool chosen : {false, true}) {
    SCOPED_TRACE(chosen ? "chosen" : "not chosen");
    tk().SetColor(White, Black);
    // The dots in white on black show which cells the entry leaves untouched.
    tk().WriteAt(4, 1, std::string(20, '.'));
    // A piece is its column, its text and its roles when not chosen and when chosen. Column 0
    // means right after the piece before: "ab" fills 3 and 4, "cd" follows at 5 and 6, and "e" at
    // 9 leaves the dots in 7 and 8.
    tk().DrawChoiceEntry(4,
                         {{3, "ab", ColorTypeCode, ColorTypeCodeChosen},
                          {0, "cd", ColorTypeName, ColorTypeNameChosen},
                          {9, "e", ColorLineDate, ColorLineDateChosen}},
                         chosen);
    EXPECT_EQ(TextAt(4, 1, 10), "..abcd..e.");
    EXPECT_EQ(tk().CellAttr(4, 2), Attr(White, Black));
    EXPECT_EQ(tk().CellAttr(4, 3), chosen ? Attr(Blue, Cyan) : Attr(Blue, Brown));
    EXPECT_EQ(tk().CellAttr(4, 5), chosen ? Attr(Black, Cyan) : Attr(Black, Brown));
    EXPECT_EQ(tk().CellAttr(4, 7), Attr(White, Black));
    EXPECT_EQ(tk().CellAttr(4, 9), chosen ? Attr(LightMagenta, Blue) : Attr(LightMagenta, Black));
    EXPECT_EQ(tk().CurrentBackground(), chosen ? Blue : Black);

    // This form takes one text and no roles, and has its own pair of colours for the two states.
    tk().DrawChoiceEntry(5, 2, "Whole", chosen);
    EXPECT_EQ(TextAt(5, 2, 5), "Whole");
    EXPECT_EQ(tk().CellAttr(5, 2), chosen ? Attr(Black, Cyan) : Attr(Blue, Brown));
  }
}

TEST_F(ToolkitTest, BoxOfHeightTwoHasOnlyCornersAndEdges) {
  // The arguments are top, left, bottom and right, both ends included, then the two colours. Rows
  // 5 and 6 are the two edges, with no row between them for sides.
  tk().DrawBox(5, 10, 6, 14, Cyan, Blue);
  EXPECT_EQ(TextAt(5, 10, 5), "\xC9\xCD\xCD\xCD\xBB");
  EXPECT_EQ(TextAt(6, 10, 5), "\xC8\xCD\xCD\xCD\xBC");
  EXPECT_EQ(tk().CellAttr(5, 10), Attr(Cyan, Blue));
  EXPECT_EQ(TextAt(4, 10, 5), std::string(5, ' '));  // nothing above
  EXPECT_EQ(TextAt(7, 10, 5), std::string(5, ' '));  // nothing below
}

TEST_F(ToolkitTest, BoxOfWidthTwoHasNoHorizontalEdges) {
  tk().DrawBox(5, 10, 8, 11, Cyan, Blue);
  EXPECT_EQ(TextAt(5, 10, 2), "\xC9\xBB");
  EXPECT_EQ(TextAt(6, 10, 2), "\xBA\xBA");
  EXPECT_EQ(TextAt(7, 10, 2), "\xBA\xBA");
  EXPECT_EQ(TextAt(8, 10, 2), "\xC8\xBC");
  // The cell right of the box must stay blank: an edge drawn with at least one character would
  // spill over the corner.
  EXPECT_EQ(tk().CellChar(5, 12), ' ');
}

TEST_F(ToolkitTest, BoxClearsItsInteriorAndLeavesItsColoursCurrent) {
  tk().SetColor(White, Black);
  // Row 9 is filled first so that clearing can be seen. The box spans columns 27 to 53, so its
  // interior is columns 28 to 52, 25 cells, and the text goes on at 54.
  tk().WriteAt(9, 1, std::string(80, 'x'));
  tk().DrawBox(8, 27, 19, 53, Blue, Brown);
  EXPECT_EQ(TextAt(9, 28, 25), std::string(25, ' '));
  EXPECT_EQ(tk().CellAttr(9, 30), Attr(Blue, Brown));
  EXPECT_EQ(tk().CellChar(9, 27), 0xBA);
  EXPECT_EQ(tk().CellChar(9, 53), 0xBA);
  EXPECT_EQ(tk().CellChar(9, 54), 'x');
  // Changing the foreground alone keeps the box's brown background, so text can be written into a
  // box without naming its background again.
  tk().SetForeground(Cyan);
  tk().WriteAt(10, 32, "abc");
  EXPECT_EQ(tk().CellAttr(10, 32), Attr(Cyan, Brown));
}

TEST_F(ToolkitTest, ShadowKeepsTextAndFramesUnderItInGrayOnBlack) {
  tk().SetColor(Yellow, Blue);
  for (int row = 1; row <= 10; ++row) tk().WriteAt(row, 1, std::string(80, 'W'));  // text under the column
  tk().DrawBox(11, 1, 14, 30, Cyan, Red);  // another frame under the shadow row
  // The box covers rows 2 to 10 and columns 5 to 20. Its shadow is column 21 from row 3 down and
  // row 11 from column 6 to 21, where it falls on the top edge of the red frame.
  tk().DrawShadowBox(2, 5, 10, 20, Black, White);
  for (int col = 6; col <= 21; ++col) {
    EXPECT_EQ(tk().CellChar(11, col), 0xCD) << col;               // the other frame's edge is kept...
    EXPECT_EQ(tk().CellAttr(11, col), Attr(Gray, Black)) << col;  // ...in gray on black
  }
  for (int row = 3; row <= 10; ++row) {
    EXPECT_EQ(tk().CellChar(row, 21), 'W') << row;
    EXPECT_EQ(tk().CellAttr(row, 21), Attr(Gray, Black)) << row;
  }
  EXPECT_EQ(tk().CellAttr(2, 21), Attr(Yellow, Blue));  // the shadow starts one row down
  EXPECT_EQ(tk().CellAttr(11, 5), Attr(Cyan, Red));     // and one column right
  EXPECT_EQ(tk().CellAttr(11, 22), Attr(Cyan, Red));
  EXPECT_EQ(tk().CellAttr(10, 20), Attr(Black, White));
}

TEST_F(ToolkitTest, ShadowOverPlainTextKeepsTheLetters) {
  tk().SetColor(White, Black);
  tk().WriteAt(6, 1, std::string(40, 'a'));
  tk().DrawShadowBox(3, 5, 5, 20, Black, Cyan);
  // The box ends at row 5 and column 20, so the shadow row is 6 and runs over columns 6 to 21, 16
  // cells; column 5 keeps its colours.
  EXPECT_EQ(TextAt(6, 6, 16), std::string(16, 'a'));
  EXPECT_EQ(tk().CellAttr(6, 6), Attr(Gray, Black));
  EXPECT_EQ(tk().CellAttr(6, 5), Attr(White, Black));
}

TEST_F(ToolkitTest, SlotsRestoreEveryCellAcrossNestedSaves) {
  tk().DrawScreenFrame("Account Index");
  // A full copy of the console, to compare with after the restores.
  TextScreen before = tk().Console();
  tk().SaveScreen(Slot::UnderDialog);
  tk().DrawShadowBox(10, 10, 15, 40, Black, Red);
  TextScreen middle = tk().Console();
  tk().SaveScreen(Slot::UnderPopUp);
  tk().DrawShadowBox(12, 20, 20, 60, Black, White);
  tk().SaveScreen(Slot::UnderHelp);
  tk().ClearScreen();
  // The slots are restored in the reverse order of the saves. UnderHelp undoes the clearing, then
  // UnderPopUp takes the pop-up away and must give the picture with just the dialog, which shows
  // that the later saves did not overwrite the earlier ones.
  tk().RestoreScreen(Slot::UnderHelp);
  tk().RestoreScreen(Slot::UnderPopUp);
  // The 25 rows of 80 cells lie one after the other, so 2000 cells from the first compare the
  // whole screen, characters and colours.
  EXPECT_TRUE(
      std::equal(&tk().Console().cells[0][0], &tk().Console().cells[0][0] + 2000, &middle.cells[0][0]));
  tk().RestoreScreen(Slot::UnderDialog);
  EXPECT_TRUE(
      std::equal(&tk().Console().cells[0][0], &tk().Console().cells[0][0] + 2000, &before.cells[0][0]));
  tk().RestoreScreen(Slot::UnderDialog);  // a slot can be restored again
  EXPECT_TRUE(
      std::equal(&tk().Console().cells[0][0], &tk().Console().cells[0][0] + 2000, &before.cells[0][0]));
}

TEST_F(ToolkitTest, RestoreLeavesCursorAndColours) {
  tk().SetColor(Yellow, Red);
  tk().WriteAt(1, 1, "one");
  tk().SaveScreen(Slot::UnderDialog);
  tk().WriteAt(1, 1, "two");
  // Cursor and colours are changed after the save, so the checks below can tell a restore that
  // leaves them alone from one that brings back the old ones.
  tk().Locate(9, 9);
  tk().SetColor(Cyan, Blue);
  tk().RestoreScreen(Slot::UnderDialog);
  EXPECT_EQ(TextAt(1, 1, 3), "one");
  EXPECT_EQ(tk().Console().cursorRow, 9);
  EXPECT_EQ(tk().CurrentAttribute(), Attr(Cyan, Blue));
}

TEST_F(ToolkitTest, UnsavedSlotRestoresToAnAllBlackScreen) {
  tk().WriteAt(1, 1, "text");
  tk().RestoreScreen(Slot::UnderHelpPopUp);
  // An unsaved slot holds zeros, so the character is 0 here and not a space.
  EXPECT_EQ(tk().CellChar(1, 1), 0);
  EXPECT_EQ(tk().CellAttr(1, 1), 0);
}

TEST_F(ToolkitTest, KeyLabelHasTwoCompartmentsAndAShadow) {
  // The frame lays the shaded background that the last check looks for beside the shadow.
  tk().DrawScreenFrame("");
  // The row given is the middle one of three. Each compartment is its text plus two sides: "Esc"
  // takes columns 60 to 64 and "Quit Program" 65 to 78, 19 in all. The shadow then falls on column
  // 79 and on row 25 from column 61.
  tk().DrawKeyLabel(23, 60, "Esc", "Quit Program");
  EXPECT_EQ(TextAt(22, 60, 19), "\xC9\xCD\xCD\xCD\xBB\xC9" + std::string(12, '\xCD') + "\xBB");
  EXPECT_EQ(TextAt(23, 60, 19),
            "\xBA"
            "Esc"
            "\xBA\xBA"
            "Quit Program"
            "\xBA");
  EXPECT_EQ(TextAt(24, 60, 19), "\xC8\xCD\xCD\xCD\xBC\xC8" + std::string(12, '\xCD') + "\xBC");
  EXPECT_EQ(tk().CellAttr(23, 61), Attr(Yellow, Blue));
  EXPECT_EQ(tk().CellAttr(23, 66), Attr(Cyan, Blue));
  EXPECT_EQ(tk().CellAttr(23, 64), Attr(Black, Blue));
  EXPECT_EQ(tk().CellAttr(25, 61), Attr(Gray, Black));
  EXPECT_EQ(tk().CellAttr(23, 79), Attr(Gray, Black));
  EXPECT_EQ(tk().CellAttr(25, 60), Attr(Blue, Cyan));
}

TEST_F(ToolkitTest, ScreenFrameCentresTheTitleAndShowsTheHelpLabel) {
  tk().DrawScreenFrame("Title Page");
  EXPECT_EQ(tk().Console().border, Cyan);
  EXPECT_EQ(TextAt(2, 4, 13), "Pennyrol v1.2");
  EXPECT_EQ(tk().CellAttr(2, 4), Attr(Yellow, Magenta));
  // Column 13 is the "v" of the version, which has another colour than the name before it.
  EXPECT_EQ(tk().CellAttr(2, 13), Attr(Blue, Magenta));
  // The title starts at 41 less half its length, rounded down: 41 - 5 = 36 for ten characters, and
  // 41 - 22 = 19 for the 45 below.
  EXPECT_EQ(TextAt(2, 36, 10), "Title Page");
  EXPECT_EQ(tk().CellAttr(2, 36), Attr(LightCyan, Magenta));
  EXPECT_EQ(TextAt(2, 69, 10),
            "\xBA"
            "F1"
            "\xBA\xBA"
            "Help"
            "\xBA");
  EXPECT_EQ(tk().CellChar(10, 40), 0xB1);
  EXPECT_EQ(tk().CellAttr(10, 40), Attr(Blue, Cyan));
  EXPECT_EQ(tk().CellAttr(4, 3), Attr(Gray, Black));  // the title box's shadow
  tk().DrawScreenFrame("");
  EXPECT_EQ(tk().CellChar(2, 41), ' ');
  tk().DrawScreenFrame(std::string(45, 'T'));
  EXPECT_EQ(tk().CellChar(2, 19), 'T');
  EXPECT_EQ(tk().CellChar(2, 18), ' ');
}

TEST_F(ToolkitTest, ClearBottomBandLeavesOnlyShade) {
  tk().DrawScreenFrame("x");
  tk().DrawKeyLabel(23, 2, "Ins", "Add");
  tk().DrawKeyLabel(23, 60, "Esc", "Quit Program");
  tk().ClearBottomBand();
  // The labels take rows 22 to 24 and their shadows reach row 25, so the band is four rows. Column
  // 79 held the shadow of the Esc label.
  for (int row = 22; row <= 25; ++row) {
    EXPECT_EQ(RowText(row), std::string(80, '\xB1')) << row;
    EXPECT_EQ(tk().CellAttr(row, 79), Attr(Blue, Cyan)) << row;
  }
  EXPECT_EQ(tk().CurrentAttribute(), Attr(Blue, Cyan));
}

TEST_F(ToolkitTest, SoundsAreTheirTones) {
  tk().ClickSound();
  tk().AlarmSound();
  tk().KeyTick();
  // Each sound is one entry with its list of tones, in the order of the calls. The fixed indexes
  // need a list that is empty when the test starts.
  EXPECT_EQ(platform.sounds[0], (std::vector<Tone>{{400, 0.2}}));
  EXPECT_EQ(platform.sounds[1], (std::vector<Tone>{{150, 1}, {32000, 2}, {110, 4}}));
  EXPECT_EQ(platform.sounds[2], (std::vector<Tone>{{4000, 0.01}}));
}

// ---- Keys.

struct KeyCase {
  // The first member is true for an extended key, whose second member is then a scan code and not
  // a character.
  Key key;
  std::string text;
  int code;
};

TEST_F(ToolkitTest, GetKeyLowersLettersAndGivesScanCodesOfExtendedKeys) {
  // Letters are lowered only when they are characters: extended 72 stays 72 although that is also
  // the code of 'H'. The result does not tell the two kinds apart, so a typed '<', code 60, comes
  // back equal to KeyF2.
  const KeyCase cases[] = {
      {{false, 'Y'}, "y", 'y'},   {{false, 'n'}, "n", 'n'},   {{false, 13}, "\r", 13},
      {{false, 27}, "\x1b", 27},  {{true, 72}, "H", 72},      {{true, 82}, "R", 82},
      {{false, ';'}, ";", 59},    {{false, '<'}, "<", KeyF2}, {{false, '>'}, ">", KeyF4},
      {{false, '@'}, "@", KeyF6}, {{false, 'Z'}, "z", 'z'},   {{false, 0xE4}, "\xE4", 0xE4},
  };
  for (const KeyCase& c : cases) {
    // Cleared for each case so that exactly one tick is expected per key read.
    platform.sounds.clear();
    platform.Press(c.key);
    int16_t key = tk().GetKey();
    EXPECT_EQ(std::string(1, static_cast<char>(key)), c.text);
    EXPECT_EQ(key, c.code);
    EXPECT_EQ(SoundNames(), std::vector<std::string>{"tick"});
  }
}

TEST_F(ToolkitTest, FlushKeyboardDropsKeysTypedAheadOnly) {
  platform.TypeAhead({false, 'a'});
  platform.TypeAhead({false, 'b'});
  // Unlike the two keys typed ahead, this one arrives during the wait, after the flush, so GetKey
  // returns it and not 'a'.
  platform.PressChar('c');
  EXPECT_EQ(tk().GetKey(), 'c');
  platform.TypeAhead({false, 'x'});
  platform.PressChar('q');
  tk().WaitForKey();
  EXPECT_EQ(platform.PendingKeys(), 0u);
}

namespace {
// A stand-in viewer: draws over the screen and waits for its own key.
struct StandInViewer {
  int runs = 0;
  // -1 until Show has run, then 0 or 1, so a handler that never ran cannot pass for one that found
  // the key disabled.
  int keyEnabledInside = -1;
  void Show(Toolkit& tk) {
    ++runs;
    keyEnabledInside = tk.HelpKeyEnabled();
    tk.SaveScreen(Slot::UnderHelp);
    tk.WriteAt(1, 1, "HELP");
    tk.GetKey();  // inside the viewer F1 would be an ordinary key
    tk.RestoreScreen(Slot::UnderHelp);
  }
};
}  // namespace

TEST_F(ToolkitTest, F1DuringAWaitRunsTheHandlerAndTheWaitGoesOn) {
  StandInViewer viewer;
  // The handler refers to the local viewer, so the viewer must live as long as F1 can call it; the
  // test turns the help key off before it ends.
  tk().SetHelpHandler([&] { viewer.Show(tk()); });
  tk().EnableHelpKey(true);
  tk().WriteAt(1, 1, "main");
  platform.PressExtended(KeyF1);
  platform.PressChar(27);   // closes the stand-in viewer
  platform.PressChar('k');  // the key the interrupted wait gets
  // One call uses up the whole script: F1 runs the handler, the viewer's own GetKey takes the 27,
  // and the wait then goes on and returns 'k'.
  int16_t key = tk().GetKey();
  EXPECT_EQ(viewer.runs, 1);
  // The help key is off while the handler runs and on again afterwards, which keeps a second F1
  // from starting the viewer inside itself.
  EXPECT_EQ(viewer.keyEnabledInside, 0);
  EXPECT_TRUE(tk().HelpKeyEnabled());
  EXPECT_EQ(key, 'k');
  EXPECT_EQ(TextAt(1, 1, 4), "main");
  tk().EnableHelpKey(false);
}

TEST_F(ToolkitTest, F1InsideTheHandlerIsAnOrdinaryKey) {
  StandInViewer viewer;
  tk().SetHelpHandler([&] { viewer.Show(tk()); });
  tk().EnableHelpKey(true);
  platform.PressExtended(KeyF1);
  platform.PressExtended(KeyF1);  // read by the stand-in viewer's GetKey
  platform.PressChar('k');
  tk().WaitForKey();
  // The second F1 closed the viewer instead of opening another, and 'k' ended the outer wait, so
  // nothing is left pending.
  EXPECT_EQ(viewer.runs, 1);
  EXPECT_EQ(platform.PendingKeys(), 0u);
  tk().EnableHelpKey(false);
}

TEST_F(ToolkitTest, F1AmongFlushedOrBusyLoopKeysIsLatchedNotLost) {
  StandInViewer viewer;
  tk().SetHelpHandler([&] { viewer.Show(tk()); });
  tk().EnableHelpKey(true);
  // Both keys wait before GetKey is called. Its flush drops the 'z' but remembers the F1, so the
  // viewer runs first, closes on 27, and the wait then returns 'k'.
  platform.TypeAhead({true, KeyF1});
  platform.TypeAhead({false, 'z'});
  platform.PressChar(27);  // for the viewer
  platform.PressChar('k');
  EXPECT_EQ(tk().GetKey(), 'k');
  EXPECT_EQ(viewer.runs, 1);

  platform.TypeAhead({true, KeyF1});
  Key taken;
  // A false result although a key was waiting: the F1 is taken off the queue and remembered. The
  // handler does not run here but in the next GetKey, which brings the count to 2.
  EXPECT_FALSE(tk().TakeWaitingKey(taken));  // the busy loop does not see it
  platform.PressChar(27);
  platform.PressChar('m');
  EXPECT_EQ(tk().GetKey(), 'm');
  EXPECT_EQ(viewer.runs, 2);
  tk().EnableHelpKey(false);
}

TEST_F(ToolkitTest, F1IsAnOrdinaryKeyWhileNotWatched) {
  StandInViewer viewer;
  tk().SetHelpHandler([&] { viewer.Show(tk()); });
  // The handler stays set; the switch alone decides that F1 is returned to the caller.
  tk().EnableHelpKey(false);
  platform.PressExtended(KeyF1);
  EXPECT_EQ(tk().GetKey(), KeyF1);
}
