// The in-memory console: the one screen every procedure draws into. Only
// PresentScreen hands it to the platform, which shows it.
#include <cstdint>
#include <initializer_list>
#include <string>

#include "platform/platform.h"
#include "screen/colours.h"
#include "screen/screen.h"

namespace {

// The cell at a 1-based position, or nothing outside the screen.
template <typename Screen>
auto CellAt(Screen& screen, int row, int col) -> decltype(&screen.cells[0][0]) {
  if (row < 1 || row > kScreenRows || col < 1 || col > kScreenCols) return nullptr;
  return &screen.cells[row - 1][col - 1];
}
}  // namespace

// A blank screen with the default colours.
void Toolkit::InitConsole() {
  console_ = TextScreen{};
  fg_ = White;
  bg_ = Black;
  ClearScreen();
}

// Sets both colours; blink rides on the foreground as 16.
void Toolkit::SetColor(int fg, int bg) {
  SetForeground(fg);
  SetBackground(bg);
}

void Toolkit::SetColor(ColorRole role) {
  const ColourPair& pair = ColoursOf(role);
  SetColor(pair.fg, pair.bg);
}

void Toolkit::SetForeground(int fg) { fg_ = fg & 31; }
void Toolkit::SetBackground(int bg) { bg_ = bg & 7; }

// Foreground in the low nibble, background in the next three bits, blink on top.
uint8_t Toolkit::CurrentAttribute() const {
  return static_cast<uint8_t>((fg_ & 15) | (bg_ << 4) | ((fg_ & Blink) ? 0x80 : 0));
}

void Toolkit::SetBorder(int colour) { console_.border = colour & 15; }

// Moves the text cursor, kept inside the screen.
void Toolkit::Locate(int row, int col) {
  console_.cursorRow = row < 1 ? 1 : (row > kScreenRows ? kScreenRows : row);
  console_.cursorCol = col < 1 ? 1 : (col > kScreenCols ? kScreenCols : col);
}

void Toolkit::ShowCursor(bool visible) { console_.cursorVisible = visible; }

void Toolkit::SetCursorShape(int startLine, int endLine) {
  console_.cursorStart = startLine;
  console_.cursorEnd = endLine;
}

// Writes at the cursor; past column 80 the text goes on at the next row and
// past the last row it is dropped (the screen never scrolls).
void Toolkit::WriteText(const std::string& text) {
  int row = console_.cursorRow;
  int col = console_.cursorCol;
  uint8_t attr = CurrentAttribute();
  for (unsigned char c : text) {
    if (row > kScreenRows) break;
    Cell* cell = CellAt(console_, row, col);
    cell->ch = c;
    cell->attr = attr;
    if (++col > kScreenCols) {
      col = 1;
      ++row;
    }
  }
  console_.cursorRow = row > kScreenRows ? kScreenRows : row;
  console_.cursorCol = row > kScreenRows ? kScreenCols : col;
}

// Locate, then write.
void Toolkit::WriteAt(int row, int col, const std::string& text) {
  Locate(row, col);
  WriteText(text);
}

// Writes coloured pieces side by side.
void Toolkit::WritePieces(int row, int col, std::initializer_list<ColouredText> pieces) {
  Locate(row, col);
  for (const ColouredText& piece : pieces) {
    SetColor(piece.role);
    WriteText(piece.text);
  }
}

// Fills the screen with blanks in the current colours and homes the cursor.
void Toolkit::ClearScreen() {
  uint8_t attr = CurrentAttribute();
  for (auto& line : console_.cells)
    for (Cell& cell : line) cell = Cell{' ', attr};
  Locate(1, 1);
}

uint8_t Toolkit::CellChar(int row, int col) const {
  const Cell* cell = CellAt(console_, row, col);
  return cell ? cell->ch : 0;
}

uint8_t Toolkit::CellAttr(int row, int col) const {
  const Cell* cell = CellAt(console_, row, col);
  return cell ? cell->attr : 0;
}

// Hands the console to the device.
void Toolkit::PresentScreen() { platform_.Present(console_); }
