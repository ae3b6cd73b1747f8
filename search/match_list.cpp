// The match list: the matching transactions in the register window, with
// their count and totals below, browsed and printed until Esc.
#include <algorithm>

#include "register/register.h"
#include "screen/screen.h"
#include "search/matching.h"
#include "search/search.h"
#include "base/fatal_error.h"
#include "base/settings.h"
#include "base/text.h"

namespace {
constexpr int kWindowTop = 9;
constexpr int kWindowRows = 9;
constexpr int kPageStep = 8;
// The totals stand in the box from column 35; its frame is at column 47.
constexpr size_t kTotalCells = 11;

// The record number at a 1-based list position, or 0 past the end.
int MatchAt(const MatchList& matches, int position) {
  if (position < 1 || position > matches.count) return 0;
  if (position > static_cast<int>(matches.records.size())) return 0;
  return matches.records[position - 1];
}

// The key labels, the count and the totals, which stay while the list runs.
void DrawMatchTotals(const MatchList& matches) {
  ClearBottomBand();
  if (matches.count > kWindowRows) DrawKeyLabel(23, 3, kArrowsKey, "Browse");
  DrawKeyLabel(23, 52, "Esc", "Abort Search Display");
  SetBackground(Black);
  WriteAt(19, 15, std::string(62, ' '));  // leaves " F2  Print" of the key band
  DrawShadowBox(19, 18, 23, 47, Black, Brown);
  WriteAt(20, 20, "Total Matches:");
  WriteAt(21, 20, "Total   Debit:");
  WriteAt(22, 20, "Total  Credit:");
  SetForeground(Blue);
  WriteAt(20, 34, NumberForm(matches.count) + "of" + NumberForm(TheSession().Register.Count()));
  SetForeground(LightRed);
  WriteAt(21, 35, MoneyInCells(matches.totalDebit, kTotalCells));
  SetForeground(LightGreen);
  WriteAt(22, 35, MoneyInCells(matches.totalCredit, kTotalCells));
}

// Draws the nine window rows from list position `top`.
void DrawMatchWindow(const MatchList& matches, int top) {
  for (int row = kWindowTop; row < kWindowTop + kWindowRows; ++row) {
    int record = MatchAt(matches, top + row - kWindowTop);
    if (record > 0) DrawRegisterLine(row, TheSession().Register.Read(record), false, false);
    else BlankRegisterLine(row);
  }
}

// One match further down.
void StepDown(int& top, int last) {
  if (top >= last) ClickSound();
  else ++top;
}

// One match further up.
void StepUp(int& top) {
  if (top == 1) ClickSound();
  else --top;
}

// Eight matches further down, no further than the last full window.
void PageDown(int& top, int last) {
  if (top >= last) return ClickSound();
  top = std::max(std::min(top + kPageStep, last), 1);
}

// Eight matches further up, no further than the first.
void PageUp(int& top) {
  if (top == 1) return ClickSound();
  top = std::max(top - kPageStep, 1);
}

// Back to the first match.
void GoHome(int& top) {
  if (top == 1) ClickSound();
  else top = 1;
}

// On to the last full window.
void GoEnd(int& top, int last) {
  if (top >= last) ClickSound();
  else top = std::max(last, 1);
}

// Prints the list and puts back the window as it was before F2.
void PrintAndRestore(const MatchList& matches) {
  PrintMatchList(matches);
  RestoreScreen(Slot::UnderPopUp);
}
}  // namespace

// Shows the matches of a search until Esc, then brings back the register
// screen saved in slot 1.
void ShowMatchList(const MatchList& matches) {
  RestoreScreen(Slot::UnderDialog);
  DrawMatchTotals(matches);
  int top = 1;
  for (;;) {
    DrawMatchWindow(matches, top);
    GetKey();
    SaveScreen(Slot::UnderPopUp);
    int last = matches.count - kPageStep;
    switch (TheToolkit().KeyCode) {
      case KeyDown: case KeySpace: StepDown(top, last); break;
      case KeyUp: StepUp(top); break;
      case KeyPgDn: PageDown(top, last); break;
      case KeyPgUp: PageUp(top); break;
      case KeyHome: GoHome(top); break;
      case KeyEnd: GoEnd(top, last); break;
      case KeyF2: PrintAndRestore(matches); break;
      case KeyEsc: RestoreScreen(Slot::UnderDialog); return;
    }
  }
}
