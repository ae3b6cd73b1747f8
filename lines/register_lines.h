// The register screen's window lines, its function-key band and the type
// glossary: what the search and the printing draw with too, below the
// register screen that calls them.
#pragma once

#include "screen/screen.h"
#include "storage/register_file.h"

// The type glossary: on its own it waits for a key and puts the screen
// back; embedded it is left on the screen as the list a dialog picks a type
// from, over a screen its caller saved in slot 2.
enum class GlossaryForm { StandAlone, Embedded };
void TypeGlossary(Toolkit& tk, GlossaryForm form);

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

// Saves the screen in `slot` and clears the key labels and the function-key
// band, which a dialog of the register replaces with its own.
void ClearForDialog(Toolkit& tk, Slot slot);
