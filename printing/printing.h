// Register printing: the printer stream with its line rules, the printer
// prompts, the page header, cancelling, and the register listing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "screen/screen.h"
#include "session/session.h"
#include "storage/register_file.h"

// The channel to the printer (the toolkit's device): code page 437 bytes,
// the session's column counter and the line rules. A failing printer ends
// the run (27 out of paper, 57 I/O error, 24 time-out).
namespace PrinterStream {
// Sends a text item under the line rules.
void Print(Toolkit& tk, Session& s, const std::string& text);
// Moves the print position to column n (1-based).
void Tab(Toolkit& tk, Session& s, int n);
// Sends a whole number in the number form.
void PrintNumber(Toolkit& tk, Session& s, int64_t n);
// Carriage return and line feed.
void EndLine(Toolkit& tk, Session& s);
// Character 12 alone.
void FormFeed(Toolkit& tk);
// The current column counter.
int Column(const Session& s);
// Starts a new printout: column 0 and PageNo 0.
void Reset(Session& s);
// Ends the printout, complete or cancelled, and hands it to the printer.
void EndPrintout(Toolkit& tk);
}  // namespace PrinterStream

// Draws the prompt to ready the printer; the caller waits for Enter or Esc.
void ReadyPrinterPrompt(Toolkit& tk);
// The prompt, then `drawEscLabel` (how this printout names its Esc), then
// the wait: true on Enter, false on Esc, other keys ignored.
bool PrinterReady(Toolkit& tk, const std::function<void()>& drawEscLabel = nullptr);
// Draws the progress box with its Esc label and sounds three tones.
void PrintingInProgress(Toolkit& tk);
// True when a waiting Esc has cancelled the printout (the cancellation lines
// are then printed); any other waiting key is dropped.
bool CheckPrintCancel(Toolkit& tk, Session& s);
// The six header lines for PageNo and the current account.
void PrintPageHeader(Toolkit& tk, Session& s);
// The same with `subject` in place of the account, for a printout of more
// than one card.
void PrintPageHeader(Toolkit& tk, Session& s, const std::string& subject);

struct TransactionRecord;
// The column heads of a transaction listing: Date, Type, Description and
// Amount, with Balance at column 68 when `withBalance`; ends the line.
void PrintTransactionHeads(Toolkit& tk, Session& s, bool withBalance);
// One transaction in the listing columns (date, type, description, amount
// and, when `withBalance`, the running balance); ends the line.
void PrintTransactionLine(Toolkit& tk, Session& s, const TransactionRecord& record, bool withBalance);

// A table that a screen prints with F2: under the page header (naming
// `subject`, or the current account when it is empty) a rule, the heads and
// a rule, then the lines 50 to a page, each page closed by a rule and a form
// feed; after the last line, the closing lines (a total) after a rule.
struct TablePrintout {
  std::string subject;
  std::string heads;
  size_t lineCount = 0;
  std::function<std::string(size_t)> line;  // line k, from 0
  std::vector<std::string> closing;
};
// The printer prompt over the screen, then the table; Esc at the prompt or
// while printing stops it, and the screen comes back as it was.
void PrintTable(Toolkit& tk, Session& s, const TablePrintout& table);
// The texts a blank apart, each blank-padded or cut to its width, without
// trailing blanks: a line of a printed table.
std::string JoinColumns(const std::vector<std::string>& texts, const std::vector<int>& widths);

// F2 on the register screen: the print dialog and the register listing.
void PrintRegister(Toolkit& tk, Session& s);
