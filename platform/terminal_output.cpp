// The screen's frames as terminal bytes. The writer keeps what the terminal
// shows, so that a frame sends only the cells that differ; a band of rows
// that moved (the register window scrolled) is moved by the terminal itself
// in its scroll region, and only the rows that scrolled in are drawn.
#include "platform/terminal_output.h"

#include <curses.h>
#include <term.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>

#include "base/cp437.h"
#include "platform/platform.h"

namespace {

// Rough byte costs for choosing whether to scroll: a run of changed cells
// costs a cursor move and a colour besides its cells; a few unchanged cells
// between changed ones are cheaper to write again than to move over; the
// scroll itself is two scroll regions and a scroll.
constexpr int kRunCost = 10;
constexpr int kGapCells = 4;
constexpr int kScrollCost = 30;

// The sequence with its parameters filled in.
std::string Formatted(const std::string& format, int first, int second = 0) {
  const char* text = tiparm(format.c_str(), first, second);
  return text != nullptr ? text : "";
}

// The shortest of a terminal's ways to set a colour, the background's when
// `background`: its ANSI-numbered form; for the eight basic colours the
// older form, which numbers them with red and blue swapped (terminals that
// take 256 colours often set even the first eight in the long form, and
// describe the short one only here); and the bright colours' own numbers
// where the terminal takes them.
std::string ColourChange(const TerminalSequences& seq, bool background, int colour) {
  if (seq.brightNumbers && colour >= 8 && colour < 16)
    return "\033[" + std::to_string((background ? 100 : 90) + colour - 8) + "m";
  const std::string& olderForm = background ? seq.setb : seq.setf;
  std::string change = Formatted(background ? seq.setab : seq.setaf, colour);
  if (!olderForm.empty() && colour < 8) {
    int older = (colour & 2) | (colour & 1) << 2 | (colour & 4) >> 2;
    std::string shorter = Formatted(olderForm, older);
    if (!shorter.empty() && shorter.size() < change.size()) change = shorter;
  }
  return change;
}

// The parameters of a rendition sequence (`\e[1;31m` gives "1;31"), or
// nothing when `sequence` is not one.
std::optional<std::string> RenditionParameters(const std::string& sequence) {
  if (sequence.size() < 3 || sequence.compare(0, 2, "\033[") != 0 || sequence.back() != 'm')
    return std::nullopt;
  std::string parameters = sequence.substr(2, sequence.size() - 3);
  if (parameters.find_first_not_of("0123456789;") != std::string::npos) return std::nullopt;
  return parameters;
}

// The one rendition sequence that turns the pen `from` into `to` on a
// terminal of joined forms (empty when they look alike): what goes off goes
// off by itself, so a register row that drops bold keeps its colours.
std::string JoinedChange(const Look& from, const Look& to, const TerminalSequences& seq) {
  std::string parameters, apart;
  auto add = [&parameters](const std::string& parameter) {
    if (!parameters.empty()) parameters += ';';
    parameters += parameter;
  };
  auto addColour = [&](bool background, int colour) {
    std::string change = ColourChange(seq, background, colour);
    if (std::optional<std::string> joined = RenditionParameters(change)) add(*joined);
    else apart += change;
  };
  if (from.bold && !to.bold) add("22");
  if (from.blink && !to.blink) add("25");
  if (from.reverse && !to.reverse) add("27");
  if (from.fg >= 0 && to.fg < 0) add("39");
  if (from.bg >= 0 && to.bg < 0) add("49");
  if (to.bold && !from.bold) add("1");
  if (to.blink && !from.blink) add("5");
  if (to.reverse && !from.reverse) add("7");
  if (to.fg >= 0 && to.fg != from.fg) addColour(false, to.fg);
  if (to.bg >= 0 && to.bg != from.bg) addColour(true, to.bg);
  return (parameters.empty() ? std::string() : "\033[" + parameters + "m") + apart;
}

// True when two looks have the same colours and attributes.
bool SameRendition(const Look& a, const Look& b) {
  return a.fg == b.fg && a.bg == b.bg && a.bold == b.bold && a.blink == b.blink && a.reverse == b.reverse;
}

// About how many bytes it takes to turn the row `from` into `to`.
int RowCost(const Look (&to)[kScreenCols], const Look (&from)[kScreenCols]) {
  int cost = 0;
  for (int col = 0; col < kScreenCols;) {
    if (to[col] == from[col]) {
      ++col;
      continue;
    }
    int last = col;
    for (int c = col + 1, same = 0; c < kScreenCols && same < kGapCells; ++c) {
      if (to[c] == from[c]) ++same;
      else same = 0, last = c;
    }
    cost += kRunCost + last - col + 1;
    col = last + 1;
  }
  return cost;
}

}  // namespace

