// Pieces shared by the account module's own files only.
#pragma once

#include "screen/screen.h"
#include "session/session.h"

// Writes CurrentRecord as record n and re-sorts the index by Type Card, in
// one crash-safe replacement of the file.
void WriteAccountResorted(Session& s, int n);

// Sets RegisterFileName from CurrentRecord for the shell to open; false,
// after AlarmSound, for a register name that is not a plain file name.
bool ChooseCurrentRegister(Toolkit& tk, Session& s);
