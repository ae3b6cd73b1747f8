// The account entry form over the home screen: its labels and hint box, the
// field order with wrapping, F10 saving in both modes, the blank Type Card
// refusal and Esc dropping everything.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "accounts/accounts.h"
#include "accounts_fixture.h"
#include "platform/platform.h"
#include "screen/screen.h"
#include "support/headless.h"

namespace {
// The nine fields after the Type Card with only the Comment set.
std::vector<std::string> CommentOnly(const std::string& comment) {
  // Nine values follow the Type Card, so eight empty ones stand before the comment; one more or
  // fewer would put the text into another field.
  return {"", "", "", "", "", "", "", "", comment};
}
}  // namespace

// The tests queue their keys first and then run the home screen, which returns -1 once it wants a
// key and none is left, so the checks see the screen as it waits.
class AccountsForm : public AccountsTest {
 protected:
  std::string Hint() const { return TextAt(5, 20, 40); }
  void TypeText(const std::string& text) { platform.Type(text); }
};

TEST_F(AccountsForm, AddModeBlanksTheValuesAndShowsTheHintBoxAndKeyLabels) {
  MakeIndex({Rec("VISA", "00000001", {"TrustMe Bank"})});
  Keys({Ext(KeyIns)});
  EXPECT_EQ(RunIndex(), -1);  // waiting in the first field
  EXPECT_EQ(session.HelpLine, 162);
  EXPECT_TRUE(tk().Console().cursorVisible);  // in the form
  EXPECT_EQ(TextAt(23, 2, 18),
            "\xBA\x18\x19\xBA\xBA"
            "Select Field\xBA");
  // The literal is broken after \xBA because a hex escape takes every hex digit that follows, and
  // the F of F10 is one; the E of Esc below has the same need.
  EXPECT_EQ(TextAt(23, 32, 17),
            "\xBA"
            "F10\xBA\xBA"
            "Save Entry\xBA");
  EXPECT_EQ(TextAt(23, 61, 18),
            "\xBA"
            "Esc\xBA\xBA"
            "Abort Entry\xBA");
  EXPECT_EQ(TextAt(4, 18, 1), "\xC9");
  EXPECT_EQ(tk().CellAttr(4, 18), Attr(Red, White));
  EXPECT_EQ(TextAt(6, 61, 1), "\xBC");
  EXPECT_EQ(Hint(), "VISA, Gasoline, Department Store, etc.  ");
  EXPECT_EQ(tk().CellAttr(5, 20), Attr(Black, White));
  EXPECT_EQ(TextAt(9, 30, 16), std::string(16, ' '));
  EXPECT_EQ(tk().CellAttr(9, 30), Attr(Blue, Cyan));  // the field being edited
  EXPECT_EQ(TextAt(10, 30, 22), std::string(22, ' '));
  EXPECT_EQ(tk().CellAttr(10, 30), Attr(Cyan, Brown));
  EXPECT_EQ(TextAt(9, 61, 10), std::string(10, ' '));  // the counter is blanked
  EXPECT_EQ(TextAt(9, 12, 17), "       Type Card:");
}

TEST_F(AccountsForm, FieldsWrapAndEachShowsItsHint) {
  MakeIndex({Rec("VISA", "00000001")});
  // clang-format off
  const struct { std::vector<int> keys; std::string hint; } cases[] = {
      {{Ext(KeyDown)}, "TrustMe Bank, Exxon, Sears, K-Mart, etc."},
      {{13, 13, 13, 13, 13}, "What is the credit limit for this card? "},
      {{Ext(KeyUp)}, "Enter any comments, codes, etc., here..."},
      {{Ext(KeyUp), 13}, "VISA, Gasoline, Department Store, etc.  "},
      {{Ext(KeyUp), Ext(KeyUp)}, "The Optional Program Start-Up Password  "},
  };
  // clang-format on
  for (const auto& c : cases) {
    // Every case starts over in field 1 of ten. Five Enters reach field 6, the credit limit; one
    // Up wraps to field 10, the Comment, and an Enter from there wraps on to field 1; two Ups stop
    // at field 9, the password. No case saves, so the index stays the same for the next one.
    platform.PressExtended(KeyIns);
    for (int k : c.keys) Keys({k});
    EXPECT_EQ(RunIndex(), -1);
    EXPECT_EQ(Hint(), c.hint);
  }
}

