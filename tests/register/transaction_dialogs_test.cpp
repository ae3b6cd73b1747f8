// The dialogs behind Ins, F4 and Del, driven by key scripts on the register
// screen: what each writes to the file, what it remembers for the run, and
// that Esc writes nothing.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "register_fixture.h"
#include "screen/screen.h"
#include "support/write_faults.h"

namespace {
// A register with a start record and four transactions, three on one date.
const std::vector<RegisterTest::Tx> kFour = {{"01-05-90", "PURC", "A", -100},
                                             {"01-05-90", "PURC", "B", -200},
                                             {"01-05-90", "PAYM", "C", 300},
                                             {"01-09-90", "PURC", "D", -400}};
}  // namespace

// The tests queue a whole key script first and run the screen afterwards. What is visible just
// while the file is being written has to be caught during the run, which is the work of
// WatchWrites.
class DialogTest : public RegisterTest {
 protected:
  // Types text into the field or amount that is waiting.
  void Typed(const std::string& text) { platform.Type(text); }

  // The keys of one whole addition: date, type (Down `downs` times), the
  // description and the amount.
  void AddKeys(const std::string& date, int downs, const std::string& description,
               const std::string& amount) {
    // This queues keys and runs nothing, so several additions can be lined up for one run. `downs`
    // counts from the type highlighted at that moment, which is the remembered one: in a fresh
    // state 0 is PURC and 2 is CASH, but after a CASH entry 0 is CASH again. The amount is typed
    // as unsigned cents, "1234" for 12.34; the type gives the sign.
    Keys({Ext(KeyIns)});
    Typed(date);
    Keys({KeyEnter});
    for (int i = 0; i < downs; ++i) Keys({Ext(KeyDown)});
    Keys({KeyEnter});
    Typed(description);
    Keys({KeyEnter});
    Typed(amount);
    Keys({KeyEnter});
  }

  // The screen cells at (row, col) at the moment of the first file write,
  // and whether any write happened.
  struct BusyView {
    std::string text;
    // -1 is kept when no write happens, so a colour check cannot pass by accident.
    int fg = -1, bg = -1;
    bool blink = false;
    bool written = false;
  };
  // Runs the queued script with a hook on file writes and returns what the cells showed at the
  // first one. It also performs the whole operation, so the file can be compared right after it.
  // The result of RunScreen is dropped here.
  BusyView WatchWrites(int row, int col, int length) {
    // Shared between the hook and this function, so the hook may be copied and still fill the view
    // that is returned.
    auto view = std::make_shared<BusyView>();
    SetWriteFailureHook([this, view, row, col, length](const std::string&) {
      // The first write is the one of interest; later ones must not overwrite the view, as the
      // screen may have changed by then.
      if (!view->written) {
        view->written = true;
        view->text = TextAt(row, col, length);
        view->fg = FgAt(row, col);
        view->bg = BgAt(row, col);
        view->blink = BlinkAt(row, col);
      }
      // 0 lets the write go through, so the register on disk ends up as it would without the hook.
      return 0;
    });
    RunScreen();
    // The hook must go before the next step of a test; otherwise later writes would still be
    // passed to it, and it holds a pointer to this fixture.
    SetWriteFailureHook(nullptr);
    return *view;
  }
};

TEST_F(DialogTest, AddingPlacesThePurchaseAfterItsDateAndUpdatesLaterBalances) {
  MakeRegister(Build("01-01-90", 10000, kFour));
  AddKeys("1/5/90", 0, "Gas", "1234");
  BusyView busy = WatchWrites(23, 63, 13);
  EXPECT_EQ(busy.text, "Processing...");
  EXPECT_EQ(busy.fg, Yellow);
  EXPECT_TRUE(busy.blink);
  EXPECT_EQ(busy.bg, Red);
  // Build chains the expected balances again: 100.00, 99.00, 97.00, 100.00, then 87.66 for the new
  // record, and D falls from 96.00 to 83.66. The new record stands after the three others of its
  // date.
  EXPECT_EQ(File(), Build("01-01-90", 10000,
                          {kFour[0], kFour[1], kFour[2], {"01-05-90", "PURC", "Gas", -1234}, kFour[3]}));
  // The window keeps its place: record 5 (the new one) on the highlighted
  // last row, record 6 below the window's start.
  EXPECT_EQ(Shown(14), "D");
  EXPECT_EQ(Shown(13), "Gas");
  EXPECT_EQ(FgAt(13, 55), LightRed);
  EXPECT_EQ(TextAt(13, 55, 11), "$    -12.34");
  // The date is remembered in its stored form, not as typed.
  EXPECT_EQ(session.LastAddDate, "01-05-90");
  EXPECT_EQ(session.LastAddDescription, "Gas");
  // Types are numbered from 1 in the order of the glossary, so 1 is PURC.
  EXPECT_EQ(session.LastAddType, 1);
}

