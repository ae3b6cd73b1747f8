// What the help viewer shares with its two pop-ups, each in a file of its
// own: the parts of the manual and the pop-ups themselves.
#pragma once

#include <string>

#include "session/session.h"

class Toolkit;

// The lines that the viewer scrolls within and F2 prints from: the manual
// proper (1..356) or the later topics after it (357 to the last line).
struct ManualPart {
  int first, last;
};
// The part that manual line `line` belongs to; a part without lines has
// `last` below `first`.
ManualPart PartOfLine(const Session& s, int line);
// Manual line n as loaded; empty past the end of its part.
std::string ManualLineText(const Session& s, int n);

// F1 in the viewer: the topic index; on return HelpLine is the viewer's top
// line.
void HelpIndex(Toolkit& tk, Session& s);
// F2 in the viewer: the printout of the part of the manual that HelpLine
// is in; the viewer's screen is back on return.
void PrintManual(Toolkit& tk, Session& s);
