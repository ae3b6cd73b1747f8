// The register screen: its frame, the window placed at the end, browsing
// with its clicks, the colours of the columns, the refusals on the start
// record, the 999 limit, the glossary on F8, the new-account dialog and the
// context help of every step.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "register_fixture.h"
#include "screen/screen.h"

using RegisterScreenTest = RegisterTest;

namespace {
// What a window row of a Numbered register shows for record k.
std::string Label(int k) {
  // Record 1 is the start record, so it shows the fixed start text; the others carry the "Item k"
  // that Numbered writes. Label(1) is therefore not "Item 1", which exists in no file.
  return k == 1 ? "*** Start of Electronic Register ***" : "Item " + std::to_string(k);
}
}  // namespace

// Compares the window as one value: View reads it back from the screen, Showing works out the same
// value from record numbers alone, so a table row can state its expected window in three numbers.
class RegisterWindowTest : public RegisterTest {
 protected:
  // The descriptions on rows 9..17 ("" for a blank line) and the row
  // drawn on blue.
  struct WindowView {
    std::vector<std::string> lines;
    // 0 means no row is on blue and -1 means more than one is. Neither can be mistaken for a real
    // row, since the window rows run from 9 to 17.
    int highlightRow = 0;
    bool operator==(const WindowView&) const = default;
  };

  WindowView View() const {
    WindowView view;
    for (int row = 9; row <= 17; ++row) {
      // Shown trims trailing blanks, so a line without a record gives "" and matches what Showing
      // puts past the last record.
      view.lines.push_back(Shown(row));
      // A second blue row turns the value into -1, and a third leaves it there, so a highlight
      // left behind on its old row fails the comparison instead of passing unnoticed.
      if (BgAt(row, 18) == Blue) view.highlightRow = view.highlightRow ? -1 : row;
    }
    return view;
  }

  // The window showing records first.. (up to nine, up to `count`) with
  // record `highlighted` on blue.
  static WindowView Showing(int first, int count, int highlighted) {
    WindowView view;
    for (int row = 9; row <= 17; ++row) {
      // Row 9 holds record `first`. Showing(22, 30, 30) gives records 22 to 30 with the highlight
      // on row 17; Showing(1, 4, 4) puts it on row 12 and leaves rows 13 to 17 empty.
      int k = first + row - 9;
      view.lines.push_back(k <= count ? Label(k) : "");
      if (k == highlighted) view.highlightRow = row;
    }
    return view;
  }
};

