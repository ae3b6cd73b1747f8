// The floor of the terminal figures: the least a ncursesw program does to
// show one full 80 x 25 coloured screen (a shaded background, a title band,
// a framed box and a bottom band, as a Pennyrol screen has) and wait for a
// key. The benchmark script runs it beside the real program.
#include <curses.h>

#include <langinfo.h>

#include <clocale>
#include <cstdio>
#include <cstring>
#include <cwchar>

namespace {

// One cell: a glyph in a colour pair.
void PutCell(int row, int col, wchar_t glyph, short pair) {
  wchar_t text[2] = {glyph, L'\0'};
  cchar_t look;
  setcchar(&look, text, A_NORMAL, pair, nullptr);
  mvadd_wch(row, col, &look);  // ERR at the last cell is expected
}

// A text from (row, col) in a colour pair.
void PutText(int row, int col, const char* text, short pair) {
  for (int i = 0; text[i] != '\0'; ++i) PutCell(row, col + i, static_cast<wchar_t>(text[i]), pair);
}

// A single-line frame from (top, left) to (bottom, right), blank inside.
void PutBox(int top, int left, int bottom, int right, short pair) {
  for (int row = top; row <= bottom; ++row) {
    for (int col = left; col <= right; ++col) {
      wchar_t glyph = L' ';
      bool edgeRow = row == top || row == bottom, edgeCol = col == left || col == right;
      if (edgeRow && edgeCol)
        glyph = row == top ? (col == left ? L'\u250C' : L'\u2510') : (col == left ? L'\u2514' : L'\u2518');
      else if (edgeRow) glyph = L'\u2500';
      else if (edgeCol) glyph = L'\u2502';
      PutCell(row, col, glyph, pair);
    }
  }
}

// A UTF-8 character type, without which ncursesw cannot send the box and
// shading glyphs: the environment's, else C.UTF-8 (as a program that draws
// them has to choose one when no locale is set).
void ChooseUtf8() {
  std::setlocale(LC_CTYPE, "");
  if (std::strcmp(nl_langinfo(CODESET), "UTF-8") != 0) std::setlocale(LC_CTYPE, "C.UTF-8");
}

}  // namespace

// Draws the screen, waits for one key, gives the terminal back.
int main() {
  ChooseUtf8();
  if (newterm(nullptr, stdout, stdin) == nullptr) {
    std::fprintf(stderr, "minimal_ncurses: cannot drive this terminal\n");
    return 1;
  }
  raw();
  noecho();
  nonl();
  keypad(stdscr, TRUE);
  curs_set(0);
  start_color();
  bool bright = COLORS >= 16;
  init_pair(1, COLOR_BLUE, COLOR_CYAN);                               // shaded background
  init_pair(2, COLOR_BLACK, COLOR_WHITE);                             // title band
  init_pair(3, bright ? COLOR_YELLOW + 8 : COLOR_YELLOW, COLOR_RED);  // box
  init_pair(4, bright ? COLOR_CYAN + 8 : COLOR_CYAN, COLOR_BLUE);     // bottom band
  init_pair(5, COLOR_BLACK, COLOR_CYAN);                              // key labels

  for (int row = 0; row < 25; ++row)
    for (int col = 0; col < 80; ++col) PutCell(row, col, L'\u2592', 1);
  PutBox(0, 0, 2, 79, 2);
  PutText(1, 2, "Minimal 1.0", 2);
  PutText(1, 33, "Floor Screen", 2);
  PutBox(7, 20, 17, 59, 3);
  for (int row = 9; row <= 15; row += 2) PutText(row, 24, "A line of coloured text here", 3);
  PutBox(21, 0, 24, 79, 4);
  PutText(22, 2, " Esc ", 5);
  PutText(22, 8, "Press any key...", 4);
  refresh();

  wint_t key;
  get_wch(&key);
  endwin();
  return 0;
}