// The console and the common terminal emulators take the renditions of the
// ECMA-48 kind with their parameters joined by semicolons, and take 22, 25
// and 27 to turn bold, blink and reverse off, 39 and 49 to go back to their
// own colours. A description shows a terminal of that kind when it writes
// every rendition the screen uses in those forms: a reset of `\e[m` with at
// most a character-set choice beside it (still sent wherever a reset is),
// bold 1, blink 5, reverse 7, the basic colours 30-37 and 40-47 and its own
// colours 39;49. Any other description keeps the sequences as it gives them.
// A terminal of 256 colours whose description sets them in these forms
// (38;5;N or 48;5;N) takes the bright colours' own numbers as well, even
// where the description gives only the long form for them.
void ChooseRenditionForms(TerminalSequences& seq, int colours) {
  auto rendition = [](int parameter) { return "\033[" + std::to_string(parameter) + "m"; };
  auto plainReset = [&seq] {
    for (const char* before : {"", "\033(B"})
      for (const char* reset : {"\033[m", "\033[0m"})
        for (const char* after : {"", "\017", "\033(B"})
          if (seq.sgr0 == std::string(before) + reset + after) return true;
    return false;
  };
  auto longOrShort = [&rendition](const std::string& form, int first, int extended) {
    for (int colour = 0; colour < 16; ++colour) {
      std::string change = Formatted(form, colour);
      int own = colour < 8 ? first + colour : first + 60 + colour - 8;
      if (change != rendition(own) &&
          change != "\033[" + std::to_string(extended) + ";5;" + std::to_string(colour) + "m")
        return false;
    }
    return true;
  };
  seq.brightNumbers = colours >= 256 && longOrShort(seq.setaf, 30, 38) && longOrShort(seq.setab, 40, 48);
  bool basicColours = true;
  for (int colour = 0; colour < 8; ++colour)
    basicColours = basicColours && ColourChange(seq, false, colour) == rendition(30 + colour) &&
                   ColourChange(seq, true, colour) == rendition(40 + colour);
  seq.joinedPen = plainReset() && seq.bold == rendition(1) && seq.blink == rendition(5) &&
                  seq.rev == rendition(7) && seq.op == "\033[39;49m" && basicColours;
}

void ScreenWriter::Resize(int rows, int cols) {
  rows_ = rows;
  cols_ = cols;
  Forget();
}

void ScreenWriter::Forget() {
  known_ = false;
  penKnown_ = false;
  cursorKnown_ = false;
  cursorShown_ = -1;
}

std::string ScreenWriter::Frame(const Looks& looks, int top, int left, bool cursorVisible, int cursorRow,
                                int cursorCol) {
  std::string out;
  if (top != top_ || left != left_) {
    known_ = false;
    top_ = top;
    left_ = left;
  }
  int rows = std::clamp(rows_ - top, 0, kScreenRows);
  if (!known_) {
    Clear(out);
  } else if (Band band = MovedBand(looks, rows); band.last >= band.first) {
    Scroll(band, looks, out);
  }
  for (int row = 0; row < rows; ++row) {
    for (int col = 0; col < kScreenCols; ++col) {
      const Look& look = looks[row][col];
      if (look == shown_[row][col]) continue;
      int termRow = top + row, termCol = left + col;
      if (LeftAlone(termRow, termCol)) continue;
      MoveTo(termRow, termCol, &looks, out);
      SetPen(look, out);
      Put(look, out);
      shown_[row][col] = look;
      if (++cursorCol_ >= cols_) cursorKnown_ = false;  // the wrap is pending
    }
  }
  int row = std::clamp(cursorRow, 1, kScreenRows) - 1;
  int col = std::clamp(cursorCol, 1, kScreenCols) - 1;
  if (cursorVisible && row < rows) {
    MoveTo(top + row, left + col, &looks, out);
    if (cursorShown_ != 1) out += seq_.cnorm;
    cursorShown_ = 1;
  } else {
    if (cursorShown_ != 0) out += seq_.civis;
    cursorShown_ = 0;
  }
  return out;
}

