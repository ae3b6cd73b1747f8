// The plain-ASCII stand-ins of code page 437 codes, used on a terminal that
// cannot show the characters themselves.
#include <cstdint>

#include "platform/terminal_platform.h"

// A printable ASCII character that best stands for a code: lines and corners
// of boxes, shades, arrows; '?' for the rest. Never a control character.
char AsciiStandIn(uint8_t code) {
  if (code >= 32 && code < 127) return static_cast<char>(code);
  switch (code) {
    case 0:
    case 255: return ' ';
    case 24:
    case 30: return '^';
    case 25:
    case 31: return 'v';
    case 16:
    case 26: return '>';
    case 17:
    case 27: return '<';
    case 179:
    case 186: return '|';
    case 196:
    case 205: return '-';
    case 7:
    case 249:
    case 250: return '.';
    default: break;
  }
  if ((code >= 176 && code <= 178) || (code >= 219 && code <= 223)) return '#';
  if (code >= 180 && code <= 218) return '+';
  return '?';
}
