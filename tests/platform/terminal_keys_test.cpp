// The terminal backend's part that needs no terminal: which key the program
// gets for what the terminal sends, and which glyph each code shows as.
#include <gtest/gtest.h>

#include <curses.h>

#include <string>

#include "base/cp437.h"
#include "platform/terminal_platform.h"

namespace {

struct KeyCase {
  const char* name;
  bool functionKey;
  uint32_t input;
  bool used;
  Key key;
};

TEST(TerminalKeys, TerminalKeysBecomeProgramKeys) {
  const KeyCase cases[] = {
      {"F1", true, static_cast<uint32_t>(KEY_F(1)), true, {true, 59}},
      {"F2", true, static_cast<uint32_t>(KEY_F(2)), true, {true, 60}},
      {"F10", true, static_cast<uint32_t>(KEY_F(10)), true, {true, 68}},
      {"F11", true, static_cast<uint32_t>(KEY_F(11)), false, {}},
      {"Home", true, KEY_HOME, true, {true, 71}},
      {"Up", true, KEY_UP, true, {true, 72}},
      {"PgUp", true, KEY_PPAGE, true, {true, 73}},
      {"Left", true, KEY_LEFT, true, {true, 75}},
      {"Right", true, KEY_RIGHT, true, {true, 77}},
      {"End", true, KEY_END, true, {true, 79}},
      {"Down", true, KEY_DOWN, true, {true, 80}},
      {"PgDn", true, KEY_NPAGE, true, {true, 81}},
      {"Ins", true, KEY_IC, true, {true, 82}},
      {"Del", true, KEY_DC, true, {true, 83}},
      {"keypad Enter", true, KEY_ENTER, true, {false, 13}},
      {"Backspace key", true, KEY_BACKSPACE, true, {false, 8}},
      {"mouse", true, KEY_MOUSE, false, {}},
      {"DEL byte", false, 127, true, {false, 8}},
      {"BS byte", false, 8, true, {false, 8}},
      {"CR", false, '\r', true, {false, 13}},
      {"LF", false, '\n', true, {false, 13}},
      {"Esc", false, 27, true, {false, 27}},
      {"Tab", false, 9, true, {false, 9}},
      {"letter", false, 'Q', true, {false, 'Q'}},
      {"NUL", false, 0, false, {}},
      {"e acute", false, 0xE9, true, {false, 130}},
      {"u umlaut", false, 0xFC, true, {false, 129}},
      {"pound", false, 0xA3, true, {false, 156}},
      {"euro", false, 0x20AC, false, {}},
      {"C1 control", false, 0x9B, false, {}},
  };
  for (const KeyCase& c : cases) {
    Key key{false, 0};
    EXPECT_EQ(KeyFromTerminal(c.functionKey, c.input, key), c.used) << c.name;
    if (c.used) {
      EXPECT_EQ(key, c.key) << c.name;
    }
  }
}

TEST(TerminalGlyphs, EveryCodeShowsAsAPrintableGlyph) {
  for (int code = 0; code < 256; ++code) {
    char32_t glyph = Cp437ToUnicode(static_cast<uint8_t>(code));
    EXPECT_TRUE(glyph >= 0x20 && glyph != 0x7F && !(glyph >= 0x80 && glyph < 0xA0))
        << "code " << code;
    char ascii = AsciiStandIn(static_cast<uint8_t>(code));
    EXPECT_TRUE(ascii >= 0x20 && ascii < 0x7F) << "code " << code;
    if (code >= 32 && code < 127) {
      EXPECT_EQ(glyph, static_cast<char32_t>(code));
    }
    if (code >= 128) {
      EXPECT_EQ(UnicodeToCp437(glyph), code) << "code " << code;
    }
  }
  EXPECT_EQ(Cp437ToUnicode(0), U' ');
  EXPECT_EQ(Cp437ToUnicode(177), U'\u2592');
  EXPECT_EQ(Cp437ToUnicode(250), U'\u00B7');
  EXPECT_EQ(Cp437ToUnicode(24), U'\u2191');
  EXPECT_EQ(Cp437ToUnicode(25), U'\u2193');
  EXPECT_EQ(Cp437ToUnicode(17), U'\u25C4');
  EXPECT_EQ(Cp437ToUnicode(217), U'\u2518');
  EXPECT_EQ(Cp437ToUnicode(201), U'\u2554');
  EXPECT_EQ(Cp437ToUnicode(127), U'\u2302');
  EXPECT_EQ(std::string() + AsciiStandIn(201) + AsciiStandIn(205) + AsciiStandIn(186) +
                AsciiStandIn(177) + AsciiStandIn(24) + AsciiStandIn(0),
            "+-|#^ ");
}

}  // namespace
