// Checked Money arithmetic at the edges of the 64-bit range.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>

#include "base/money.h"

namespace {
// Tests sums at both ends of the 64-bit range: AddMoney and SubtractMoney give no value when the
// result does not fit, while SaturatedAdd stops at the limit.
constexpr int64_t kMin = std::numeric_limits<int64_t>::min();
constexpr int64_t kMax = std::numeric_limits<int64_t>::max();

TEST(Money, SumsAndDifferencesThatLeaveTheRangeAreRefused) {
  EXPECT_EQ(AddMoney(125, -250), -125);
  EXPECT_EQ(AddMoney(kMax, 0), kMax);
  EXPECT_EQ(AddMoney(kMax, 1), std::nullopt);
  EXPECT_EQ(AddMoney(kMin, -1), std::nullopt);
  EXPECT_EQ(AddMoney(kMin, kMax), -1);
  // The range is lopsided: 0 - kMax is kMin + 1, but 0 - kMin would be kMax + 1.
  EXPECT_EQ(SubtractMoney(0, kMax), kMin + 1);
  EXPECT_EQ(SubtractMoney(0, kMin), std::nullopt);
  EXPECT_EQ(SubtractMoney(kMin, 1), std::nullopt);
}

TEST(Money, ASaturatedSumStopsAtTheEndItRanPast) {
  EXPECT_EQ(SaturatedAdd(10, 5), 15);
  EXPECT_EQ(SaturatedAdd(kMax - 1, 7), kMax);
  EXPECT_EQ(SaturatedAdd(kMin + 1, -7), kMin);
}
}  // namespace
