// The screen frame (shaded background and title box) and key labels.
#include <string>

#include "screen/colours.h"
#include "screen/screen.h"
#include "base/settings.h"

const std::string kArrowsKey = "\x18\x19";
const std::string kEnterKey = "\x11\xD9";

// The shaded background, the title box with name, version and title, and
// the F1 label.
void Toolkit::DrawScreenFrame(const std::string& title) {
  SetColor(ColorShade);
  SetBorder(ColoursOf(ColorShade).bg);  // the border goes on the shade's background
  Locate(1, 1);
  std::string shade24;
  for (int i = 0; i < 24; ++i) shade24 += ShadeLine;
  WriteText(shade24);
  WriteAt(25, 1, ShadeLine);
  DrawShadowBox(1, 2, 3, 66, ColorTitleBox);
  SetColor(ColorTitleName);
  WriteAt(2, 4, "Pennyrol ");
  SetColor(ColorTitleVersion);
  WriteText(VersionText);
  if (!title.empty()) {
    SetColor(ColorTitleText);
    WriteAt(2, 41 - static_cast<int>(title.size() / 2), title);
  }
  DrawKeyLabel(2, 69, "F1", "Help");
}

// A two-compartment label: key name left, meaning right.
void Toolkit::DrawKeyLabel(int row, int col, const std::string& key, const std::string& text) {
  int k = static_cast<int>(key.size());
  int t = static_cast<int>(text.size());
  DrawShadowBox(row - 1, col, row + 1, col + 3 + k + t, ColorKeyLabelBox);
  WriteAt(row - 1, col + 1 + k, "\xBB\xC9");
  WriteAt(row, col + 1 + k, "\xBA\xBA");
  WriteAt(row + 1, col + 1 + k, "\xBC\xC8");
  SetColor(ColorKeyName);
  WriteAt(row, col + 1, key);
  SetColor(ColorKeyMeaning);
  WriteAt(row, col + 3 + k, text);
}

// Shades rows 22 to 25 again, removing labels and prompts.
void Toolkit::ClearBottomBand() {
  SetColor(ColorShade);
  WriteAt(22, 1, ShadeLine + ShadeLine + ShadeLine);
  WriteAt(25, 1, ShadeLine);
}