TEST_F(DialogTest, ThePromptsShowEachAcceptedValueAndTheSignedAmountColour) {
  MakeRegister(Build("01-01-90", 0, {}));
  Keys({Ext(KeyIns)});
  EXPECT_EQ(RunScreen(), -1);
  EXPECT_EQ(TextAt(5, 17, 18), "Add a transaction-");
  EXPECT_EQ(TextAt(8, 15, 17), "Transaction date-");
  EXPECT_EQ(TextAt(9, 15, 8), "12-21-90") << "the first addition offers today";
  EXPECT_EQ(TextAt(23, 67, 11), "Abort Entry");
  EXPECT_EQ(TextAt(19, 5, 8), std::string(8, ' ')) << "the function-key band is blanked";

  Fresh();
  MakeRegister(Build("01-01-90", 0, {}));
  Keys({Ext(KeyIns)});
  Typed("2/3/1990");
  // The first Enter takes the date, Down moves from PURC to PAYM and the second Enter takes the
  // type.
  Keys({KeyEnter, Ext(KeyDown), KeyEnter});
  Typed("Refund");
  Keys({KeyEnter});
  Typed("1234");
  // No Enter follows the amount, so the script ends with the dialog open and all accepted values
  // still on the screen.
  EXPECT_EQ(RunScreen(), -1);
  EXPECT_EQ(TextAt(9, 15, 8), "02-03-90") << "shown in its stored form";
  EXPECT_EQ(FgAt(9, 15), LightCyan);
  EXPECT_EQ(TextAt(11, 15, 17), "Type transaction-");
  EXPECT_EQ(TextAt(12, 15, 4), "PAYM");
  EXPECT_EQ(FgAt(12, 15), LightCyan);
  EXPECT_EQ(TextAt(14, 15, 12), "Description-");
  EXPECT_EQ(TextAt(15, 15, 36), Pad("Refund", 36));
  // Column 50 is the last of the 36 cells from column 15, so its colour shows that the padding was
  // drawn too.
  EXPECT_EQ(BgAt(15, 50), Blue) << "padded to 36 in the dialog's colours";
  EXPECT_EQ(TextAt(17, 15, 6), "Amount");
  EXPECT_EQ(TextAt(18, 15, 11), "$     12.34") << "the amount being typed";
  Keys({});

  Fresh();
  MakeRegister(Build("01-01-90", 0, {}));
  AddKeys("1/2/90", 1, "Refund", "1234");
  // The accepted amount with its colour can be seen just until the dialog closes, so it is read at
  // the moment of the write.
  BusyView busy = WatchWrites(18, 15, 11);
  EXPECT_EQ(busy.text, "$     12.34");
  EXPECT_EQ(busy.fg, LightGreen) << "a credit";
  EXPECT_EQ(File(), Build("01-01-90", 0, {{"01-02-90", "PAYM", "Refund", 1234}}));
}

