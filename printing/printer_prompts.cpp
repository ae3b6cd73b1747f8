// The pieces every printout shares: the prompt to ready the printer, the
// progress box with its Esc label, the cancellation check and the six-line
// page header.
#include <cstdio>

#include "accounts/accounts.h"
#include "printing/printing.h"
#include "screen/screen.h"
#include "base/fatal_error.h"
#include "base/settings.h"
#include "base/text.h"

namespace {
const std::string kHeaderRule(78, '\xC4');

// A clock or calendar field with leading zeros to `width` digits.
std::string Digits(int value, int width) {
  char text[16];
  std::snprintf(text, sizeof text, "%0*d", width, value);
  return text;
}

// A header line ended at once.
void HeaderLine(const std::string& text) {
  PrinterStream::Print(text);
  PrinterStream::EndLine();
}
}  // namespace

// Asks for the printer to be readied; the caller waits for Enter or Esc.
void ReadyPrinterPrompt() {
  DrawShadowBox(22, 3, 24, 42, Black, Red);
  SetForeground(Cyan);
  WriteAt(23, 5, "Ready your printer and press ");
  SetColor(Black, Cyan);
  WriteText(" ENTER ");
}

// Asks for the printer.
bool PrinterReady(void (*drawEscLabel)()) {
  ReadyPrinterPrompt();
  if (drawEscLabel != nullptr) drawEscLabel();
  return WaitForEnterOrEsc();
}

// The progress box; its three falling tones mark the start of a page.
void PrintingInProgress() {
  ClearBottomBand();
  PlayTones({{3000, 2}, {2000, 2}, {1000, 2}});
  DrawShadowBox(22, 3, 24, 50, Magenta, Cyan);
  WritePieces(23, 5, {{Brown, "Printing in progress--   "}, {Black, "Please stand by..."}});
  DrawKeyLabel(23, 57, "Esc", "Cancel Printing");
  PresentScreen();
}

// Between lines of a printout: a waiting Esc ends it with the cancellation
// text and a form feed, so the paper stops at the top of a page; any other
// waiting key is dropped.
bool CheckPrintCancel() {
  Key key;
  if (!TakeWaitingKey(key)) return false;
  if (key.extended || key.code != KeyEsc) return false;
  PrinterStream::EndLine();
  PrinterStream::Print(PrintCancelledText);
  PrinterStream::EndLine();
  PrinterStream::FormFeed();
  return true;
}

// Rules, program and page, the account as stored, and the date and time of
// printing.
void PrintPageHeader() {
  HeaderLine(kHeaderRule);
  PrinterStream::Print(ProgName + ", " + VersionText);
  PrinterStream::Tab(29);
  PrinterStream::Print("Credit Card Account");
  PrinterStream::Tab(72);
  PrinterStream::Print("Page");
  PrinterStream::PrintNumber(TheSession().PageNo);
  PrinterStream::EndLine();
  HeaderLine(kHeaderRule);
  HeaderLine(TheSession().CurrentRecord.Field(TypeCardField) + " #" + TheSession().CurrentRecord.Field(AccountNumberField));
  DateTime now = ThePlatform().Now();
  HeaderLine("Date: " + Digits(now.month, 2) + "-" + Digits(now.day, 2) + "-" + Digits(now.year, 4));
  std::string time = Digits(now.hour, 2) + ":" + Digits(now.minute, 2) + ":" + Digits(now.second, 2);
  HeaderLine("Time: " + time.substr(0, 5) + " hrs.");
}
