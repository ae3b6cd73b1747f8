// The printer stream: code page 437 bytes sent to the printer under the line
// rules of an 80-column line, with one column counter. A printer that does
// not accept a byte ends the run at once.
#include "printing/printing.h"
#include "screen/screen.h"
#include "base/fatal_error.h"
#include "base/settings.h"
#include "base/text.h"

namespace {
constexpr int kLineWidth = 80;
const std::string kPrinterFile = "Pennyrol.Prn";
const std::string kLineEnd = "\r\n";

// Printable characters sent since the last line end.

// Hands bytes to the printer; any fault is the end of the run, with out of
// paper and time-out named and every other status taken as an I/O error.
void Send(const std::string& bytes) {
  if (bytes.empty()) return;
  int status = ThePlatform().PrinterSend(bytes);
  if (status == kPrinterOk) return;
  if (status == kPrinterOutOfPaper) ThrowFatal(kErrOutOfPaper, "printer out of paper", kPrinterFile);
  if (status == kPrinterTimeOut) ThrowFatal(kErrDeviceTimeOut, "printer time-out", kPrinterFile);
  ThrowFatal(kErrDeviceIo, "printer input/output error", kPrinterFile);
}

// Appends `text` to `out`, counting printable characters and breaking the
// line as soon as it holds 80 of them.
void AppendCounted(const std::string& text, std::string& out) {
  for (char c : text) {
    out += c;
    if (static_cast<uint8_t>(c) < 32) continue;
    if (++TheSession().PrinterColumn == kLineWidth) {
      out += kLineEnd;
      TheSession().PrinterColumn = 0;
    }
  }
}
}  // namespace


namespace PrinterStream {

// A text that would run past column 80 starts on a new line, unless it is
// longer than a whole line anyway; then it is broken where the line fills.
void Print(const std::string& text) {
  std::string out;
  int length = static_cast<int>(text.size());
  if (TheSession().PrinterColumn + length > kLineWidth && length <= kLineWidth) {
    out += kLineEnd;
    TheSession().PrinterColumn = 0;
  }
  AppendCounted(text, out);
  Send(out);
}

// Spaces up to column n, on a new line when the position is already past it.
// Columns beyond the line are taken as its last column, which keeps the
// spacing finite.
void Tab(int n) {
  if (n < 1) n = 1;
  if (n > kLineWidth) n = kLineWidth;
  std::string out;
  if (TheSession().PrinterColumn > n - 1) {
    out += kLineEnd;
    TheSession().PrinterColumn = 0;
  }
  AppendCounted(std::string(n - 1 - TheSession().PrinterColumn, ' '), out);
  Send(out);
}

// A page number or count: blank or minus, the digits and a blank, as one
// text item.
void PrintNumber(int64_t n) { Print(NumberForm(n)); }

// Carriage return and line feed; the next text starts at column 1.
void EndLine() {
  TheSession().PrinterColumn = 0;
  Send(kLineEnd);
}

// Moves the paper to the next page without ending the line.
void FormFeed() { Send("\f"); }

// The column counter, for callers that lay out by position.
int Column() { return TheSession().PrinterColumn; }

// The printout is whole: a printer command prints it now. A command that
// could not start or that failed ends the run like any printer fault.
void EndPrintout() {
  std::string failure;
  int status = ThePlatform().PrinterEndJob(failure);
  if (status == kPrinterOk) return;
  if (status == kPrinterTimeOut) ThrowFatal(kErrDeviceTimeOut, "printer time-out:", failure);
  ThrowFatal(kErrDeviceIo, "printer command failed:", failure);
}

// A printout starts on a fresh line at page 0.
void Reset() {
  TheSession().PrinterColumn = 0;
  TheSession().PageNo = 0;
}

}  // namespace PrinterStream