// The band of rows that is worth moving: the run of changed rows that
// equal the rows a fixed distance away in the last frame and saves the
// most bytes, the rows it scrolls in counted at their full cost; none
// (last < first) when no band saves anything.
ScreenWriter::Band ScreenWriter::MovedBand(const Looks& looks, int rows) const {
  Band best;
  if (seq_.csr.empty()) return best;
  static const Look kBlankRow[kScreenCols] = {};
  int inPlace[kScreenRows] = {}, fromBlank[kScreenRows] = {};
  for (int row = 0; row < rows; ++row) {
    inPlace[row] = RowCost(looks[row], shown_[row]);
    fromBlank[row] = RowCost(looks[row], kBlankRow);
  }
  int bestSaving = 0;
  for (int by = 1 - rows; by < rows; ++by) {
    if (by == 0) continue;
    if (by > 0 ? seq_.indn.empty() && seq_.ind.empty() : seq_.rin.empty() && seq_.ri.empty()) continue;
    int saving = 0, first = 0;
    for (int row = 0; row < rows; ++row) {
      int from = row + by;
      bool moved = inPlace[row] > 0 && from >= 0 && from < rows &&
                   std::equal(looks[row], looks[row] + kScreenCols, shown_[from]);
      if (!moved) {
        saving = 0;
        first = row + 1;
        continue;
      }
      saving += inPlace[row];
      // The rows scrolled in: below the band going up, above it going down.
      int extra = kScrollCost;
      for (int n = 1; n <= std::abs(by); ++n) {
        int scrolledIn = by > 0 ? row + n : first - n;
        if (scrolledIn >= 0 && scrolledIn < rows) extra += fromBlank[scrolledIn] - inPlace[scrolledIn];
      }
      if (saving - extra > bestSaving) {
        bestSaving = saving - extra;
        best = Band{first, row, by};
      }
    }
  }
  return best;
}

// True for the one cell a frame never writes: without the delayed wrap,
// writing the window's last cell would scroll it.
bool ScreenWriter::LeftAlone(int termRow, int termCol) const {
  return seq_.am && !seq_.xenl && termRow == rows_ - 1 && termCol == cols_ - 1;
}

// Moves the band in the terminal's scroll region; the rows it leaves are
// blank in the terminal's own colours by the end of the frame.
void ScreenWriter::Scroll(const Band& band, const Looks& looks, std::string& out) {
  int up = band.by;
  int first = up > 0 ? band.first : band.first + up;
  int last = up > 0 ? band.last + up : band.last;
  // Many terminals fill the new rows with the colours in force. That only
  // shows where the frame leaves a new cell blank; when it writes every one
  // (a register line scrolling in, the screen as wide as the window), the
  // pen may stay as it is.
  int newFirst = up > 0 ? last - up + 1 : first, newLast = up > 0 ? last : first - up - 1;
  bool everyCellWritten = left_ == 0 && cols_ <= kScreenCols;
  for (int row = newFirst; row <= newLast && everyCellWritten; ++row)
    for (int col = 0; col < kScreenCols && everyCellWritten; ++col)
      everyCellWritten = !(looks[row][col] == Look{}) && !LeftAlone(top_ + row, left_ + col);
  if (!everyCellWritten) SetPen(Look{}, out);
  out += Formatted(seq_.csr, top_ + first, top_ + last);
  cursorKnown_ = false;
  if (up > 0 && !seq_.indn.empty()) {
    out += Formatted(seq_.indn, up);
  } else if (up < 0 && !seq_.rin.empty()) {
    out += Formatted(seq_.rin, -up);
  } else {
    MoveTo(top_ + (up > 0 ? last : first), left_, nullptr, out);
    for (int n = 0; n < std::abs(up); ++n) out += up > 0 ? seq_.ind : seq_.ri;
  }
  out += Formatted(seq_.csr, 0, rows_ - 1);
  cursorKnown_ = false;
  if (up > 0) {
    for (int row = first; row <= last; ++row)
      for (int col = 0; col < kScreenCols; ++col)
        shown_[row][col] = row + up <= last ? shown_[row + up][col] : Look{};
  } else {
    for (int row = last; row >= first; --row)
      for (int col = 0; col < kScreenCols; ++col)
        shown_[row][col] = row + up >= first ? shown_[row + up][col] : Look{};
  }
}

