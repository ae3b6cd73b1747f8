// The real terminal backend (ncursesw in a UTF-8 locale).
#pragma once

#include <cstdint>
#include <memory>

#include "screen/platform/platform.h"

// Takes over the terminal; the terminal is given back by Exit, a fatal
// error, and SIGINT, SIGTERM and SIGHUP.
std::unique_ptr<Platform> MakeTerminalPlatform();

// The Unicode glyph of a code page 437 code (code 0 shows as a blank).
char32_t Cp437ToUnicode(uint8_t code);
// The code page 437 code (128..255) of a glyph, or 0 when it has none there.
uint8_t UnicodeToCp437(char32_t glyph);
// A printable ASCII stand-in for a code, for terminals without Unicode.
char AsciiStandIn(uint8_t code);
// The program key for what the terminal sent: a function key of the
// terminal's description (curses KEY_ code) or a character (Unicode);
// false for keys the program does not use.
bool KeyFromTerminal(bool functionKey, uint32_t input, Key& key);
