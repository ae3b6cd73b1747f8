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
void DrawTypeListLine(int index, bool selected) {
  const TransactionType& type = TransactionTypeTable[index - 1];
  SetColor(Blue, selected ? Cyan : Brown);
  WriteAt(kListTop + index - 1, kListCol, type.code);
  SetForeground(Black);
  WriteText(" - " + type.name);
}

// Draws the list over the screen saved in slot 2. On its own it waits for
// a key and puts the screen back; embedded, the caller restores slot 2.
void TypeGlossary() {
  if (TheSession().GlossaryStandAlone) ClearForDialog(Slot::UnderPopUp);
  else SaveScreen(Slot::UnderPopUp);
  DrawShadowBox(9, 38, 17, 63, Black, Brown);
  for (int index = 1; index <= 7; ++index) DrawTypeListLine(index, false);
  if (!TheSession().GlossaryStandAlone) return;
  TheSession().GlossaryStandAlone = false;
  DrawShadowBox(17, 40, 19, 59, Black, Cyan);
  SetForeground(Blue);
  WriteAt(18, 42, "Press any key...");
  WaitForKey();
  RestoreScreen(Slot::UnderPopUp);
}
