// The statement readers' scanning of their text: the vector marks of a
// 64-byte block against a byte-at-a-time reading of it, the forward walk
// against a plain search, and the printable-ASCII test of eight bytes.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

#include "exchange/byte_scan.h"

namespace {

using namespace byte_scan;

TEST(ByteScan, VectorMarksAgreeWithBytewiseMarksForEveryByteValue) {
  std::mt19937 random(7);
  const char sought[][3] = {{'<', '>', '\n'}, {',', '\r', '\n'}, {'\x80', '\xFF', '\x7F'}, {';', '"', '\0'}};
  for (const auto& chars : sought) {
    const Sought vector(chars[0], chars[1], chars[2]);
    for (int round = 0; round < 2000; ++round) {
      char block[kBlock];
      for (char& c : block) {
        // Mostly the characters sought, so that every mark pattern shows.
        int pick = static_cast<int>(random() % 8);
        c = pick < 3 ? chars[pick] : static_cast<char>(random() % 256);
      }
      const BlockMarks expected = MarkBlockBytewise(block, chars[0], chars[1], chars[2]);
      const BlockMarks got = vector.Mark(block);
      ASSERT_EQ(got.a, expected.a);
      ASSERT_EQ(got.b, expected.b);
      ASSERT_EQ(got.c, expected.c);
    }
  }
}

// A walk that seeks each of its characters in turn finds what a plain
// search finds, and counts the third character before each find, on texts
// whose lengths fall on and beside the block edges.
TEST(ByteScan, WalkFindsWhatAPlainSearchFinds) {
  std::mt19937 random(11);
  const std::string alphabet = "<>\nab";  // the three sought and two others
  for (size_t size : {0, 1, 63, 64, 65, 127, 128, 129, 200, 640}) {
    for (int round = 0; round < 50; ++round) {
      std::string text(size, ' ');
      // Dense texts, and sparse ones whose finds lie blocks apart.
      for (char& c : text) c = round % 2 == 0 ? alphabet[random() % 5] : random() % 40 == 0 ? alphabet[random() % 3] : 'a';
      BlockWalk walk(text, '<', '>', '\n');
      size_t from = 0;
      for (int step = 0; from <= size; ++step) {
        const size_t found = step % 3 == 0 ? walk.Next<1>(from) : step % 3 == 1 ? walk.Next<2>(from) : walk.Next<6>(from);
        const size_t expected = step % 3 == 0   ? text.find('<', from)
                                : step % 3 == 1 ? text.find('>', from)
                                                : text.find_first_of(">\n", from);
        ASSERT_EQ(found, expected == std::string::npos ? size : expected) << "size " << size << " from " << from;
        if (found == size) break;
        const int lineEnds = static_cast<int>(std::count(text.begin(), text.begin() + static_cast<long>(found), '\n'));
        ASSERT_EQ(BlockWalk::CountBefore(walk.Here(), found), lineEnds);
        from = found + 1 + random() % 3;
      }
    }
  }
}

// The last block is read from a copy padded with NULs: a NUL sought is
// found where the text has one, never in the padding.
TEST(ByteScan, WalkFindsNoPaddingPastTheEnd) {
  const std::string text("a\0b", 3);
  BlockWalk walk(text, '\0', 'b', '\n');
  EXPECT_EQ(walk.Next<1>(0), 1u);
  EXPECT_EQ(walk.Next<1>(2), 3u);
  EXPECT_EQ(walk.Next<1>(5), 3u);  // past the end: none, whatever the padding holds
}

TEST(ByteScan, PrintableWordsAreExactlyThoseOfBytes0x20To0x7E) {
  const unsigned char edges[] = {0x00, 0x01, 0x1F, 0x20, 0x21, 0x41, 0x7E, 0x7F, 0x80, 0x9F, 0xA0, 0xFE, 0xFF};
  for (size_t position = 0; position < kWord; ++position) {
    for (unsigned char edge : edges) {
      for (unsigned char around : {static_cast<unsigned char>(0x20), static_cast<unsigned char>(0x7E)}) {
        unsigned char bytes[kWord];
        for (unsigned char& b : bytes) b = around;
        bytes[position] = edge;
        EXPECT_EQ(AllPrintable(Load(reinterpret_cast<const char*>(bytes))), edge >= 0x20 && edge <= 0x7E)
            << "byte " << int{edge} << " at " << position;
      }
    }
  }
}

}  // namespace
