// The shared printing pieces: the printer prompt and the progress box on the
// screen, the cancellation check, and the page header's exact bytes.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "base/date_time.h"
#include "platform/platform.h"
#include "printing/printing.h"
#include "printing_fixture.h"
#include "screen/screen.h"
#include "storage/index_file.h"
#include "support/headless.h"

using PrintPieces = PrintingTest;

// The box ends at column 42 and its shadow at 43, so a label drawn from column 53 must survive.
// The prompt's 29 characters from column 5 end with a blank in column 33, still on red; the blank
// that opens " ENTER " follows in 34.
TEST_F(PrintPieces, ThePromptCoversTheLeftOfTheBandAndLeavesALabelFurtherRight) {
  OpenRegister({});
  tk().DrawKeyLabel(23, 53, "Esc", "Abort Print Options");
  ReadyPrinterPrompt(tk());
  ExpectShown({{22, 3, "\xC9", Attr(Black, Red)},
               {24, 42, "\xBC", Attr(Black, Red)},
               {25, 43, "\xB1", Attr(Gray, Black)},  // the shadow's corner
               {23, 5, "Ready your printer and press ", Attr(Cyan, Red)},
               {23, 33, " ", Attr(Cyan, Red)},
               {23, 34, " ENTER ", Attr(Black, Cyan)},
               {23, 40, " ", Attr(Black, Cyan)},
               {23, 54, "Esc"},
               {23, 59, "Abort Print Options"}});
}

// The prompt is drawn first because the progress box has to replace it. Its sounds are then
// cleared, so the one sound expected, made of three tones, can only come from PrintingInProgress.
TEST_F(PrintPieces, TheProgressBoxClearsTheBandAndSoundsThreeFallingTones) {
  OpenRegister({});
  ReadyPrinterPrompt(tk());
  ClearSounds();
  PrintingInProgress(tk());
  ASSERT_EQ(platform.sounds.size(), 1u);
  EXPECT_EQ(platform.sounds[0], (std::vector<Tone>{{3000, 2}, {2000, 2}, {1000, 2}}));
  ExpectShown({{22, 3, "\xC9", Attr(Magenta, Cyan)},
               {22, 50, "\xBB", Attr(Magenta, Cyan)},
               {23, 5, "Printing in progress--   ", Attr(Brown, Cyan)},
               {23, 30, "Please stand by...", Attr(Black, Cyan)},
               {23, 58, "Esc", Attr(Yellow, Blue)},
               {23, 63, "Cancel Printing", Attr(Cyan, Blue)},
               // The register screen's label is gone; the band is shaded again.
               {25, 1, "\xB1\xB1\xB1", Attr(Blue, Cyan)},
               {22, 79, "\xB1\xB1", Attr(Blue, Cyan)}});
  EXPECT_GT(platform.presents, 0);  // shown while the printer runs
}

// With no key waiting the check must return false at once. The extended key has the same code as
// Esc, so comparing codes without the extended flag would cancel the printout.
TEST_F(PrintPieces, OnlyAWaitingEscCancelsOtherKeysAreDropped) {
  EXPECT_FALSE(CheckPrintCancel(tk(), session));
  platform.TypeAhead(Key{false, 'x'});
  platform.TypeAhead(Key{true, 27});  // an extended key is never Esc
  platform.TypeAhead(Key{true, KeyDown});
  EXPECT_FALSE(CheckPrintCancel(tk(), session));
  EXPECT_FALSE(CheckPrintCancel(tk(), session));
  EXPECT_FALSE(CheckPrintCancel(tk(), session));
  EXPECT_EQ(platform.PendingKeys(), 0u);
  EXPECT_EQ(platform.printed, "");
  // Leaves the stream in mid-line: cancelling must end that line before the notice. At column 0
  // the same line end gives the empty line that Cancelled() begins with.
  PrinterStream::Print(tk(), session, "half a line");
  platform.TypeAhead(Key{false, KeyEsc});
  EXPECT_TRUE(CheckPrintCancel(tk(), session));
  EXPECT_EQ(platform.printed, Line("half a line") + Line("***  Printing Cancelled  ***") + "\f");
}

// Line two is as wide as the rules: 14 + 14 + 19 + 24 + 4 up to "Page", then 3 for " 3 ", makes
// 78.
TEST_F(PrintPieces, TheHeaderNamesProgramPageAccountDateAndTime) {
  session.PageNo = 3;
  PrintPageHeader(tk(), session);
  EXPECT_EQ(platform.printed, Header(3));
  std::string line2 =
      "Pennyrol, v1.2" + std::string(14, ' ') + "Credit Card Account" + std::string(24, ' ') + "Page 3 ";
  EXPECT_EQ(line2.size(), 78u);
  EXPECT_NE(platform.printed.find(Line(line2)), std::string::npos);
}

// The page number is not padded, so the 75 characters of the lead grow to 78 or 79. Both stay
// below 80, where the stream would end the line itself and the header's own line end would add an
// empty line.
TEST_F(PrintPieces, PageNumbersNineAndTenEndLineTwoAtColumns78And79) {
  std::string lead =
      "Pennyrol, v1.2" + std::string(14, ' ') + "Credit Card Account" + std::string(24, ' ') + "Page";
  for (int page : {9, 10}) {
    SCOPED_TRACE(page);
    // Clears only the captured bytes; the column needs no reset because a header finishes with a
    // complete line.
    platform.printed.clear();
    session.PageNo = static_cast<int16_t>(page);
    PrintPageHeader(tk(), session);
    std::string expected = Line(std::string(78, '\xC4')) + Line(lead + (page == 9 ? " 9 " : " 10 "));
    EXPECT_EQ(platform.printed.substr(0, expected.size()), expected);
  }
}

// These values fill their places, 16 characters for the type and 18 for the number, so the blanks
// that follow VISA and 4000 in Header() do not appear.
TEST_F(PrintPieces, TheAccountPrintsAsStoredAndTheClockWithLeadingZeros) {
  session.CurrentRecord.SetField(TypeCardField, "American Express");
  session.CurrentRecord.SetField(AccountNumberField, "3700-123456-78901X");
  platform.clock = DateTime{2003, 7, 4, 14, 5, 9};
  session.PageNo = 1;
  PrintPageHeader(tk(), session);
  std::string tail =
      Line("American Express #3700-123456-78901X") + Line("Date: 07-04-2003") + Line("Time: 14:05 hrs.");
  // Guards the unsigned subtraction below, which would wrap if less than the tail had been
  // printed.
  ASSERT_GE(platform.printed.size(), tail.size());
  EXPECT_EQ(platform.printed.substr(platform.printed.size() - tail.size()), tail);
}
