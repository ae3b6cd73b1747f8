// The monthly picture of the open register: a calendar month a line, the
// newest first, with its charges, credits, net change and closing balance
// and a bar of the charges; below the list, the highlighted month's totals
// of each transaction type. F2 prints it, Esc gives the register screen
// back as it was.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "printing/printing.h"
#include "register/register_internal.h"
#include "reports/card_figures.h"
#include "screen/screen.h"
#include "screen/table_columns.h"
#include "base/text.h"
#include "screen/colours.h"
#include "session/session.h"
#include "storage/index_file.h"
#include "storage/register_file.h"

namespace {
constexpr int kWindowTop = 8;
constexpr int kWindowRows = 8;
constexpr int kCaptionRow = 16;
constexpr int kTypeTop = 17;
constexpr int kBarCells = 17;
constexpr size_t kMoneyCells = 11;

// The columns of a month's line: where each starts, its width, its colour
// and its head; a rule stands after each but the bar.
enum Column { MonthColumn, ChargesColumn, CreditsColumn, NetColumn, BalanceColumn, BarColumn, kColumns };
constexpr TableColumn kColumnPlaces[kColumns] = {
    {4, 8, ColorLineDate, ColorLineDateChosen, ColorHeadDate, "Month"},
    {13, 11, ColorLineDebit, ColorLineDebitChosen, ColorHeadAmount, "    Charges"},
    {25, 11, ColorLineCredit, ColorLineCreditChosen, ColorHeadCredit, "    Credits"},
    {37, 11, ColorLineCredit, ColorLineCreditChosen, ColorHeadNet, " Net Change"},
    {49, 11, ColorLineBalance, ColorLineBalanceChosen, ColorHeadBalance, "    Balance"},
    {61, kBarCells, ColorLineDebit, ColorLineDebitChosen, ColorHeadAmount, "Charges"},
};

// The type totals below the list in the order of kTypeListOrder, down the
// left column of four rows and on down the right one.
constexpr int kTypeRows = 4;
constexpr int kTypeCols[2] = {4, 42};

// "Dec 1990".
std::string MonthText(const MonthFigures& month) {
  static const char kNames[] = "JanFebMarAprMayJunJulAugSepOctNovDec";
  if (month.month < 1 || month.month > 12) return "?? " + std::to_string(month.year);
  return std::string(kNames + 3 * (month.month - 1), 3) + " " + std::to_string(month.year);
}

// The figures of the picture and the largest month's charges, which make
// the full length of a bar.
struct Picture {
  std::vector<MonthFigures> months;
  int64_t largest = 0;
  int Count() const { return static_cast<int>(months.size()); }
  // Line k of the list, 1-based; none past its ends.
  const MonthFigures* Month(int k) const {
    return k >= 1 && k <= Count() ? &months[static_cast<size_t>(k - 1)] : nullptr;
  }
};

Picture ReadPicture(const Session& s) {
  Picture picture;
  picture.months = MonthlyFiguresOfRecords(s.Register.ReadAllBytes());
  for (const MonthFigures& month : picture.months) picture.largest = std::max(picture.largest, month.charges);
  return picture;
}

// The texts of a month's line, column by column.
std::vector<std::string> MonthTexts(const Picture& picture, const MonthFigures& month) {
  return {MonthText(month),
          MoneyInCells(month.charges, kMoneyCells),
          MoneyInCells(month.credits, kMoneyCells),
          MoneyInCells(month.net, kMoneyCells),
          MoneyInCells(month.end_balance, kMoneyCells),
          BarText(BarHalfCells(month.charges, picture.largest, kBarCells))};
}

// ---- The screen -----------------------------------------------------------

// The frame with the card in its title, the box with its heads, rules and
// separators, and the key labels.
void DrawPictureFrame(Toolkit& tk, const Session& s) {
  std::string number = TrimRight(s.CurrentRecord.Field(AccountNumberField));
  std::string lastFour = number.size() > 4 ? number.substr(number.size() - 4) : number;
  tk.DrawScreenFrame("Monthly Picture, " + TrimRight(s.CurrentRecord.Field(TypeCardField)) + " #" + lastFour);
  tk.DrawBox(5, 2, 21, 79, ColorWindowBox);
  for (int row : {7, kCaptionRow}) tk.WriteAt(row, 2, "\xC7" + std::string(76, '\xC4') + "\xB6");
  DrawColumnRules(tk, kColumnPlaces, 5, kCaptionRow, {7}, '\xC1');
  DrawColumnHeads(tk, 6, kColumnPlaces);
  tk.DrawKeyLabel(23, 2, kArrowsKey, "Browse");
  tk.DrawKeyLabel(23, 16, "F2", "Print");
  tk.DrawKeyLabel(23, 55, "Esc", "Account Register");
}

// One window line, on blue when highlighted, the net change red when the
// month added to what is owed; blank without a month.
void DrawMonthLine(Toolkit& tk, int row, const Picture& picture, const MonthFigures* month,
                   bool highlighted) {
  std::vector<std::string> texts = month ? MonthTexts(picture, *month) : std::vector<std::string>(kColumns);
  for (int column = 0; column < kColumns; ++column) {
    const TableColumn& place = kColumnPlaces[column];
    bool debit = column == NetColumn && month && month->net < 0;
    if (debit) tk.SetColor(highlighted ? ColorLineDebitChosen : ColorLineDebit);
    else tk.SetColor(highlighted ? place.textChosen : place.text);
    tk.WriteAt(row, place.col, PadTo(texts[static_cast<size_t>(column)], static_cast<size_t>(place.width)));
  }
}

// The highlighted month's name in the separator and its totals by type.
void DrawTypeTotals(Toolkit& tk, const MonthFigures* month) {
  tk.SetColor(ColorWindowBox);
  tk.WriteAt(kCaptionRow, 61, std::string(kBarCells, '\xC4'));
  if (month) {
    tk.SetColor(ColorPictureCaption);
    std::string caption = " ";
    caption += MonthText(*month);
    caption += ' ';
    tk.WriteAt(kCaptionRow, 62, caption);
  }
  for (size_t k = 0; k < kTypeListOrder.size(); ++k) {
    int row = kTypeTop + static_cast<int>(k) % kTypeRows, col = kTypeCols[k / kTypeRows];
    size_t type = static_cast<size_t>(kTypeListOrder[k]);
    const TransactionType& entry = TransactionTypeTable[type];
    tk.SetColor(ColorPictureTypeName);
    tk.WriteAt(row, col, PadTo(entry.name, 16));
    tk.SetColor(entry.debit ? ColorLineDebit : ColorLineCredit);
    tk.WriteText(month ? MoneyInCells(month->by_type[type], kMoneyCells) : std::string(kMoneyCells, ' '));
  }
}

// The window lines and the totals of the highlighted month.
void DrawPicture(Toolkit& tk, const Picture& picture, const ScrolledWindow& window) {
  window.Draw(picture.Count(), [&](int row, int entry, bool highlighted) {
    DrawMonthLine(tk, row, picture, picture.Month(entry), highlighted);
  });
  DrawTypeTotals(tk, picture.Month(window.Highlighted()));
}

// ---- The printout ---------------------------------------------------------

// F2: the months printed in the screen's columns, bars included.
void PrintPicture(Toolkit& tk, Session& s, const Picture& picture) {
  std::vector<int> widths = ColumnWidths(kColumnPlaces);
  TablePrintout table;
  table.heads = JoinColumns(ColumnHeads(kColumnPlaces), widths);
  table.lineCount = picture.months.size();
  table.line = [&](size_t k) { return JoinColumns(MonthTexts(picture, picture.months[k]), widths); };
  PrintTable(tk, s, table);
}

// Acts on one key; false when the picture is left.
bool PictureKey(Toolkit& tk, Session& s, const Picture& picture, ScrolledWindow& window, int16_t key) {
  if (window.Browse(tk, key, picture.Count())) return true;
  switch (key) {
    case KeyF2: PrintPicture(tk, s, picture); break;
    case KeyEsc: return false;
    default: break;
  }
  return true;
}

}  // namespace

// F3 on the register screen: the picture until Esc, over the register
// screen, which comes back as it was.
void MonthlyPicture(Toolkit& tk, Session& s) {
  SavedScreen underPicture(tk, Slot::UnderDialog);
  Picture picture = ReadPicture(s);
  int16_t highlightRow = kWindowTop;
  ScrolledWindow window(kWindowTop, kWindowRows, highlightRow);
  DrawPictureFrame(tk, s);
  do {
    s.HelpLine = kPictureHelpLine;
    DrawPicture(tk, picture, window);
  } while (PictureKey(tk, s, picture, window, tk.GetKey()));
}
