// The program shell: the start-up sequence, the title page, the account
// index as the hub of the run, its end, and the one-line report of a fatal
// error.
#pragma once

#include <string>

#include "base/fatal_error.h"
#include "platform/platform.h"
#include "screen/screen.h"
#include "session/session.h"

// ---- The run --------------------------------------------------------------

// Runs the whole program with the toolkit and session made for it and the
// command-line text; ends through QuitProgram or a fatal error.
[[noreturn]] void StartupSequence(Toolkit& tk, Session& s, const std::string& commandLine);
void TitlePage(Toolkit& tk, Session& s);
// Closes the files, removes an empty index, restores the screen and ends.
[[noreturn]] void QuitProgram(Toolkit& tk, Session& s);
// The account index, the hub of the run, until the user quits; then
// QuitProgram.
[[noreturn]] void RunAccountIndex(Toolkit& tk, Session& s);

// Ends the run at once with the one-line report of a failure that a lower
// layer threw: the error number, what failed and the file it concerns.
[[noreturn]] void FatalError(Platform& device, const FatalFailure& failure);