TEST_F(DialogTest, TheTypeListHighlightsTheRememberedTypeAndWraps) {
  MakeRegister(Build("01-01-90", 0, {}));
  Keys({Ext(KeyIns), KeyEnter, Ext(KeyUp)});
  EXPECT_EQ(RunScreen(), -1);
  // The type is remembered while the highlight moves, before any Enter.
  EXPECT_EQ(session.LastAddType, 7) << "Up from the first wraps to the last";
  EXPECT_EQ(TextAt(16, 40, 18), "OD   - Other Debit");
  EXPECT_EQ(FgAt(16, 40), Blue);
  EXPECT_EQ(BgAt(16, 40), Cyan);
  EXPECT_EQ(FgAt(16, 45), Black);
  EXPECT_EQ(BgAt(16, 45), Cyan);
  EXPECT_EQ(BgAt(10, 40), Brown);
  // The type field follows the highlight of the list, with the code padded to four characters.
  EXPECT_EQ(TextAt(12, 15, 4), "OD  ");
  EXPECT_EQ(BgAt(12, 15), Cyan);
  EXPECT_EQ(TextAt(23, 38, 6), "Browse");
  EXPECT_EQ(TextAt(23, 52, 6), "Select");

  Fresh();
  MakeRegister(Build("01-01-90", 0, {}));
  // Up goes from 1 to 7, Down from 7 to 1 and Space from 1 to 2.
  Keys({Ext(KeyIns), KeyEnter, Ext(KeyUp), Ext(KeyDown), KeySpace});
  EXPECT_EQ(RunScreen(), -1);
  EXPECT_EQ(session.LastAddType, 2) << "Down and Space step on, 7 followed by 1";
}

TEST_F(DialogTest, EveryTypeIsSignedByItsKind) {
  const char* codes[] = {"PURC", "PAYM", "CASH", "INT ", "SER ", "OC  ", "OD  "};
  // Runs in step with `codes`; a debit is stored as a negative amount. The two credits are PAYM
  // and OC.
  const bool debit[] = {true, false, true, true, true, false, true};
  for (int i = 0; i < 7; ++i) {
    // The remembered type has to be back at its first value for each round, or i Downs would not
    // land on codes[i].
    Fresh();
    MakeRegister(Start("01-01-90", 0));
    AddKeys("1/1/90", i, "", "500");
    EXPECT_EQ(RunScreen(), -1);
    // The starting balance is zero, so the balance of the one transaction equals its amount.
    EXPECT_EQ(File(), Start("01-01-90", 0) +
                          Rec("01-01-90", codes[i], "", debit[i] ? -500 : 500, debit[i] ? -500 : 500))
        << codes[i];
  }
}

TEST_F(DialogTest, RememberedDateTypeAndDescriptionCarryOverToAnotherAccount) {
  MakeRegister(Start("01-01-90", 0));
  AddKeys("3/4/90", 2, "Bank", "100");
  Keys({KeyEsc});
  // Esc pressed while browsing leaves the register screen, so the run ends with -2. The session
  // lives on with what it remembers.
  EXPECT_EQ(RunScreen(), -2);

  // Only the file name changes; a call of Fresh here would wipe the memory that this test is
  // about.
  session.RegisterFileName = "99999999.Dat";
  WriteFileBytes("99999999.Dat", Start("01-01-90", 500));
  Keys({Ext(KeyIns)});
  EXPECT_EQ(RunScreen(), -1);
  EXPECT_EQ(TextAt(9, 15, 8), "03-04-90");
  // Each run starts on the register screen again, although the last one stopped inside the dialog.
  // The script therefore begins with Ins once more and goes one step further.
  Keys({Ext(KeyIns), KeyEnter});
  EXPECT_EQ(RunScreen(), -1);
  EXPECT_EQ(BgAt(12, 40), Cyan) << "CASH still highlighted";
  EXPECT_EQ(TextAt(12, 15, 4), "CASH");
  Keys({Ext(KeyIns), KeyEnter, KeyEnter, KeyEnter, '7', KeyEnter});
  EXPECT_EQ(RunScreen(), -1);
  // 500 - 7 = 493: the balance chains from this account's own start record, while the date, type
  // and description come from the other account.
  EXPECT_EQ(ReadFileBytes("99999999.Dat"), Start("01-01-90", 500) + Rec("03-04-90", "CASH", "Bank", -7, 493))
      << "date, type and description all taken over";
}

