// The bytes a terminal sends for its keys, read the same whatever TERM
// says: the escape sequences of xterm, VT220, rxvt, the Linux console,
// screen and tmux and PuTTY, in both cursor-key modes, with modifiers.
#pragma once

#include <cstddef>
#include <string_view>

#include "platform/platform.h"

// What the bytes at the front of the terminal's input stand for.
struct TerminalInput {
  enum Kind {
    kKey,         // a key the program takes, in `key`
    kUnused,      // a key or character the program has no use for (F11,
                  // a character outside code page 437): dropped quietly
    kUnknown,     // a sequence of no key known: dropped with a click
    kIncomplete,  // the start of a sequence whose rest should follow
  };
  Kind kind = kIncomplete;
  Key key;
  size_t length = 0;  // the bytes it takes (0 when incomplete)
};

// Decodes the key that `bytes` (not empty) starts with. `utf8`: characters
// come in UTF-8, else one byte each as ISO 8859-1. `final`: no more bytes
// are coming soon, so what has begun is decided now: a lone Esc is the Esc
// key, an unfinished sequence is unknown.
TerminalInput DecodeTerminalInput(std::string_view bytes, bool utf8, bool final);
