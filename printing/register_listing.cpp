// The register listing: the print dialog (whole account or a date range),
// the printer prompt, and the listing of 50 lines a page with amounts and
// running balances.
#include "accounts/accounts.h"
#include "printing/printing.h"
#include "register/register.h"
#include "platform/files.h"
#include "screen/screen.h"
#include "base/fatal_error.h"
#include "base/settings.h"
#include "base/text.h"


namespace {
constexpr int kLinesPerPage = 50;
const std::string kListingStarRule(78, '*');
const char* const kPrintOptions[2] = {"Whole Account", "From Date to Date"};

// The date keys that bound the listing: those of the first and last
// records, or of the two typed dates in their stored form.
struct PrintRange {
  std::string startKey;
  std::string endKey;
};

// The two options, the chosen one highlighted.
void DrawPrintOptions() {
  for (int i = 1; i <= 2; ++i) {
    if (i == TheSession().PrintChoice) SetColor(Black, Cyan);
    else SetColor(Blue, Brown);
    WriteAt(12 + i, 26, kPrintOptions[i - 1]);
  }
}

// The dialog over the register screen, saved as slot 2 before its options.
void DrawPrintDialog() {
  ClearBottomBand();
  DrawKeyLabel(23, 53, "Esc", "Abort Print Options");
  BlankFunctionKeyBand(TheToolkit());
  DrawShadowBox(10, 20, 16, 47, Black, Magenta);
  DrawShadowBox(7, 22, 9, 42, Black, White);
  SetForeground(Blue);
  WriteAt(8, 24, "Printing Options-");
  SaveScreen(Slot::UnderPopUp);
  DrawKeyLabel(23, 2, kArrowsKey, "Browse");
  DrawKeyLabel(23, 16, kEnterKey, "Select");
  SetColor(Cyan, Magenta);
  WriteAt(11, 24, "Print the-");
  DrawBox(12, 24, 15, 44, Black, Brown);
}

// Browses the two options; false when the dialog is left with Esc. The
// choice follows the highlight, Esc or not.
bool ChoosePrintOption() {
  if (TheSession().PrintChoice != 2) TheSession().PrintChoice = 1;
  return ChooseFromList(TheSession().PrintChoice, 2, [](int16_t) { DrawPrintOptions(); });
}

// One range date: the field is offered the register's `initial` date each
// time until a valid date is typed that does not lie beyond it (before the
// first date, or after the last when `later`); false on Esc.
bool EnterRangeDate(int row, int col, const std::string& initial, bool later,
                    std::string& enteredKey) {
  std::string boundKey = DateKey(initial);
  for (;;) {
    std::string text = TrimRight(initial);
    EditField(row, col, 8, Black, Cyan, text);
    if (TheToolkit().ExitKey == KeyEsc) return false;
    if (!ParseDate(text)) continue;
    std::string key = DateKey(StoredDate(TheToolkit().EnteredDate));
    if (later ? key > boundKey : key < boundKey) {
      AlarmSound();
      continue;
    }
    enteredKey = key;
    SetColor(LightCyan, Magenta);
    // Blank what is left of the field when the date is shorter than it.
    WriteAt(row, col, TheToolkit().EnteredDate.size() < 8 ? PadTo(TheToolkit().EnteredDate, 8) : TheToolkit().EnteredDate);
    return true;
  }
}

// "From Date to Date": the start and end dates typed in turn; false on Esc.
// Nothing compares the two, so a start after the end lists nothing.
bool EnterPrintRange(const std::string& firstDate, const std::string& lastDate,
                     PrintRange& range) {
  SetColor(Cyan, Magenta);
  WriteAt(11, 22, "Enter the starting date,");
  WriteAt(12, 22, "from");
  if (!EnterRangeDate(12, 27, firstDate, false, range.startKey)) return false;
  SetColor(Cyan, Magenta);
  WriteAt(14, 22, "Enter the ending date,");
  WriteAt(15, 22, "to");
  return EnterRangeDate(15, 25, lastDate, true, range.endKey);
}

// "Whole Account": the range stays first to last date.
void ShowWholeAccount() {
  DrawBox(12, 24, 15, 41, Black, Brown);
  SetForeground(LightCyan);
  WriteAt(13, 26, "Print the");
  WriteAt(14, 26, "Whole Account-");
}

// A rule line of the listing.
void PrintStarRule() {
  PrinterStream::Print(kListingStarRule);
  PrinterStream::EndLine();
}

// Rule, column heads, rule: the page top below the header.
void PrintListingHeads() {
  PrintStarRule();
  PrintTransactionHeads(true);
  PrintStarRule();
}

// The rule and form feed that close a page or the listing.
void EndListingPage() {
  PrintStarRule();
  PrinterStream::FormFeed();
}

// Prints the records whose date keys lie in the range, page by page; false
// when the user cancelled with Esc. The register is in date order, so the
// first record past the end date ends the listing.
bool PrintListing(const PrintRange& range) {
  PrinterStream::Reset();
  std::vector<TransactionRecord> records = TheSession().Register.ReadAll();
  int n = 0;
  for (;;) {
    ++TheSession().PageNo;
    PrintPageHeader();
    PrintingInProgress();
    PrintListingHeads();
    for (int lines = 0; lines < kLinesPerPage;) {
      if (++n > TheSession().Register.Count()) return true;
      if (CheckPrintCancel()) return false;
      const TransactionRecord& record = records[static_cast<size_t>(n - 1)];
      std::string key = DateKey(record.date);
      if (key < range.startKey) continue;
      if (key > range.endKey) return true;
      PrintTransactionLine(record, true);
      ++lines;
    }
    EndListingPage();
  }
}
}  // namespace

