// The real terminal backend (ncursesw in a UTF-8 locale).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/platform.h"

// Takes over the terminal; the terminal is given back by Exit, a fatal
// error, Ctrl-C, and every signal whose default ends the program, the
// signals of a crash among them.
std::unique_ptr<Platform> MakeTerminalPlatform();

// Why the program cannot run on this terminal (one line, TERM named where
// it is to blame), or empty when it can: standard input and output must be
// terminals, and the terminal must be able to place the cursor.
std::string TerminalRefusal();

// A printable ASCII stand-in for a code, for terminals without Unicode.
char AsciiStandIn(uint8_t code);