TEST_F(DialogTest, DatesBeforeTheStartAndZeroAmountsAreRefused) {
  MakeRegister(Start("01-05-90", 0));
  Keys({Ext(KeyIns)});
  Typed("1/4/90");
  Keys({KeyEnter});
  EXPECT_EQ(RunScreen(), -1);
  EXPECT_EQ(SoundsWithoutTicks(), std::vector<std::string>{"alarm"});
  // The refused text is dropped and the field offers the remembered date again, here still today.
  // This differs from an invalid date in the new-account dialog, which stays as typed.
  EXPECT_EQ(TextAt(9, 15, 8), "12-21-90") << "the field starts again from the remembered date";

  // Ends with the amount field waiting and nothing typed in it. The date equals the start date,
  // the earliest that is accepted.
  const std::vector<int> toAmount = {Ext(KeyIns), '1', '/', '5', '/', '9', '0', KeyEnter, KeyEnter, KeyEnter};
  Fresh();
  MakeRegister(Start("01-05-90", 0));
  for (int key : toAmount) Keys({key});
  Keys({KeyEnter});
  EXPECT_EQ(RunScreen(), -1);
  EXPECT_EQ(SoundsWithoutTicks(), std::vector<std::string>{"alarm"}) << "zero amount";
  EXPECT_EQ(File(), Start("01-05-90", 0));

  Fresh();
  MakeRegister(Start("01-05-90", 0));
  for (int key : toAmount) Keys({key});
  // After the alarm the amount field is still open, so a figure typed next is accepted.
  Keys({KeyEnter, '1', KeyEnter});
  EXPECT_EQ(RunScreen(), -1);
  EXPECT_EQ(File(), Start("01-05-90", 0) + Rec("01-05-90", "PURC", "", -1, -1))
      << "a date equal to the start date is taken";
}

// Years 00 to 49 are those after 1999: a register started in 1998 takes
// 1/1/2000 and 12/25/00 after its 1999 records, in date order, and still
// refuses a date before its start.
TEST_F(DialogTest, DatesOfTheYear2000FollowThoseOf1999) {
  MakeRegister(Build("06-01-98", 0, {{"12-31-99", "PURC", "Eve", -100}}));
  AddKeys("1/1/2000", 0, "New year", "500");
  AddKeys("12/25/00", 0, "Christmas", "700");
  // Entered last but dated earliest, so it must be placed ahead of records already there. By the
  // two digits alone, year 00 would come before 98 and 99, and both the order and the check
  // against the start date would go wrong.
  AddKeys("7/4/99", 0, "July", "300");
  Keys({Ext(KeyIns)});
  // One day before the start date.
  Typed("5/31/98");
  Keys({KeyEnter});
  EXPECT_EQ(RunScreen(), -1);
  EXPECT_EQ(SoundsWithoutTicks(), std::vector<std::string>{"alarm"}) << "only the date before the start";
  EXPECT_EQ(File(), Build("06-01-98", 0,
                          {{"07-04-99", "PURC", "July", -300},
                           {"12-31-99", "PURC", "Eve", -100},
                           {"01-01-00", "PURC", "New year", -500},
                           {"12-25-00", "PURC", "Christmas", -700}}));
}

TEST_F(DialogTest, EscAtAnyStepOfAddingWritesNothing) {
  struct Case {
    const char* name;
    std::vector<int> keys;
    // What the session must remember after Esc. The type counts as soon as the list has been
    // shown, even if Esc leaves it, and 0 means the list was never reached. A description counts
    // once Enter has accepted it: the "x" left with Esc is forgotten, while the "x" followed by an
    // amount is kept although no record was written.
    int16_t type;
    const char* description;
  };
  const Case cases[] = {
      {"date", {KeyEsc}, 0, ""},
      {"type after browsing to CASH", {KeyEnter, Ext(KeyDown), Ext(KeyDown), KeyEsc}, 3, ""},
      {"description", {KeyEnter, KeyEnter, 'x', KeyEsc}, 1, ""},
      {"amount", {KeyEnter, KeyEnter, 'x', KeyEnter, '5', KeyEsc}, 1, "x"},
  };
  const std::string before = Build("01-01-90", 100, kFour);
  for (const Case& c : cases) {
    Fresh();
    MakeRegister(before);
    EXPECT_EQ(RunScreen(), -1);
    // The browsing screen of the same file is the yardstick: after Esc not a single cell may
    // differ.
    const std::string browsing = Dump();
    Keys({Ext(KeyIns)});
    for (int key : c.keys) Keys({key});
    EXPECT_EQ(RunScreen(), -1) << c.name;
    EXPECT_EQ(File(), before) << c.name;
    EXPECT_EQ(Dump(), browsing) << c.name << ": the register screen is back";
    EXPECT_EQ(session.LastAddType, c.type) << c.name;
    EXPECT_EQ(session.LastAddDescription, c.description) << c.name;
  }
  Fresh();
  MakeRegister(before);
  Keys({Ext(KeyIns), KeyEnter, Ext(KeyDown), Ext(KeyDown), KeyEsc, Ext(KeyIns), KeyEnter});
  EXPECT_EQ(RunScreen(), -1);
  // Row 12 is the third line of the list, CASH.
  EXPECT_EQ(BgAt(12, 40), Cyan) << "the next addition starts its type on CASH";
  EXPECT_EQ(BgAt(10, 40), Brown);
}