// Clears the terminal: every cell blank in its own colours, the cursor home.
void ScreenWriter::Clear(std::string& out) {
  out += seq_.sgr0;
  out += seq_.clear;
  pen_ = Look{};
  penKnown_ = true;
  cursorRow_ = cursorCol_ = 0;
  cursorKnown_ = true;
  for (auto& row : shown_)
    for (Look& look : row) look = Look{};
  known_ = true;
}

// Puts the cursor at a cell of the terminal the cheapest way: writing the
// unchanged cells on the way when that is shorter than a move.
void ScreenWriter::MoveTo(int row, int col, const Looks* looks, std::string& out) {
  if (cursorKnown_ && cursorRow_ == row && cursorCol_ == col) return;
  std::string move = Formatted(seq_.cup, row, col);
  if (cursorKnown_ && cursorRow_ == row) {
    if (!seq_.hpa.empty()) {
      std::string across = Formatted(seq_.hpa, col);
      if (across.size() < move.size()) move = across;
    }
    if (col > cursorCol_) {
      std::string ahead = col - cursorCol_ == 1 && !seq_.cuf1.empty() ? seq_.cuf1
                          : seq_.cuf.empty()                          ? std::string()
                                                                      : Formatted(seq_.cuf, col - cursorCol_);
      if (!ahead.empty() && ahead.size() < move.size()) move = ahead;
      // The cells between, when they are the screen's, unchanged and in the
      // pen's rendition, can simply be written again.
      int from = cursorCol_ - left_, to = col - left_, screenRow = row - top_;
      if (looks != nullptr && penKnown_ && from >= 0 && to <= kScreenCols) {
        std::string again;
        bool same = true;
        for (int c = from; c < to && same; ++c) {
          const Look& look = (*looks)[screenRow][c];
          same = look == shown_[screenRow][c] && SameRendition(look, pen_);
          if (same) Put(look, again);
        }
        if (same && again.size() <= move.size()) move = again;
      }
    }
  }
  out += move;
  cursorRow_ = row;
  cursorCol_ = col;
  cursorKnown_ = true;
}

// Puts the colours and attributes of a look in force. Where the terminal
// takes joined forms, the shorter of a change from the pen in force and a
// reset followed by the look's own; else going back from an attribute or a
// colour to the terminal's own takes a reset first.
void ScreenWriter::SetPen(const Look& look, std::string& out) {
  if (penKnown_ && SameRendition(pen_, look)) return;
  if (seq_.joinedPen) {
    std::string change = seq_.sgr0 + JoinedChange(Look{}, look, seq_);
    if (penKnown_) {
      std::string kept = JoinedChange(pen_, look, seq_);
      if (kept.size() <= change.size()) change = kept;
    }
    out += change;
    pen_ = look;
    penKnown_ = true;
    return;
  }
  bool reset = !penKnown_ || (pen_.bold && !look.bold) || (pen_.blink && !look.blink) ||
               (pen_.reverse && !look.reverse) || (look.fg < 0 && pen_.fg >= 0) ||
               (look.bg < 0 && pen_.bg >= 0);
  if (reset) {
    out += seq_.sgr0;
    pen_ = Look{};
  }
  if (look.bold && !pen_.bold) out += seq_.bold;
  if (look.blink && !pen_.blink) out += seq_.blink;
  if (look.reverse && !pen_.reverse) out += seq_.rev;
  if (look.fg >= 0 && look.fg != pen_.fg) out += ColourChange(seq_, false, look.fg);
  if (look.bg >= 0 && look.bg != pen_.bg) out += ColourChange(seq_, true, look.bg);
  pen_ = look;
  penKnown_ = true;
}

// The glyph's bytes.
void ScreenWriter::Put(const Look& look, std::string& out) {
  if (seq_.utf8) AppendUtf8(out, look.glyph);
  else out += look.glyph < 0x80 ? static_cast<char>(look.glyph) : '?';
}
