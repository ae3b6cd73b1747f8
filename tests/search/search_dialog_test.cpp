// The search dialog driven by keys: the menu and its memory, the entry of
// each kind of value, the scan with Esc, and the no-match box.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/platform.h"
#include "screen/screen.h"
#include "search_fixture.h"
#include "support/headless.h"

using SearchDialog = SearchTest;

TEST_F(SearchDialog, FirstSearchOffersDateAndTodayThenTheLastChoices) {
  OpenRegister({{"12-05-90", "PURC", "Gas station", -1000}});
  // With no keys in the script the search stops at its first wait, which leaves the menu on the
  // screen for the checks below. Most tests here use a short script in this way to look at one
  // stage of the dialog.
  EXPECT_EQ(RunSearch(), -1);
  EXPECT_EQ(TextAt(8, 17, 10), "Search by-");
  EXPECT_EQ(FgAt(8, 17), Blue);
  // The six criteria stand on rows 11 to 16 in this order, so a highlighted row tells which
  // criterion is chosen. Later tests rely on that: row 15 is Description and row 16 is Amount.
  for (int k = 0; k < 6; ++k) {
    static const char* labels[] = {"Date", "Month", "Year", "Type", "Description", "Amount"};
    EXPECT_EQ(TextAt(11 + k, 17, static_cast<int>(std::string(labels[k]).size())), labels[k]);
    EXPECT_EQ(tk().CellAttr(11 + k, 17), k == 0 ? Attr(Black, Cyan) : Attr(Blue, Brown)) << k;
  }
  EXPECT_EQ(TextAt(23, 58, 20), "Abort Search Options");
  EXPECT_EQ(TextAt(23, 18, 6), "Browse");
  EXPECT_EQ(TextAt(23, 32, 6), "Select");
  EXPECT_EQ(TextAt(19, 5, 72), std::string(72, ' '));  // the function-key band is hidden

  // Each RunSearch begins again at the menu, so this Enter picks Date afresh. Only what the
  // session remembers passes from one run to the next.
  Keys({KeyEnter});
  EXPECT_EQ(RunSearch(), -1);
  EXPECT_EQ(TextAt(8, 17, 15), "Search by Date-");
  EXPECT_EQ(TextAt(11, 15, 23), "Enter the Date below...");
  EXPECT_EQ(FgAt(11, 15), Cyan);
  EXPECT_EQ(FgAt(11, 25), LightCyan);
  EXPECT_EQ(TextAt(12, 15, 8), "12-21-90");
  EXPECT_EQ(tk().CellAttr(12, 15), Attr(Black, Cyan));

  // "gas" finds the one purchase, so the Esc that follows is read by the match list and ends the
  // search with -2. The next run has no keys and shows which criterion was remembered.
  SearchDescription("gas");
  Keys({KeyEsc});
  EXPECT_EQ(RunSearch(), -2);
  EXPECT_EQ(RunSearch(), -1);
  EXPECT_EQ(tk().CellAttr(15, 17), Attr(Black, Cyan));  // Description comes first now
  EXPECT_EQ(tk().CellAttr(11, 17), Attr(Blue, Brown));
  Keys({KeyEnter});
  EXPECT_EQ(RunSearch(), -1);
  // The looked-for text is remembered along with the criterion, so the field opens already filled.
  EXPECT_EQ(TextAt(12, 15, 4), "gas ");
}

TEST_F(SearchDialog, EscInTheMenuLeavesTheScreenAndKeepsTheHighlight) {
  OpenRegister({});
  Keys({Ext(KeyUp), KeyEsc});  // Up from Date wraps round to Amount
  // Leaving with Esc still stores the highlight: the run after this one opens on Amount, although
  // nothing was chosen with Enter.
  EXPECT_EQ(RunSearch(), -2);
  EXPECT_TRUE(SameScreen(before)) << Dump();
  EXPECT_EQ(RunSearch(), -1);
  EXPECT_EQ(tk().CellAttr(16, 17), Attr(Black, Cyan));
  Keys({Ext(KeyDown), KeySpace, 'x'});  // Down wraps to Date, Space steps on, x does nothing
  EXPECT_EQ(RunSearch(), -1);
  EXPECT_EQ(tk().CellAttr(12, 17), Attr(Black, Cyan));
}

