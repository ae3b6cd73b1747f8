// The terminal backend's part that needs no terminal: which key the program
// gets for what the terminal sends, and which glyph each code shows as.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "base/cp437.h"
#include "platform/platform.h"
#include "platform/terminal_keys.h"
#include "platform/terminal_platform.h"

namespace {

// The name of a program key, as the tables below write it.
std::string NameOf(Key key) {
  static const char* const kExtended[] = {"F1",    "F2",  "F3",  "F4",   "F5",   "F6",   "F7",  "F8",   "F9",
                                          "F10",   "?69", "?70", "Home", "Up",   "PgUp", "?74", "Left", "?76",
                                          "Right", "?78", "End", "Down", "PgDn", "Ins",  "Del"};
  if (key.extended) {
    if (key.code >= 59 && key.code <= 83) return kExtended[key.code - 59];
    const std::string code = std::to_string(key.code);
    return "?" + code;
  }
  switch (key.code) {
    case 27: return "Esc";
    case 13: return "Enter";
    case 8: return "Backspace";
    case 9: return "Tab";
    case 32: return "Space";
    default: break;
  }
  if (key.code > 32 && key.code < 127) return std::string(1, static_cast<char>(key.code));
  const std::string code = std::to_string(key.code);
  return "#" + code;
}

// What the program makes of a stream of bytes that came in one piece, read
// as the terminal backend reads it: a name a key, "unknown" for a sequence
// dropped with a click, "unused" for one dropped quietly.
std::string KeysOf(std::string_view bytes, bool utf8 = true) {
  std::string names;
  while (!bytes.empty()) {
    TerminalInput input = DecodeTerminalInput(bytes, utf8, false);
    if (input.kind == TerminalInput::kIncomplete) input = DecodeTerminalInput(bytes, utf8, true);
    if (input.length == 0 || input.length > bytes.size()) return names + " <stuck>";
    if (!names.empty()) names += ' ';
    names += input.kind == TerminalInput::kKey      ? NameOf(input.key)
             : input.kind == TerminalInput::kUnused ? "unused"
                                                    : "unknown";
    bytes.remove_prefix(input.length);
  }
  return names;
}

struct StreamCase {
  const char* terminal;
  const char* bytes;
  const char* keys;
};

// Each family's keys in both cursor-key modes and with modifiers, one
// stream a row (several keys in one read, as a burst of typing arrives).
TEST(TerminalKeys, EveryTerminalFamilysSequencesAreTheKeys) {
  const StreamCase cases[] = {
      {"xterm, normal cursor keys", "\033[A\033[B\033[C\033[D\033[H\033[F", "Up Down Right Left Home End"},
      {"xterm, application cursor keys", "\033OA\033OB\033OC\033OD\033OH\033OF",
       "Up Down Right Left Home End"},
      {"xterm editing keys", "\033[2~\033[3~\033[5~\033[6~", "Ins Del PgUp PgDn"},
      {"xterm F1-F10", "\033OP\033OQ\033OR\033OS\033[15~\033[17~\033[18~\033[19~\033[20~\033[21~",
       "F1 F2 F3 F4 F5 F6 F7 F8 F9 F10"},
      {"xterm with Ctrl, Shift, Alt", "\033[1;5H\033[1;2F\033[1;3A\033[1;5D\033[3;5~\033[5;2~\033[6;3~",
       "Home End Up Left Del PgUp PgDn"},
      {"xterm modified F keys", "\033[1;2P\033[1;5S\033[15;5~\033[21;2~", "F1 F4 F5 F10"},
      {"older xterm modifiers", "\033O5A\033O2H\033O5P", "Up Home F1"},
      {"xterm Shift-Tab", "\033[Z", "Tab"},
      {"VT220 Find, Select, Insert, Remove, Prev, Next", "\033[1~\033[4~\033[2~\033[3~\033[5~\033[6~",
       "Home End Ins Del PgUp PgDn"},
      {"VT220 PF1-PF4 and F6-F10", "\033OP\033OS\033[17~\033[21~", "F1 F4 F6 F10"},
      {"VT220 application keypad", "\033OM\033Op\033Oy\033On\033Om", "Enter 0 9 . -"},
      {"rxvt Home and End", "\033[7~\033[8~", "Home End"},
      {"rxvt F1-F5", "\033[11~\033[12~\033[13~\033[14~\033[15~", "F1 F2 F3 F4 F5"},
      {"rxvt with Shift and Ctrl", "\033[a\033[d\033Ob\033Oc\033[7^\033[8$\033[3@\033[5^",
       "Up Left Down Right Home End Del PgUp"},
      {"rxvt with Alt", "\033\033[A\033\033OH\033\033[7~", "Up Home Home"},
      {"Linux console F1-F5", "\033[[A\033[[B\033[[C\033[[D\033[[E", "F1 F2 F3 F4 F5"},
      {"Linux console keys", "\033[1~\033[4~\033[2~\033[3~\033[5~\033[6~\033[17~\033[A",
       "Home End Ins Del PgUp PgDn F6 Up"},
      {"screen and tmux", "\033[1~\033[4~\033OA\033[B\033OP\033[15~\033[1;5H", "Home End Up Down F1 F5 Home"},
      {"PuTTY default", "\033[1~\033[4~\033[11~\033[14~\033[15~\033OD\033[C", "Home End F1 F4 F5 Left Right"},
      {"PuTTY VT100+ F5-F10", "\033OT\033OU\033OV\033OW\033OX\033OY", "F5 F6 F7 F8 F9 F10"},
      {"PuTTY Linux mode", "\033[[A\033[[E", "F1 F5"},
      {"ordinary keys", "a\r\n\t\177\010 Z", "a Enter Enter Tab Backspace Backspace Space Z"},
  };
  for (const StreamCase& c : cases) EXPECT_EQ(KeysOf(c.bytes), c.keys) << c.terminal;
}

// A sequence of no key is dropped whole with a click, never read as Esc
// and letters; the keys around it stay. Known keys the program does not
// take go quietly. Esc alone, or before an ordinary key, is Esc.
TEST(TerminalKeys, UnknownSequencesAreDroppedWhole) {
  const StreamCase cases[] = {
      {"unknown number", "x\033[99~y", "x unknown y"},
      {"bracketed paste marks", "\033[200~ab\033[201~", "unknown a b unknown"},
      {"a terminal's answer", "\033[?1;2c\033[24;80R", "unknown unknown"},
      {"modifyOtherKeys", "\033[27;5;13~q", "unknown q"},
      {"SGR mouse", "\033[<0;12;5M", "unknown"},
      {"unknown letter", "\033[1;5J\033Oz\033[q", "unknown unknown unknown"},
      {"cut short at the end", "\033[1;5", "unknown"},
      {"cut short by a control", "\033[1\033[A", "unknown Up"},
      {"cut short by Enter", "\033O\r", "unknown Enter"},
      {"introducer alone", "\033[", "unknown"},
      {"Linux console unknown", "\033[[Z\033[[", "unknown unknown"},
      {"intermediate byte", "\033[1 q", "unknown"},
      {"too many parameters", "\033[1;2;3;4;5~", "unknown"},
      {"too long", "\033[1111111111111111111111111111111111111111111111111111111111111111111~", "unknown"},
      {"F11, F12, keypad 5", "\033[23~\033[24~\033[34~\033[E\033OE\033[G",
       "unused unused unused unused unused unused"},
      {"Esc alone", "\033", "Esc"},
      {"Esc, Esc", "\033\033", "Esc Esc"},
      {"Esc before a letter", "\033y", "Esc y"},
      {"Esc, Esc, letter", "\033\033y", "Esc Esc y"},
  };
  for (const StreamCase& c : cases) EXPECT_EQ(KeysOf(c.bytes), c.keys) << c.terminal;
}

// Until the rest may still come, the start of a sequence or of a character
// waits; a byte that cannot continue it decides at once.
TEST(TerminalKeys, TheStartOfASequenceWaitsForItsRest) {
  for (std::string_view start :
       {"\033", "\033[", "\033[1;", "\033O", "\033\033", "\033\033[", "\033[[", "\303", "\342\202"}) {
    EXPECT_EQ(DecodeTerminalInput(start, true, false).kind, TerminalInput::kIncomplete) << KeysOf(start);
  }
  EXPECT_EQ(DecodeTerminalInput("\351", false, false).kind, TerminalInput::kKey);
  EXPECT_EQ(DecodeTerminalInput("\303A", true, false).kind, TerminalInput::kUnused);
}

struct CharacterCase {
  const char* name;
  std::string_view bytes;
  bool utf8;
  bool used;
  Key key;
};

// Characters as a UTF-8 terminal sends them (ISO 8859-1 where no UTF-8
// locale is to be had): code page 437's own letters and signs come through.
TEST(TerminalKeys, CharactersBecomeProgramKeys) {
  const CharacterCase cases[] = {
      {"DEL byte", "\177", true, true, {false, 8}},
      {"BS byte", "\010", true, true, {false, 8}},
      {"CR", "\r", true, true, {false, 13}},
      {"LF", "\n", true, true, {false, 13}},
      {"Tab", "\t", true, true, {false, 9}},
      {"letter", "Q", true, true, {false, 'Q'}},
      {"Ctrl-C", "\003", true, true, {false, 3}},
      {"NUL", std::string_view("\0", 1), true, false, {}},
      {"e acute", "\303\251", true, true, {false, 130}},
      {"u umlaut", "\303\274", true, true, {false, 129}},
      {"pound", "\302\243", true, true, {false, 156}},
      {"euro", "\342\202\254", true, false, {}},
      {"C1 control", "\302\233", true, false, {}},
      {"overlong slash", "\300\257", true, false, {}},
      {"surrogate", "\355\240\200", true, false, {}},
      {"stray continuation", "\251", true, false, {}},
      {"e acute in ISO 8859-1", "\351", false, true, {false, 130}},
      {"C1 control in ISO 8859-1", "\233", false, false, {}},
  };
  for (const CharacterCase& c : cases) {
    TerminalInput input = DecodeTerminalInput(c.bytes, c.utf8, true);
    EXPECT_EQ(input.kind, c.used ? TerminalInput::kKey : TerminalInput::kUnused) << c.name;
    if (c.used) {
      EXPECT_EQ(input.key, c.key) << c.name;
      EXPECT_EQ(input.length, c.bytes.size()) << c.name;
    }
  }
  // A malformed character goes a byte at a time; what follows stays.
  EXPECT_EQ(KeysOf("\300\257a"), "unused unused a");
  EXPECT_EQ(KeysOf("\342\202x"), "unused unused x");
}

TEST(TerminalGlyphs, EveryCodeShowsAsAPrintableGlyph) {
  for (int code = 0; code < 256; ++code) {
    char32_t glyph = Cp437ToUnicode(static_cast<uint8_t>(code));
    EXPECT_TRUE(glyph >= 0x20 && glyph != 0x7F && !(glyph >= 0x80 && glyph < 0xA0)) << "code " << code;
    char ascii = AsciiStandIn(static_cast<uint8_t>(code));
    EXPECT_TRUE(ascii >= 0x20 && ascii < 0x7F) << "code " << code;
    if (code >= 32 && code < 127) { EXPECT_EQ(glyph, static_cast<char32_t>(code)); }
    if (code >= 128) { EXPECT_EQ(UnicodeToCp437(glyph), code) << "code " << code; }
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
  EXPECT_EQ(std::string() + AsciiStandIn(201) + AsciiStandIn(205) + AsciiStandIn(186) + AsciiStandIn(177) +
                AsciiStandIn(24) + AsciiStandIn(0),
            "+-|#^ ");
}

}  // namespace
