// The fixed settings.
#include "base/settings.h"

#include <string>

// Defines the shared constant texts, ProgName first because the two file names are built from it
// at startup.
const std::string ProgName = "Pennyrol";
const std::string HelpFileName = ProgName + ".Hlp";
const std::string IndexFileName = ProgName + ".Dex";
const std::string VersionText = "v1.2";
const std::string MoneyFormat = "$###,###.##";
// Parentheses give 80 copies; braces would make a two-character string.
const std::string ShadeLine(80, '\xB1');
const std::string PrintCancelledText = "***  Printing Cancelled  ***";
