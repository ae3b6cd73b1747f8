// Double-line boxes, drop shadows, choice-list entries and the program's sounds.
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "screen/colours.h"
#include "screen/screen.h"

// A double-line frame with a cleared interior; leaves the colours at fg on bg.
void Toolkit::DrawBox(int top, int left, int bottom, int right, int fg, int bg) {
  SetColor(fg, bg);
  int inner = right - left - 1;
  for (int row = top + 1; row <= bottom - 1; ++row)
    WriteAt(row, left + 1, std::string(inner > 0 ? inner : 0, ' '));
  WriteAt(top, left, "\xC9");
  WriteAt(bottom, left, "\xC8");
  WriteAt(top, right, "\xBB");
  WriteAt(bottom, right, "\xBC");
  if (inner > 0) {
    WriteAt(top, left + 1, std::string(inner, '\xCD'));
    WriteAt(bottom, left + 1, std::string(inner, '\xCD'));
  }
  for (int row = top + 1; row <= bottom - 1; ++row) WriteAt(row, left, "\xBA");
  for (int row = top + 1; row <= bottom - 1; ++row) WriteAt(row, right, "\xBA");
}

void Toolkit::DrawBox(int top, int left, int bottom, int right, ColorRole role) {
  const ColourPair& pair = ColoursOf(role);
  DrawBox(top, left, bottom, right, pair.fg, pair.bg);
}

namespace {
// Rewrites the glyph already in a cell in the current colours.
void Reshade(Toolkit& tk, int row, int col) {
  if (row < 1 || row > kScreenRows || col < 1 || col > kScreenCols) return;
  tk.WriteAt(row, col, std::string(1, static_cast<char>(tk.CellChar(row, col))));
}
}  // namespace

// A box with a shadow one row below and one column right; the shadow keeps
// the glyphs under it readable in Gray on Black.
void Toolkit::DrawShadowBox(int top, int left, int bottom, int right, int fg, int bg) {
  SetColor(ColorShadow);
  for (int col = left + 1; col <= right + 1; ++col) Reshade(*this, bottom + 1, col);
  for (int row = top + 1; row <= bottom; ++row) Reshade(*this, row, right + 1);
  DrawBox(top, left, bottom, right, fg, bg);
}

void Toolkit::DrawShadowBox(int top, int left, int bottom, int right, ColorRole role) {
  const ColourPair& pair = ColoursOf(role);
  DrawShadowBox(top, left, bottom, right, pair.fg, pair.bg);
}

// Each piece at its column, or on from the piece before.
void Toolkit::DrawChoiceEntry(int row, std::initializer_list<EntryPiece> pieces, bool chosen) {
  for (const EntryPiece& piece : pieces) {
    SetColor(chosen ? piece.chosen : piece.plain);
    if (piece.col > 0) WriteAt(row, piece.col, piece.text);
    else WriteText(piece.text);
  }
}

void Toolkit::DrawChoiceEntry(int row, int col, const std::string& text, bool chosen) {
  DrawChoiceEntry(row, {{col, text, ColorChoice, ColorChosen}}, chosen);
}

void Toolkit::PlayTones(const std::vector<Tone>& tones) { platform_.PlaySound(tones); }

// A key that cannot act.
void Toolkit::ClickSound() { PlayTones({{400, 0.2}}); }

// A refused value or command; the middle tone is an inaudible rest.
void Toolkit::AlarmSound() { PlayTones({{150, 1}, {32000, 2}, {110, 4}}); }

// The tick of every key read by GetKey.
void Toolkit::KeyTick() { PlayTones({{4000, 0.01}}); }
