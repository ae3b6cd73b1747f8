// The help viewer that F1 opens over any screen: a 15-line window on the
// manual, browsed by line and by page, with the topic index on F1 and the
// manual printout on F2. Closing it puts back the picture, the cursor, the
// colour and HelpLine of the interrupted screen.
#include <algorithm>
#include <string>

#include "accounts/accounts.h"
#include "help/help.h"
#include "screen/screen.h"
#include "base/fatal_error.h"
#include "base/settings.h"
#include "base/text.h"

namespace {

constexpr int kWindowTop = 6;       // screen row of the window's first line
constexpr int kWindowRows = 15;
constexpr int kTextColumn = 12;
constexpr int kTextWidth = 58;
constexpr int kLastTop = kHelpLines - kWindowRows + 1;  // 342

// What the viewer must give back to the interrupted screen.
struct Interrupted {
  int16_t helpLine;
  int row, col;
  uint8_t attr;
};

// Shades the screen frame's F1 label, clears the bottom band and draws the
// viewer's double box with its two separators and its title.
void DrawViewerFrame() {
  SetColor(Blue, Cyan);
  for (int row = 1; row <= 4; ++row) WriteAt(row, 69, std::string(11, '\xB1'));
  ClearBottomBand();
  DrawShadowBox(3, 10, 23, 70, Red, Black);
  const std::string separator = "\xCC" + std::string(59, '\xCD') + "\xB9";
  WriteAt(5, 10, separator);
  WriteAt(21, 10, separator);
  SetForeground(LightMagenta);
  WriteAt(4, 12, "Help Screen ");
}

// The notice shown on every F1 when there is no manual; any key ends it.
void ShowMissingNotice() {
  DrawBox(8, 25, 17, 55, LightCyan, Black);
  SetForeground(Brown);
  WriteAt(10, 34, "Cannot locate");
  SetForeground(Yellow);
  WriteAt(12, 34, HelpFileName);
  SetForeground(Brown);
  WriteAt(14, 38, "file");
  SetForeground(LightMagenta);
  WriteAt(22, 12, "Press any key-");
  WaitForKey();
}

// The viewer's key line on row 22: each key black on white, its meaning
// brown on black.
void DrawViewerKeyLine() {
  const struct { const char* key; const char* meaning; } kPieces[] = {
      {"\x18\x19", " Browse   "}, {" F1 ", " Index   "},
      {" F2 ", " Print Manual   "}, {" Esc ", " Return"},
  };
  Locate(22, 12);
  for (const auto& piece : kPieces) {
    SetColor(Black, White);
    WriteText(piece.key);
    SetColor(Brown, Black);
    WriteText(piece.meaning);
  }
}

// Manual line n, cut or blank-padded to the window's width; blanks past the
// end of the manual.
std::string WindowLine(int n) {
  if (n < 1 || n > static_cast<int>(TheSession().HelpText.size())) return std::string(kTextWidth, ' ');
  return PadTo(TheSession().HelpText[n - 1], kTextWidth);
}

// The 15 manual lines from HelpLine on, in the current colour.
void ShowPage() {
  for (int row = kWindowTop; row < kWindowTop + kWindowRows; ++row)
    WriteAt(row, kTextColumn, WindowLine(TheSession().HelpLine + row - kWindowTop));
}

// Moves the top line to `top` when `possible`, else clicks.
void MoveTop(bool possible, int top) {
  if (!possible) {
    ClickSound();
    return;
  }
  TheSession().HelpLine = static_cast<int16_t>(top);
}

// Prints the manual and sets the window's text colour again.
void PrintFromViewer() {
  PrintManual();
  SetColor(Cyan, Black);
}

// Acts on one key of the viewer's table; true for Esc, which closes it.
bool ViewerKey() {
  int top = TheSession().HelpLine;
  switch (TheToolkit().KeyCode) {
    case KeyDown: case KeySpace: MoveTop(top < kLastTop, top + 1); break;
    case KeyUp: MoveTop(top > 1, top - 1); break;
    case KeyPgDn: MoveTop(top < kLastTop, std::min(top + kWindowRows, kLastTop)); break;
    case KeyPgUp: MoveTop(top > 1, std::max(top - kWindowRows, 1)); break;
    case KeyHome: MoveTop(top > 1, 1); break;
    case KeyEnd: MoveTop(top < kLastTop, kLastTop); break;
    case KeyF1: HelpIndex(); break;
    case KeyF2: PrintFromViewer(); break;
    case KeyEsc: return true;
    default: break;
  }
  return false;
}

// Browses the manual until Esc.
void BrowseManual() {
  DrawViewerKeyLine();
  SetColor(Cyan, Black);
  do {
    ShowPage();
    GetKey();
  } while (!ViewerKey());
}

// Gives the interrupted screen back its picture, cursor, colour and topic.
void CloseViewer(const Interrupted& saved) {
  FlushKeyboard();
  RestoreScreen(Slot::UnderHelp);
  if (TheSession().AddingAccount || TheSession().ModifyingAccount) ShowCursor(true);
  Locate(saved.row, saved.col);
  int blink = (saved.attr & 0x80) ? Blink : 0;
  SetColor((saved.attr & 15) + blink, (saved.attr >> 4) & 7);
  TheSession().HelpLine = saved.helpLine;
}

}  // namespace

// The F1 handler: the viewer at HelpLine, or the missing-manual notice.
void HelpHandler() {
  bool watched = HelpKeyEnabled();
  EnableHelpKey(false);
  ShowCursor(false);
  SaveScreen(Slot::UnderHelp);
  const TextScreen& screen = Console();
  Interrupted saved{TheSession().HelpLine, screen.cursorRow, screen.cursorCol,
                    CellAttr(screen.cursorRow, screen.cursorCol)};
  TheSession().HelpLine = static_cast<int16_t>(std::clamp<int>(TheSession().HelpLine, 1, kHelpLines));
  DrawViewerFrame();
  if (TheSession().HelpMissing || TheSession().HelpText.empty())
    ShowMissingNotice();
  else
    BrowseManual();
  CloseViewer(saved);
  EnableHelpKey(watched);
}