TEST_F(AccountsForm, SavingANewAccountInsertsItAtItsPlaceAndShowsIt) {
  MakeIndex({Rec("VISA", "00000001")});
  // The clock fixes the name of the new register: day 21, month 12, minute 13 and second 45 give
  // 21121345, with the hour left out.
  platform.clock = {1990, 12, 21, 11, 13, 45};
  Keys({Ext(KeyIns), 'M', 'C', Ext(KeyF10)});
  EXPECT_EQ(RunIndex(), -1);
  EXPECT_EQ(Index(), Rec("MC", "21121345") + Rec("VISA", "00000001"));
  EXPECT_EQ(TextAt(9, 61, 10), "  1 of   2");
  EXPECT_EQ(TextAt(9, 30, 16), "MC              ");
  EXPECT_EQ(TextAt(23, 41, 12),
            "\xBA"
            "F4\xBA\xBAModify\xBA");           // the index labels are back
  EXPECT_FALSE(tk().Console().cursorVisible);  // browsing again
  EXPECT_FALSE(Exists("21121345.Dat"));        // the register is made when first opened
}

TEST_F(AccountsForm, EveryFieldIsStoredAsTypedAndTheNewNameAvoidsExistingFiles) {
  OpenIndexFile(session);
  // This file takes the name the clock would give, so the new account has to step on to 21121346.
  WriteFileBytes("21121345.Dat", "another register");
  platform.clock = {1990, 12, 21, 11, 13, 45};
  platform.PressExtended(KeyIns);
  const char* typed[10] = {"GAS",      "Exxon", "Bo",    "12-34", "05/90",
                           "no limit", "555-1", "555-2", "Fuel",  "on the dash"};
  // The values run in field order with the Type Card first. Nine Downs lead to the Comment and the
  // tenth wraps back to field 1, so F10 is pressed there and still saves all ten fields.
  for (const char* value : typed) {
    TypeText(value);
    Keys({Ext(KeyDown)});
  }
  Keys({Ext(KeyF10)});
  EXPECT_EQ(RunIndex(), -1);
  EXPECT_EQ(Index(),
            Rec("GAS", "21121346",
                {"Exxon", "Bo", "12-34", "05/90", "no limit", "555-1", "555-2", "Fuel", "on the dash"}));
}

TEST_F(AccountsForm, AnAbandonedFormOnAnEmptyIndexBringsTheRedBoxBack) {
  Keys({Ext(KeyIns), 'X', 27});
  EXPECT_EQ(RunIndex(), -1);
  EXPECT_EQ(TextAt(12, 22, 32), "There are no accounts on file...");
  EXPECT_EQ(TextAt(23, 2, 5), "\xBAIns\xBA");
  EXPECT_EQ(Index(), "");
  EXPECT_EQ(session.HelpLine, 1);

  Keys({Ext(KeyIns), 'A', 'B', 13, Ext(KeyF10)});
  EXPECT_EQ(RunIndex(), -1);
  EXPECT_EQ(TextAt(9, 61, 10), "  1 of   1");
  EXPECT_EQ(TextAt(23, 2, 10),
            "\xBA\x18\x19\xBA\xBA"
            "Brows");
  EXPECT_EQ(Index().size(), 200u);
}

TEST_F(AccountsForm, ABlankTypeCardIsRefusedWithTwoBoxesAndEditingGoesOnAtFieldOne) {
  // Nothing typed, two blanks and five blanks all count as a blank Type Card. Bank goes into the
  // second field to see later whether the form keeps it.
  for (const std::string& typeCard : {std::string(), std::string(2, ' '), std::string(5, ' ')}) {
    OpenIndexFile(session);
    ClearSounds();
    platform.PressExtended(KeyIns);
    TypeText(typeCard);
    Keys({Ext(KeyDown), 'B', 'a', 'n', 'k', Ext(KeyF10)});
    EXPECT_EQ(RunIndex(), -1);  // waiting for "any key"
    EXPECT_EQ(SoundsWithoutTicks(), (std::vector<std::string>{"click", "alarm"})) << typeCard.size();
    EXPECT_EQ(TextAt(6, 19, 40), "`Type Card' MUST have some sort of entry");
    EXPECT_EQ(tk().CellAttr(6, 19), Attr(Yellow, Red));
    EXPECT_EQ(TextAt(5, 17, 1), "\xC9");
    EXPECT_EQ(TextAt(7, 60, 1), "\xBC");
    EXPECT_EQ(TextAt(11, 21, 16), "Press any key...");
    EXPECT_EQ(tk().CellAttr(11, 21), Attr(Blue, Cyan));
    EXPECT_EQ(TextAt(10, 19, 1), "\xC9");
    EXPECT_EQ(TextAt(23, 2, 3), "\xB1\xB1\xB1");  // the band is cleared under the boxes

    // The run before stopped inside the wait for a key, so the same entry is typed again in a new
    // run, this time with x to answer that wait.
    platform.PressExtended(KeyIns);
    TypeText(typeCard);
    Keys({Ext(KeyDown), 'B', 'a', 'n', 'k', Ext(KeyF10), 'x'});
    EXPECT_EQ(RunIndex(), -1);
    EXPECT_EQ(Hint(), "VISA, Gasoline, Department Store, etc.  ");
    // The refusal box spans rows 5 to 7 from column 17 to 60 and so covers this edge of the hint
    // box on row 6; the edge is back only if what lay beneath is drawn again.
    EXPECT_EQ(TextAt(6, 19, 5), std::string(5, '\xCD'));  // the hint box's edge is back
    EXPECT_EQ(TextAt(10, 30, 4), "Bank");                 // the typed value is kept
    EXPECT_EQ(TextAt(23, 32, 5),
              "\xBA"
              "F10\xBA");
    EXPECT_EQ(Index(), "");
  }
}