TEST_F(RegisterScreenTest, TheFrameShowsTitleColumnsKeysAndTheFunctionKeyBand) {
  MakeRegister(Numbered(2));
  // -1 is the result when the key script runs out while the screen still waits for a key, so the
  // screen stays up to be inspected. The tests that leave with Esc get -2.
  EXPECT_EQ(RunScreen(), -1);
  const std::string title = "Gasoline Account, #4000 1234 5678";
  // The title is 33 characters wide and centred on column 41: it begins at 41 - 16 = 25 and ends
  // at 57.
  EXPECT_EQ(TextAt(2, 41 - 16, 33), title);
  EXPECT_EQ(FgAt(2, 25), LightCyan);

  std::string top = "\xC9" + std::string(74, '\xCD') + "\xBB";
  std::string rule = "\xC7" + std::string(74, '\xC4') + "\xB6";
  std::string bottomRule = rule;
  // These are the screen columns of the four separators. The strings start at screen column 3, so
  // the index is the column less 3: the separator at column 12 is character 9. That leaves 8 cells
  // for the date, 4 for the type, 36 for the description and 11 each for amount and balance.
  for (int col : {12, 17, 54, 66}) {
    top[col - 3] = '\xD1';
    rule[col - 3] = '\xC5';
    bottomRule[col - 3] = '\xC1';
  }
  EXPECT_EQ(TextAt(6, 3, 76), top);
  // The literals are split after a hex escape because an escape swallows every hex digit that
  // follows: "\xB3" joined to "Balance" would read the B and the a as part of the number. "Type"
  // can follow directly, as T is no hex digit.
  EXPECT_EQ(TextAt(7, 3, 76),
            "\xBA"
            "Date    \xB3Type\xB3"
            "Description" +
                std::string(25, ' ') +
                "\xB3"
                "Amount     \xB3"
                "Balance    \xBA");
  EXPECT_EQ(TextAt(8, 3, 76), rule);
  EXPECT_EQ(TextAt(18, 3, 76), bottomRule);
  EXPECT_EQ(TextAt(10, 12, 1), "\xB3");
  struct Ink {
    int col, fg;
  };
  // The separator at column 12 has its own entry because its colour differs from the headings on
  // both sides of it.
  for (Ink ink :
       {Ink{4, Magenta}, Ink{12, Red}, Ink{13, Blue}, Ink{18, Brown}, Ink{55, Red}, Ink{67, Cyan}}) {
    EXPECT_EQ(FgAt(7, ink.col), ink.fg) << "column " << ink.col;
    EXPECT_EQ(BgAt(7, ink.col), Black);
  }

  EXPECT_EQ(TextAt(19, 5, 72), " F2  Print Options         F6  Search Options        F8  `Type' Glossary");
  EXPECT_EQ(FgAt(19, 6), Black);
  EXPECT_EQ(BgAt(19, 6), Cyan);
  EXPECT_EQ(FgAt(19, 10), Brown);
  EXPECT_EQ(BgAt(19, 10), Black);
  // In code page 437 these two bytes are drawn as the up and down arrows.
  EXPECT_EQ(TextAt(23, 3, 2), "\x18\x19");
  EXPECT_EQ(TextAt(23, 7, 6), "Browse");
  EXPECT_EQ(TextAt(23, 17, 3), "Ins");
  EXPECT_EQ(TextAt(23, 22, 3), "Add");
  EXPECT_EQ(TextAt(23, 33, 6), "Modify");
  EXPECT_EQ(TextAt(23, 48, 6), "Delete");
  EXPECT_EQ(TextAt(23, 65, 13), "Account Index");
  EXPECT_EQ(session.HelpLine, 207);
}

TEST_F(RegisterWindowTest, TheWindowOpensAtTheEndAndBrowsesByTheRules) {
  struct Case {
    const char* name;
    int records;
    std::vector<int> keys;
    WindowView expected;
    std::vector<std::string> sounds;
  };
  // A page moves by eight rows, so one record stays in view: from 1..9 PgDn goes to 9..17. The
  // window stops at the last full one: with 30 records the starts are 1, 9, 17 and then 22 instead
  // of 25, and the highlight goes to record 30. PgUp mirrors this with starts 22, 14, 6, 1.
  const int Home = Ext(KeyHome), End = Ext(KeyEnd), PgDn = Ext(KeyPgDn), PgUp = Ext(KeyPgUp);
  // Eight Ups walk the highlight from record 30 to 22 on the top row, and the ninth scrolls the
  // window to 21. A click marks a key that could move nothing, so in the case at the start the
  // first Home, which does move, is silent and the three keys after it click.
  const int Up = Ext(KeyUp), Down = Ext(KeyDown);
  // clang-format off
  const Case cases[] = {
      {"4 records", 4, {}, Showing(1, 4, 4), {}},
      {"30 records", 30, {}, Showing(22, 30, 30), {}},
      {"30, Home", 30, {Home}, Showing(1, 30, 1), {}},
      {"30, Home PgDn", 30, {Home, PgDn}, Showing(9, 30, 9), {}},
      {"30, Home PgDn PgDn PgDn", 30, {Home, PgDn, PgDn, PgDn}, Showing(22, 30, 30), {}},
      {"12, Home PgDn", 12, {Home, PgDn}, Showing(4, 12, 12), {}},
      {"30, PgUp", 30, {PgUp}, Showing(14, 30, 22), {}},
      {"30, PgUp x3", 30, {PgUp, PgUp, PgUp}, Showing(1, 30, 1), {}},
      {"30, Up x9 scrolls", 30, {Up, Up, Up, Up, Up, Up, Up, Up, Up}, Showing(21, 30, 21), {}},
      {"30, Home Down Space", 30, {Home, Down, KeySpace}, Showing(1, 30, 3), {}},
      {"30, Home End", 30, {Home, End}, Showing(22, 30, 30), {}},
      {"edge clicks at the end", 30, {Down, KeySpace, PgDn, End}, Showing(22, 30, 30),
       {"click", "click", "click", "click"}},
      {"edge clicks at the start", 4, {Home, Up, PgUp, Home}, Showing(1, 4, 1), {"click", "click", "click"}},
      {"start record alone", 1, {Down, Up}, Showing(1, 1, 1), {"click", "click"}},
      {"other keys do nothing", 4, {'x', Ext(KeyF10), KeyEnter}, Showing(1, 4, 4), {}},
  };
  // clang-format on
  for (const Case& c : cases) {
    // Without a fresh state the sounds and the register file of the case before would still be
    // there, and the comparison of sounds would fail.
    Fresh();
    MakeRegister(Numbered(c.records));
    for (int key : c.keys) Keys({key});
    EXPECT_EQ(RunScreen(), -1) << c.name;
    WindowView view = View();
    // Lines and highlight are compared separately, so a failure tells whether the wrong records
    // are shown or the wrong one is marked.
    EXPECT_EQ(view.lines, c.expected.lines) << c.name;
    EXPECT_EQ(view.highlightRow, c.expected.highlightRow) << c.name;
    EXPECT_EQ(SoundsWithoutTicks(), c.sounds) << c.name;
  }
}

