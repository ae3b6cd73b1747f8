// The program shell: global settings, money and number forms, the start-up
// sequence, the fatal error report and the end of the run.
#pragma once

#include <cstdint>
#include <string>

#include "base/fatal_error.h"
#include "base/settings.h"
#include "base/text.h"
#include "session/session.h"

// ---- The run --------------------------------------------------------------

// Runs the whole program on the current platform with the command-line
// text; ends through QuitProgram or a fatal error.
[[noreturn]] void StartupSequence(const std::string& commandLine);
void TitlePage();
// Closes the files, removes an empty index, restores the screen and ends.
[[noreturn]] void QuitProgram();
// The account index, the hub of the run, until the user quits; then
// QuitProgram.
[[noreturn]] void RunAccountIndex();

// Ends the run at once with the one-line error report: the error number,
// what failed and the file it concerns.
[[noreturn]] void FatalError(int number, const std::string& what, const std::string& file);
// The same for a failure thrown by a lower layer.
[[noreturn]] void FatalError(const FatalFailure& failure);