TEST_F(AccountsForm, EscInModifyModeWritesNothing) {
  MakeIndex({Rec("AMEX", "00000001", {"Bank A"}), Rec("VISA", "00000002", {"Bank B"})});
  std::string before = Index();
  EXPECT_EQ(RunIndex(), -1);
  // A copy taken while browsing, since the next run draws on the console itself; the 2000 cells
  // compared below are 25 rows of 80.
  TextScreen screen = tk().Console();
  Keys({Ext(KeyF4), 'Z', 13, 'Q', 13, 'R', Ext(KeyUp), 27});
  EXPECT_EQ(RunIndex(), -1);
  EXPECT_EQ(Index(), before);
  EXPECT_TRUE(std::equal(&screen.cells[0][0], &screen.cells[0][0] + 2000, &tk().Console().cells[0][0]));
  EXPECT_FALSE(tk().Console().cursorVisible);  // browsing again
}

TEST_F(AccountsForm, ModifyModeStartsFromTheStoredValues) {
  MakeIndex({Rec("AMEX", "00000001", {"Bank A", "Holder"})});
  Keys({'>', Ext(KeyDown)});  // > is taken for F4
  EXPECT_EQ(RunIndex(), -1);
  EXPECT_EQ(session.HelpLine, 177);
  EXPECT_TRUE(tk().Console().cursorVisible);  // in the form
  EXPECT_EQ(TextAt(9, 30, 16), "AMEX            ");
  EXPECT_EQ(TextAt(10, 30, 22), "Bank A                ");
  EXPECT_EQ(tk().CellAttr(10, 30), Attr(Blue, Cyan));
  EXPECT_EQ(TextAt(9, 61, 10), "  1 of   1");  // kept in modify mode
}

TEST_F(AccountsForm, ChangingOnlyTheCommentWritesThatRecordInPlace) {
  // Out of order on purpose: a re-sort would show.
  MakeIndex({Rec("VISA", "00000001", CommentOnly("old")), Rec("AMEX", "00000002")});
  // One Up from field 1 wraps to the Comment, so the Type Card keeps its value and no sort is due;
  // VISA staying before AMEX proves it.
  Keys({Ext(KeyF4), Ext(KeyUp), 'n', 'e', 'w', Ext(KeyF10)});
  EXPECT_EQ(RunIndex(), -1);
  EXPECT_EQ(Index(), Rec("VISA", "00000001", CommentOnly("new")) + Rec("AMEX", "00000002"));
  EXPECT_EQ(TextAt(18, 30, 5), "new  ");
  EXPECT_EQ(TextAt(9, 61, 10), "  1 of   2");
}

TEST_F(AccountsForm, ChangingTheTypeCardResortsAndKeepsThePositionNumber) {
  MakeIndex({Rec("AMEX", "00000001"), Rec("BANK", "00000002"), Rec("CARD", "00000003")});
  // VISA sorts last, so its record moves from place 1 to place 3. The position number stays at 1,
  // which now belongs to BANK and not to the account just changed.
  Keys({Ext(KeyF4), 'V', 'I', 'S', 'A', Ext(KeyF10)});
  EXPECT_EQ(RunIndex(), -1);
  EXPECT_EQ(Index(), Rec("BANK", "00000002") + Rec("CARD", "00000003") + Rec("VISA", "00000001"));
  EXPECT_EQ(TextAt(9, 61, 10), "  1 of   3");
  EXPECT_EQ(TextAt(9, 30, 16), "BANK            ");
  EXPECT_FALSE(Exists("Temp.Dex"));
}

TEST_F(AccountsForm, ATypeCardChangedOnlyInTrailingBlanksIsNotResorted) {
  MakeIndex({Rec("VISA", "00000001"), Rec("AMEX", "00000002")});
  // The Type Card is stored filled with blanks, so two more behind VISA leave the same bytes; the
  // unsorted order shows that this does not count as a change.
  Keys({Ext(KeyF4), Ext(KeyEnd), ' ', ' ', Ext(KeyF10)});
  EXPECT_EQ(RunIndex(), -1);
  EXPECT_EQ(Index(), Rec("VISA", "00000001") + Rec("AMEX", "00000002"));
}