TEST_F(RegisterScreenTest, ColumnsKeepTheirColoursAndTheStartRecordShowsFourDots) {
  MakeRegister(
      Build("01-01-90", 0, {{"01-02-90", "PURC", "Gas", -1234}, {"01-03-90", "PAYM", "Paid", 1234}}));
  EXPECT_EQ(RunScreen(), -1);
  EXPECT_EQ(TextAt(9, 4, 8), "01-01-90");
  EXPECT_EQ(TextAt(9, 13, 4), kDots);
  EXPECT_EQ(TextAt(9, 18, 36), kStartText);
  // A start record stores its starting balance as its amount too, so the amount column shows 0.00
  // here. The next balances chain from it: 0 - 12.34 = -12.34, then back to 0.00.
  EXPECT_EQ(TextAt(9, 55, 11), "$      0.00");
  EXPECT_EQ(TextAt(10, 55, 11), "$    -12.34");
  EXPECT_EQ(TextAt(10, 67, 11), "$    -12.34");
  EXPECT_EQ(TextAt(11, 55, 11), "$     12.34");
  EXPECT_EQ(TextAt(11, 67, 11), "$      0.00");
  // Three records fill rows 9 to 11, and the window opens with the highlight on the last, row 11.
  // On the highlight the description changes from Brown to Yellow, while the other columns keep
  // their ink and change just the background. Zero counts as a credit for the colour: red is for
  // amounts below zero.
  struct Expect {
    int row, col, fg, bg;
    const char* what;
  };
  // clang-format off
  const Expect expects[] = {
      {9, 4, LightMagenta, Black, "date"},       {9, 13, LightBlue, Black, "type"},
      {9, 18, Brown, Black, "description"},      {9, 55, LightGreen, Black, "zero amount"},
      {9, 67, LightCyan, Black, "balance"},      {10, 55, LightRed, Black, "debit"},
      {11, 4, LightMagenta, Blue, "highlighted date"},
      {11, 18, Yellow, Blue, "highlighted description"},
      {11, 55, LightGreen, Blue, "credit"},      {11, 67, LightCyan, Blue, "highlighted balance"},
      {12, 4, Red, Black, "blank line"},
  };
  // clang-format on
  for (const Expect& e : expects) {
    EXPECT_EQ(FgAt(e.row, e.col), e.fg) << e.what;
    EXPECT_EQ(BgAt(e.row, e.col), e.bg) << e.what;
  }
}

