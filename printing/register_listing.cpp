// The register listing: the print dialog (whole account or a date range),
// the printer prompt, and the listing of 50 lines a page with amounts and
// running balances.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "printing/printing.h"
#include "lines/register_lines.h"
#include "screen/colours.h"
#include "screen/screen.h"
#include "base/text.h"
#include "session/session.h"
#include "storage/register_file.h"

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
void DrawPrintOptions(Toolkit& tk, const Session& s) {
  for (int i = 1; i <= 2; ++i) tk.DrawChoiceEntry(12 + i, 26, kPrintOptions[i - 1], i == s.PrintChoice);
}

// The dialog over the register screen, without its options.
void DrawPrintDialog(Toolkit& tk) {
  tk.ClearBottomBand();
  tk.DrawKeyLabel(23, 53, "Esc", "Abort Print Options");
  BlankFunctionKeyBand(tk);
  tk.DrawShadowBox(10, 20, 16, 47, ColorValueBox);
  tk.DrawShadowBox(7, 22, 9, 42, ColorHeadingBox);
  tk.SetColor(ColorHeading);
  tk.WriteAt(8, 24, "Printing Options-");
}

// The options' box and labels over the dialog.
void DrawPrintOptionsBox(Toolkit& tk) {
  tk.DrawKeyLabel(23, 2, kArrowsKey, "Browse");
  tk.DrawKeyLabel(23, 16, kEnterKey, "Select");
  tk.SetColor(ColorValuePrompt);
  tk.WriteAt(11, 24, "Print the-");
  tk.DrawBox(12, 24, 15, 44, ColorListBox);
}

// Browses the two options; false when the dialog is left with Esc. The
// choice follows the highlight, Esc or not.
bool ChoosePrintOption(Toolkit& tk, Session& s) {
  if (s.PrintChoice != 2) s.PrintChoice = 1;
  return tk.ChooseFromList(s.PrintChoice, 2, [&](int16_t) { DrawPrintOptions(tk, s); });
}

// One range date: the field is offered the register's `initial` date each
// time until a valid date is typed that does not lie beyond it (before the
// first date, or after the last when `later`); false on Esc.
bool EnterRangeDate(Toolkit& tk, int row, int col, const std::string& initial, bool later,
                    std::string& enteredKey) {
  std::string boundKey = DateKey(initial);
  for (;;) {
    EditedText edit = tk.EditField(row, col, 8, ColorEntryField, TrimRight(initial));
    if (edit.key == KeyEsc) return false;
    std::optional<std::string> date = tk.ParseDate(edit.text);
    if (!date) continue;
    std::string key = DateKey(StoredDate(*date));
    if (later ? key > boundKey : key < boundKey) {
      tk.AlarmSound();
      continue;
    }
    enteredKey = key;
    tk.SetColor(ColorValueStress);
    // Blank what is left of the field when the date is shorter than it.
    tk.WriteAt(row, col, date->size() < 8 ? PadTo(*date, 8) : *date);
    return true;
  }
}

// "From Date to Date": the start and end dates typed in turn; false on Esc.
// Nothing compares the two, so a start after the end lists nothing.
bool EnterPrintRange(Toolkit& tk, const std::string& firstDate, const std::string& lastDate,
                     PrintRange& range) {
  tk.SetColor(ColorValuePrompt);
  tk.WriteAt(11, 22, "Enter the starting date,");
  tk.WriteAt(12, 22, "from");
  if (!EnterRangeDate(tk, 12, 27, firstDate, false, range.startKey)) return false;
  tk.SetColor(ColorValuePrompt);
  tk.WriteAt(14, 22, "Enter the ending date,");
  tk.WriteAt(15, 22, "to");
  return EnterRangeDate(tk, 15, 25, lastDate, true, range.endKey);
}

// "Whole Account": the range stays first to last date.
void ShowWholeAccount(Toolkit& tk) {
  tk.DrawBox(12, 24, 15, 41, ColorListBox);
  tk.SetColor(ColorListStress);
  tk.WriteAt(13, 26, "Print the");
  tk.WriteAt(14, 26, "Whole Account-");
}

// A rule line of the listing.
void PrintStarRule(Toolkit& tk, Session& s) {
  PrinterStream::Print(tk, s, kListingStarRule);
  PrinterStream::EndLine(tk, s);
}

