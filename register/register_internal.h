// Pieces shared by the register's own screens and dialogs only.
#pragma once

#include <cstdint>

// Manual lines at which the register's topics begin.
constexpr int16_t kRegisterHelpLine = 207;
constexpr int16_t kAddHelpLine = 222;
constexpr int16_t kAddDateHelpLine = 237;
constexpr int16_t kAddTypeHelpLine = 244;
constexpr int16_t kAddDescriptionHelpLine = 251;
constexpr int16_t kAddAmountHelpLine = 265;
constexpr int16_t kModifyHelpLine = 280;
constexpr int16_t kDeleteHelpLine = 295;
constexpr int16_t kPrintHelpLine = 310;
constexpr int16_t kSearchHelpLine = 325;

// Lets the user move through `count` entries (Down or Space forward, Up
// back, both wrapping) with `draw` showing the highlight before each key;
// `position` follows the highlight. True on Enter, false on Esc.
bool BrowseCycle(int16_t& position, int count, void (*draw)(int16_t position));

// Saves the screen in `slot` and clears the key labels and the function-key
// band, which a dialog of the register replaces with its own.
void ClearForDialog(int slot);

// A magenta box on cyan with `message` in brown at (top + 1, col) and
// "Please stand by..." after it, shown at once since no key is read while
// the work runs.
void ShowStandBy(int top, int left, int bottom, int right, int col, const char* message);