TEST_F(RegisterScreenTest, BytesOfAnyValueShowAsGlyphsAndHugeAmountsStayOnTheirRow) {
  // The length is given because the first byte is zero; without it the string would end there and
  // be empty.
  const std::string type("\x00\x7F\xB0\xDB", 4);
  std::string odd =
      Rec("\x01\x02\xFF"
          "01-90",
          "TYPE", "\x0D\x0A\x1B[2J", INT64_MIN, INT64_MIN);
  // The type occupies bytes 8 to 11 of a record, after the 8 bytes of the date, so this overwrites
  // the "TYPE" passed to Rec and leaves the other fields in place.
  odd.replace(8, 4, type);
  MakeRegister(Start("01-01-90", 0) + odd);
  EXPECT_EQ(RunScreen(), -1);
  EXPECT_EQ(TextAt(10, 4, 8),
            "\x01\x02\xFF"
            "01-90");
  EXPECT_EQ(TextAt(10, 13, 4), type);
  EXPECT_EQ(TextAt(10, 18, 6), "\x0D\x0A\x1B[2J");
  // INT64_MIN cents is -92,233,720,368,547,758.08. The column holds 11 cells, so "$%" and the
  // first nine characters of the figure remain. The twelfth cell read is the separator, which must
  // survive.
  EXPECT_EQ(TextAt(10, 55, 12), "$%-92,233,7\xB3");
  EXPECT_EQ(TextAt(10, 67, 14), "$%-92,233,7\xBA\xB1\xB1") << "cut within the column";
  // Columns 1 and 2 are background and column 3 is the frame. A balance written past column 80
  // would wrap to here.
  EXPECT_EQ(TextAt(11, 1, 3), "\xB1\xB1\xBA") << "nothing ran on into the next row";
}

// Amounts and balances of any size stay within their 11-cell columns with
// the "%" of the cut figure shown, and a short figure drawn later on the
// same row leaves nothing of the long one beside it.
TEST_F(RegisterScreenTest, MoneyOfAnySizeStaysInItsColumnAndLeavesNoLeftovers) {
  // The records are built one by one because Build chains the balances from the amounts, while
  // this test needs figures of its own choice.
  std::string bytes = Start("01-01-90", 0) + Rec("01-02-90", "OC  ", "huge", INT64_MAX, INT64_MAX) +
                      Rec("01-03-90", "PURC", "big", -10000000000, INT64_MAX - 10000000000);
  // With these eight there are 11 records, so Home shows 1 to 9 and End shows 3 to 11. Row 10 thus
  // holds the huge record 2 first and the small record 4 afterwards, which draws a short figure
  // over a long one.
  for (int k = 4; k <= 11; ++k) bytes += Rec("01-04-90", "PURC", "small", -1, 5);
  struct Case {
    std::initializer_list<int> keys;
    std::string row10;  // columns 54 to 80 of window row 10
  };
  const Case cases[] = {
      {{Ext(KeyHome)}, "\xB3$%92,233,72\xB3$%92,233,72\xBA\xB1\xB1"},
      {{Ext(KeyHome), Ext(KeyEnd)}, "\xB3$     -0.01\xB3$      0.05\xBA\xB1\xB1"},
  };
  for (const Case& c : cases) {
    Fresh();
    MakeRegister(bytes);
    Keys(c.keys);
    EXPECT_EQ(RunScreen(), -1);
    EXPECT_EQ(TextAt(10, 54, 27), c.row10);
    // One key means the Home case, whose amount is positive; in the other the amount on the row is
    // -0.01.
    EXPECT_EQ(FgAt(10, 55), c.keys.size() == 1 ? LightGreen : LightRed);
  }
  // The screen is still that of the second case, where row 9 holds record 3: -10000000000 cents is
  // -100,000,000.00, cut after eleven cells.
  EXPECT_EQ(TextAt(9, 55, 11), "$%-100,000,");
  EXPECT_EQ(File(), bytes);
}

TEST_F(RegisterScreenTest, F4AndDelOnTheStartRecordOnlySoundTheAlarm) {
  const std::string before = Numbered(3);
  MakeRegister(before);
  Keys({Ext(KeyHome), Ext(KeyF4), Ext(KeyDel)});
  EXPECT_EQ(RunScreen(), -1);
  EXPECT_EQ(SoundsWithoutTicks(), (std::vector<std::string>{"alarm", "alarm"}));
  // "Modify" at this place belongs to the key line of the browsing screen; an open dialog would
  // have replaced it.
  EXPECT_EQ(TextAt(23, 33, 6), "Modify") << "no dialog opened";
  EXPECT_EQ(File(), before);
}

