// The register listing byte for byte: whole account and date ranges, page
// breaks at 50 lines, cancelling, and the dialog's keys, dates and memory.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "base/fatal_error.h"
#include "platform/memory_platform.h"
#include "platform/platform.h"
#include "printing/printing.h"
#include "printing_fixture.h"
#include "screen/screen.h"
#include "storage/index_file.h"
#include "support/headless.h"
#include "support/register_files.h"

namespace {
// Four days of March 1990; the fifth holds three transactions.
const std::vector<StoredRecord> kMarch = {
    {"03-04-90", "PURC", "Books", -1250},  {"03-05-90", "PAYM", "Thanks", 5000},
    {"03-05-90", "CASH", "Teller", -2000}, {"03-05-90", "INT ", "Interest", -75},
    {"03-06-90", "PURC", "Shoes", -4999},
};
}  // namespace

// A test opens a register, queues the keys the user will press, then runs the print dialog and
// compares the platform's recorded bytes. RunPrint gives -2 once the dialog has finished, whether
// it printed or was left with Esc, and -1 when the queued keys run out while it still waits for
// one. That is how the tests stop at a screen to look at it.
class RegisterListing : public PrintingTest {
 protected:
  // The listing lines of kMarch entries first..last (1-based), with the
  // balances of a start balance of 100.00.
  static std::string MarchLines(int first, int last) {
    // The last column is a running balance: 100.00 - 12.50 = 87.50, then + 50.00 = 137.50, and so
    // on. These texts therefore fit only a register opened with kMarch and a start balance of
    // 10000 cents.
    static const char* const lines[] = {
        "03-04-90  PURC  Books                                 $    -12.50  $     87.50",
        "03-05-90  PAYM  Thanks                                $     50.00  $    137.50",
        "03-05-90  CASH  Teller                                $    -20.00  $    117.50",
        "03-05-90  INT   Interest                              $     -0.75  $    116.75",
        "03-06-90  PURC  Shoes                                 $    -49.99  $     66.76",
    };
    std::string out;
    for (int i = first; i <= last; ++i) out += Line(lines[i - 1]);
    return out;
  }
  // Chooses "From Date to Date", types the two dates and prints.
  void PrintRange(const std::string& from, const std::string& to) {
    // Down reaches the date option only when the first option is preselected. With a remembered
    // choice of 2 it would wrap back to the whole account, so tests that open the dialog
    // repeatedly set PrintChoice to 0 first.
    Keys({Ext(KeyDown), KeyEnter});
    platform.Type(from);
    Keys({KeyEnter});
    platform.Type(to);
    // The first Enter closes the ending date, the second answers the printer prompt.
    Keys({KeyEnter, KeyEnter});
  }
};

TEST_F(RegisterListing, OnlyTheStartRecordPrintsOnePageAndTheScreenComesBack) {
  OpenRegister({}, -12550);
  // One Enter takes the preselected whole account, the other answers the printer prompt.
  Keys({KeyEnter, KeyEnter});
  EXPECT_EQ(RunPrint(), -2);
  EXPECT_EQ(platform.printed, PageTop(1) + StartLine("-125.50") + PageEnd());
  EXPECT_EQ(Dump(), BeforeDump());
  EXPECT_EQ(SoundsWithoutTicks(), std::vector<std::string>{"tones"});
}

TEST_F(RegisterListing, FiftyRecordsFillPageOneAndPageTwoHoldsOnlyItsHeads) {
  OpenItems(49);
  Keys({KeyEnter, KeyEnter});
  EXPECT_EQ(RunPrint(), -2);
  std::string expected =
      PageTop(1) + StartLine("0.00") + ItemLines(1, 49) + PageEnd() + PageTop(2) + PageEnd();
  EXPECT_EQ(platform.printed, expected);
  // The progress box sounds its tones at the start of each page.
  EXPECT_EQ(SoundsWithoutTicks(), (std::vector<std::string>{"tones", "tones"}));
}

