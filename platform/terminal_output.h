// The bytes that bring a terminal from what it shows to the next frame of
// the 80 x 25 screen: only the cells that changed, with the fewest colour
// and cursor sequences, and the terminal's scroll region where a band of
// rows has moved up or down (a register window scrolled a line).
#pragma once

#include <string>
#include <utility>

#include "platform/platform.h"

// How one cell looks on the terminal: its glyph and its rendition, packed
// into six bytes, as the writer keeps a whole screen of them. Every glyph
// of the code page and every stand-in lies in Unicode's first plane.
struct Look {
  char16_t glyph = u' ';
  short fg : 9 = -1;  // ANSI colour numbers 0..255; -1 for the terminal's own
  short bg : 9 = -1;
  bool bold : 1 = false;
  bool blink : 1 = false;
  bool reverse : 1 = false;
  bool operator==(const Look&) const = default;
};
static_assert(sizeof(Look) == 6);

// The terminal's sequences, from its description with the padding taken
// out; every one but `cup` and `clear` may be empty (the terminal lacks it).
struct TerminalSequences {
  std::string cup, hpa, cuf, cuf1;      // cursor placing
  std::string csr, ind, indn, ri, rin;  // the scroll region and scrolling in it
  std::string clear, sgr0, setaf, setab, bold, blink, rev;
  std::string setf, setb;    // the older colour forms, red and blue swapped
  std::string op;            // back to the terminal's own colours
  std::string civis, cnorm;  // cursor hidden, shown
  bool am = true;            // writing the last column wraps...
  bool xenl = true;          // ...only on the next character
  bool utf8 = true;          // glyphs go out in UTF-8, else ASCII
  // The shorter forms that ChooseRenditionForms finds the terminal takes:
  // a pen change as one rendition sequence, its attributes and colours
  // turned off one by one rather than by a reset...
  bool joinedPen = false;
  // ...and the bright colours 8-15 by their own numbers, 90-97 and 100-107.
  bool brightNumbers = false;
};

// Sets the shorter rendition forms of `seq` that its description shows the
// terminal takes; `colours` is how many colours it describes.
void ChooseRenditionForms(TerminalSequences& seq, int colours);

// The 80 x 25 screen as a grid of looks.
using Looks = Look[kScreenRows][kScreenCols];

// What the terminal shows of the screen, and the frames that change it.
class ScreenWriter {
 public:
  ScreenWriter() = default;
  explicit ScreenWriter(TerminalSequences sequences) : seq_(std::move(sequences)) {}

  // The window's size; what it shows is forgotten, so the next frame clears
  // it and draws every cell.
  void Resize(int rows, int cols);
  // Forgets what the terminal shows (something else drew on it).
  void Forget();

  // The bytes that make the terminal show `looks` with its first cell at
  // (top, left), 0-based, and the cursor at (row, col) of the screen (1-based)
  // or hidden. Rows below the window are left out.
  std::string Frame(const Looks& looks, int top, int left, bool cursorVisible, int cursorRow, int cursorCol);

 private:
  // A band of rows `first`..`last` that shows what stood `by` rows lower
  // (`by` < 0: higher) in the last frame.
  struct Band {
    int first = 0, last = -1, by = 0;
  };

  Band MovedBand(const Looks& looks, int rows) const;
  void Scroll(const Band& band, const Looks& looks, std::string& out);
  bool LeftAlone(int termRow, int termCol) const;
  void Clear(std::string& out);
  void MoveTo(int row, int col, const Looks* looks, std::string& out);
  void SetPen(const Look& look, std::string& out);
  void Put(const Look& look, std::string& out);

  TerminalSequences seq_;
  int rows_ = kScreenRows, cols_ = kScreenCols;
  Look shown_[kScreenRows][kScreenCols];  // meaningful while known_
  bool known_ = false;
  int top_ = 0, left_ = 0;             // where the shown screen stands
  Look pen_;                           // the rendition in force...
  bool penKnown_ = false;              // ...when known
  int cursorRow_ = 0, cursorCol_ = 0;  // the cursor, 0-based...
  bool cursorKnown_ = false;           // ...when known
  int cursorShown_ = -1;               // 1 shown, 0 hidden, -1 not known
};
