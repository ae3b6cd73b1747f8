// The pieces every printout shares: the prompt to ready the printer, the
// progress box with its Esc label, the cancellation check and the six-line
// page header.
#include <cstdio>
#include <functional>
#include <string>

#include "base/date_time.h"
#include "platform/platform.h"
#include "printing/printing.h"
#include "screen/colours.h"
#include "screen/screen.h"
#include "base/settings.h"
#include "session/session.h"
#include "storage/index_file.h"

namespace {
const std::string kHeaderRule(78, '\xC4');

// A clock or calendar field with leading zeros to `width` digits.
std::string Digits(int value, int width) {
  char text[16];
  std::snprintf(text, sizeof text, "%0*d", width, value);
  return text;
}

// A header line ended at once.
void HeaderLine(Toolkit& tk, Session& s, const std::string& text) {
  PrinterStream::Print(tk, s, text);
  PrinterStream::EndLine(tk, s);
}
}  // namespace

// Asks for the printer to be readied; the caller waits for Enter or Esc.
void ReadyPrinterPrompt(Toolkit& tk) {
  tk.DrawShadowBox(22, 3, 24, 42, ColorAlertBox);
  tk.SetColor(ColorAlertText);
  tk.WriteAt(23, 5, "Ready your printer and press ");
  tk.SetColor(ColorBandKey);
  tk.WriteText(" ENTER ");
}

// Asks for the printer.
bool PrinterReady(Toolkit& tk, const std::function<void()>& drawEscLabel) {
  ReadyPrinterPrompt(tk);
  if (drawEscLabel) drawEscLabel();
  return tk.WaitForEnterOrEsc();
}

// The progress box; its three falling tones mark the start of a page.
void PrintingInProgress(Toolkit& tk) {
  tk.ClearBottomBand();
  tk.PlayTones({{3000, 2}, {2000, 2}, {1000, 2}});
  tk.DrawShadowBox(22, 3, 24, 50, ColorStandByBox);
  tk.WritePieces(23, 5,
                 {{ColorStandBy, "Printing in progress--   "}, {ColorStandByNote, "Please stand by..."}});
  tk.DrawKeyLabel(23, 57, "Esc", "Cancel Printing");
  tk.PresentScreen();
}

// Between lines of a printout: a waiting Esc ends it with the cancellation
// text and a form feed, so the paper stops at the top of a page; any other
// waiting key is dropped.
bool CheckPrintCancel(Toolkit& tk, Session& s) {
  Key key;
  if (!tk.TakeWaitingKey(key)) return false;
  if (key.extended || key.code != KeyEsc) return false;
  PrinterStream::EndLine(tk, s);
  PrinterStream::Print(tk, s, PrintCancelledText);
  PrinterStream::EndLine(tk, s);
  PrinterStream::FormFeed(tk);
  return true;
}

// The header naming the current account as stored.
void PrintPageHeader(Toolkit& tk, Session& s) {
  PrintPageHeader(tk, s,
                  s.CurrentRecord.Field(TypeCardField) + " #" + s.CurrentRecord.Field(AccountNumberField));
}

// Rules, program and page, the subject, and the date and time of printing.
void PrintPageHeader(Toolkit& tk, Session& s, const std::string& subject) {
  HeaderLine(tk, s, kHeaderRule);
  PrinterStream::Print(tk, s, ProgName + ", " + VersionText);
  PrinterStream::Tab(tk, s, 29);
  PrinterStream::Print(tk, s, "Credit Card Account");
  PrinterStream::Tab(tk, s, 72);
  PrinterStream::Print(tk, s, "Page");
  PrinterStream::PrintNumber(tk, s, s.PageNo);
  PrinterStream::EndLine(tk, s);
  HeaderLine(tk, s, kHeaderRule);
  HeaderLine(tk, s, subject);
  DateTime now = tk.Device().Now();
  HeaderLine(tk, s, "Date: " + Digits(now.month, 2) + "-" + Digits(now.day, 2) + "-" + Digits(now.year, 4));
  std::string time = Digits(now.hour, 2) + ":" + Digits(now.minute, 2) + ":" + Digits(now.second, 2);
  HeaderLine(tk, s, "Time: " + time.substr(0, 5) + " hrs.");
}
