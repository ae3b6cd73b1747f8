// The help viewer that F1 opens over any screen: a 15-line window on the
// manual, browsed by line and by page, with the topic index on F1 and the
// manual printout on F2. Closing it puts back the picture, the cursor, the
// colour and HelpLine of the interrupted screen.
#include <algorithm>
#include <cstdint>
#include <string>

#include "help/help.h"
#include "help/viewer_parts.h"
#include "platform/platform.h"
#include "screen/colours.h"
#include "screen/screen.h"
#include "base/settings.h"
#include "base/text.h"
#include "session/session.h"

namespace {

constexpr int kWindowTop = 6;  // screen row of the window's first line
constexpr int kWindowRows = 15;
constexpr int kTextColumn = 12;
constexpr int kTextWidth = 58;

// The highest top line within a part: 342 in the manual proper, so that
// the last window shows lines 342 to 356.
int LastTop(const ManualPart& part) { return std::max(part.first, part.last - kWindowRows + 1); }

// What the viewer must give back to the interrupted screen.
struct Interrupted {
  int16_t helpLine;
  int row, col;
  uint8_t attr;
};

// Shades the screen frame's F1 label, clears the bottom band and draws the
// viewer's double box with its two separators and its title.
void DrawViewerFrame(Toolkit& tk) {
  tk.SetColor(ColorShade);
  for (int row = 1; row <= 4; ++row) tk.WriteAt(row, 69, std::string(11, '\xB1'));
  tk.ClearBottomBand();
  tk.DrawShadowBox(3, 10, 23, 70, ColorHelpBox);
  const std::string separator = "\xCC" + std::string(59, '\xCD') + "\xB9";
  tk.WriteAt(5, 10, separator);
  tk.WriteAt(21, 10, separator);
  tk.SetColor(ColorHelpTitle);
  tk.WriteAt(4, 12, "Help Screen ");
}

// The "Cannot locate" box with its two lines below; any key ends it.
void ShowCannotLocate(Toolkit& tk, const ColouredText& second, int secondCol, const ColouredText& third,
                      int thirdCol) {
  tk.DrawBox(8, 25, 17, 55, ColorMissingBox);
  tk.SetColor(ColorMissingText);
  tk.WriteAt(10, 34, "Cannot locate");
  tk.SetColor(second.role);
  tk.WriteAt(12, secondCol, second.text);
  tk.SetColor(third.role);
  tk.WriteAt(14, thirdCol, third.text);
  tk.SetColor(ColorMissingPrompt);
  tk.WriteAt(22, 12, "Press any key-");
  tk.WaitForKey();
}

// The notice shown on every F1 when there is no manual.
void ShowMissingNotice(Toolkit& tk) {
  ShowCannotLocate(tk, {ColorMissingName, HelpFileName}, 34, {ColorMissingText, "file"}, 38);
}

// The notice of a topic past the end of a manual that lacks it, such as
// one of only the 356 lines of the manual proper.
void ShowMissingTopicNotice(Toolkit& tk) {
  ShowCannotLocate(tk, {ColorMissingText, "this topic in"}, 34, {ColorMissingName, HelpFileName}, 34);
}

// The viewer's key line on row 22: each key black on white, its meaning
// brown on black.
void DrawViewerKeyLine(Toolkit& tk) {
  // clang-format off
  const struct { const char* key; const char* meaning; } kPieces[] = {
      {"\x18\x19", " Browse   "}, {" F1 ", " Index   "},
      {" F2 ", " Print Manual   "}, {" Esc ", " Return"},
  };
  // clang-format on
  tk.Locate(22, 12);
  for (const auto& piece : kPieces) {
    tk.SetColor(ColorHelpKey);
    tk.WriteText(piece.key);
    tk.SetColor(ColorHelpKeyMeaning);
    tk.WriteText(piece.meaning);
  }
}

// Manual line n, cut or blank-padded to the window's width; blanks past the
// end of the part the window is in.
std::string WindowLine(const Session& s, const ManualPart& part, int n) {
  if (n < part.first || n > part.last) return std::string(kTextWidth, ' ');
  return PadTo(ManualLineText(s, n), kTextWidth);
}

// The 15 manual lines from HelpLine on, in the current colour.
void ShowPage(Toolkit& tk, const Session& s) {
  ManualPart part = PartOfLine(s, s.HelpLine);
  for (int row = kWindowTop; row < kWindowTop + kWindowRows; ++row)
    tk.WriteAt(row, kTextColumn, WindowLine(s, part, s.HelpLine + row - kWindowTop));
}

// Moves the top line to `top` when `possible`, else clicks.
void MoveTop(Toolkit& tk, Session& s, bool possible, int top) {
  if (!possible) {
    tk.ClickSound();
    return;
  }
  s.HelpLine = static_cast<int16_t>(top);
}

// Prints the manual and sets the window's text colour again.
void PrintFromViewer(Toolkit& tk, Session& s) {
  PrintManual(tk, s);
  tk.SetColor(ColorHelpText);
}

// Acts on one key of the viewer's table; true for Esc, which closes it.
// The keys scroll within the part of the manual on show.
bool ViewerKey(Toolkit& tk, Session& s, int16_t key) {
  int top = s.HelpLine;
  ManualPart part = PartOfLine(s, top);
  int first = part.first, last = LastTop(part);
  switch (key) {
    case KeyDown:
    case KeySpace: MoveTop(tk, s, top < last, top + 1); break;
    case KeyUp: MoveTop(tk, s, top > first, top - 1); break;
    case KeyPgDn: MoveTop(tk, s, top < last, std::min(top + kWindowRows, last)); break;
    case KeyPgUp: MoveTop(tk, s, top > first, std::max(top - kWindowRows, first)); break;
    case KeyHome: MoveTop(tk, s, top > first, first); break;
    case KeyEnd: MoveTop(tk, s, top < last, last); break;
    case KeyF1: HelpIndex(tk, s); break;
    case KeyF2: PrintFromViewer(tk, s); break;
    case KeyEsc: return true;
    default: break;
  }
  return false;
}

// Browses the manual until Esc.
void BrowseManual(Toolkit& tk, Session& s) {
  DrawViewerKeyLine(tk);
  tk.SetColor(ColorHelpText);
  do { ShowPage(tk, s); } while (!ViewerKey(tk, s, tk.GetKey()));
}

// Gives the interrupted screen back its cursor position, colour and topic;
// the toolkit gives back the cursor's visibility and shape.
void CloseViewer(Toolkit& tk, Session& s, const Interrupted& saved) {
  tk.Locate(saved.row, saved.col);
  int blink = (saved.attr & 0x80) ? Blink : 0;
  tk.SetColor((saved.attr & 15) + blink, (saved.attr >> 4) & 7);
  s.HelpLine = saved.helpLine;
}

}  // namespace

// The F1 handler: the viewer at HelpLine, or the missing-manual notice.
void HelpHandler(Toolkit& tk, Session& s) {
  bool watched = tk.HelpKeyEnabled();
  tk.EnableHelpKey(false);
  tk.ShowCursor(false);
  tk.SaveScreen(Slot::UnderHelp);
  const TextScreen& screen = tk.Console();
  Interrupted saved{s.HelpLine, screen.cursorRow, screen.cursorCol,
                    tk.CellAttr(screen.cursorRow, screen.cursorCol)};
  if (s.HelpLine < 1) s.HelpLine = 1;
  DrawViewerFrame(tk);
  if (s.HelpMissing || s.HelpText.empty()) ShowMissingNotice(tk);
  else if (s.HelpLine > PartOfLine(s, s.HelpLine).last) ShowMissingTopicNotice(tk);
  else BrowseManual(tk, s);
  tk.FlushKeyboard();
  tk.RestoreScreen(Slot::UnderHelp);
  CloseViewer(tk, s, saved);
  tk.EnableHelpKey(watched);
}
