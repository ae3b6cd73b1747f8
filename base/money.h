// Checked arithmetic on Money, the signed 64-bit count of hundredths: a
// result that would leave the range is reported, never wrapped. Inline, as
// the figures of a register add up every record with them.
#pragma once

#include <cstdint>
#include <limits>
#include <optional>

// a + b, or nothing when the sum leaves the 64-bit range.
inline std::optional<int64_t> AddMoney(int64_t a, int64_t b) {
  int64_t sum;
  if (__builtin_add_overflow(a, b, &sum)) return std::nullopt;
  return sum;
}

// a - b, or nothing when the difference leaves the 64-bit range.
inline std::optional<int64_t> SubtractMoney(int64_t a, int64_t b) {
  int64_t difference;
  if (__builtin_sub_overflow(a, b, &difference)) return std::nullopt;
  return difference;
}

// a + b, held at the nearest end of the range when it would leave it (only
// b can carry it there once a is in range, so b's sign says which end).
inline int64_t SaturatedAdd(int64_t a, int64_t b) {
  if (std::optional<int64_t> sum = AddMoney(a, b)) return *sum;
  return b < 0 ? std::numeric_limits<int64_t>::min() : std::numeric_limits<int64_t>::max();
}
