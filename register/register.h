// The account register: the register screen and its dialogs (adding,
// modifying, deleting) and the type glossary, over the open register file.
#pragma once

#include <cstdint>
#include <string>

#include "storage/register_file.h"
#include "session/session.h"

// ---- The register screen and its window -----------------------------------

void RegisterScreen();
void TypeGlossary();
void AddTransaction();
void ModifyTransaction(int n);
void DeleteTransaction(int n);

// Draws one line of the register window (rows 9..17) for `record`; the
// balance column is left blank when `showBalance` is false (match list).
void DrawRegisterLine(int row, const TransactionRecord& record, bool highlighted,
                      bool showBalance);
// Blanks the five field areas of one window line.
void BlankRegisterLine(int row);
// Blanks the function-key band on row 19 (72 blanks from column 5).
void BlankFunctionKeyBand();
// Draws one line of the embedded type list (rows 10..16, column 40).
void DrawTypeListLine(int index, bool selected);