// With the start record there are 51 lines: the start line and items 1 to 49 on page one, item 50
// alone on page two.
TEST_F(RegisterListing, FiftyOneRecordsPutOneLineOnPageTwo) {
  OpenItems(50);
  Keys({KeyEnter, KeyEnter});
  EXPECT_EQ(RunPrint(), -2);
  EXPECT_EQ(platform.printed, PageTop(1) + StartLine("0.00") + ItemLines(1, 49) + PageEnd() + PageTop(2) +
                                  ItemLine(50) + PageEnd());
}

TEST_F(RegisterListing, AOneDayRangePrintsThatDayInRegisterOrder) {
  OpenRegister(kMarch, 10000);
  // Both texts mean the same day, so this also covers slashes against dots and a four-digit
  // against a two-digit year.
  PrintRange("3/5/1990", "3.5.90");
  EXPECT_EQ(RunPrint(), -2);
  // The start line is missing because its date lies before the range. The balances still count
  // what was left out: the first line printed shows 137.50, which includes the 12.50 purchase of
  // the day before.
  EXPECT_EQ(platform.printed, PageTop(1) + MarchLines(2, 4) + PageEnd());
  EXPECT_EQ(Dump(), BeforeDump());
}

TEST_F(RegisterListing, ARangeFromTheFirstDayLeavesOutOnlyTheLaterDays) {
  OpenRegister(kMarch, 10000);
  // The range begins on the start record's own date, 01-01-90, so the start line belongs to it,
  // unlike in a range that begins later.
  PrintRange("1-1-90", "3-5-90");
  EXPECT_EQ(RunPrint(), -2);
  EXPECT_EQ(platform.printed, PageTop(1) + StartLine("100.00") + MarchLines(1, 4) + PageEnd());
}

// A register across the year 2000: the range runs from 1999 into 2000,
// and 2000 is no date before a 1998 start.
TEST_F(RegisterListing, ARangeAcrossTheYear2000TakesTheDatesInBetween) {
  // With two-digit years "00" sorts before "98" and "99" as plain text, so a comparison without
  // the century would refuse the end date or miss the middle record. The balance of that record is
  // -1.00 - 2.00 = -3.00, again counting the record before the range.
  OpenRegister({{"12-30-99", "PURC", "Old", -100},
                {"01-01-00", "PURC", "New", -200},
                {"02-01-00", "PURC", "Later", -300}},
               0, "06-01-98");
  PrintRange("12/31/99", "1/31/00");
  EXPECT_EQ(RunPrint(), -2);
  EXPECT_EQ(SoundsWithoutTicks(), std::vector<std::string>{"tones"}) << "both dates taken";
  EXPECT_EQ(platform.printed,
            PageTop(1) +
                Line("01-01-00  PURC  New                                   $     -2.00  $     -3.00") +
                PageEnd());
}

TEST_F(RegisterListing, AStartAfterTheEndPrintsOnePageWithoutLines) {
  OpenRegister(kMarch, 10000);
  // Each date lies within the register, so each is accepted. Their order is not checked against
  // each other, and the listing simply finds no line to print.
  PrintRange("3/6/90", "3/4/90");
  EXPECT_EQ(RunPrint(), -2);
  EXPECT_EQ(platform.printed, PageTop(1) + PageEnd());
}

TEST_F(RegisterListing, EscBeforeTheFirstLineOfPageTwoCancelsRightAfterTheHeads) {
  OpenItems(59);
  Keys({KeyEnter, KeyEnter});
  // The 50 lines of page one pass their checks first. By the time the key is seen the page break
  // has already been made, so the cancel notice follows the heads of page two.
  platform.PressDuringBusy(Key{false, KeyEsc}, 50);  // seen at the 51st line's check
  EXPECT_EQ(RunPrint(), -2);
  EXPECT_EQ(platform.printed,
            PageTop(1) + StartLine("0.00") + ItemLines(1, 49) + PageEnd() + PageTop(2) + Cancelled());
  // One job for the printer, ending with the printout's last byte.
  EXPECT_EQ(platform.jobEnds, std::vector<size_t>{platform.printed.size()});
  EXPECT_EQ(Dump(), BeforeDump());
}

