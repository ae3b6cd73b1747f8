// The matching rules of the register search and the sums of its match list,
// on records built in the test.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "storage/register_file.h"
#include "search/matching.h"

namespace {
// A record with the given stored fields, the description blank-filled.
TransactionRecord Record(const std::string& date, const std::string& type, const std::string& description,
                         int64_t amount = 0) {
  // The new record starts from its own defaults, and only these four fields are set. A rule that
  // read another field would see the default here.
  TransactionRecord record;
  record.date = date;
  record.type = type;
  // Stored descriptions are 36 characters wide, so "x" gets 35 blanks after it. The subtraction is
  // unsigned, so a description here must not be longer than 36 characters.
  record.description = description + std::string(36 - description.size(), ' ');
  record.amount = amount;
  return record;
}

// One row of a table: the value looked for, the record it is held against, and the answer
// RecordMatches must give.
struct MatchCase {
  SearchValue value;
  TransactionRecord record;
  bool matches;
};

// Checks every case of a table, naming the failing row.
void ExpectMatches(const std::vector<MatchCase>& cases) {
  // EXPECT_EQ lets the loop run on after a failure, so one run reports every wrong row. Rows are
  // counted from 0.
  for (size_t i = 0; i < cases.size(); ++i)
    EXPECT_EQ(RecordMatches(cases[i].value, cases[i].record), cases[i].matches) << "row " << i;
}
}  // namespace

TEST(SearchMatching, DateComparesTheStoredTextExactly) {
  auto date = [](const char* text) { return SearchValue{.criterion = CriterionDate, .dateText = text}; };
  // The last two rows show that dates are not read as calendar days: "12-25-5 " finds only the
  // same eight characters, blank included, and not "12-25-05".
  ExpectMatches({
      {date("03-05-90"), Record("03-05-90", "PURC", "x"), true},
      {date("03-05-90"), Record("03-05-91", "PURC", "x"), false},
      {date("03-05-90"), Record("03-06-90", "PURC", "x"), false},
      {date("12-25-5 "), Record("12-25-5 ", "PURC", "x"), true},
      {date("12-25-5 "), Record("12-25-05", "PURC", "x"), false},
  });
}

TEST(SearchMatching, TypeComparesAllFourCharacters) {
  auto type = [](const std::string& code) {
    return SearchValue{.criterion = CriterionType, .typeCode = code};
  };
  // Codes shorter than four letters carry their blanks. "OC  " and "OD  " differ in the second
  // character alone, which is enough to refuse the match.
  ExpectMatches({
      {type("INT "), Record("01-01-90", "INT ", "x"), true},
      {type("INT "), Record("01-01-90", "PURC", "x"), false},
      {type("OC  "), Record("01-01-90", "OD  ", "x"), false},
  });
  // The start record has a type of its own. Trying each code of the table proves that no search by
  // type can pick that record up.
  TransactionRecord start = Record("01-01-90", kStartType, kStartDescription);
  for (const TransactionType& entry : TransactionTypeTable)
    EXPECT_FALSE(RecordMatches(type(entry.code), start)) << entry.code;
}

TEST(SearchMatching, DescriptionIsAnUpperCasedSubstring) {
  auto text = [](const std::string& looked) {
    return SearchValue{.criterion = CriterionDescription, .description = looked};
  };
  // Both sides are upper-cased before the substring test, and blanks are ordinary characters: "G A
  // S" does not hold "gas", while "station  " is found because 25 blanks follow the 11 characters
  // of "Gas station". An empty text is found in every description, a blank one included.
  ExpectMatches({
      {text("gas"), Record("01-01-90", "PURC", "Gas station"), true},
      {text("gas"), Record("01-01-90", "PURC", "CITY GAS 12"), true},
      {text("gas"), Record("01-01-90", "PURC", "gASoline"), true},
      {text("gas"), Record("01-01-90", "PURC", "Grocery store"), false},
      {text("gas"), Record("01-01-90", "PURC", "G A S"), false},
      {text("station  "), Record("01-01-90", "PURC", "Gas station"), true},  // blank fill counts
      {text("caf\x82"), Record("01-01-90", "PURC", "CAF\x90 ROYAL"), true},  // é finds É
      {text("\x84\x94\x81\xA4\x86\x87"), Record("01-01-90", "PURC", "\x8E\x99\x9A\xA5\x8F\x80"), true},
      {text("\x8E"), Record("01-01-90", "PURC", "b\x84r"), true},  // Ä finds ä
      {text("\x85"), Record("01-01-90", "PURC", "\xB7"), false},   // à stays à
      {text(""), Record("01-01-90", "PURC", "anything"), true},
      {text(""), Record("01-01-90", "PURC", ""), true},
      {text("electronic"), Record("01-01-90", kStartType, kStartDescription), true},
  });
}

TEST(SearchMatching, AmountMatchesTheSignedValueToTheHundredth) {
  auto amount = [](int64_t a) { return SearchValue{.criterion = CriterionAmount, .amount = a}; };
  // Amounts are whole hundredths with their sign, so -1250 is -12.50. A credit of 1250 is no match
  // for it, nor is -1251, one hundredth away.
  ExpectMatches({
      {amount(-1250), Record("01-01-90", "PURC", "x", -1250), true},
      {amount(-1250), Record("01-01-90", "PAYM", "x", 1250), false},
      {amount(-1250), Record("01-01-90", "PURC", "x", -1251), false},
      {amount(1250), Record("01-01-90", "PAYM", "x", 1250), true},
  });
}

TEST(SearchMatching, TotalsSumDebitsAndCreditsBySign) {
  // The debits are -12550 and -1, which give -12551; the only credit is 2000. The zero amount
  // raises the count to 4 and moves neither sum. The record numbers stay in the order they were
  // added.
  MatchList matches;
  AddMatch(matches, 1, Record("01-01-90", kStartType, kStartDescription, -12550));
  AddMatch(matches, 4, Record("01-02-90", "PAYM", "x", 2000));
  AddMatch(matches, 7, Record("01-03-90", "PURC", "x", 0));
  AddMatch(matches, 9, Record("01-04-90", "PURC", "x", -1));
  EXPECT_EQ(matches.count, 4);
  EXPECT_EQ(matches.records, (std::vector<int>{1, 4, 7, 9}));
  EXPECT_EQ(matches.totalDebit, -12551);
  EXPECT_EQ(matches.totalCredit, 2000);
}

TEST(SearchMatching, TotalsOfHostileAmountsStayInRange) {
  constexpr int64_t kMin = std::numeric_limits<int64_t>::min();
  constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
  MatchList matches;
  // The extreme amount goes in first, so the small one after it would carry the sum past the
  // int64_t range. Signed overflow is undefined in C++, so the totals must stop at the limit: kMin
  // and then -5 stays kMin, kMax and then 5 stays kMax.
  AddMatch(matches, 2, Record("01-01-90", "PURC", "x", kMin));
  AddMatch(matches, 3, Record("01-01-90", "PURC", "x", -5));
  AddMatch(matches, 4, Record("01-01-90", "PAYM", "x", kMax));
  AddMatch(matches, 5, Record("01-01-90", "PAYM", "x", 5));
  EXPECT_EQ(matches.totalDebit, kMin);
  EXPECT_EQ(matches.totalCredit, kMax);
}
