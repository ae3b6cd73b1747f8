// Register search: F6 on the register screen.
#pragma once

#include "screen/screen.h"
#include "session/session.h"

// Searches the open register by one criterion, lists what it finds and
// leaves the register screen as it was.
Outcome SearchRegister(Toolkit& tk, Session& s);
