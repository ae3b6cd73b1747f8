// The printout of a screen's table: the page header, the column heads
// between rules, the lines 50 to a page and the closing lines, behind the
// printer prompt of the other printouts.
#include <cstddef>
#include <string>
#include <vector>

#include "printing/printing.h"
#include "screen/screen.h"
#include "base/text.h"
#include "session/session.h"

namespace {
constexpr size_t kLinesPerPage = 50;
const std::string kTableRule(78, '*');

// A line of its own.
void PrintLine(Toolkit& tk, Session& s, const std::string& text) {
  PrinterStream::Print(tk, s, text);
  PrinterStream::EndLine(tk, s);
}

// The header, then the heads between two rules.
void PrintTablePageTop(Toolkit& tk, Session& s, const TablePrintout& table) {
  ++s.PageNo;
  if (table.subject.empty()) PrintPageHeader(tk, s);
  else PrintPageHeader(tk, s, table.subject);
  PrintingInProgress(tk);
  PrintLine(tk, s, kTableRule);
  PrintLine(tk, s, table.heads);
  PrintLine(tk, s, kTableRule);
}

// Every page; stops when the user cancels with Esc.
void PrintTablePages(Toolkit& tk, Session& s, const TablePrintout& table) {
  size_t next = 0;
  for (;;) {
    PrintTablePageTop(tk, s, table);
    for (size_t lines = 0; lines < kLinesPerPage && next < table.lineCount; ++lines) {
      if (CheckPrintCancel(tk, s)) return;
      PrintLine(tk, s, table.line(next++));
    }
    if (next >= table.lineCount && !table.closing.empty()) {
      PrintLine(tk, s, kTableRule);
      for (const std::string& text : table.closing) PrintLine(tk, s, text);
    }
    PrintLine(tk, s, kTableRule);
    PrinterStream::FormFeed(tk);
    if (next >= table.lineCount) return;
  }
}
}  // namespace

// Texts a blank apart, each in its own width.
std::string JoinColumns(const std::vector<std::string>& texts, const std::vector<int>& widths) {
  std::string line;
  for (size_t k = 0; k < texts.size() && k < widths.size(); ++k) {
    if (k > 0) line += ' ';
    line += PadTo(texts[k], static_cast<size_t>(widths[k]));
  }
  return TrimRight(line);
}

// The prompt's Esc label replaces the screen's own; the screen comes back
// as it was on every way out.
void PrintTable(Toolkit& tk, Session& s, const TablePrintout& table) {
  SavedScreen saved(tk, Slot::UnderPopUp);
  tk.ClearBottomBand();
  if (!PrinterReady(tk, [&tk] { tk.DrawKeyLabel(23, 59, "Esc", "Abort Printing"); })) return;
  PrinterStream::Reset(s);
  PrintTablePages(tk, s, table);
  PrinterStream::EndPrintout(tk);
}
