// Register search: criteria and matching, the match list with its totals,
// and the match-list printout.
#pragma once

#include <cstdint>
#include <vector>

#include "session/session.h"

struct MatchList {
  int count = 0;
  std::vector<int> records;   // matching record numbers, increasing
  int64_t totalDebit = 0;     // sum of negative amounts
  int64_t totalCredit = 0;    // sum of positive amounts
};

void SearchRegister();
void ShowMatchList(const MatchList& matches);
void PrintMatchList(const MatchList& matches);
