// The account register: the register screen and its dialogs (adding,
// modifying, deleting) and the type glossary, over the open register file.
#pragma once

#include <cstdint>
#include <string>

#include "storage/register_file.h"

// The register open while the register screen and its dialogs run.
AccountRegister& TheRegister();

// ---- The register screen and its window -----------------------------------

extern int16_t HighlightRow;
extern bool GlossaryStandAlone;

void RegisterScreen();
void TypeGlossary();
void AddTransaction();
void ModifyTransaction(int n);
void DeleteTransaction(int n);

// Entry defaults remembered for the whole run, across accounts.
extern std::string LastAddDate;         // stored form; empty means today
extern std::string LastAddDescription;
extern int16_t LastAddType;             // 1..7; 0 is taken as 1
extern int16_t LastModifyField;         // 1..3; 0 is taken as 1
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
