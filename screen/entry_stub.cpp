// Placeholder definitions until the entry routines land.
#include "screen/screen.h"

bool FieldNavKeys = false;
int16_t ExitKey = 0;
std::string EnteredDate;
void EditField(int, int, int, int, int, std::string&) {}
void EnterNumber(int, int, int64_t&) {}
bool ParseDate(const std::string&) { return false; }
int64_t NumericValue(const std::string&) { return 0; }
