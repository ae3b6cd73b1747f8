// The program's fixed settings and names; there is no settings file.
#pragma once

#include <string>

extern const std::string ProgName;            // "Pennyrol"
extern const std::string HelpFileName;        // "Pennyrol.Hlp"
extern const std::string IndexFileName;       // "Pennyrol.Dex"
extern const std::string VersionText;         // "v1.2"
extern const std::string MoneyFormat;         // "$###,###.##"
extern const std::string ShadeLine;           // 80 x character 177
extern const std::string PrintCancelledText;  // "***  Printing Cancelled  ***"
