// Pieces shared by the account module's own files only.
#pragma once

#include "session/session.h"

// Writes CurrentRecord as record n and re-sorts the index by Type Card, in
// one crash-safe replacement of the file.
void WriteAccountResorted(Session& s, int n);
