// Scanning a statement's text eight bytes at a time, as the readers do to
// find the next character that matters to them: a 64-bit word holds eight
// bytes of the text, and each test marks, in the high bit of each byte, the
// bytes that pass it, exactly (no carry runs from one byte to the next).
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace byte_scan {

constexpr size_t kWord = 8;
constexpr uint64_t kOnes = 0x0101010101010101ull, kHighs = 0x8080808080808080ull;

// The eight bytes at `at`, the first of them in text order first.
inline uint64_t Load(const char* at) {
  uint64_t word;
  std::memcpy(&word, at, sizeof word);
  return word;
}

// The bytes of `word` that are `c`.
inline uint64_t Equal(uint64_t word, char c) {
  uint64_t x = word ^ (kOnes * static_cast<unsigned char>(c));
  return ~(((x & ~kHighs) + ~kHighs) | x) & kHighs;
}

// Where the first marked byte stands in the word, in text order.
inline size_t First(uint64_t marks) {
  if constexpr (std::endian::native == std::endian::little) return static_cast<size_t>(std::countr_zero(marks)) / 8;
  else return static_cast<size_t>(std::countl_zero(marks)) / 8;
}

// The marks of the first `n` bytes (0 to 8) in text order alone.
inline uint64_t Before(uint64_t marks, size_t n) {
  if (n == 0) return 0;
  if (n >= kWord) return marks;
  if constexpr (std::endian::native == std::endian::little) return marks & ((uint64_t{1} << (8 * n)) - 1);
  else return marks & ~(~uint64_t{0} >> (8 * n));
}

// How many bytes the marks mark: each mark moved to its byte's low bit,
// and the eight bytes summed into the top one by a multiplication (without
// a population count instruction, std::popcount is a library call).
inline int Count(uint64_t marks) { return static_cast<int>(((marks >> 7) * kOnes) >> 56); }

}  // namespace byte_scan
