// The account register: the register screen and its dialogs (adding,
// modifying, deleting) and the type glossary, over the open register file.
#pragma once

#include <cstdint>
#include <string>

#include "screen/screen.h"
#include "session/session.h"
#include "storage/register_file.h"

// ---- The register screen and its window -----------------------------------

// The account's register until Esc, over the session's register file name
// and current account record.
Outcome RegisterScreen(Toolkit& tk, Session& s);
// The type glossary: on its own it waits for a key; embedded it is left on
// the screen as the list a dialog picks a type from.
enum class GlossaryForm { StandAlone, Embedded };
void TypeGlossary(Toolkit& tk, GlossaryForm form);
// The dialogs behind Ins, F4 and Del on the open register.
void AddTransaction(Toolkit& tk, Session& s);
void ModifyTransaction(Toolkit& tk, Session& s, int n);
void DeleteTransaction(Toolkit& tk, Session& s, int n);

// Draws one line of the register window (rows 9..17) for `record`; the
// balance column is left blank when `showBalance` is false (match list).
void DrawRegisterLine(Toolkit& tk, int row, const TransactionRecord& record, bool highlighted,
                      bool showBalance);
// Blanks the five field areas of one window line.
void BlankRegisterLine(Toolkit& tk, int row);
// Blanks the function-key band on row 19 (72 blanks from column 5).
void BlankFunctionKeyBand(Toolkit& tk);
// Draws one line of the embedded type list (rows 10..16, column 40).
void DrawTypeListLine(Toolkit& tk, int index, bool selected);
