// Shared fixture of the help tests: a fresh folder with a small manual whose
// every line names its own number, the F1 handler installed, and readers for
// the viewer's window.
#pragma once

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "help/help.h"
#include "support/headless.h"

class HelpTest : public Headless {
 protected:
  void SetUp() override {
    Headless::SetUp();
    SetHelpSearchPath(session, {});
    tk().SetHelpHandler([this] { HelpHandler(tk(), session); });
    tk().EnableHelpKey(true);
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
    LoadHelpText(session);
  }

  // The lines of the shipped manual, read here byte by byte.
  static std::vector<std::string> ShippedLines() {
    std::ifstream in(std::string(PENNYROL_SOURCE_DIR) + "/share/Pennyrol.Hlp", std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    std::vector<std::string> lines;
    std::string all = bytes.str();
    for (size_t start = 0, end; (end = all.find("\r\n", start)) != std::string::npos; start = end + 2)
      lines.push_back(all.substr(start, end - start));
    return lines;
  }

  // Loads the shipped manual as the program finds it beside itself.
  void LoadShippedManual() {
    SetHelpSearchPath(session, {std::string(PENNYROL_SOURCE_DIR) + "/share"});
    LoadHelpText(session);
  }

  // True when the window shows the shipped manual's lines from `top` on,
  // blank past the end of the part that `top` is in.
  bool WindowShowsShipped(int top) const {
    std::vector<std::string> lines = ShippedLines();
    int last = top <= 356 ? 356 : static_cast<int>(lines.size());
    for (int row = 6; row <= 20; ++row) {
      int n = top + row - 6;
      std::string expected = n <= last ? lines.at(n - 1) : std::string();
      expected.resize(58, ' ');
      if (TextAt(row, 12, 58) != expected) return false;
    }
    return true;
  }

  // The manual line number shown on window row 6, or 0 when the row does
  // not show a numbered line.
  int TopShown() const {
    std::string text = TextAt(6, 12, 15);
    if (text.rfind("Manual line ", 0) != 0) return 0;
    return std::stoi(text.substr(12, 3));
  }

  // True when the 15 window rows show the lines from `top` on, blank past
  // line `last`.
  bool WindowShows(int top, int last = 356) const {
    for (int row = 6; row <= 20; ++row) {
      int n = top + row - 6;
      std::string expected = n <= last ? NumberedLine(n) : std::string();
      expected.resize(58, ' ');
      if (TextAt(row, 12, 58) != expected) return false;
    }
    return true;
  }

  // Opens the viewer at `helpLine`, feeds `keys` and stops inside it when
  // the keys are used up.
  void ViewerAfter(int helpLine, std::initializer_list<int> keys) {
    session.HelpLine = static_cast<int16_t>(helpLine);
    Keys(keys);
    EXPECT_EQ(Run([this] { HelpHandler(tk(), session); }), -1);
  }
};
