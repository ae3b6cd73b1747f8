// The printer stream's line rules, tabbing, number form and printer faults,
// checked on the exact bytes the printer receives.
#include <gtest/gtest.h>

#include <string>

#include "base/fatal_error.h"
#include "platform/memory_platform.h"
#include "platform/platform.h"
#include "printing/printing.h"
#include "printing_fixture.h"

using PrinterStreamTest = PrintingTest;

// The eightieth character ends the line and returns the column to 0, so a caller that fills a line
// and then calls EndLine gets an empty line as well.
TEST_F(PrinterStreamTest, ALineOfExactlyEightyEndsItselfSoAnExplicitEndAddsAnEmptyLine) {
  std::string eighty(80, 'x');
  PrinterStream::Print(tk(), session, eighty);
  EXPECT_EQ(PrinterStream::Column(session), 0);
  PrinterStream::EndLine(tk(), session);
  EXPECT_EQ(platform.printed, Line(eighty) + Line(""));
}

// Columns count from 1 here, so column 47 means 46 dots are already printed. Adding 65 gives 111,
// which moves the text down; 9 dots give 74, which fits; 15 give exactly 80, which fits and ends
// the line.
TEST_F(PrinterStreamTest, ATextThatWouldNotFitStartsOnANewLine) {
  std::string text(65, 'n');
  struct Case {
    int column;
    std::string expected;
  };
  for (const Case& c :
       {Case{47, std::string(46, '.') + Line("") + text}, Case{10, std::string(9, '.') + text},
        Case{16, std::string(15, '.') + text + Line("")}}) {
    SCOPED_TRACE(c.column);
    platform.printed.clear();
    // Clearing the captured bytes does not move the column. Without the reset, the second case
    // would start at 65, where the first one stopped.
    PrinterStream::Reset(session);
    PrinterStream::Print(tk(), session, std::string(c.column - 1, '.'));
    PrinterStream::Print(tk(), session, text);
    EXPECT_EQ(platform.printed, c.expected);
  }
}

// A new line could not hold 100 characters either, so the text starts where it is: 75 fill the
// line after "abcde" and 25 run on.
TEST_F(PrinterStreamTest, ATextLongerThanALineStaysOnItsLineAndBreaksAtEighty) {
  PrinterStream::Print(tk(), session, "abcde");
  PrinterStream::Print(tk(), session, std::string(100, 'L'));
  EXPECT_EQ(platform.printed, Line("abcde" + std::string(75, 'L')) + std::string(25, 'L'));
  EXPECT_EQ(PrinterStream::Column(session), 25);
}

// The column stays at 2 across the form feed, so 78 more characters reach 80 and end the line. Had
// it gone back to 0, no line end would follow.
TEST_F(PrinterStreamTest, ControlCharactersDoNotAdvanceTheColumn) {
  PrinterStream::Print(tk(), session, "ab");
  PrinterStream::FormFeed(tk());
  PrinterStream::Print(tk(), session, std::string(78, 'c'));
  EXPECT_EQ(platform.printed, "ab\f" + Line(std::string(78, 'c')));
  EXPECT_EQ(PrinterStream::Column(session), 0);
}

// Tab 11 leaves ten places before the next text. "Type" ends in place 14, so the second Tab 11
// ends the line and pads ten blanks; x is the eleventh character, and Tab 15 adds three blanks.
TEST_F(PrinterStreamTest, TabPadsToTheColumnOrStartsANewLineWhenPastIt) {
  PrinterStream::Print(tk(), session, "Date");
  PrinterStream::Tab(tk(), session, 11);
  PrinterStream::Print(tk(), session, "Type");
  PrinterStream::Tab(tk(), session, 11);  // already past column 10
  PrinterStream::Print(tk(), session, "x");
  PrinterStream::Tab(tk(), session, 15);
  PrinterStream::Tab(tk(), session, 15);  // already there: nothing more
  PrinterStream::Print(tk(), session, "y");
  EXPECT_EQ(platform.printed, "Date      Type" + Line("") + std::string(10, ' ') + "x   y");
}

// The padding stops at 79 blanks, so z takes the eightieth place and ends the line.
TEST_F(PrinterStreamTest, TabBeyondTheLineStopsAtItsLastColumn) {
  PrinterStream::Tab(tk(), session, 200);
  PrinterStream::Print(tk(), session, "z");
  EXPECT_EQ(platform.printed, Line(std::string(79, ' ') + "z"));
}

TEST_F(PrinterStreamTest, NumbersPrintWithALeadingSignPlaceAndATrailingBlank) {
  PrinterStream::Print(tk(), session, "Page");
  PrinterStream::PrintNumber(tk(), session, 7);
  PrinterStream::PrintNumber(tk(), session, -3);
  PrinterStream::PrintNumber(tk(), session, 0);
  PrinterStream::FormFeed(tk());
  EXPECT_EQ(platform.printed, "Page 7 -3  0 \f");
}

// The trailing blank counts towards the fit: 77 + 4 is 81, so the number moves down whole, with
// its leading blank.
TEST_F(PrinterStreamTest, ANumberThatWouldNotFitMovesToTheNextLine) {
  PrinterStream::Print(tk(), session, std::string(77, '-'));
  PrinterStream::PrintNumber(tk(), session, 12);
  EXPECT_EQ(platform.printed, Line(std::string(77, '-')) + " 12 ");
}

// Each printer fault ends the run with its number and nothing more is sent.
TEST_F(PrinterStreamTest, APrinterFaultEndsTheRunWithItsErrorNumber) {
  struct Case {
    int status;
    std::string report;
  };
  for (const Case& c : {Case{kPrinterOutOfPaper, "error 27"}, Case{kPrinterIoError, "error 57"},
                        Case{kPrinterTimeOut, "error 24"}, Case{3, "error 57"}}) {
    SCOPED_TRACE(c.status);
    platform.printerStatus = c.status;
    std::string message;
    try {
      // Print has to throw here. If it returns, the next line records the failure and the message
      // stays empty, so the searches below fail too.
      PrinterStream::Print(tk(), session, "hello");
      ADD_FAILURE() << "the run went on";
    } catch (const FatalFailure& failure) {
      ProgramExit exit = EndedBy(failure);
      message = exit.message;
      EXPECT_NE(exit.status, 0);
    }
    EXPECT_NE(message.find(c.report), std::string::npos) << message;
    EXPECT_NE(message.find("Pennyrol.Prn"), std::string::npos) << message;
    EXPECT_EQ(platform.printed, "");
  }
}
