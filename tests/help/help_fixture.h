// Shared fixture of the help tests: a fresh folder with a small manual whose
// every line names its own number, the F1 handler installed, and readers for
// the viewer's window.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "accounts/accounts.h"
#include "help/help.h"
#include "shell/shell.h"
#include "support/headless.h"

constexpr uint8_t Attr(int fg, int bg) { return static_cast<uint8_t>(fg | (bg << 4)); }

class HelpTest : public Headless {
 protected:
  void SetUp() override {
    Headless::SetUp();
    AddingAccount = ModifyingAccount = false;
    SetHelpSearchPath({});
    SetHelpHandler(HelpHandler);
    EnableHelpKey(true);
  }

  // The text of manual line n in the numbered manual.
  static std::string NumberedLine(int n) {
    char text[32];
    std::snprintf(text, sizeof text, "Manual line %03d", n);
    return text;
  }

  // A manual of `count` numbered lines with the given line end.
  static std::string NumberedManual(int count, const std::string& end = "\r\n") {
    std::string bytes;
    for (int n = 1; n <= count; ++n) bytes += NumberedLine(n) + end;
    return bytes;
  }

  // Puts the numbered manual in the folder and loads it.
  void LoadNumberedManual() {
    WriteFileBytes("Pennyrol.Hlp", NumberedManual(356));
    LoadHelpText();
  }

  // The manual line number shown on window row 6, or 0 when the row does
  // not show a numbered line.
  int TopShown() const {
    std::string text = TextAt(6, 12, 15);
    if (text.rfind("Manual line ", 0) != 0) return 0;
    return std::stoi(text.substr(12, 3));
  }

  // True when the 15 window rows show the lines from `top` on.
  bool WindowShows(int top) const {
    for (int row = 6; row <= 20; ++row) {
      int n = top + row - 6;
      std::string expected = n <= 356 ? NumberedLine(n) : std::string();
      expected.resize(58, ' ');
      if (TextAt(row, 12, 58) != expected) return false;
    }
    return true;
  }

  // Opens the viewer at `helpLine`, feeds `keys` and stops inside it when
  // the keys are used up.
  void ViewerAfter(int helpLine, std::initializer_list<int> keys) {
    HelpLine = static_cast<int16_t>(helpLine);
    Keys(keys);
    EXPECT_EQ(Run([] { HelpHandler(); }), -1);
  }
};
