// On-line help: the manual loaded at start-up, the viewer that F1 opens,
// the topic index and the manual printout.
#pragma once

#include <string>
#include <vector>

#include "session/session.h"

class Toolkit;

// The manual proper: every topic of the first screens stands in these
// lines, and the viewer, the topic index and the printout keep to them.
constexpr int kHelpLines = 356;
// The topics of the screens added later stand after line 356, where a
// program that reads only the manual proper never looks; the last line
// that a 16-bit topic line can name ends the manual.
constexpr int kMaxManualLines = 32767;

// Reads "Pennyrol.Hlp" from the current folder, else the copy beside the
// executable or in the installed share folder, into the session.
void LoadHelpText(Session& s);
// Where LoadHelpText looks after the current folder; set by the program
// entry (the folder of the executable, then the share folder).
void SetHelpSearchPath(Session& s, const std::vector<std::string>& folders);

// The F1 handler: whoever makes the toolkit installs it, bound to the
// session of the run.
void HelpHandler(Toolkit& tk, Session& s);