TEST_F(RegisterListing, OtherKeysDuringPrintingAreDropped) {
  OpenItems(3);
  Keys({KeyEnter, KeyEnter});
  platform.PressDuringBusy(Key{false, 'x'}, 1);
  platform.PressDuringBusy(Key{true, KeyDown}, 1);
  EXPECT_EQ(RunPrint(), -2);
  EXPECT_EQ(platform.printed, PageTop(1) + StartLine("0.00") + ItemLines(1, 3) + PageEnd());
  // One job for the printer, ending with the printout's last byte.
  EXPECT_EQ(platform.jobEnds, std::vector<size_t>{platform.printed.size()});
  // The keys were read and thrown away during printing, not left queued for whatever reads the
  // keyboard next.
  EXPECT_EQ(platform.PendingKeys(), 0u);
}

TEST_F(RegisterListing, TheDialogCoversTheKeyBandAndOffersBothOptions) {
  OpenRegister(kMarch);
  // No keys are queued, so the run stops at the dialog's first wait with everything still on the
  // screen.
  EXPECT_EQ(RunPrint(), -1);
  ExpectShown({{19, 5, std::string(72, ' ')},
               {19, 78, "\xBA"},  // the window frame stays
               {10, 20, "\xC9", Attr(Black, Magenta)},
               {16, 47, "\xBC", Attr(Black, Magenta)},
               {8, 24, "Printing Options-", Attr(Blue, White)},
               {11, 24, "Print the-", Attr(Cyan, Magenta)},
               {12, 24, "\xC9", Attr(Black, Brown)},
               {15, 44, "\xBC", Attr(Black, Brown)},
               {13, 26, "Whole Account", Attr(Black, Cyan)},
               {14, 26, "From Date to Date", Attr(Blue, Brown)},
               {23, 3, "\x18\x19", Attr(Yellow, Blue)},
               {23, 7, "Browse", Attr(Cyan, Blue)},
               {23, 17, "\x11\xD9"},
               {23, 21, "Select"},
               {23, 54, "Esc"},
               {23, 59, "Abort Print Options"}});
  // Columns 5 and 76 are the two ends of the 72 blanks checked above. Blanks look alike in any
  // background, so the colour is tested separately.
  EXPECT_EQ(BgAt(19, 5), Black);
  EXPECT_EQ(BgAt(19, 76), Black);
}

TEST_F(RegisterListing, WholeAccountShowsItsBoxBesideThePrinterPrompt) {
  OpenRegister(kMarch);
  Keys({KeyEnter});
  EXPECT_EQ(RunPrint(), -1);
  ExpectShown({{13, 26, "Print the", Attr(LightCyan, Brown)},
               {14, 26, "Whole Account-", Attr(LightCyan, Brown)},
               {15, 41, "\xBC", Attr(Black, Brown)},
               {23, 5, "Ready your printer and press "},
               {22, 2, "\xB1"},  // the Browse label is gone
               {23, 59, "Abort Print Options"}});
}

TEST_F(RegisterListing, TheOptionKeysMoveTheChoiceAndEscKeepsIt) {
  struct Case {
    std::vector<int> keys;
    int choice;
  };
  // Choice 1 is the whole account and 2 the date range; a stored 0 starts on the first. With two
  // options Up, Down and Space all switch to the other one, so two presses return to 1, and keys
  // without a meaning here leave it at 1.
  for (const Case& c : {Case{{Ext(KeyDown)}, 2}, Case{{Ext(KeyDown), Ext(KeyDown)}, 1}, Case{{Ext(KeyUp)}, 2},
                        Case{{KeySpace}, 2}, Case{{Ext(KeyUp), Ext(KeyUp)}, 1}, Case{{'x', Ext(KeyF2)}, 1}}) {
    SCOPED_TRACE(c.choice);
    session.PrintChoice = 0;
    OpenRegister(kMarch);
    for (int key : c.keys) Keys({key});
    Keys({KeyEsc});
    EXPECT_EQ(RunPrint(), -2);
    EXPECT_EQ(session.PrintChoice, c.choice);
    EXPECT_EQ(Dump(), BeforeDump());
  }
  EXPECT_EQ(platform.printed, "");
}

