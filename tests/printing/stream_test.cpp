// The printer stream's line rules, tabbing, number form and printer faults,
// checked on the exact bytes the printer receives.
#include "printing_fixture.h"

using PrinterStreamTest = PrintingTest;

TEST_F(PrinterStreamTest, ALineOfExactlyEightyEndsItselfSoAnExplicitEndAddsAnEmptyLine) {
  std::string eighty(80, 'x');
  PrinterStream::Print(eighty);
  EXPECT_EQ(PrinterStream::Column(), 0);
  PrinterStream::EndLine();
  EXPECT_EQ(platform.printed, Line(eighty) + Line(""));
}

TEST_F(PrinterStreamTest, ATextThatWouldNotFitStartsOnANewLine) {
  std::string text(65, 'n');
  struct Case { int column; std::string expected; };
  for (const Case& c : {Case{47, std::string(46, '.') + Line("") + text},
                        Case{10, std::string(9, '.') + text},
                        Case{16, std::string(15, '.') + text + Line("")}}) {
    SCOPED_TRACE(c.column);
    platform.printed.clear();
    PrinterStream::Reset();
    PrinterStream::Print(std::string(c.column - 1, '.'));
    PrinterStream::Print(text);
    EXPECT_EQ(platform.printed, c.expected);
  }
}

TEST_F(PrinterStreamTest, ATextLongerThanALineStaysOnItsLineAndBreaksAtEighty) {
  PrinterStream::Print("abcde");
  PrinterStream::Print(std::string(100, 'L'));
  EXPECT_EQ(platform.printed, Line("abcde" + std::string(75, 'L')) + std::string(25, 'L'));
  EXPECT_EQ(PrinterStream::Column(), 25);
}

TEST_F(PrinterStreamTest, ControlCharactersDoNotAdvanceTheColumn) {
  PrinterStream::Print("ab");
  PrinterStream::FormFeed();
  PrinterStream::Print(std::string(78, 'c'));
  EXPECT_EQ(platform.printed, "ab\f" + Line(std::string(78, 'c')));
  EXPECT_EQ(PrinterStream::Column(), 0);
}

TEST_F(PrinterStreamTest, TabPadsToTheColumnOrStartsANewLineWhenPastIt) {
  PrinterStream::Print("Date");
  PrinterStream::Tab(11);
  PrinterStream::Print("Type");
  PrinterStream::Tab(11);  // already past column 10
  PrinterStream::Print("x");
  PrinterStream::Tab(15);
  PrinterStream::Tab(15);  // already there: nothing more
  PrinterStream::Print("y");
  EXPECT_EQ(platform.printed,
            "Date      Type" + Line("") + std::string(10, ' ') + "x   y");
}

TEST_F(PrinterStreamTest, TabBeyondTheLineStopsAtItsLastColumn) {
  PrinterStream::Tab(200);
  PrinterStream::Print("z");
  EXPECT_EQ(platform.printed, Line(std::string(79, ' ') + "z"));
}

TEST_F(PrinterStreamTest, NumbersPrintWithALeadingSignPlaceAndATrailingBlank) {
  PrinterStream::Print("Page");
  PrinterStream::PrintNumber(7);
  PrinterStream::PrintNumber(-3);
  PrinterStream::PrintNumber(0);
  PrinterStream::FormFeed();
  EXPECT_EQ(platform.printed, "Page 7 -3  0 \f");
}

TEST_F(PrinterStreamTest, ANumberThatWouldNotFitMovesToTheNextLine) {
  PrinterStream::Print(std::string(77, '-'));
  PrinterStream::PrintNumber(12);
  EXPECT_EQ(platform.printed, Line(std::string(77, '-')) + " 12 ");
}

// Each printer fault ends the run with its number and nothing more is sent.
TEST_F(PrinterStreamTest, APrinterFaultEndsTheRunWithItsErrorNumber) {
  struct Case { int status; std::string report; };
  for (const Case& c : {Case{kPrinterOutOfPaper, "error 27"}, Case{kPrinterIoError, "error 57"},
                        Case{kPrinterTimeOut, "error 24"}, Case{3, "error 57"}}) {
    SCOPED_TRACE(c.status);
    platform.printerStatus = c.status;
    std::string message;
    try {
      PrinterStream::Print("hello");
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
