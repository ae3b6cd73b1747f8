// The manual printout: lines 4 to 354 of the manual in pages of 43 lines,
// each page under the same title block and closed by a numbered footer,
// with a closing block after the last line. Esc stops it between lines.
#include <string>

#include "help/help.h"
#include "printing/printing.h"
#include "screen/screen.h"
#include "base/fatal_error.h"
#include "base/settings.h"
#include "base/text.h"

namespace {

constexpr int kFirstPrinted = 4;
constexpr int kLastPrinted = 354;
constexpr int kLinesPerPage = 43;

// 57 rule characters or 57 asterisks.
const std::string kRuleLine(57, '\xC4');
const std::string kStarLine(57, '*');

// Sends `text` as a line of its own.
void PrintLine(const std::string& text) {
  PrinterStream::Print(text);
  PrinterStream::EndLine();
}

// Sends `text` at `column` as a line of its own.
void PrintLineAt(int column, const std::string& text) {
  PrinterStream::Tab(column);
  PrintLine(text);
}

// Starts a page: the title block, with the progress box shown anew after
// its first three lines.
void StartPage() {
  ++TheSession().PageNo;
  PrintLine(kRuleLine);
  PrintLine("Pennyrol, " + VersionText);
  PrintLine(kRuleLine);
  PrintingInProgress();
  PrintLine(kStarLine);
  PrintLine(kStarLine);
  PrintLineAt(22, "P e n n y r o l");
  PrintLineAt(22, "On-Line  Manual");
  PrintLine(kStarLine);
  PrintLine(kStarLine);
  PrintLine("");
  PrintLine("");
}

// The seven footer lines with the page number; the caller ends the page.
void PrintFooterLines() {
  PrintLine("");
  PrintLine("");
  PrintLine(kStarLine);
  PrintLine(kStarLine);
  PrinterStream::Tab(26);
  PrinterStream::Print("Page");
  PrinterStream::PrintNumber(TheSession().PageNo);
  PrinterStream::EndLine();
  PrintLine(kStarLine);
  PrintLine(kStarLine);
}

// After the last manual line: the footer and the end notice.
void PrintClosingBlock() {
  PrintFooterLines();
  PrintLineAt(26, "End  of");
  PrintLineAt(22, "P e n n y r o l");
  PrintLineAt(22, "On-Line  Manual");
  PrinterStream::FormFeed();
}

// The manual line n as loaded; empty when the manual is shorter.
std::string ManualLine(int n) {
  return n <= static_cast<int>(TheSession().HelpText.size()) ? TheSession().HelpText[n - 1] : std::string();
}

// Prints every page; false when the user cancelled with Esc.
bool PrintPages() {
  int next = kFirstPrinted;
  for (;;) {
    StartPage();
    int onPage = 0;
    while (next <= kLastPrinted && onPage < kLinesPerPage) {
      if (CheckPrintCancel()) return false;
      PrintLine(ManualLine(next++));
      ++onPage;
    }
    if (onPage < kLinesPerPage) return true;
    PrintFooterLines();
    PrinterStream::FormFeed();
  }
}


}  // namespace

// Prints the manual after the user readied the printer; the viewer's
// screen is back on return.
void PrintManual() {
  SaveScreen(Slot::UnderHelpPopUp);
  WriteAt(22, 12, std::string(57, ' '));
  if (!PrinterReady([] { DrawKeyLabel(23, 59, "Esc", "Abort Printing"); })) {
    RestoreScreen(Slot::UnderHelpPopUp);
    return;
  }
  PrinterStream::Reset();
  bool finished = PrintPages();
  RestoreScreen(Slot::UnderHelpPopUp);
  if (finished) PrintClosingBlock();
  PrinterStream::EndPrintout();
}