TEST_F(SearchDialog, MonthStartsAtTheCurrentMonthAndTheFourDigitYear) {
  OpenRegister({{"12-05-90", "PURC", "a", -100},
                {"12-20-90", "PURC", "b", -200},
                {"11-05-90", "PURC", "c", -300},
                {"12-05-91", "PURC", "d", -400}});
  // One Down moves from Date to Month. The month offered comes from the session's date, 12-21-90,
  // so the list opens on December.
  Keys({Ext(KeyDown), KeyEnter});
  EXPECT_EQ(RunSearch(), -1);
  EXPECT_EQ(TextAt(19, 42, 3), "Dec");
  EXPECT_EQ(tk().CellAttr(19, 42), Attr(Black, Cyan));
  // The months stand on rows 8 to 19, January first. Checking row 8 as well shows that the
  // highlight is on December and not on the top of the list.
  EXPECT_EQ(tk().CellAttr(8, 42), Attr(Blue, Brown));
  EXPECT_EQ(TextAt(12, 15, 3), "Dec");
  EXPECT_EQ(tk().CellAttr(12, 15), Attr(Black, Cyan));
  EXPECT_EQ(TextAt(11, 15, 24), "Enter the Month below...");

  Keys({KeyEnter, KeyEnter});  // Month is remembered; Dec, then the year
  EXPECT_EQ(RunSearch(), -1);
  EXPECT_EQ(TextAt(12, 15, 3), "Dec");
  // Light cyan on magenta marks a value already entered, and black on cyan the field being edited.
  // The change of colour shows that the month is settled and the year now has the keys.
  EXPECT_EQ(tk().CellAttr(12, 15), Attr(LightCyan, Magenta));
  EXPECT_EQ(TextAt(13, 15, 24), "Enter the  Year below...");
  EXPECT_EQ(FgAt(13, 25), LightCyan);
  EXPECT_EQ(TextAt(14, 15, 4), "1990");
  EXPECT_EQ(tk().CellAttr(14, 15), Attr(Black, Cyan));

  // The three Enters take Month, Dec and 1990. Records a and b fit; c has the wrong month, d the
  // wrong year, and the start record of 01-01-90 is the fifth one counted.
  Keys({KeyEnter, KeyEnter, KeyEnter});
  EXPECT_EQ(RunSearch(), -1);
  EXPECT_EQ(TextAt(20, 20, 21), "Total Matches: 2 of 5");
  EXPECT_EQ(TextAt(9, 4, 8), "12-05-90");
  EXPECT_EQ(TextAt(10, 4, 8), "12-20-90");
}

TEST_F(SearchDialog, MarchOf1990MatchesOnlyThatMonth) {
  OpenRegister({{"03-01-90", "PURC", "a", -100},
                {"03-15-90", "PURC", "b", -200},
                {"03-15-91", "PURC", "c", -300},
                {"04-15-90", "PURC", "d", -400}});
  Keys({Ext(KeyDown), KeyEnter});
  // Twelve less nine is three, so the highlight ends on March.
  for (int i = 0; i < 9; ++i) Keys({Ext(KeyUp)});  // Dec back to Mar
  Keys({KeyEnter});
  platform.Type("1990");
  Keys({KeyEnter});
  EXPECT_EQ(RunSearch(), -1);
  EXPECT_EQ(TextAt(20, 20, 21), "Total Matches: 2 of 5");
  EXPECT_EQ(TextAt(9, 4, 8), "03-01-90");
  EXPECT_EQ(TextAt(10, 4, 8), "03-15-90");
  // The blank third row confirms that neither March 1991 nor April 1990 got into the list.
  EXPECT_EQ(TextAt(11, 4, 8), std::string(8, ' '));
}

