// The account index: the record buffer every screen shares, the home
// screen, the entry form, account deletion and the start-up shortcut, over
// the index file.
#pragma once

#include <string>
#include <vector>

#include "screen/screen.h"
#include "session/session.h"

// ---- The index file -------------------------------------------------------

void OpenIndexFile(Session& s);
void ReadAccount(Session& s, int n);
void WriteAccount(Session& s, int n);
// Places a new account (ten typed values and its register name) at its
// sorted place, after equal Type Cards; returns the position.
int InsertAccount(Session& s, const std::vector<std::string>& values, const std::string& registerName);
// A fresh register name from the clock (day, month, minute, second), stepped
// on past names that an account or a file of the folder already has.
std::string NewRegisterName(Toolkit& tk, Session& s);

// ---- Screens --------------------------------------------------------------

// The home screen, until the user quits (Quit) or chooses an account whose
// register the shell is to open (OpenRegister, RegisterFileName set); shown
// again after that, it is drawn anew.
Outcome AccountIndexScreen(Toolkit& tk, Session& s);

// Whether the entry form makes a new account or changes the shown one.
enum class FormMode { Adding, Modifying };
// How the entry form ended: saved with F10, or left with Esc.
enum class FormEnd { Saved, Abandoned };
// The entry form over the index screen, on CurrentRecord when modifying.
FormEnd EditAccountForm(Toolkit& tk, Session& s, FormMode mode);
// Deletes the shown account with its register and shows the one before;
// true when the index is left empty and is to be drawn anew.
bool DeleteAccount(Session& s);
// F3 on the index: every card on a line with its figures, until Esc, after
// which the index is to be drawn anew at the card CurrentAccount names.
Outcome CardsOverviewScreen(Toolkit& tk, Session& s);
// Chooses the register of the first account whose DosPassword holds the
// text: OpenRegister, for the shell to open, or Closed when none is chosen.
Outcome OpenAccountFromCommandLine(Toolkit& tk, Session& s, const std::string& text);
