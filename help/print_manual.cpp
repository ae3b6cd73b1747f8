// The manual printout: lines 4 to 354 of the manual in pages of 43 lines,
// each page under the same title block and closed by a numbered footer,
// with a closing block after the last line; or, from the later topics
// after line 356, those lines in the same pages. Esc stops it between
// lines.
#include <string>

#include "help/viewer_parts.h"
#include "printing/printing.h"
#include "screen/screen.h"
#include "base/settings.h"
#include "session/session.h"

namespace {

constexpr int kFirstPrinted = 4;
constexpr int kLastPrinted = 354;
constexpr int kLinesPerPage = 43;

// 57 rule characters or 57 asterisks.
const std::string kRuleLine(57, '\xC4');
const std::string kStarLine(57, '*');

// Sends `text` as a line of its own.
void PrintLine(Toolkit& tk, Session& s, const std::string& text) {
  PrinterStream::Print(tk, s, text);
  PrinterStream::EndLine(tk, s);
}

// Sends `text` at `column` as a line of its own.
void PrintLineAt(Toolkit& tk, Session& s, int column, const std::string& text) {
  PrinterStream::Tab(tk, s, column);
  PrintLine(tk, s, text);
}

// Starts a page: the title block, with the progress box shown anew after
// its first three lines.
void StartPage(Toolkit& tk, Session& s) {
  ++s.PageNo;
  PrintLine(tk, s, kRuleLine);
  PrintLine(tk, s, "Pennyrol, " + VersionText);
  PrintLine(tk, s, kRuleLine);
  PrintingInProgress(tk);
  PrintLine(tk, s, kStarLine);
  PrintLine(tk, s, kStarLine);
  PrintLineAt(tk, s, 22, "P e n n y r o l");
  PrintLineAt(tk, s, 22, "On-Line  Manual");
  PrintLine(tk, s, kStarLine);
  PrintLine(tk, s, kStarLine);
  PrintLine(tk, s, "");
  PrintLine(tk, s, "");
}

// The seven footer lines with the page number; the caller ends the page.
void PrintFooterLines(Toolkit& tk, Session& s) {
  PrintLine(tk, s, "");
  PrintLine(tk, s, "");
  PrintLine(tk, s, kStarLine);
  PrintLine(tk, s, kStarLine);
  PrinterStream::Tab(tk, s, 26);
  PrinterStream::Print(tk, s, "Page");
  PrinterStream::PrintNumber(tk, s, s.PageNo);
  PrinterStream::EndLine(tk, s);
  PrintLine(tk, s, kStarLine);
  PrintLine(tk, s, kStarLine);
}

// After the last manual line: the footer and the end notice.
void PrintClosingBlock(Toolkit& tk, Session& s) {
  PrintFooterLines(tk, s);
  PrintLineAt(tk, s, 26, "End  of");
  PrintLineAt(tk, s, 22, "P e n n y r o l");
  PrintLineAt(tk, s, 22, "On-Line  Manual");
  PrinterStream::FormFeed(tk);
}

// The lines printed from the part the viewer is in: the manual proper
// without its heading and closing lines, or every later line.
ManualPart PrintedLines(const Session& s) {
  ManualPart part = PartOfLine(s, s.HelpLine);
  if (part.first == 1) return {kFirstPrinted, kLastPrinted};
  return part;
}

// Prints every page of `lines`; false when the user cancelled with Esc.
bool PrintPages(Toolkit& tk, Session& s, const ManualPart& lines) {
  int next = lines.first;
  for (;;) {
    StartPage(tk, s);
    int onPage = 0;
    while (next <= lines.last && onPage < kLinesPerPage) {
      if (CheckPrintCancel(tk, s)) return false;
      PrintLine(tk, s, ManualLineText(s, next++));
      ++onPage;
    }
    if (onPage < kLinesPerPage) return true;
    PrintFooterLines(tk, s);
    PrinterStream::FormFeed(tk);
  }
}

}  // namespace

// Prints the manual after the user readied the printer; the viewer's
// screen is back on return.
void PrintManual(Toolkit& tk, Session& s) {
  tk.SaveScreen(Slot::UnderHelpPopUp);
  tk.WriteAt(22, 12, std::string(57, ' '));
  if (!PrinterReady(tk, [&tk] { tk.DrawKeyLabel(23, 59, "Esc", "Abort Printing"); })) {
    tk.RestoreScreen(Slot::UnderHelpPopUp);
    return;
  }
  PrinterStream::Reset(s);
  bool finished = PrintPages(tk, s, PrintedLines(s));
  tk.RestoreScreen(Slot::UnderHelpPopUp);
  if (finished) PrintClosingBlock(tk, s);
  PrinterStream::EndPrintout(tk);
}
