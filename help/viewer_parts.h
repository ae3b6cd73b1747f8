// The two pop-ups that the help viewer opens, each in a file of its own.
#pragma once

#include "session/session.h"

class Toolkit;

// F1 in the viewer: the topic index; on return HelpLine is the viewer's top
// line.
void HelpIndex(Toolkit& tk, Session& s);
// F2 in the viewer: the manual printout; the viewer's screen is back on
// return.
void PrintManual(Toolkit& tk, Session& s);