TEST_F(RegisterListing, TheLastChoiceIsPreselectedInAnotherAccount) {
  OpenRegister(kMarch);
  Keys({Ext(KeyDown), KeyEsc});
  EXPECT_EQ(RunPrint(), -2);
  // Another card type makes the next register a different account, while the session, and the
  // choice of 2 kept in it, stays the same.
  session.CurrentRecord.SetField(TypeCardField, "MasterCard");
  OpenRegister({}, 500, "06-01-91");
  EXPECT_EQ(RunPrint(), -1);
  // The highlight has changed sides: the date option now has the colours of the chosen entry and
  // the whole account those of the other.
  EXPECT_EQ(tk().CellAttr(14, 26), Attr(Black, Cyan));
  EXPECT_EQ(tk().CellAttr(13, 26), Attr(Blue, Brown));
}

TEST_F(RegisterListing, ThePrinterPromptTakesOnlyEnterOrEsc) {
  OpenRegister(kMarch);
  // Space moves the choice in the option list but must do nothing at this prompt, so it is among
  // the keys tried.
  Keys({KeyEnter, 'x', KeySpace, Ext(KeyF2), KeyEsc});
  EXPECT_EQ(RunPrint(), -2);
  EXPECT_EQ(platform.printed, "");
  EXPECT_EQ(platform.jobEnds, std::vector<size_t>{});  // nothing for the printer
  EXPECT_EQ(Dump(), BeforeDump());
  EXPECT_EQ(platform.PendingKeys(), 0u);
}

// A refused date sounds the alarm and the field offers the register's date
// again, whatever was typed.
TEST_F(RegisterListing, RefusedRangeDatesAreOfferedAgainFromTheRegistersDates) {
  struct Case {
    std::string start, end;
    int row, col;
    std::string offered;
  };
  // Row 12 holds the starting date and row 15 the ending date. The register's dates run from
  // 01-01-90, its start record, to 03-06-90, its last transaction, and a refused field offers the
  // end of that span it belongs to.
  for (const Case& c : {Case{"12/31/89", "", 12, 27, "01-01-90"},      // before the first date
                        Case{"13/1/90", "", 12, 27, "01-01-90"},       // not a date
                        Case{"3/5/90", "3/7/90", 15, 25, "03-06-90"},  // after the last date
                        Case{"3/5/90", "3/0/90", 15, 25, "03-06-90"}}) {
    SCOPED_TRACE(c.start + " " + c.end);
    session.PrintChoice = 0;
    OpenRegister(kMarch, 10000);
    ClearSounds();
    Keys({Ext(KeyDown), KeyEnter});
    platform.Type(c.start);
    Keys({KeyEnter});
    // An empty end marks a case whose starting date is already refused, so the ending field is not
    // reached.
    if (!c.end.empty()) {
      platform.Type(c.end);
      Keys({KeyEnter});
    }
    EXPECT_EQ(RunPrint(), -1);
    // Exactly one alarm also shows that in the last two cases the starting date was accepted
    // without a sound.
    EXPECT_EQ(SoundsWithoutTicks(), std::vector<std::string>{"alarm"});
    EXPECT_EQ(TextAt(c.row, c.col, 8), c.offered);
    EXPECT_EQ(tk().CellAttr(c.row, c.col), Attr(Black, Cyan));
  }
  EXPECT_EQ(platform.printed, "");
}

