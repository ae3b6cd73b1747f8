// Register printing: the printer stream with its line rules, the printer
// prompts, the page header, cancelling, and the register listing.
#pragma once

#include <cstdint>
#include <string>

#include "session/session.h"

// The channel to the printer: code page 437 bytes, a column counter and the
// line rules. A failing printer ends the run (27 out of paper, 57 I/O
// error, 24 time-out).
namespace PrinterStream {
// Sends a text item under the line rules.
void Print(const std::string& text);
// Moves the print position to column n (1-based).
void Tab(int n);
// Sends a whole number in the number form.
void PrintNumber(int64_t n);
// Carriage return and line feed.
void EndLine();
// Character 12 alone.
void FormFeed();
// The current column counter.
int Column();
// Starts a new printout: column 0 and PageNo 0.
void Reset();
// Ends the printout, complete or cancelled, and hands it to the printer.
void EndPrintout();
}  // namespace PrinterStream


// Draws the prompt to ready the printer; the caller waits for Enter or Esc.
void ReadyPrinterPrompt();
// The prompt, then `drawEscLabel` (how this printout names its Esc), then
// the wait: true on Enter, false on Esc, other keys ignored.
bool PrinterReady(void (*drawEscLabel)() = nullptr);
// Draws the progress box with its Esc label and sounds three tones.
void PrintingInProgress();
// True when a waiting Esc has cancelled the printout (the cancellation lines
// are then printed); any other waiting key is dropped.
bool CheckPrintCancel();
// The six header lines for PageNo and the current account.
void PrintPageHeader();

struct TransactionRecord;
// The column heads of a transaction listing: Date, Type, Description and
// Amount, with Balance at column 68 when `withBalance`; ends the line.
void PrintTransactionHeads(bool withBalance);
// One transaction in the listing columns (date, type, description, amount
// and, when `withBalance`, the running balance); ends the line.
void PrintTransactionLine(const TransactionRecord& record, bool withBalance);


// F2 on the register screen: the print dialog and the register listing.
void PrintRegister();
