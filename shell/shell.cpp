// The program shell: settings, text forms, the start-up sequence, the title
// page and the two ways a run ends.
#include "shell/shell.h"

#include <cstdio>
#include <cstdlib>

#include "accounts/accounts.h"
#include "help/help.h"
#include "register/register.h"
#include "screen/platform/files.h"
#include "screen/screen.h"

const std::string ProgName = "Pennyrol";
const std::string HelpFileName = ProgName + ".Hlp";
const std::string IndexFileName = ProgName + ".Dex";
const std::string VersionText = "v1.2";
const std::string MoneyFormat = "$###,###.##";
std::string TodayText;
const std::string ShadeLine(80, '\xB1');
const std::string PrintCancelledText = "***  Printing Cancelled  ***";

int16_t HelpLine = 1;

// Two digits with a leading zero.
static std::string TwoDigits(int n) {
  char text[8];
  std::snprintf(text, sizeof text, "%02d", ((n % 100) + 100) % 100);
  return text;
}

// The amount with comma grouping and two decimals; the sign before the first
// digit. The magnitude is taken unsigned so the most negative value is safe.
std::string FormatMoney(int64_t hundredths) {
  bool negative = hundredths < 0;
  uint64_t magnitude = negative ? 0 - static_cast<uint64_t>(hundredths)
                                : static_cast<uint64_t>(hundredths);
  std::string digits = std::to_string(magnitude / 100);
  std::string grouped;
  for (size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) grouped += ',';
    grouped += digits[i];
  }
  std::string figure = (negative ? "-" : "") + grouped + "." +
                       TwoDigits(static_cast<int>(magnitude % 100));
  if (figure.size() > 10) return "$%" + figure;
  return "$" + std::string(10 - figure.size(), ' ') + figure;
}

// Blank or minus, the digits, one blank.
std::string NumberForm(int64_t n) {
  uint64_t magnitude = n < 0 ? 0 - static_cast<uint64_t>(n) : static_cast<uint64_t>(n);
  return (n < 0 ? "-" : " ") + std::to_string(magnitude) + " ";
}

// Upper-cases a-z and the code page 437 letters ä ö ü é ñ å ç.
std::string UpperCase(const std::string& text) {
  static const unsigned char kLower[] = {132, 148, 129, 130, 164, 134, 135};
  static const unsigned char kUpper[] = {142, 153, 154, 144, 165, 143, 128};
  std::string result = text;
  for (char& c : result) {
    unsigned char u = static_cast<unsigned char>(c);
    if (u >= 'a' && u <= 'z') {
      c = static_cast<char>(u - 'a' + 'A');
      continue;
    }
    for (int i = 0; i < 7; ++i)
      if (u == kLower[i]) c = static_cast<char>(kUpper[i]);
  }
  return result;
}

// Cut or blank-pad to a width.
std::string PadTo(const std::string& text, size_t width) {
  std::string result = text.substr(0, width);
  result.resize(width, ' ');
  return result;
}

// Drops trailing blanks.
std::string TrimRight(const std::string& text) {
  size_t end = text.find_last_not_of(' ');
  return end == std::string::npos ? std::string() : text.substr(0, end + 1);
}

// The whole run, in its fixed order; never returns.
void StartupSequence(const std::string& commandLine) {
  // The console starts cleared; the terminal shows nothing until the title
  // page is drawn, so start-up sends one frame, not two.
  InitConsole();
  DateTime now = ThePlatform().Now();
  TodayText = TwoDigits(now.month) + "-" + TwoDigits(now.day) + "-" + TwoDigits(now.year);
  SetHelpHandler(HelpHandler);
  EnableHelpKey(false);
  LoadHelpText();
  EnableHelpKey(true);
  TitlePage();
  OpenIndexFile();
  size_t start = commandLine.find_first_not_of(' ');
  std::string text = start == std::string::npos ? std::string() : commandLine.substr(start);
  if (NumAccounts > 0 && !text.empty()) OpenAccountFromCommandLine(text);
  AccountIndexScreen();
}

// The title page with its credits; waits for one key.
void TitlePage() {
  HelpLine = 1;
  DrawScreenFrame("Title Page");
  DrawShadowBox(8, 27, 19, 53, Blue, Brown);
  struct Credit { int row; int colour; const char* text; };
  static const Credit kCredits[] = {
      {10, Blue, "Released 12-22-2026"}, {12, Black, "By the Pennyrol team"},
      {14, Cyan, "Pennyrol Project"},    {15, Cyan, "Card records kept in"},
      {16, Cyan, "the current folder"},  {17, Cyan, "of your own machine"},
  };
  for (const Credit& credit : kCredits) {
    SetForeground(credit.colour);
    WriteAt(credit.row, 32, credit.text);
  }
  DrawShadowBox(22, 59, 24, 78, Black, Blue);
  SetForeground(Cyan);
  WriteAt(23, 61, "Press any key...");
  WaitForKey();
}

// Closes the files, drops an index without records, and hands back a plain
// White on Black screen.
void QuitProgram() {
  CloseRegisterFile();
  CloseIndexFile();
  if (NumAccounts == 0) RemoveFile(IndexFileName);
  ShowCursor(true);
  SetCursorShape(6, 7);
  SetColor(White, Black);
  SetBorder(Black);
  ClearScreen();
  PresentScreen();
  ThePlatform().Exit(0, "");
  std::abort();
}

// The report as plain printable text: a name taken from a data file may hold
// any byte, and none of them may reach the terminal as a control code.
static std::string PrintableReport(const std::string& text) {
  std::string out;
  for (unsigned char c : text) {
    if (c >= 32 && c < 127) {
      out += static_cast<char>(c);
    } else {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", c);
      out += escaped;
    }
  }
  return out;
}

// The one-line report of a file or device error; the run ends at once.
void FatalError(int number, const std::string& what, const std::string& file) {
  std::string message = ProgName + ": error " + std::to_string(number) + ": " + what;
  if (!file.empty()) message += " " + file;
  message = PrintableReport(message);
  ThePlatform().Exit(1, message);
  std::abort();
}
