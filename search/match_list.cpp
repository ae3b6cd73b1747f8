// The match list: the matching transactions in the register window, with
// their count and totals below, browsed and printed until Esc.
#include <cstddef>
#include <cstdint>
#include <string>

#include "lines/register_lines.h"
#include "screen/colours.h"
#include "screen/screen.h"
#include "search/matching.h"
#include "base/text.h"
#include "session/session.h"

namespace {
constexpr int kWindowTop = 9;
constexpr int kWindowRows = 9;
// The totals stand in the box from column 35; its frame is at column 47.
constexpr size_t kTotalCells = 11;

// The record number at a 1-based list position, or 0 past the end.
int MatchAt(const MatchList& matches, int position) {
  if (position < 1 || position > matches.count) return 0;
  if (position > static_cast<int>(matches.records.size())) return 0;
  return matches.records[position - 1];
}

// The key labels, the count and the totals, which stay while the list runs.
void DrawMatchTotals(Toolkit& tk, Session& s, const MatchList& matches) {
  tk.ClearBottomBand();
  if (matches.count > kWindowRows) tk.DrawKeyLabel(23, 3, kArrowsKey, "Browse");
  tk.DrawKeyLabel(23, 52, "Esc", "Abort Search Display");
  tk.SetColor(ColorBandBlank);
  tk.WriteAt(19, 15, std::string(62, ' '));  // leaves " F2  Print" of the key band
  tk.DrawShadowBox(19, 18, 23, 47, ColorListBox);
  tk.WriteAt(20, 20, "Total Matches:");
  tk.WriteAt(21, 20, "Total   Debit:");
  tk.WriteAt(22, 20, "Total  Credit:");
  tk.SetColor(ColorListNote);
  tk.WriteAt(20, 34, NumberForm(matches.count) + "of" + NumberForm(s.Register.Count()));
  tk.SetColor(ColorTotalDebit);
  tk.WriteAt(21, 35, MoneyInCells(matches.totalDebit, kTotalCells));
  tk.SetColor(ColorTotalCredit);
  tk.WriteAt(22, 35, MoneyInCells(matches.totalCredit, kTotalCells));
}

// Draws the nine window rows as the window stands over the list.
void DrawMatchWindow(Toolkit& tk, Session& s, const MatchList& matches, const ScrolledWindow& window) {
  window.Draw(matches.count, [&](int row, int position, bool) {
    int record = MatchAt(matches, position);
    if (record > 0) DrawRegisterLine(tk, row, s.Register.Read(record), false, false);
    else BlankRegisterLine(tk, row);
  });
}

// Prints the list and puts back the window as it was before F2.
void PrintAndRestore(Toolkit& tk, Session& s, const MatchList& matches) {
  SavedScreen list(tk, Slot::UnderPopUp);
  PrintMatchList(tk, s, matches);
}
}  // namespace

// The register screen comes back from slot 1 as the list's background.
Outcome ShowMatchList(Toolkit& tk, Session& s, const MatchList& matches) {
  tk.RestoreScreen(Slot::UnderDialog);
  DrawMatchTotals(tk, s, matches);
  ScrolledWindow window(kWindowTop, kWindowRows);
  for (;;) {
    DrawMatchWindow(tk, s, matches, window);
    int16_t key = tk.GetKey();
    if (window.Browse(tk, key, matches.count)) continue;
    switch (key) {
      case KeyF2: PrintAndRestore(tk, s, matches); break;
      case KeyEsc: return Outcome::Closed;
    }
  }
}