TEST_F(DialogTest, TheFieldMenuRemembersItsChoiceForTheRun) {
  MakeRegister(Build("01-01-90", 0, kFour));
  Keys({Ext(KeyF4)});
  EXPECT_EQ(RunScreen(), -1);
  EXPECT_EQ(TextAt(19, 22, 11), "Modify the-");
  EXPECT_EQ(TextAt(20, 37, 4), "Date");
  EXPECT_EQ(BgAt(20, 37), Cyan);
  EXPECT_EQ(TextAt(21, 37, 11), "Description");
  EXPECT_EQ(BgAt(21, 37), Brown);
  EXPECT_EQ(TextAt(22, 37, 6), "Amount");
  EXPECT_EQ(TextAt(23, 60, 18), "Abort Modification");
  Keys({Ext(KeyF4), Ext(KeyUp), KeyEsc});
  EXPECT_EQ(RunScreen(), -1);
  // The fields count from 1: Date, Description, Amount. The choice is remembered even though Esc
  // left the menu.
  EXPECT_EQ(session.LastModifyField, 3) << "Up from Date wraps to Amount";
  EXPECT_EQ(File(), Build("01-01-90", 0, kFour));

  Keys({Ext(KeyF4)});
  EXPECT_EQ(RunScreen(), -1);
  EXPECT_EQ(BgAt(22, 37), Cyan) << "Amount offered again";
  // Space steps on like Down and goes from Amount round to Date, which Enter then opens.
  Keys({Ext(KeyF4), KeySpace, KeyEnter});
  EXPECT_EQ(RunScreen(), -1);
  EXPECT_EQ(session.LastModifyField, 1);
  EXPECT_EQ(TextAt(23, 12, 28), "Enter the modification above");
  EXPECT_EQ(TextAt(19, 4, 8), "01-09-90") << "the stored date to edit";
  EXPECT_EQ(BgAt(19, 4), Cyan);
}

TEST_F(DialogTest, AChangedDateReSortsTheRegisterInTheOrderItsSortGives) {
  MakeRegister(Build("01-01-90", 0, kFour));
  // A (record 2) moves to 01-09-90. The sort's first pass (gap 2) swaps it
  // with C, so C now comes before B, and A before D of the same date.
  Keys({Ext(KeyUp), Ext(KeyUp), Ext(KeyUp), Ext(KeyF4), KeyEnter});
  // The three Ups have moved the highlight from D, record 5, to A, record 2, and Enter took Date
  // in the menu.
  Typed("1/9/1990");
  Keys({KeyEnter});
  BusyView busy = WatchWrites(23, 18, 45);
  EXPECT_EQ(busy.text, "Resorting the index now--  Please stand by...");
  EXPECT_EQ(busy.fg, Brown);
  EXPECT_EQ(busy.bg, Cyan);
  // The dates going into the sort are 9, 5, 5, 9 for A, B, C, D. The pass with gap 2 swaps A and
  // C, and the next pass finds neighbours of equal date, which stay as they are. So C precedes B,
  // though B was entered first. A sort that kept equal dates in place would give B, C, A, D and
  // break this expectation. The balances are chained anew over the new order.
  EXPECT_EQ(File(), Build("01-01-90", 0, {kFour[2], kFour[1], {"01-09-90", "PURC", "A", -100}, kFour[3]}));
  EXPECT_EQ(BgAt(10, 18), Blue) << "the highlight stays on its row";
  // The highlight belongs to the row, not to the record: A has moved on to row 12.
  EXPECT_EQ(Shown(10), "C");

  // A date equal to the start date is taken; the start record stays first.
  Fresh();
  MakeRegister(Build("01-05-90", 0, kFour));
  Keys({Ext(KeyF4), KeyEnter});
  Typed("1/5/90");
  Keys({KeyEnter});
  EXPECT_EQ(RunScreen(), -1);
  std::vector<Tx> txs = kFour;
  // All four transactions now share the date of the start record, and their order does not change.
  txs[3].date = "01-05-90";
  EXPECT_EQ(File(), Build("01-05-90", 0, txs));
}

