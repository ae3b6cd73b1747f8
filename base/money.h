// Checked arithmetic on Money, the signed 64-bit count of hundredths: a
// result that would leave the range is reported, never wrapped.
#pragma once

#include <cstdint>
#include <optional>

// a + b, or nothing when the sum leaves the 64-bit range.
std::optional<int64_t> AddMoney(int64_t a, int64_t b);
// a - b, or nothing when the difference leaves the 64-bit range.
std::optional<int64_t> SubtractMoney(int64_t a, int64_t b);
// a + b, held at the nearest end of the range when it would leave it.
int64_t SaturatedAdd(int64_t a, int64_t b);
