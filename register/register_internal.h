// Pieces shared by the register's own screens and dialogs only.
#pragma once

#include <cstdint>

#include "help/topics.h"
#include "screen/screen.h"
#include "session/session.h"

// Manual lines at which the register's topics begin.
constexpr int16_t kRegisterHelpLine = TopicLine(Topic::Register);
constexpr int16_t kAddHelpLine = TopicLine(Topic::AddingTransaction);
constexpr int16_t kAddDateHelpLine = TopicLine(Topic::DateEntry);
constexpr int16_t kAddTypeHelpLine = TopicLine(Topic::TypeEntry);
constexpr int16_t kAddDescriptionHelpLine = TopicLine(Topic::DescriptionEntry);
constexpr int16_t kAddAmountHelpLine = TopicLine(Topic::AmountEntry);
constexpr int16_t kModifyHelpLine = TopicLine(Topic::EditingTransaction);
constexpr int16_t kDeleteHelpLine = TopicLine(Topic::DeletingTransaction);
constexpr int16_t kPrintHelpLine = TopicLine(Topic::Printing);
constexpr int16_t kSearchHelpLine = TopicLine(Topic::Searching);
constexpr int16_t kPictureHelpLine = TopicLine(Topic::MonthlyPicture);

// F3 on the register screen: the monthly picture of the open register.
void MonthlyPicture(Toolkit& tk, Session& s);

// A magenta box on cyan with `message` in brown at (top + 1, col) and
// "Please stand by..." after it, shown at once since no key is read while
// the work runs.
void ShowStandBy(Toolkit& tk, int top, int left, int bottom, int right, int col, const char* message);