TEST_F(DialogTest, ADateBeforeTheStartIsEnteredAgainFromTheStoredDate) {
  MakeRegister(Build("01-05-90", 0, kFour));
  Keys({Ext(KeyF4), KeyEnter});
  Typed("1/4/90");
  Keys({KeyEnter});
  EXPECT_EQ(RunScreen(), -1);
  EXPECT_EQ(SoundsWithoutTicks(), std::vector<std::string>{"alarm"});
  // The field is filled from the record again, not from the refused entry and not from the date
  // remembered for additions.
  EXPECT_EQ(TextAt(19, 4, 8), "01-09-90");

  Keys({Ext(KeyF4), KeyEnter});
  Typed("1/4/90");
  // The first Enter is refused and leaves the field open, so Esc is needed to get out of it.
  Keys({KeyEnter, KeyEsc});
  EXPECT_EQ(RunScreen(), -1);
  EXPECT_EQ(File(), Build("01-05-90", 0, kFour));
  EXPECT_EQ(TextAt(23, 33, 6), "Modify") << "back on the register screen";
}

TEST_F(DialogTest, TheSameDateAgainWritesNothingThoughTheMessageShows) {
  // The extra bytes after the last whole record make the comparison stricter: a rewrite that
  // dropped them would show.
  const std::string before = Build("01-01-90", 0, kFour) + "tail";
  MakeRegister(before);
  Keys({Ext(KeyF4), KeyEnter, KeyEnter});
  BusyView busy = WatchWrites(23, 18, 27);
  // With no write the hook is never called, so the view keeps its defaults and `written` is the
  // one member that tells anything.
  EXPECT_FALSE(busy.written);
  EXPECT_EQ(File(), before);
}

TEST_F(DialogTest, AChangedAmountKeepsTheSignOfTheStoredOne) {
  struct Case {
    const char* name;
    // Also picks the expected record below: 0 is D, index 3 of kFour, and 1 is C, index 2.
    int moveUp;
    const char* typed;
    Tx changed;
  };
  // Record 5 (D, a purchase) is highlighted; Up once reaches C, a payment.
  const Case cases[] = {
      {"purchase", 0, "2000", {"01-09-90", "PURC", "D", -2000}},
      {"payment", 1, "2000", {"01-05-90", "PAYM", "C", 2000}},
      {"to zero", 0, "", {"01-09-90", "PURC", "D", 0}},
  };
  for (const Case& c : cases) {
    Fresh();
    MakeRegister(Build("01-01-90", 0, kFour));
    for (int i = 0; i < c.moveUp; ++i) Keys({Ext(KeyUp)});
    // Up from Date wraps to Amount. This relies on the menu starting at Date, which Fresh
    // provides.
    Keys({Ext(KeyF4), Ext(KeyUp), KeyEnter});
    Typed(c.typed);
    Keys({KeyEnter});
    BusyView busy = WatchWrites(23, 18, 27);
    EXPECT_EQ(busy.text, "Resorting the index now--  ") << c.name;
    std::vector<Tx> txs = kFour;
    txs[c.moveUp ? 2 : 3] = c.changed;
    // Build chains the later balances again: with the payment C at 20.00 the balances run 0.00,
    // -1.00, -3.00, 17.00, 13.00.
    EXPECT_EQ(File(), Build("01-01-90", 0, txs)) << c.name;
  }
  // A zero amount has no sign left: 5.00 is now stored positive.
  Keys({Ext(KeyF4), KeyEnter, '5', '0', '0', KeyEnter});
  // This goes on from the last case without Fresh, so D holds zero and the menu still stands on
  // Amount, where Enter is enough.
  EXPECT_EQ(RunScreen(), -1);
  EXPECT_EQ(File(), Build("01-01-90", 0, {kFour[0], kFour[1], kFour[2], {"01-09-90", "PURC", "D", 500}}));
}