TEST_F(RegisterScreenTest, A999RecordRegisterShowsTheLimitMessageAndAddsNothing) {
  // The limit counts the start record: Numbered(999) is that record and 998 purchases.
  const std::string full = Numbered(999);
  MakeRegister(full);
  Keys({Ext(KeyIns)});
  EXPECT_EQ(RunScreen(), -1);
  EXPECT_EQ(TextAt(11, 18, 44), "Each account is limited to 999 transactions.");
  EXPECT_EQ(TextAt(12, 18, 45), "You might wish to establish two or more files");
  EXPECT_EQ(TextAt(13, 18, 45), "for this account, perhaps separated annually.");
  EXPECT_EQ(FgAt(11, 18), Cyan);
  EXPECT_EQ(BgAt(11, 18), Red);
  EXPECT_EQ(TextAt(15, 52, 16), "Press any key...");
  EXPECT_EQ(TextAt(19, 5, 72), std::string(72, ' '));
  EXPECT_EQ(SoundsWithoutTicks(), std::vector<std::string>{"alarm"});
  // Kept so that the message can be shown to differ from the browsing screen; otherwise the later
  // comparison of dumps would also pass if the message had never appeared.
  const std::string message = Dump();

  Fresh();
  MakeRegister(full);
  EXPECT_EQ(RunScreen(), -1);
  const std::string browsing = Dump();
  Fresh();
  MakeRegister(full);
  // The 'x' closes the message and does nothing else, so the screen must equal one where Ins was
  // never pressed.
  Keys({Ext(KeyIns), 'x'});
  EXPECT_EQ(RunScreen(), -1);
  EXPECT_EQ(Dump(), browsing) << "any key puts the screen back";
  EXPECT_NE(message, browsing);
  EXPECT_EQ(File(), full);

  Fresh();
  // One below the limit, to pin the boundary: the dialog opens with 998 records and is refused
  // with 999.
  MakeRegister(Numbered(998));
  Keys({Ext(KeyIns)});
  EXPECT_EQ(RunScreen(), -1);
  EXPECT_EQ(TextAt(5, 17, 18), "Add a transaction-") << "998 records still take one more";
}

TEST_F(RegisterScreenTest, F8ShowsTheGlossaryUntilAKeyAndThenTheScreenAsBefore) {
  MakeRegister(Numbered(3));
  EXPECT_EQ(RunScreen(), -1);
  const std::string before = Dump();

  Fresh();
  MakeRegister(Numbered(3));
  Keys({Ext(KeyF8)});
  EXPECT_EQ(RunScreen(), -1);
  const char* lines[] = {"PURC - Purchase",        "PAYM - Payment Credit", "CASH - Cash Advance",
                         "INT  - Interest Charge", "SER  - Service Charge", "OC   - Other Credit",
                         "OD   - Other Debit"};
  for (int i = 0; i < 7; ++i) {
    EXPECT_EQ(TextAt(10 + i, 40, static_cast<int>(std::strlen(lines[i]))), lines[i]);
    // The code has its own ink. In each of these lines the description begins at the eighth
    // character, so column 47 lies in the description on all seven rows.
    EXPECT_EQ(FgAt(10 + i, 40), Blue);
    EXPECT_EQ(FgAt(10 + i, 47), Black);
    EXPECT_EQ(BgAt(10 + i, 47), Brown);
  }
  EXPECT_EQ(TextAt(18, 42, 16), "Press any key...");
  EXPECT_EQ(BgAt(18, 42), Cyan);
  EXPECT_EQ(TextAt(19, 5, 30), std::string(30, ' ')) << "the function-key band is blanked";
  EXPECT_EQ(TextAt(23, 7, 6), "\xB1\xB1\xB1\xB1\xB1\xB1") << "the key labels are cleared";

  Fresh();
  MakeRegister(Numbered(3));
  Keys({Ext(KeyF8), 'q'});
  EXPECT_EQ(RunScreen(), -1);
  EXPECT_EQ(Dump(), before);

  // The next glossary, for adding, is the embedded list without the box.
  Fresh();
  // The glossary is opened and closed with F8 first, so that anything it left behind would show up
  // in the list of the add dialog. Enter accepts the offered date and brings up that list.
  MakeRegister(Numbered(3));
  Keys({Ext(KeyF8), 'q', Ext(KeyIns), KeyEnter});
  EXPECT_EQ(RunScreen(), -1);
  EXPECT_EQ(TextAt(10, 40, 15), "PURC - Purchase");
  EXPECT_EQ(BgAt(10, 40), Cyan) << "the remembered type highlighted";
  EXPECT_NE(TextAt(18, 42, 16), "Press any key...");
}

