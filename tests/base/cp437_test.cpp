// Code page 437 text to and from UTF-8, as the exchange formats and the
// printer files need it.
#include <gtest/gtest.h>

#include <string>

#include "base/cp437.h"

namespace {

// Checks both directions between code page 437 and UTF-8. The codes 1 to 255 survive the round
// trip, while zero turns into a blank and so cannot come back. Text without a code, or malformed
// text, gives a replacement, which is a question mark unless another is passed.
TEST(Cp437Text, EveryCodeButZeroComesBackFromItsUtf8Form) {
  for (int code = 1; code < 256; ++code) {
    std::string byte(1, static_cast<char>(code));
    EXPECT_EQ(Utf8ToCp437(Cp437ToUtf8(byte)), byte) << "code " << code;
  }
  EXPECT_EQ(Cp437ToUtf8(std::string(1, '\0')), " ");
}

TEST(Cp437Text, KnownGlyphsInBothDirections) {
  struct Case {
    std::string cp437;
    std::string utf8;
  };
  for (const Case& c : {Case{"Visa 12.50", "Visa 12.50"},
                        Case{"\x81"
                             "ber caf\x82",
                             "\xC3\xBC"
                             "ber caf\xC3\xA9"},
                        Case{"\xB1\xC9\xCD\xBB", "\xE2\x96\x92\xE2\x95\x94\xE2\x95\x90\xE2\x95\x97"},
                        Case{"\x9C"
                             "5",
                             "\xC2\xA3"
                             "5"},
                        Case{"\xFA\xFA\xFA\xFA", "\xC2\xB7\xC2\xB7\xC2\xB7\xC2\xB7"}}) {
    EXPECT_EQ(Cp437ToUtf8(c.cp437), c.utf8);
    EXPECT_EQ(Utf8ToCp437(c.utf8), c.cp437);
  }
}

TEST(Cp437Text, CharactersWithoutACodeAndMalformedBytesBecomeTheReplacement) {
  struct Case {
    std::string utf8;
    std::string cp437;
  };
  // A well-formed character without a code gives one mark whatever its length, so the three bytes
  // of the euro sign become one. Malformed input gives one per bad byte: the surrogate yields
  // three, and in the last case the byte 28, an opening parenthesis, is kept between two marks.
  for (const Case& c : {Case{"\xE2\x82\xAC"
                             "9",
                             "?9"},                     // euro sign: no code
                        Case{"\xF0\x9F\x98\x80", "?"},  // outside the table
                        Case{"a\xC3", "a?"},            // cut short at the end
                        Case{"\xC0\x80", "??"},         // overlong NUL
                        Case{"\xED\xA0\x80", "???"},    // a surrogate
                        Case{"\x80"
                             "b",
                             "?b"},                      // a stray continuation
                        Case{"\xE2\x28\xA1", "?(?"}}) {  // broken in the middle
    EXPECT_EQ(Utf8ToCp437(c.utf8), c.cp437) << c.cp437;
  }
  EXPECT_EQ(Utf8ToCp437("\xE2\x82\xAC", '_'), "_");
}

TEST(Cp437Text, ControlCodesAndAsciiPassThroughUnchanged) {
  std::string ascii;
  // The codes below 32 matter here: tabs and line ends in a text must not become marks.
  for (int c = 1; c < 128; ++c) ascii += static_cast<char>(c);
  EXPECT_EQ(Utf8ToCp437(ascii), ascii);
}

}  // namespace
