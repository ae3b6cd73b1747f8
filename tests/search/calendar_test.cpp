// The calendar criteria of the register search: month and year numbers read
// from the ends of the stored date, and the accepted window of years.
#include <gtest/gtest.h>

#include <string>

#include "storage/register_file.h"
#include "search/matching.h"

namespace {
// A record dated `date`.
TransactionRecord Dated(const std::string& date) {
  TransactionRecord record;
  record.date = date;
  return record;
}
}  // namespace

TEST(SearchCalendar, MonthAndYearReadTheEndsOfTheDate) {
  SearchValue march90{.criterion = CriterionMonth, .month = 3, .year = YearNumber("1990")};
  EXPECT_TRUE(RecordMatches(march90, Dated("03-15-90")));
  EXPECT_TRUE(RecordMatches(march90, Dated("03-01-90")));
  EXPECT_FALSE(RecordMatches(march90, Dated("03-15-91")));
  EXPECT_FALSE(RecordMatches(march90, Dated("04-15-90")));
  SearchValue year2005{.criterion = CriterionYear, .year = YearNumber("2005")};
  EXPECT_EQ(year2005.year, 5);
  EXPECT_TRUE(RecordMatches(year2005, Dated("12-25-05")));
  EXPECT_TRUE(RecordMatches(year2005, Dated("12-25-5 ")));
  EXPECT_FALSE(RecordMatches(year2005, Dated("12-25-50")));
  SearchValue year1990{.criterion = CriterionYear, .year = YearNumber("1990")};
  EXPECT_TRUE(RecordMatches(year1990, Dated("07-04-90")));
  EXPECT_FALSE(RecordMatches(year1990, Dated("07-04-91")));
}

TEST(SearchCalendar, YearsFrom1950To2049AreAccepted) {
  for (const char* refused : {"90", "1949", "2050", "", "abcd", " 199"})
    EXPECT_FALSE(YearAccepted(refused)) << refused;
  for (const char* accepted : {"1950", "1990", "2020", "2025", "2049"})
    EXPECT_TRUE(YearAccepted(accepted)) << accepted;
}