TEST_F(SearchDialog, YearOf90IsRefusedAnd1990Matches) {
  OpenRegister(
      {{"05-01-89", "PURC", "a", -100}, {"06-15-90", "PURC", "b", -200}, {"07-15-91", "PURC", "c", -300}});
  // Two Downs go from Date past Month to Year.
  Keys({Ext(KeyDown), Ext(KeyDown), KeyEnter});
  // Years must be typed with four digits, although the records hold only two. The refusal sounds
  // the alarm and keeps the typed text in the field.
  platform.Type("90");
  Keys({KeyEnter});
  EXPECT_EQ(RunSearch(), -1);
  EXPECT_EQ(SoundsWithoutTicks(), std::vector<std::string>{"alarm"});
  EXPECT_EQ(TextAt(12, 15, 4), "90  ");
  EXPECT_EQ(tk().CellAttr(12, 15), Attr(Black, Cyan));  // still being edited

  ClearSounds();
  Keys({KeyEnter});  // the memory already stands on Year
  platform.Type("1990");
  Keys({KeyEnter});
  EXPECT_EQ(RunSearch(), -1);
  EXPECT_EQ(TextAt(20, 20, 21), "Total Matches: 2 of 4");  // the start record is of 1990 too
  EXPECT_EQ(TextAt(9, 4, 8), "01-01-90");
  EXPECT_EQ(TextAt(10, 4, 8), "06-15-90");
}

TEST_F(SearchDialog, TheNewestYearsAreAcceptedAndAYearEscapesOnlyWhenValid) {
  // The stored year 49 has to be read as 2049 for this record to be found, which makes 2049 the
  // last year a search can name.
  OpenRegister({{"05-01-49", "PURC", "a", -100}});
  Keys({Ext(KeyDown), Ext(KeyDown), KeyEnter});
  platform.Type("2050");
  Keys({KeyEsc});  // refused: Esc waits for a valid year
  // These digits replace the refused 2050 still standing in the field. The single alarm checked
  // below belongs to that refusal, so 2049 went through without one.
  platform.Type("2049");
  Keys({KeyEnter});
  EXPECT_EQ(RunSearch(), -1);
  EXPECT_EQ(SoundsWithoutTicks(), std::vector<std::string>{"alarm"});
  EXPECT_EQ(TextAt(20, 20, 21), "Total Matches: 1 of 2");
}

TEST_F(SearchDialog, DateTypedWithAFourDigitYearFindsThatDay) {
  OpenRegister({{"03-05-90", "PURC", "a", -100}, {"03-06-91", "PURC", "b", -200}});
  Keys({KeyEnter});
  // Slashes, missing leading zeros and a four-digit year are all accepted: 3/5/1990 is looked up
  // as the stored text 03-05-90.
  platform.Type("3/5/1990");
  Keys({KeyEnter});
  EXPECT_EQ(RunSearch(), -1);
  EXPECT_EQ(TextAt(20, 20, 21), "Total Matches: 1 of 3");
  EXPECT_EQ(TextAt(9, 4, 8), "03-05-90");

  Keys({KeyEnter});
  // No record has this date, so the script runs out at the no-match box with the finished entry
  // field still visible above it.
  platform.Type("3/7/1991");
  Keys({KeyEnter});
  EXPECT_EQ(RunSearch(), -1);
  EXPECT_EQ(TextAt(12, 15, 10), "03-07-1991");  // shown as typed...
  EXPECT_EQ(tk().CellAttr(12, 15), Attr(LightCyan, Magenta));
  EXPECT_EQ(TextAt(22, 9, 22), "No matches were found!");
  Keys({KeyEnter});
  EXPECT_EQ(RunSearch(), -1);
  EXPECT_EQ(TextAt(12, 15, 8), "03-07-91");  // ...remembered as stored
}

TEST_F(SearchDialog, AnInvalidDateIsEditedAgainEvenAfterEsc) {
  OpenRegister({});
  Keys({KeyEnter});
  // There is no month 13, so Esc is refused like Enter would be: the alarm sounds and the field
  // stays open.
  platform.Type("13/1/90");
  Keys({KeyEsc});
  EXPECT_EQ(RunSearch(), -1);
  EXPECT_EQ(SoundsWithoutTicks(), std::vector<std::string>{"alarm"});
  EXPECT_EQ(tk().CellAttr(12, 15), Attr(Black, Cyan));
  Keys({KeyEnter, KeyEsc});  // the pre-filled today is valid: Esc now leaves
  EXPECT_EQ(RunSearch(), -2);
  EXPECT_TRUE(SameScreen(before)) << Dump();
}