// Heads placed by tabbing, so each starts at its own column.
void PrintTransactionHeads(bool withBalance) {
  PrinterStream::Print("Date");
  PrinterStream::Tab(11);
  PrinterStream::Print("Type");
  PrinterStream::Tab(17);
  PrinterStream::Print("Description");
  PrinterStream::Tab(55);
  PrinterStream::Print("Amount");
  if (withBalance) {
    PrinterStream::Tab(68);
    PrinterStream::Print("Balance");
  }
  PrinterStream::EndLine();
}

// The stored fields two blanks apart, the money through the money format.
void PrintTransactionLine(const TransactionRecord& record, bool withBalance) {
  PrinterStream::Print(PadTo(record.date, 8));
  PrinterStream::Print("  ");
  PrinterStream::Print(PadTo(record.type, 4));
  PrinterStream::Print("  ");
  PrinterStream::Print(PadTo(record.description, 36));
  PrinterStream::Print("  ");
  PrinterStream::Print(FormatMoney(record.amount));
  if (withBalance) {
    PrinterStream::Print("  ");
    PrinterStream::Print(FormatMoney(record.balance));
  }
  PrinterStream::EndLine();
}

// F2 on the register screen: choose whole account or a date range, ready
// the printer and print. The register screen comes back on every way out.
void PrintRegister() {
  if (TheSession().Register.Count() < 1) return;
  SaveScreen(Slot::UnderDialog);
  DrawPrintDialog();
  if (!ChoosePrintOption()) return RestoreScreen(Slot::UnderDialog);
  RestoreScreen(Slot::UnderPopUp);
  std::string firstDate = TheSession().Register.Read(1).date;
  std::string lastDate = TheSession().Register.Read(TheSession().Register.Count()).date;
  PrintRange range{DateKey(firstDate), DateKey(lastDate)};
  if (TheSession().PrintChoice == 2) {
    if (!EnterPrintRange(firstDate, lastDate, range)) return RestoreScreen(Slot::UnderDialog);
  } else {
    ShowWholeAccount();
  }
  if (!PrinterReady()) return RestoreScreen(Slot::UnderDialog);
  ClearBottomBand();
  bool complete = PrintListing(range);
  RestoreScreen(Slot::UnderDialog);
  if (complete) EndListingPage();
  PrinterStream::EndPrintout();
}
