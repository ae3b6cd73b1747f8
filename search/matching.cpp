// The matching rules of the register search and its fixed tables.
#include "search/matching.h"

#include <array>
#include <cstdint>
#include <string>

#include "base/money.h"
#include "base/text.h"
#include "storage/register_file.h"

// clang-format off
const std::array<CriterionRow, 6> CriterionTable = {{
    {"Date", 13, 39},        {"Month", 15, 49},
    {"Year", 13, 39},        {"Type", 13, 39},
    {"Description", 13, 52}, {"Amount", 13, 41},
}};
// clang-format on

const std::array<std::string, 12> MonthNames = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

const std::array<std::string, 2> DebitCreditNames = {"Debit", "Credit"};

namespace {
// The last two characters of a text (the whole text when it is shorter).
std::string LastTwo(const std::string& text) {
  return text.size() <= 2 ? text : text.substr(text.size() - 2);
}

// The year number a stored Date carries in its last two characters.
int64_t DateYear(const std::string& date) { return NumericValue(LastTwo(date)); }

// The month number a stored Date carries in its first two characters.
int64_t DateMonth(const std::string& date) { return NumericValue(date.substr(0, 2)); }

// Adds an amount to a total; a register file holds arbitrary bytes, so a sum
// that would leave the 64-bit range stays at its end instead.
void AddToTotal(int64_t& total, int64_t amount) { total = SaturatedAdd(total, amount); }
}  // namespace

int YearNumber(const std::string& yearText) { return static_cast<int>(NumericValue(LastTwo(yearText))); }

bool YearAccepted(const std::string& yearText) {
  int64_t value = NumericValue(yearText);
  return value >= kFirstSearchYear && value <= kLastSearchYear;
}

bool RecordMatches(const SearchValue& value, const TransactionRecord& record) {
  switch (value.criterion) {
    case CriterionDate: return record.date == value.dateText;
    case CriterionMonth: return DateMonth(record.date) == value.month && DateYear(record.date) == value.year;
    case CriterionYear: return DateYear(record.date) == value.year;
    case CriterionType: return record.type == value.typeCode;
    case CriterionDescription:
      return UpperCase(PadTo(record.description, 36)).find(UpperCase(value.description)) != std::string::npos;
    case CriterionAmount: return record.amount == value.amount;
  }
  return false;
}

void AddMatch(MatchList& matches, int recordNumber, const TransactionRecord& record) {
  ++matches.count;
  matches.records.push_back(recordNumber);
  if (record.amount < 0) AddToTotal(matches.totalDebit, record.amount);
  if (record.amount > 0) AddToTotal(matches.totalCredit, record.amount);
}