TEST_F(SearchDialog, TypeListFollowsTheHighlightAndMatchesTheCode) {
  OpenRegister(
      {{"02-01-90", "PURC", "a", -100}, {"02-02-90", "INT ", "b", -200}, {"02-03-90", "PAYM", "c", 300}});
  // Three Downs lead from Date to Type. The codes then stand from row 10 down, with PURC first and
  // INT three rows below it.
  Keys({Ext(KeyDown), Ext(KeyDown), Ext(KeyDown), KeyEnter});
  EXPECT_EQ(RunSearch(), -1);
  EXPECT_EQ(TextAt(12, 15, 4), "PURC");
  EXPECT_EQ(tk().CellAttr(12, 15), Attr(Black, Cyan));
  EXPECT_EQ(TextAt(10, 40, 4), "PURC");
  EXPECT_EQ(BgAt(10, 40), Cyan);
  EXPECT_EQ(BgAt(11, 40), Brown);

  // The list is left without an Enter. The entry field already shows INT, so it follows the
  // highlight, and the next run finds INT remembered from the highlight alone.
  Keys({KeyEnter, Ext(KeyDown), Ext(KeyDown), Ext(KeyDown)});
  EXPECT_EQ(RunSearch(), -1);
  EXPECT_EQ(TextAt(12, 15, 4), "INT ");
  EXPECT_EQ(BgAt(13, 40), Cyan);

  Keys({KeyEnter, KeyEnter});  // INT is remembered
  EXPECT_EQ(RunSearch(), -1);
  EXPECT_EQ(TextAt(20, 20, 21), "Total Matches: 1 of 4");
  EXPECT_EQ(TextAt(9, 13, 4), "INT ");
}

TEST_F(SearchDialog, DescriptionMatchesAnyCaseAndEmptyMatchesEverything) {
  OpenRegister({{"02-01-90", "PURC", "Gas station", -100},
                {"02-02-90", "PURC", "CITY GAS 12", -200},
                {"02-03-90", "PURC", "gASoline", -300},
                {"02-04-90", "PURC", "Groceries", -400}});
  // The start record is counted among the five but holds no "gas", and neither does "Groceries".
  // The other three match whatever their case and are listed in register order.
  SearchDescription("gas");
  EXPECT_EQ(RunSearch(), -1);
  EXPECT_EQ(TextAt(20, 20, 21), "Total Matches: 3 of 5");
  EXPECT_EQ(TextAt(11, 18, 8), "gASoline");

  // SearchDescription cannot empty the field, because typing nothing keeps the remembered text.
  // Three Dels therefore remove the letters of "gas" one by one before Enter.
  Keys({KeyEnter, Ext(KeyDel), Ext(KeyDel), Ext(KeyDel), KeyEnter});
  EXPECT_EQ(RunSearch(), -1);
  EXPECT_EQ(TextAt(20, 20, 21), "Total Matches: 5 of 5");
  EXPECT_EQ(TextAt(9, 18, 36), "*** Start of Electronic Register ***");
}

TEST_F(SearchDialog, AmountAsDebitOrCreditMatchesItsSignOnly) {
  OpenRegister(
      {{"02-01-90", "PURC", "a", -1250}, {"02-02-90", "PAYM", "b", 1250}, {"02-03-90", "PURC", "c", -1251}});
  Keys({Ext(KeyUp), KeyEnter, KeyEnter});  // Amount; Enter on 0 is refused
  // The digits are taken as hundredths, so 1250 means 12.50. The amount is entered without a sign,
  // and the Debit or Credit choice supplies it.
  platform.Type("1250");
  Keys({KeyEnter});
  EXPECT_EQ(RunSearch(), -1);
  EXPECT_EQ(SoundsWithoutTicks(), std::vector<std::string>{"alarm"});
  EXPECT_EQ(TextAt(13, 29, 9), "Debit, or");
  EXPECT_EQ(tk().CellAttr(13, 29), Attr(Black, Cyan));
  EXPECT_EQ(TextAt(14, 29, 6), "Credit");
  EXPECT_EQ(tk().CellAttr(14, 29), Attr(Blue, Brown));

  Keys({KeyEnter});
  platform.Type("1250");
  // The second Enter takes Debit, so the search looks for -1250. That leaves out the payment of
  // 1250 and also the purchase of -1251.
  Keys({KeyEnter, KeyEnter});
  EXPECT_EQ(RunSearch(), -1);
  EXPECT_EQ(TextAt(20, 20, 21), "Total Matches: 1 of 4");
  EXPECT_EQ(TextAt(9, 55, 11), "$    -12.50");

  Keys({KeyEnter});
  platform.Type("1250");
  // Up from Debit wraps round to Credit, the other of the two choices, so the same digits now find
  // the payment.
  Keys({KeyEnter, Ext(KeyUp), KeyEnter});
  EXPECT_EQ(RunSearch(), -1);
  EXPECT_EQ(TextAt(20, 20, 21), "Total Matches: 1 of 4");
  EXPECT_EQ(TextAt(9, 55, 11), "$     12.50");
}

