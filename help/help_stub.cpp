// Placeholder definitions until help lands.
#include "help/help.h"

std::vector<std::string> HelpText;
bool HelpMissing = true;
void LoadHelpText() {}
void SetHelpSearchPath(const std::vector<std::string>&) {}
void HelpHandler() {}
void HelpIndex() {}
void PrintManual() {}
