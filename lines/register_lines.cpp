// The pieces of the register screen that the search and the printing draw
// with too: the window lines, the function-key band, the clearing before a
// dialog, and the glossary of the seven transaction type codes (on its own
// behind F8, or as the list from which adding and the type search pick a
// code). They stand below the register screen, which calls those screens.
#include "lines/register_lines.h"

#include <string>

#include "base/text.h"
#include "screen/colours.h"
#include "screen/screen.h"
#include "storage/register_file.h"

namespace {
constexpr int kListTop = 10;  // row of entry 1
constexpr int kListCol = 40;

// Columns of the five fields on a window line.
constexpr int kDateCol = 4, kTypeCol = 13, kDescriptionCol = 18, kAmountCol = 55, kBalanceCol = 67;
constexpr int kMoneyCells = 11;
}  // namespace

// One window line: date, type, description, amount and (unless left out)
// balance, an entry of the window's choice list; the plain balance colours
// stay current.
void DrawRegisterLine(Toolkit& tk, int row, const TransactionRecord& record, bool highlighted,
                      bool showBalance) {
  bool debit = record.amount < 0;
  tk.DrawChoiceEntry(
      row,
      {
          {kDateCol, PadTo(record.date, 8), ColorLineDate, ColorLineDateChosen},
          {kTypeCol, PadTo(record.type, 4), ColorLineType, ColorLineTypeChosen},
          {kDescriptionCol, PadTo(record.description, 36), ColorLineDescription, ColorLineDescriptionChosen},
          {kAmountCol, MoneyInCells(record.amount, kMoneyCells), debit ? ColorLineDebit : ColorLineCredit,
           debit ? ColorLineDebitChosen : ColorLineCreditChosen},
          {kBalanceCol,
           showBalance ? MoneyInCells(record.balance, kMoneyCells) : std::string(kMoneyCells, ' '),
           ColorLineBalance, ColorLineBalanceChosen},
      },
      highlighted);
  tk.SetColor(ColorLineBalance);
}

// The five field areas of a window line, blank in the colours the frame's
// box cleared them with, so a blanked line looks exactly like an untouched one.
void BlankRegisterLine(Toolkit& tk, int row) {
  tk.SetColor(ColorWindowBox);
  tk.WriteAt(row, kDateCol, std::string(8, ' '));
  tk.WriteAt(row, kTypeCol, std::string(4, ' '));
  tk.WriteAt(row, kDescriptionCol, std::string(36, ' '));
  tk.WriteAt(row, kAmountCol, std::string(kMoneyCells, ' '));
  tk.WriteAt(row, kBalanceCol, std::string(kMoneyCells, ' '));
}

// Row 19 without the function-key band.
void BlankFunctionKeyBand(Toolkit& tk) {
  tk.SetColor(ColorWindowBox);
  tk.WriteAt(19, 5, std::string(72, ' '));
}

// Saves the screen and clears the places a dialog draws its keys on.
void ClearForDialog(Toolkit& tk, Slot slot) {
  tk.SaveScreen(slot);
  tk.ClearBottomBand();
  BlankFunctionKeyBand(tk);
}

// Entry `index` (1..7) of the list: the code, " - " and the name, on cyan
// when selected and on the box's brown otherwise.
void DrawTypeListLine(Toolkit& tk, int index, bool selected) {
  const TransactionType& type = TransactionTypeTable[index - 1];
  tk.DrawChoiceEntry(kListTop + index - 1,
                     {
                         {kListCol, type.code, ColorTypeCode, ColorTypeCodeChosen},
                         {0, " - " + type.name, ColorTypeName, ColorTypeNameChosen},
                     },
                     selected);
}

// Draws the list over the screen. On its own it saves the screen in slot 2,
// waits for a key and puts it back; embedded, the caller, which saved slot 2
// before, takes the list away again.
void TypeGlossary(Toolkit& tk, GlossaryForm form) {
  bool GlossaryStandAlone = form == GlossaryForm::StandAlone;
  if (GlossaryStandAlone) ClearForDialog(tk, Slot::UnderPopUp);
  tk.DrawShadowBox(9, 38, 17, 63, ColorListBox);
  for (int index = 1; index <= 7; ++index) DrawTypeListLine(tk, index, false);
  if (!GlossaryStandAlone) return;
  tk.DrawShadowBox(17, 40, 19, 59, ColorNoteBox);
  tk.SetColor(ColorNote);
  tk.WriteAt(18, 42, "Press any key...");
  tk.WaitForKey();
  tk.RestoreScreen(Slot::UnderPopUp);
}