// Rule, column heads, rule: the page top below the header.
void PrintListingHeads(Toolkit& tk, Session& s) {
  PrintStarRule(tk, s);
  PrintTransactionHeads(tk, s, true);
  PrintStarRule(tk, s);
}

// The rule and form feed that close a page or the listing.
void EndListingPage(Toolkit& tk, Session& s) {
  PrintStarRule(tk, s);
  PrinterStream::FormFeed(tk);
}

// Prints the records whose date keys lie in the range, page by page; false
// when the user cancelled with Esc. The register is in date order, so the
// first record past the end date ends the listing.
bool PrintListing(Toolkit& tk, Session& s, const PrintRange& range) {
  PrinterStream::Reset(s);
  std::vector<TransactionRecord> records = s.Register.ReadAll();
  int n = 0;
  for (;;) {
    ++s.PageNo;
    PrintPageHeader(tk, s);
    PrintingInProgress(tk);
    PrintListingHeads(tk, s);
    for (int lines = 0; lines < kLinesPerPage;) {
      if (++n > s.Register.Count()) return true;
      if (CheckPrintCancel(tk, s)) return false;
      const TransactionRecord& record = records[static_cast<size_t>(n - 1)];
      std::string key = DateKey(record.date);
      if (key < range.startKey) continue;
      if (key > range.endKey) return true;
      PrintTransactionLine(tk, s, record, true);
      ++lines;
    }
    EndListingPage(tk, s);
  }
}
}  // namespace

// Heads placed by tabbing, so each starts at its own column.
void PrintTransactionHeads(Toolkit& tk, Session& s, bool withBalance) {
  PrinterStream::Print(tk, s, "Date");
  PrinterStream::Tab(tk, s, 11);
  PrinterStream::Print(tk, s, "Type");
  PrinterStream::Tab(tk, s, 17);
  PrinterStream::Print(tk, s, "Description");
  PrinterStream::Tab(tk, s, 55);
  PrinterStream::Print(tk, s, "Amount");
  if (withBalance) {
    PrinterStream::Tab(tk, s, 68);
    PrinterStream::Print(tk, s, "Balance");
  }
  PrinterStream::EndLine(tk, s);
}

// The stored fields two blanks apart, the money through the money format.
void PrintTransactionLine(Toolkit& tk, Session& s, const TransactionRecord& record, bool withBalance) {
  PrinterStream::Print(tk, s, PadTo(record.date, 8));
  PrinterStream::Print(tk, s, "  ");
  PrinterStream::Print(tk, s, PadTo(record.type, 4));
  PrinterStream::Print(tk, s, "  ");
  PrinterStream::Print(tk, s, PadTo(record.description, 36));
  PrinterStream::Print(tk, s, "  ");
  PrinterStream::Print(tk, s, FormatMoney(record.amount));
  if (withBalance) {
    PrinterStream::Print(tk, s, "  ");
    PrinterStream::Print(tk, s, FormatMoney(record.balance));
  }
  PrinterStream::EndLine(tk, s);
}

// F2 on the register screen: choose whole account or a date range, ready
// the printer and print. The register screen comes back on every way out.
void PrintRegister(Toolkit& tk, Session& s) {
  if (s.Register.Count() < 1) return;
  tk.SaveScreen(Slot::UnderDialog);
  DrawPrintDialog(tk);
  tk.SaveScreen(Slot::UnderPopUp);
  DrawPrintOptionsBox(tk);
  if (!ChoosePrintOption(tk, s)) return tk.RestoreScreen(Slot::UnderDialog);
  tk.RestoreScreen(Slot::UnderPopUp);
  std::string firstDate = s.Register.Read(1).date;
  std::string lastDate = s.Register.Read(s.Register.Count()).date;
  PrintRange range{DateKey(firstDate), DateKey(lastDate)};
  if (s.PrintChoice == 2) {
    if (!EnterPrintRange(tk, firstDate, lastDate, range)) return tk.RestoreScreen(Slot::UnderDialog);
  } else {
    ShowWholeAccount(tk);
  }
  if (!PrinterReady(tk)) return tk.RestoreScreen(Slot::UnderDialog);
  tk.ClearBottomBand();
  bool complete = PrintListing(tk, s, range);
  tk.RestoreScreen(Slot::UnderDialog);
  if (complete) EndListingPage(tk, s);
  PrinterStream::EndPrintout(tk);
}
