// The in-memory console: the one screen every procedure draws into. Only
// PresentScreen hands it to the platform, which shows it.
#include "screen/screen.h"

namespace {
TextScreen g_console;
int g_fg = White;
int g_bg = Black;

// The cell at a 1-based position, or nothing outside the screen.
Cell* CellAt(int row, int col) {
  if (row < 1 || row > kScreenRows || col < 1 || col > kScreenCols) return nullptr;
  return &g_console.cells[row - 1][col - 1];
}
}  // namespace

// The console grid.
TextScreen& Console() { return g_console; }

// A blank screen with the default colours.
void InitConsole() {
  g_console = TextScreen{};
  g_fg = White;
  g_bg = Black;
  ClearScreen();
}

// Sets both colours; blink rides on the foreground as 16.
void SetColor(int fg, int bg) {
  SetForeground(fg);
  SetBackground(bg);
}

void SetForeground(int fg) { g_fg = fg & 31; }
void SetBackground(int bg) { g_bg = bg & 7; }
int CurrentForeground() { return g_fg; }
int CurrentBackground() { return g_bg; }

// Foreground in the low nibble, background in the next three bits, blink on top.
uint8_t CurrentAttribute() {
  return static_cast<uint8_t>((g_fg & 15) | (g_bg << 4) | ((g_fg & Blink) ? 0x80 : 0));
}

void SetBorder(int colour) { g_console.border = colour & 15; }

// Moves the text cursor, kept inside the screen.
void Locate(int row, int col) {
  g_console.cursorRow = row < 1 ? 1 : (row > kScreenRows ? kScreenRows : row);
  g_console.cursorCol = col < 1 ? 1 : (col > kScreenCols ? kScreenCols : col);
}

void ShowCursor(bool visible) { g_console.cursorVisible = visible; }

void SetCursorShape(int startLine, int endLine) {
  g_console.cursorStart = startLine;
  g_console.cursorEnd = endLine;
}

// Writes at the cursor; past column 80 the text goes on at the next row and
// past the last row it is dropped (the screen never scrolls).
void WriteText(const std::string& text) {
  int row = g_console.cursorRow;
  int col = g_console.cursorCol;
  uint8_t attr = CurrentAttribute();
  for (unsigned char c : text) {
    if (row > kScreenRows) break;
    Cell* cell = CellAt(row, col);
    cell->ch = c;
    cell->attr = attr;
    if (++col > kScreenCols) {
      col = 1;
      ++row;
    }
  }
  g_console.cursorRow = row > kScreenRows ? kScreenRows : row;
  g_console.cursorCol = row > kScreenRows ? kScreenCols : col;
}

// Locate, then write.
void WriteAt(int row, int col, const std::string& text) {
  Locate(row, col);
  WriteText(text);
}

// Writes coloured pieces side by side.
void WritePieces(int row, int col, std::initializer_list<ColouredText> pieces) {
  Locate(row, col);
  for (const ColouredText& piece : pieces) {
    SetForeground(piece.fg);
    WriteText(piece.text);
  }
}

// Fills the screen with blanks in the current colours and homes the cursor.
void ClearScreen() {
  uint8_t attr = CurrentAttribute();
  for (auto& line : g_console.cells)
    for (Cell& cell : line) cell = Cell{' ', attr};
  Locate(1, 1);
}

uint8_t CellChar(int row, int col) {
  Cell* cell = CellAt(row, col);
  return cell ? cell->ch : 0;
}

uint8_t CellAttr(int row, int col) {
  Cell* cell = CellAt(row, col);
  return cell ? cell->attr : 0;
}

// Hands the console to the device.
void PresentScreen() { ThePlatform().Present(g_console); }