TEST_F(RegisterListing, AcceptedDatesShowAsEnteredBeforeThePrinterPrompt) {
  OpenRegister(kMarch, 10000);
  Keys({Ext(KeyDown), KeyEnter});
  platform.Type("1/1/89");  // refused, then the offered date is accepted as it is
  Keys({KeyEnter, KeyEnter});
  // The date is shown with its digits filled out but keeps the four-digit year, so it takes ten
  // columns, 25 to 34. The attribute check on column 34 below makes sure the accepted colour
  // reaches the last digit.
  platform.Type("3/4/1990");
  Keys({KeyEnter});
  EXPECT_EQ(RunPrint(), -1);
  ExpectShown({{11, 22, "Enter the starting date,", Attr(Cyan, Magenta)},
               {12, 22, "from", Attr(Cyan, Magenta)},
               {12, 27, "01-01-90", Attr(LightCyan, Magenta)},
               {14, 22, "Enter the ending date,", Attr(Cyan, Magenta)},
               {15, 22, "to", Attr(Cyan, Magenta)},
               {15, 25, "03-04-1990", Attr(LightCyan, Magenta)},
               {23, 5, "Ready your printer and press "}});
  EXPECT_EQ(tk().CellAttr(15, 34), Attr(LightCyan, Magenta));
  EXPECT_EQ(platform.printed, "");
}

TEST_F(RegisterListing, EscInADateFieldLeavesBeforeTheDateIsChecked) {
  for (bool inEnd : {false, true}) {
    SCOPED_TRACE(inEnd);
    session.PrintChoice = 0;
    OpenRegister(kMarch);
    ClearSounds();
    Keys({Ext(KeyDown), KeyEnter});
    if (inEnd) {
      // Enter accepts the offered starting date, which moves on to the ending field.
      Keys({KeyEnter});
      // Neither this nor "xx" is a date, so a check made before leaving would sound the alarm, and
      // the list of sounds would not be empty.
      platform.Type("99/99");
    } else {
      platform.Type("xx");
    }
    Keys({KeyEsc});
    EXPECT_EQ(RunPrint(), -2);
    EXPECT_EQ(SoundsWithoutTicks(), std::vector<std::string>{});
    EXPECT_EQ(Dump(), BeforeDump());
  }
  EXPECT_EQ(platform.printed, "");
}

// A printer command that fails or hangs when handed the job: error 57 or
// 24 with what went wrong, and the register as it was.
TEST_F(RegisterListing, AFailedPrinterCommandEndsTheRunWithItsError) {
  const struct {
    int status;
    const char* failure;
    const char* report;
  } cases[] = {
      {kPrinterIoError, "lp exited with status 1 (lp: no such printer)",
       "Pennyrol: error 57: printer command failed: lp exited with status 1 (lp: no such printer)"},
      {kPrinterTimeOut, "lp did not finish in time",
       "Pennyrol: error 24: printer time-out: lp did not finish in time"},
  };
  for (const auto& c : cases) {
    OpenRegister(kMarch, 10000);
    // The platform is shared by the cases, so the jobs of the previous one are forgotten before
    // this one's are counted.
    platform.jobEnds.clear();
    platform.jobStatus = c.status;
    platform.jobFailure = c.failure;
    Keys({KeyEnter, KeyEnter});
    std::string message;
    try {
      // Called directly, so that the FatalFailure can be caught here and turned into the exit
      // message and status. Returning normally is itself a failure of the test.
      PrintRegister(tk(), session);
      ADD_FAILURE() << "the run went on";
    } catch (const FatalFailure& failure) {
      ProgramExit exit = EndedBy(failure);
      message = exit.message;
      EXPECT_EQ(exit.status, 1);
    }
    EXPECT_EQ(message, c.report);
    // The job was handed over once and not tried again after the failure.
    EXPECT_EQ(platform.jobEnds.size(), 1u);
    EXPECT_EQ(ReadFileBytes("00000001.Dat"), registerBytes);
  }
}

TEST_F(RegisterListing, APrinterFaultEndsTheRunAndLeavesTheRegisterAlone) {
  OpenRegister(kMarch, 10000);
  // Here the printer itself reports the fault, unlike a job status that comes back on handing over
  // a finished job, so not a single byte may have been printed.
  platform.printerStatus = kPrinterOutOfPaper;
  Keys({KeyEnter, KeyEnter});
  EXPECT_NE(RunPrint(), -2);
  EXPECT_EQ(platform.printed, "");
  EXPECT_EQ(ReadFileBytes("00000001.Dat"), registerBytes);
}
