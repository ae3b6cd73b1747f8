// Placeholder definitions until search lands.
#include "search/search.h"

void SearchRegister() {}
void ShowMatchList(const MatchList&) {}
void PrintMatchList(const MatchList&) {}
