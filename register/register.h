// The account register: the register screen and its dialogs (adding,
// modifying, deleting), over the open register file.
#pragma once

#include "screen/screen.h"
#include "session/session.h"

// ---- The register screen and its window -----------------------------------

// The account's register until Esc, over the session's register file name
// and current account record.
Outcome RegisterScreen(Toolkit& tk, Session& s);
// The dialogs behind Ins, F4 and Del on the open register.
void AddTransaction(Toolkit& tk, Session& s);
void ModifyTransaction(Toolkit& tk, Session& s, int n);
void DeleteTransaction(Toolkit& tk, Session& s, int n);