// These tests write no register file beforehand, and it is the missing file that makes the screen
// open with the new-account dialog.
class NewAccountTest : public RegisterTest {};

TEST_F(NewAccountTest, TheDialogAsksDateAndBalanceAndWritesTheStartRecord) {
  Keys({});
  EXPECT_EQ(RunScreen(), -1);
  EXPECT_EQ(TextAt(10, 18, 36), "This is a newly established account-");
  EXPECT_EQ(FgAt(10, 18), Yellow);
  EXPECT_EQ(BgAt(10, 18), Red);
  EXPECT_EQ(TextAt(12, 18, 29), "  Enter the Starting Date    ");
  // The date comes from session.TodayText, which the fixture sets to this day.
  EXPECT_EQ(TextAt(13, 37, 8), "12-21-90") << "today is offered";
  EXPECT_EQ(BgAt(13, 37), Cyan);
  EXPECT_EQ(SoundsWithoutTicks(), std::vector<std::string>{"click"});

  struct Case {
    const char* name;
    // For the third case Up goes from Debit round to Credit, the first Space back to Debit and the
    // second to Credit, so 5 is stored as positive. The list is empty for a zero balance, because
    // the dialog then writes the record without asking for a sign.
    std::vector<int> choice;  // keys after the amount
    // The digits are cents: "12550" is 125.50.
    std::string typedAmount;
    int64_t stored;
    // The stored form is 8 bytes, lowest first, in two's complement: 12550 is 3106 hex, so 06 31
    // and zeros, and -12550 gives FA CE and then FF. The strings containing zero bytes need an
    // explicit length.
    std::string amountBytes;
  };
  // clang-format off
  const Case cases[] = {
      {"debit", {KeyEnter}, "12550", -12550, "\xFA\xCE\xFF\xFF\xFF\xFF\xFF\xFF"},
      {"credit", {Ext(KeyDown), KeyEnter}, "12550", 12550, std::string("\x06\x31\x00\x00\x00\x00\x00\x00", 8)},
      {"up and space switch too", {Ext(KeyUp), KeySpace, KeySpace, KeyEnter}, "5", 5,
       std::string("\x05\x00\x00\x00\x00\x00\x00\x00", 8)},
      {"zero asks nothing", {}, "", 0, std::string(8, '\0')},
  };
  // clang-format on
  for (const Case& c : cases) {
    Fresh();
    platform.Type("3/15/1990");
    Keys({KeyEnter});
    platform.Type(c.typedAmount);
    Keys({KeyEnter});
    for (int key : c.choice) Keys({key});
    EXPECT_EQ(RunScreen(), -1) << c.name;
    const std::string file = File();
    // This must stop the test: on a shorter file the substr calls below could throw instead of
    // reporting a plain failure.
    ASSERT_EQ(file.size(), 64u) << c.name;
    EXPECT_EQ(file, Start("03-15-90", c.stored)) << c.name;
    EXPECT_EQ(file.substr(48, 8), c.amountBytes) << c.name;
    // Amount (bytes 48 to 55) and balance (bytes 56 to 63) of the start record both hold the
    // starting balance.
    EXPECT_EQ(file.substr(56, 8), c.amountBytes) << c.name;
    EXPECT_EQ(Shown(9), kStartText) << c.name;
    EXPECT_EQ(BgAt(9, 18), Blue) << c.name;
    EXPECT_EQ(FgAt(9, 55), c.stored < 0 ? LightRed : LightGreen) << c.name;
    EXPECT_EQ(TextAt(23, 7, 6), "Browse") << c.name;
  }
}

