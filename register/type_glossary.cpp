// The glossary of the seven transaction type codes: on its own behind F8,
// or as the list from which adding and the type search pick a code.
#include "register/register.h"
#include "register/register_internal.h"
#include "screen/screen.h"


namespace {
constexpr int kListTop = 10;  // row of entry 1
constexpr int kListCol = 40;
}  // namespace

// Entry `index` (1..7) of the list: the code, " - " and the name, on cyan
// when selected and on the box's brown otherwise.
void DrawTypeListLine(Toolkit& tk, int index, bool selected) {
  const TransactionType& type = TransactionTypeTable[index - 1];
  tk.SetColor(Blue, selected ? Cyan : Brown);
  tk.WriteAt(kListTop + index - 1, kListCol, type.code);
  tk.SetForeground(Black);
  tk.WriteText(" - " + type.name);
}

// Draws the list over the screen saved in slot 2. On its own it waits for
// a key and puts the screen back; embedded, the caller restores slot 2.
void TypeGlossary(Toolkit& tk, GlossaryForm form) {
  bool GlossaryStandAlone = form == GlossaryForm::StandAlone;
  if (GlossaryStandAlone) ClearForDialog(tk, Slot::UnderPopUp);
  else tk.SaveScreen(Slot::UnderPopUp);
  tk.DrawShadowBox(9, 38, 17, 63, Black, Brown);
  for (int index = 1; index <= 7; ++index) DrawTypeListLine(tk, index, false);
  if (!GlossaryStandAlone) return;
  tk.DrawShadowBox(17, 40, 19, 59, Black, Cyan);
  tk.SetForeground(Blue);
  tk.WriteAt(18, 42, "Press any key...");
  tk.WaitForKey();
  tk.RestoreScreen(Slot::UnderPopUp);
}