TEST_F(DialogTest, AChangedDescriptionIsPaddedAndTouchesNothingElse) {
  MakeRegister(Build("01-01-90", 0, kFour) + "tail");
  // One Down from Date selects Description. This run stops with the field open, and the next one
  // starts over from the register screen.
  Keys({Ext(KeyF4), Ext(KeyDown), KeyEnter});
  EXPECT_EQ(RunScreen(), -1);
  EXPECT_EQ(TextAt(19, 18, 36), Pad("D", 36)) << "the stored description to edit";
  Keys({Ext(KeyF4), KeyEnter});  // the menu offers Description again
  Typed("Diesel");
  Keys({KeyEnter});
  BusyView busy = WatchWrites(23, 18, 27);
  EXPECT_EQ(busy.text, "Resorting the index now--  ") << "shown for every field";
  std::vector<Tx> txs = kFour;
  txs[3].description = "Diesel";
  EXPECT_EQ(File(), Build("01-01-90", 0, txs) + "tail");
  // Record 5 begins at byte 4 * 64, and its description at byte 12, after 8 bytes of date and 4 of
  // type. Six letters and 30 blanks fill the 36 bytes, so nothing of a longer old text can remain.
  EXPECT_EQ(File().substr(4 * 64 + 12, 36), "Diesel" + std::string(30, ' '));
}

TEST_F(DialogTest, EscDuringTheEntryOfAnyFieldWritesNothing) {
  const std::string before = Build("01-01-90", 0, kFour);
  // One script leaves from the menu and one from each field. Each starts in a fresh state with the
  // menu on Date, so one Down reaches Description and two reach Amount.
  const std::vector<int> scripts[] = {
      {Ext(KeyF4), KeyEsc},
      {Ext(KeyF4), KeyEnter, '1', '/', '7', KeyEsc},
      {Ext(KeyF4), Ext(KeyDown), KeyEnter, 'x', KeyEsc},
      {Ext(KeyF4), Ext(KeyDown), Ext(KeyDown), KeyEnter, '9', KeyEsc},
  };
  for (const auto& script : scripts) {
    Fresh();
    MakeRegister(before);
    EXPECT_EQ(RunScreen(), -1);
    const std::string browsing = Dump();
    for (int key : script) Keys({key});
    EXPECT_EQ(RunScreen(), -1);
    EXPECT_EQ(File(), before) << script.size() << " keys";
    EXPECT_EQ(Dump(), browsing) << script.size() << " keys";
  }
}