TEST_F(NewAccountTest, TheDebitCreditChoiceStartsOnDebit) {
  platform.Type("1/1/90");
  Keys({KeyEnter, '7', KeyEnter});
  EXPECT_EQ(RunScreen(), -1);
  EXPECT_EQ(TextAt(17, 56, 5), "Debit");
  EXPECT_EQ(BgAt(17, 56), Cyan);
  EXPECT_EQ(TextAt(18, 56, 6), "Credit");
  EXPECT_EQ(BgAt(18, 56), Brown);
  EXPECT_EQ(TextAt(17, 61, 4), ", or");
  EXPECT_EQ(TextAt(23, 18, 6), "Browse");
  EXPECT_EQ(TextAt(23, 32, 6), "Select");
}

TEST_F(NewAccountTest, AnInvalidDateIsEditedAgainAsTyped) {
  platform.Type("13/1/90");
  Keys({KeyEnter});
  EXPECT_EQ(RunScreen(), -1);
  // The click comes from opening the dialog, as in the test of its frame; the alarm is the refusal
  // of month 13.
  EXPECT_EQ(SoundsWithoutTicks(), (std::vector<std::string>{"click", "alarm"}));
  EXPECT_EQ(TextAt(13, 37, 8), "13/1/90 ");
  EXPECT_EQ(File(), "");
}

TEST_F(NewAccountTest, AbandoningAtAnyStepLeavesNoRegisterFileAndTheNextVisitAsksAgain) {
  struct Case {
    const char* name;
    std::vector<int> keys;
  };
  const Case cases[] = {
      {"Esc at the date", {KeyEsc}},
      {"Esc at the date, even an invalid one", {'x', KeyEsc}},
      {"Esc at the balance", {KeyEnter, '5', KeyEsc}},
      {"Esc at debit or credit", {KeyEnter, '5', KeyEnter, Ext(KeyDown), KeyEsc}},
  };
  for (const Case& c : cases) {
    Fresh();
    for (int key : c.keys) Keys({key});
    // -2 shows that Esc ended the register screen itself and did not merely go back one step, as
    // it does in the dialogs for adding.
    EXPECT_EQ(RunScreen(), -2) << c.name << ": the screen returns at once";
    EXPECT_FALSE(Exists(kFile)) << c.name;
    EXPECT_FALSE(Exists("Temp.Dat")) << c.name;
    EXPECT_EQ(FolderListing(), std::vector<std::string>{}) << c.name;
    // There is no Fresh before this second visit: the same session and folder are used, so the
    // dialog appears again because no file was left.
    EXPECT_EQ(RunScreen(), -1) << c.name;
    EXPECT_EQ(TextAt(10, 18, 36), "This is a newly established account-") << c.name;
  }
}

TEST_F(RegisterScreenTest, F1ShowsTheTopicOfEveryStep) {
  MakeRegister(Numbered(3));
  std::vector<int16_t> helpLines;  // the topic each F1 asked for
  // The handler records the topic instead of showing help, so F1 does not disturb the script.
  tk().SetHelpHandler([&] { helpLines.push_back(session.HelpLine); });
  tk().EnableHelpKey(true);
  const int F1 = Ext(KeyF1);
  // Read the script against the expected list: browsing 207, date 237, type 244, description 251,
  // amount 265, browsing again 207. The field menu and the date entry behind it share 280, the
  // delete question is 295, and after 'n' it is 207 once more. A step added to a dialog shifts all
  // that follow.
  Keys({F1,          Ext(KeyIns), F1,  KeyEnter, F1, KeyEnter, F1, KeyEnter, F1, '1', KeyEnter,  // add
        F1,          Ext(KeyF4),  F1,  KeyEnter, F1, KeyEsc,                                     // modify
        Ext(KeyDel), F1,          'n', F1});                                                     // delete
  EXPECT_EQ(RunScreen(), -1);
  tk().EnableHelpKey(false);
  // The handler refers to the local helpLines, so it has to be removed before the test returns.
  tk().SetHelpHandler(nullptr);
  EXPECT_EQ(helpLines, (std::vector<int16_t>{207, 237, 244, 251, 265, 207, 280, 280, 295, 207}));
  EXPECT_EQ(session.Register.Count(), 4) << "the addition went through";
}