TEST_F(SearchDialog, TotalsCountTheStartRecordBySign) {
  OpenRegister(
      {{"02-01-90", "PAYM", "a", 2000}, {"02-02-90", "PURC", "b", -500}, {"02-03-90", "OD  ", "c", 0}},
      -12550);
  // Nothing is remembered yet, so typing nothing searches for an empty text and matches all four
  // records. Debits are -12550 and -500, or -130.50; the credit is 20.00; the zero amount counts
  // as a match but changes neither sum.
  SearchDescription("");
  EXPECT_EQ(RunSearch(), -1);
  EXPECT_EQ(TextAt(20, 20, 21), "Total Matches: 4 of 4");
  EXPECT_EQ(TextAt(21, 20, 26), "Total   Debit: $   -130.50");
  EXPECT_EQ(FgAt(21, 36), LightRed);
  EXPECT_EQ(TextAt(22, 20, 26), "Total  Credit: $     20.00");
  EXPECT_EQ(FgAt(22, 36), LightGreen);
}

TEST_F(SearchDialog, EscDuringTheScanStopsAtOnce) {
  OpenHits(30);
  // With an empty text every scanned record is a match and ticks, so the ticks tell how far the
  // scan got before Esc.
  SearchDescription("");
  platform.PressDuringBusy(Key{false, KeyEsc}, 5);
  EXPECT_EQ(RunSearch(), -2);
  EXPECT_TRUE(SameScreen(before)) << Dump();
  EXPECT_EQ(Count("tick"), 5 + 5);  // the menu's five keys, then matches 1..5 only
}

TEST_F(SearchDialog, OtherKeysDuringTheScanAreDropped) {
  OpenHits(30);
  // The start record does not hold "hit", so 30 of the 31 records match.
  SearchDescription("hit");
  platform.PressDuringBusy(Key{false, 'x'}, 3);
  platform.PressDuringBusy(Key{true, KeyDown}, 3);
  EXPECT_EQ(RunSearch(), -1);
  EXPECT_EQ(TextAt(20, 20, 23), "Total Matches: 30 of 31");
  EXPECT_EQ(TextAt(9, 18, 5), "hit 1");  // the Down did not reach the list
}

TEST_F(SearchDialog, NoMatchOffersAnotherTryWithTheSameMemory) {
  OpenHits(3);
  SearchDescription("zzz");
  EXPECT_EQ(RunSearch(), -1);
  EXPECT_EQ(TextAt(22, 9, 39), "No matches were found!  Try again?  y/n");
  EXPECT_EQ(FgAt(22, 9), Cyan);
  EXPECT_EQ(FgAt(22, 33), Yellow);
  EXPECT_EQ(tk().CellAttr(22, 45), Attr(Black, Red));
  // Four records were searched: the three hits and the start record.
  EXPECT_EQ(TextAt(20, 7, 24), "Searching: 4   Found: 0 ");
  EXPECT_EQ(SoundsWithoutTicks(), std::vector<std::string>{"alarm"});

  // The first Enter takes Description and the second the remembered "zzz". The box ignores x and
  // accepts a capital Y as well as a small y.
  Keys({KeyEnter, KeyEnter, 'x', 'Y'});
  EXPECT_EQ(RunSearch(), -1);
  EXPECT_EQ(tk().CellAttr(15, 17), Attr(Black, Cyan));  // a fresh menu on Description
  EXPECT_EQ(TextAt(23, 58, 20), "Abort Search Options");

  // Answering n ends the whole search instead of returning to the menu, and the register screen
  // comes back as it was.
  Keys({KeyEnter, KeyEnter, 'n'});
  EXPECT_EQ(RunSearch(), -2);
  EXPECT_TRUE(SameScreen(before)) << Dump();
}
