// The statement readers and import plan as they stood before the plain
// rewrite, in a namespace of their own: the reference side of the
// differential fuzz target fuzz_readers_diff.cpp, built for nothing else.
// Scanning a statement's text for the next character that matters to a
// reader, in two ways:
// - eight bytes at a time: a 64-bit word holds eight bytes of the text,
//   and each test marks, in the high bit of each byte, the bytes that pass
//   it, exactly (no carry runs from one byte to the next);
// - 64 bytes at a time: a block of the text becomes one 64-bit word per
//   character sought, a bit a byte, through the machine's vector
//   instructions where it has SSE2 and a byte at a time elsewhere.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace reference {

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

// True when every byte of `word` is printable ASCII, 0x20 to 0x7E. A byte
// that fails a test may mark a neighbour too, through a carry, but a word
// whose bytes all pass marks none, so the answer is exact.
inline bool AllPrintable(uint64_t word) {
  const uint64_t below = (word - kOnes * 0x20) & ~word & kHighs;
  const uint64_t above = ((word + kOnes) | word) & kHighs;
  return (below | above) == 0;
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

// ---- A bit a byte -------------------------------------------------------

constexpr size_t kBlock = 64;

// Bit i of `a`, `b` and `c` is set when byte i of a block is the first,
// second or third character sought.
struct BlockMarks {
  uint64_t a = 0, b = 0, c = 0;
};

// The marks of the 64 bytes at `block`, a byte at a time.
inline BlockMarks MarkBlockBytewise(const char* block, char a, char b, char c) {
  BlockMarks marks;
  for (size_t i = 0; i < kBlock; ++i) {
    marks.a |= uint64_t{block[i] == a} << i;
    marks.b |= uint64_t{block[i] == b} << i;
    marks.c |= uint64_t{block[i] == c} << i;
  }
  return marks;
}

// Three characters sought, made ready for the machine's vector
// instructions once.
class Sought {
 public:
#if defined(__SSE2__)
  Sought(char a, char b, char c) : wantA_(_mm_set1_epi8(a)), wantB_(_mm_set1_epi8(b)), wantC_(_mm_set1_epi8(c)) {}
#else
  Sought(char a, char b, char c) : a_(a), b_(b), c_(c) {}
#endif

  // The marks of the 64 bytes at `block`, sixteen at a time where the
  // machine can.
  BlockMarks Mark(const char* block) const {
#if defined(__SSE2__)
    BlockMarks marks;
    for (int k = 0; k < 4; ++k) {
      const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(block + 16 * k));
      const int shift = 16 * k;
      marks.a |= uint64_t{static_cast<uint16_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, wantA_)))} << shift;
      marks.b |= uint64_t{static_cast<uint16_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, wantB_)))} << shift;
      marks.c |= uint64_t{static_cast<uint16_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, wantC_)))} << shift;
    }
    return marks;
#else
    return MarkBlockBytewise(block, a_, b_, c_);
#endif
  }

 private:
#if defined(__SSE2__)
  __m128i wantA_, wantB_, wantC_;
#else
  char a_, b_, c_;
#endif
};

// How many bits are set, inline (without a population count instruction,
// std::popcount is a library call).
inline int CountBits(uint64_t bits) {
  bits -= (bits >> 1) & 0x5555555555555555ull;
  bits = (bits & 0x3333333333333333ull) + ((bits >> 2) & 0x3333333333333333ull);
  bits = (bits + (bits >> 4)) & 0x0F0F0F0F0F0F0F0Full;
  return static_cast<int>((bits * kOnes) >> 56);
}

// Walks a text forward 64 bytes at a time, for the first of three
// characters: a block's marks are made once, when the walk reaches it, and
// every search in it is a scan of their bits. It also counts the third
// character in the blocks it has passed (a reader's line ends).
class BlockWalk {
 public:
  // Where the third characters before a place can be counted from, once
  // the walk has gone past its block: the block's start, its marks of the
  // third character, and how many came before it.
  struct Place {
    size_t start;
    uint64_t marks;
    int before;
  };

  BlockWalk(std::string_view text, char a, char b, char c) : text_(text), sought_(a, b, c) { Mark(); }

  // The first byte at or after `from` that is one of the characters
  // `kWhich` picks (1 the first, 2 the second, 4 the third, or a sum of
  // them); the text's size when there is none. `from` is not before the
  // block of the last byte found.
  template <int kWhich>
  size_t Next(size_t from) {
    // Most finds are in the block at hand, a few instructions at the
    // caller; the walk on to later blocks is a call of its own.
    if (from - start_ < kBlock) {
      const uint64_t marks = Marks<kWhich>() >> (from - start_);
      if (marks != 0) return from + static_cast<size_t>(std::countr_zero(marks));
    }
    return NextInLaterBlocks<kWhich>(from);
  }

  // The place of the last byte found.
  Place Here() const { return Place{start_, marks_.c, cBefore_}; }
  // How many of the third character stand before `at`, in the block of
  // `place`.
  static int CountBefore(const Place& place, size_t at) {
    return place.before + CountBits(place.marks & ((uint64_t{1} << (at - place.start)) - 1));
  }

 private:
  template <int kWhich>
  [[gnu::noinline]] size_t NextInLaterBlocks(size_t from) {
    while (from - start_ >= kBlock)
      if (!Step()) return text_.size();
    uint64_t marks = Marks<kWhich>() >> (from - start_);
    if (marks != 0) return from + static_cast<size_t>(std::countr_zero(marks));
    do
      if (!Step()) return text_.size();
    while ((marks = Marks<kWhich>()) == 0);
    return start_ + static_cast<size_t>(std::countr_zero(marks));
  }
  template <int kWhich>
  uint64_t Marks() const {
    return (kWhich & 1 ? marks_.a : 0) | (kWhich & 2 ? marks_.b : 0) | (kWhich & 4 ? marks_.c : 0);
  }
  // On to the next block; false at the end of the text.
  bool Step() {
    if (text_.size() - start_ <= kBlock) return false;
    cBefore_ += CountBits(marks_.c);
    start_ += kBlock;
    Mark();
    return true;
  }
  // The marks of the block at start_; the last, short block is read from a
  // copy padded with NULs, whose marks are taken off again.
  void Mark() {
    const size_t left = text_.size() - start_;
    if (left >= kBlock) {
      marks_ = sought_.Mark(text_.data() + start_);
      return;
    }
    char last[kBlock] = {};
    if (left > 0) std::memcpy(last, text_.data() + start_, left);
    marks_ = sought_.Mark(last);
    const uint64_t inside = (uint64_t{1} << left) - 1;
    marks_.a &= inside, marks_.b &= inside, marks_.c &= inside;
  }

  const std::string_view text_;
  const Sought sought_;
  size_t start_ = 0;  // where the block whose marks are made starts
  BlockMarks marks_;
  int cBefore_ = 0;  // the third characters before it
};

}  // namespace byte_scan

}  // namespace reference
