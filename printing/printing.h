// Register printing: the printer stream with its line rules, the printer
// prompts, the page header, cancelling, and the register listing.
#pragma once

#include <cstdint>
#include <string>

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
// Starts a new printout at column 0.
void Reset();
}  // namespace PrinterStream

extern int16_t PageNo;

void ReadyPrinterPrompt();
void PrintingInProgress();
bool CheckPrintCancel();
void PrintPageHeader();

void PrintRegister();
