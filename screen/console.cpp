// The in-memory console: the one screen every procedure draws into. Only
// PresentScreen hands it to the platform, which shows it.
#include "screen/screen.h"

namespace {

// The cell at a 1-based position, or nothing outside the screen.
Cell* CellAt(int row, int col) {
  if (row < 1 || row > kScreenRows || col < 1 || col > kScreenCols) return nullptr;
  return &TheToolkit().console.cells[row - 1][col - 1];
}

TextToolkit* g_toolkit = nullptr;
}  // namespace

// The toolkit made for this run.
TextToolkit& TheToolkit() { return *g_toolkit; }

// Installs the toolkit that everything draws with.
void SetToolkit(TextToolkit* toolkit) { g_toolkit = toolkit; }

// The console grid.
TextScreen& Console() { return TheToolkit().console; }

// A blank screen with the default colours.
void InitConsole() {
  TheToolkit().console = TextScreen{};
  TheToolkit().fg = White;
  TheToolkit().bg = Black;
  ClearScreen();
}

// Sets both colours; blink rides on the foreground as 16.
void SetColor(int fg, int bg) {
  SetForeground(fg);
  SetBackground(bg);
}

void SetForeground(int fg) { TheToolkit().fg = fg & 31; }
void SetBackground(int bg) { TheToolkit().bg = bg & 7; }
int CurrentForeground() { return TheToolkit().fg; }
int CurrentBackground() { return TheToolkit().bg; }

// Foreground in the low nibble, background in the next three bits, blink on top.
uint8_t CurrentAttribute() {
  return static_cast<uint8_t>((TheToolkit().fg & 15) | (TheToolkit().bg << 4) | ((TheToolkit().fg & Blink) ? 0x80 : 0));
}

void SetBorder(int colour) { TheToolkit().console.border = colour & 15; }

// Moves the text cursor, kept inside the screen.
void Locate(int row, int col) {
  TheToolkit().console.cursorRow = row < 1 ? 1 : (row > kScreenRows ? kScreenRows : row);
  TheToolkit().console.cursorCol = col < 1 ? 1 : (col > kScreenCols ? kScreenCols : col);
}

void ShowCursor(bool visible) { TheToolkit().console.cursorVisible = visible; }

void SetCursorShape(int startLine, int endLine) {
  TheToolkit().console.cursorStart = startLine;
  TheToolkit().console.cursorEnd = endLine;
}

// Writes at the cursor; past column 80 the text goes on at the next row and
// past the last row it is dropped (the screen never scrolls).
void WriteText(const std::string& text) {
  int row = TheToolkit().console.cursorRow;
  int col = TheToolkit().console.cursorCol;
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
  TheToolkit().console.cursorRow = row > kScreenRows ? kScreenRows : row;
  TheToolkit().console.cursorCol = row > kScreenRows ? kScreenCols : col;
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
  for (auto& line : TheToolkit().console.cells)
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
void PresentScreen() { ThePlatform().Present(TheToolkit().console); }
