// The search criteria, the matching rules and the match list of the
// register search. Shared by the search dialog, the match list and its
// printout; no other module needs them.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "screen/screen.h"
#include "session/session.h"
#include "storage/register_file.h"

// What a search found, in register order, with its totals.
struct MatchList {
  int count = 0;
  std::vector<int> records;  // matching record numbers, increasing
  int64_t totalDebit = 0;    // sum of negative amounts
  int64_t totalCredit = 0;   // sum of positive amounts
};

// Criterion numbers in menu order.
// clang-format off
enum SearchCriterion : int {
  CriterionDate = 1, CriterionMonth, CriterionYear, CriterionType,
  CriterionDescription, CriterionAmount,
};
// clang-format on

// A menu label and the lower-right corner of its value box (the box always
// starts at row 10, column 13).
struct CriterionRow {
  std::string label;
  int boxBottom;
  int boxRight;
};
extern const std::array<CriterionRow, 6> CriterionTable;
extern const std::array<std::string, 12> MonthNames;
extern const std::array<std::string, 2> DebitCreditNames;

// Years the Month and Year criteria accept: the widest window a two-digit
// stored year can tell apart.
constexpr int kFirstSearchYear = 1950;
constexpr int kLastSearchYear = 2049;

// What one search looks for.
struct SearchValue {
  int criterion = CriterionDate;
  std::string dateText{};     // compared with Date as it is stored
  int month = 0;              // 1..12
  int year = 0;               // the two-digit year number
  std::string typeCode{};     // four characters
  std::string description{};  // compared upper-cased, as a substring
  int64_t amount = 0;         // signed hundredths
};

// True when `record` meets the rule of the value's criterion.
bool RecordMatches(const SearchValue& value, const TransactionRecord& record);
// Appends record number `recordNumber` to the list and adds its amount to the
// debit or credit total by its sign.
void AddMatch(MatchList& matches, int recordNumber, const TransactionRecord& record);
// The year number of a year text: the value of its last two characters.
int YearNumber(const std::string& yearText);
// True when the year text's value lies in the accepted window.
bool YearAccepted(const std::string& yearText);

// The match list over the register screen saved in slot 1, browsed and
// printed until Esc; the caller brings the register screen back.
Outcome ShowMatchList(Toolkit& tk, Session& s, const MatchList& matches);
// F2 in the match list: the printout, unless the user declines at the
// prompt. The caller puts back the list.
void PrintMatchList(Toolkit& tk, Session& s, const MatchList& matches);
