// Checked Money arithmetic.
#include "base/money.h"

#include <limits>

// The sum, when it fits.
std::optional<int64_t> AddMoney(int64_t a, int64_t b) {
  int64_t sum;
  if (__builtin_add_overflow(a, b, &sum)) return std::nullopt;
  return sum;
}

// The difference, when it fits.
std::optional<int64_t> SubtractMoney(int64_t a, int64_t b) {
  int64_t difference;
  if (__builtin_sub_overflow(a, b, &difference)) return std::nullopt;
  return difference;
}

// The sum, or the end of the range it ran past (only b can carry it there
// once a is in range, so b's sign says which end).
int64_t SaturatedAdd(int64_t a, int64_t b) {
  if (std::optional<int64_t> sum = AddMoney(a, b)) return *sum;
  return b < 0 ? std::numeric_limits<int64_t>::min() : std::numeric_limits<int64_t>::max();
}