TEST_F(DialogTest, DeletingAsksYesOrNoAndEscDoesNothing) {
  const std::string before = Build("01-01-90", 1000, kFour);
  MakeRegister(before);
  // Two Ups go from D to B. Esc and 'x' are both ignored by the question, which is still on the
  // screen when the script ends.
  Keys({Ext(KeyUp), Ext(KeyUp), Ext(KeyDel), KeyEsc, 'x'});
  EXPECT_EQ(RunScreen(), -1);
  EXPECT_EQ(TextAt(20, 12, 57), "Delete the highlighted transaction--  Are you SURE?   y/n");
  EXPECT_EQ(FgAt(20, 12), Cyan);
  EXPECT_EQ(FgAt(20, 50), Yellow);
  EXPECT_EQ(FgAt(20, 66), Black);
  EXPECT_EQ(BgAt(20, 66), Red);
  EXPECT_EQ(TextAt(19, 5, 5), std::string(5, ' '));
  // The answer is taken in either case: 'N' and 'Y' here, 'n' and 'y' in other tests.
  Keys({Ext(KeyUp), Ext(KeyUp), Ext(KeyDel), KeyEsc, 'x', 'N'});
  EXPECT_EQ(RunScreen(), -1);
  EXPECT_EQ(File(), before);
  EXPECT_EQ(TextAt(23, 48, 6), "Delete") << "back on the register screen";

  // B, a debit in the middle: every later balance rises by 2.00.
  Keys({Ext(KeyUp), Ext(KeyUp), Ext(KeyDel), 'Y'});
  BusyView busy = WatchWrites(20, 15, 50);
  EXPECT_EQ(busy.text, "Deleting the transaction now--  Please stand by...");
  EXPECT_EQ(busy.bg, Cyan);
  // Without B the balances are 10.00, 9.00, 12.00 and 8.00, where C and D stood at 10.00 and 6.00.
  EXPECT_EQ(File(), Build("01-01-90", 1000, {kFour[0], kFour[2], kFour[3]}));
  EXPECT_EQ(BgAt(11, 18), Blue);
  EXPECT_EQ(Shown(11), "C") << "the highlighted line shows the record that followed";
  EXPECT_EQ(Shown(13), "");
}

TEST_F(DialogTest, DeletingTheLastRecordMovesTheHighlightUp) {
  MakeRegister(Numbered(30));
  Keys({Ext(KeyDel), 'y'});
  EXPECT_EQ(RunScreen(), -1);
  EXPECT_EQ(session.Register.Count(), 29);
  // No record follows the deleted one, so the file is the old one shortened by 64 bytes.
  EXPECT_EQ(File(), Numbered(30).substr(0, 29 * 64)) << "no balance changes";
  EXPECT_EQ(BgAt(16, 18), Blue);
  EXPECT_EQ(Shown(16), "Item 29");
  EXPECT_EQ(Shown(17), "");
  // The window still starts at 22 and leaves row 17 empty. Opening a register of 29 records would
  // start it at 21.
  EXPECT_EQ(Shown(9), "Item 22") << "the window stays where it was";
}

TEST_F(DialogTest, AfterDeletionsAtTheEndTheHighlightNeverRestsOnAnEmptyLine) {
  MakeRegister(Numbered(11));  // records 3..11 on rows 9..17
  for (int i = 0; i < 8; ++i) Keys({Ext(KeyDel), 'y'});
  EXPECT_EQ(RunScreen(), -1);
  EXPECT_EQ(session.Register.Count(), 3);
  // Eight deletions leave records 1 to 3. The window still starts at record 3, so this is its one
  // filled line.
  EXPECT_EQ(Shown(9), "Item 3");
  EXPECT_EQ(BgAt(9, 18), Blue);
  EXPECT_EQ(Shown(10), "");

  Fresh();
  MakeRegister(Numbered(11));
  // The ninth deletion removes record 3 itself, the first of the window. Nothing would be left to
  // show from there, so the window is placed anew and rows 9 and 10 show records 1 and 2.
  for (int i = 0; i < 9; ++i) Keys({Ext(KeyDel), 'y'});
  EXPECT_EQ(RunScreen(), -1);
  EXPECT_EQ(session.Register.Count(), 2);
  EXPECT_EQ(Shown(9), kStartText) << "the window is placed at the end again";
  EXPECT_EQ(Shown(10), "Item 2");
  EXPECT_EQ(BgAt(10, 18), Blue);

  Fresh();
  MakeRegister(Numbered(11));
  for (int i = 0; i < 10; ++i) Keys({Ext(KeyDel), 'y'});
  // After ten deletions the highlight is on the start record, so Del and F4 each sound the alarm
  // and open nothing.
  Keys({Ext(KeyDel), Ext(KeyF4)});
  EXPECT_EQ(RunScreen(), -1);
  EXPECT_EQ(File(), Numbered(11).substr(0, 64));
  EXPECT_EQ(BgAt(9, 18), Blue);
  EXPECT_EQ(SoundsWithoutTicks(), (std::vector<std::string>{"alarm", "alarm"}))
      << "then only the start record is left, which is never deleted";
}
