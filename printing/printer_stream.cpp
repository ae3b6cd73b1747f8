// The printer stream: code page 437 bytes sent to the printer under the line
// rules of an 80-column line, with one column counter. A printer that does
// not accept a byte ends the run at once.
#include <cstdint>
#include <string>

#include "platform/platform.h"
#include "printing/printing.h"
#include "screen/screen.h"
#include "base/fatal_error.h"
#include "base/text.h"
#include "session/session.h"

namespace {
constexpr int kLineWidth = 80;
const std::string kPrinterFile = "Pennyrol.Prn";
const std::string kLineEnd = "\r\n";

// Hands bytes to the printer; any fault is the end of the run, with out of
// paper and time-out named and every other status taken as an I/O error.
void Send(Toolkit& tk, const std::string& bytes) {
  if (bytes.empty()) return;
  int status = tk.Device().PrinterSend(bytes);
  if (status == kPrinterOk) return;
  if (status == kPrinterOutOfPaper) ThrowFatal(kErrOutOfPaper, "printer out of paper", kPrinterFile);
  if (status == kPrinterTimeOut) ThrowFatal(kErrDeviceTimeOut, "printer time-out", kPrinterFile);
  ThrowFatal(kErrDeviceIo, "printer input/output error", kPrinterFile);
}

// Appends `text` to `out`, counting printable characters in the session's
// column and breaking the line as soon as it holds 80 of them.
void AppendCounted(Session& s, const std::string& text, std::string& out) {
  for (char c : text) {
    out += c;
    if (static_cast<uint8_t>(c) < 32) continue;
    if (++s.PrinterColumn == kLineWidth) {
      out += kLineEnd;
      s.PrinterColumn = 0;
    }
  }
}
}  // namespace

namespace PrinterStream {

// A text that would run past column 80 starts on a new line, unless it is
// longer than a whole line anyway; then it is broken where the line fills.
void Print(Toolkit& tk, Session& s, const std::string& text) {
  std::string out;
  int length = static_cast<int>(text.size());
  if (s.PrinterColumn + length > kLineWidth && length <= kLineWidth) {
    out += kLineEnd;
    s.PrinterColumn = 0;
  }
  AppendCounted(s, text, out);
  Send(tk, out);
}

// Spaces up to column n, on a new line when the position is already past it.
// Columns beyond the line are taken as its last column, which keeps the
// spacing finite.
void Tab(Toolkit& tk, Session& s, int n) {
  if (n < 1) n = 1;
  if (n > kLineWidth) n = kLineWidth;
  std::string out;
  if (s.PrinterColumn > n - 1) {
    out += kLineEnd;
    s.PrinterColumn = 0;
  }
  AppendCounted(s, std::string(n - 1 - s.PrinterColumn, ' '), out);
  Send(tk, out);
}

// A page number or count: blank or minus, the digits and a blank, as one
// text item.
void PrintNumber(Toolkit& tk, Session& s, int64_t n) { Print(tk, s, NumberForm(n)); }

// Carriage return and line feed; the next text starts at column 1.
void EndLine(Toolkit& tk, Session& s) {
  s.PrinterColumn = 0;
  Send(tk, kLineEnd);
}

// Moves the paper to the next page without ending the line.
void FormFeed(Toolkit& tk) { Send(tk, "\f"); }

// The column counter, for callers that lay out by position.
int Column(const Session& s) { return s.PrinterColumn; }

// The printout is whole: a printer command prints it now. A command that
// could not start or that failed ends the run like any printer fault.
void EndPrintout(Toolkit& tk) {
  std::string failure;
  int status = tk.Device().PrinterEndJob(failure);
  if (status == kPrinterOk) return;
  if (status == kPrinterTimeOut) ThrowFatal(kErrDeviceTimeOut, "printer time-out:", failure);
  ThrowFatal(kErrDeviceIo, "printer command failed:", failure);
}

// A printout starts on a fresh line at page 0.
void Reset(Session& s) {
  s.PrinterColumn = 0;
  s.PageNo = 0;
}

}  // namespace PrinterStream
