// The scrolled window: where it stands over its list and how the browsing
// keys move it.
#include <algorithm>
#include <cstdint>

#include "screen/screen.h"

// A list is read from its start unless the caller places the window.
ScrolledWindow::ScrolledWindow(int topRow, int rows) : topRow_(topRow), rows_(rows) {}

// The row is borrowed, not copied, so that the caller's dialogs and the
// window see one highlight.
ScrolledWindow::ScrolledWindow(int topRow, int rows, int16_t& highlightRow)
    : topRow_(topRow), rows_(rows), highlightRow_(&highlightRow) {}

// The highlighted entry follows from the row, so that a dialog that moves
// the row moves the entry with it.
int ScrolledWindow::Highlighted() const { return highlightRow_ ? first_ + *highlightRow_ - topRow_ : first_; }

// The window may reach past the end of a short list.
int ScrolledWindow::LastShown(int count) const { return std::min(count, first_ + rows_ - 1); }

// The placement on entry and after End: the newest entries are the ones
// looked at.
void ScrolledWindow::PlaceAtEnd(int count) {
  first_ = count - Page();
  if (highlightRow_) *highlightRow_ = static_cast<int16_t>(BottomRow());
  if (first_ >= 1) return;
  first_ = 1;
  if (highlightRow_) *highlightRow_ = static_cast<int16_t>(topRow_ - 1 + count);
}

// Only a window with a highlight can be left pointing at nothing.
void ScrolledWindow::KeepHighlightOnEntry(int count) {
  if (!highlightRow_) return;
  if (*highlightRow_ < topRow_ || *highlightRow_ > BottomRow() || first_ < 1 || Highlighted() > count)
    PlaceAtEnd(count);
}

// An empty list has nothing to move to: every browsing key is an edge.
ScrolledWindow::Move ScrolledWindow::Step(int16_t key, int count) {
  switch (key) {
    case KeyDown:
    case KeySpace:
    case KeyUp:
    case KeyPgDn:
    case KeyPgUp:
    case KeyHome:
    case KeyEnd: break;
    default: return Move::NotABrowseKey;
  }
  if (count < 1) return Move::AtEdge;
  return highlightRow_ ? StepHighlight(key, count) : StepWindow(key, count);
}

// The highlight moves by a line within the window and the window scrolls
// only at its edges; PgUp and PgDn move the window by a page and leave the
// highlight on its row, unless the window is clamped at an end.
ScrolledWindow::Move ScrolledWindow::StepHighlight(int16_t key, int count) {
  int16_t& row = *highlightRow_;
  bool atStart = Highlighted() <= 1, atEnd = Highlighted() >= count;
  switch (key) {
    case KeyUp:
      if (atStart) return Move::AtEdge;
      if (row > topRow_) --row;
      else --first_;
      break;
    case KeyPgUp:
      if (atStart) return Move::AtEdge;
      first_ -= Page();
      if (first_ < 1) {
        first_ = 1;
        row = static_cast<int16_t>(topRow_);
      }
      break;
    case KeyHome:
      if (atStart) return Move::AtEdge;
      first_ = 1;
      row = static_cast<int16_t>(topRow_);
      break;
    case KeyPgDn:
      if (atEnd) return Move::AtEdge;
      first_ += Page();
      if (first_ > count - Page()) PlaceAtEnd(count);
      break;
    case KeyEnd:
      if (atEnd) return Move::AtEdge;
      PlaceAtEnd(count);
      break;
    default:  // Down and Space
      if (atEnd) return Move::AtEdge;
      if (row < BottomRow()) ++row;
      else ++first_;
      break;
  }
  return Move::Moved;
}

// Without a highlight the window itself moves, between the first entry on
// its first line and the last entry on its last line.
ScrolledWindow::Move ScrolledWindow::StepWindow(int16_t key, int count) {
  int lastFirst = std::max(count - Page(), 1);
  bool atStart = first_ <= 1, atEnd = first_ >= lastFirst;
  switch (key) {
    case KeyUp:
    case KeyPgUp:
    case KeyHome:
      if (atStart) return Move::AtEdge;
      first_ = key == KeyUp ? first_ - 1 : key == KeyPgUp ? std::max(first_ - Page(), 1) : 1;
      break;
    default:  // Down, Space, PgDn and End
      if (atEnd) return Move::AtEdge;
      first_ = key == KeyPgDn ? std::min(first_ + Page(), lastFirst) : key == KeyEnd ? lastFirst : first_ + 1;
      break;
  }
  return Move::Moved;
}

// Both kinds of window click at their ends the same way.
bool ScrolledWindow::Browse(Toolkit& tk, int16_t key, int count) {
  Move move = Step(key, count);
  if (move == Move::AtEdge) tk.ClickSound();
  return move != Move::NotABrowseKey;
}
