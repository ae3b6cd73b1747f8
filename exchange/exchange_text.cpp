// The small conversions every reader and writer of the exchange needs:
// dates of the program's window, decimal amounts, character sets and the
// type of a bank's transaction.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <string>
#include <string_view>

#include "base/cp437.h"
#include "exchange/exchange.h"

namespace {

// Windows-1252's letters and signs at 0x80..0x9F (0 where it has none).
const char16_t kWindows1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

// The plain letters of the Latin letters that code page 437 lacks: a
// letter with its accents taken off, a ligature spelt out. Sorted by code.
struct PlainLetter {
  // RegisterText finds entries by binary search on this code, so an entry put out of ascending
  // order would be missed and its letter shown as "?".
  char32_t letter;
  // One or two ASCII characters, so a replacement can lengthen the text: U+00DE becomes "TH".
  // RegisterText therefore measures the field width after replacing, not before.
  const char* plain;
};
// clang-format off
const PlainLetter kPlainLetters[] = {
    {0x00C0, "A"}, {0x00C1, "A"}, {0x00C2, "A"}, {0x00C3, "A"}, {0x00C8, "E"}, {0x00CA, "E"}, {0x00CB, "E"},
    {0x00CC, "I"}, {0x00CD, "I"}, {0x00CE, "I"}, {0x00CF, "I"}, {0x00D0, "D"}, {0x00D2, "O"}, {0x00D3, "O"},
    {0x00D4, "O"}, {0x00D5, "O"}, {0x00D8, "O"}, {0x00D9, "U"}, {0x00DA, "U"}, {0x00DB, "U"}, {0x00DD, "Y"},
    {0x00DE, "TH"}, {0x00E3, "a"}, {0x00F0, "d"}, {0x00F5, "o"}, {0x00F8, "o"}, {0x00FD, "y"}, {0x00FE, "th"},
    {0x0100, "A"}, {0x0101, "a"}, {0x0102, "A"}, {0x0103, "a"}, {0x0104, "A"}, {0x0105, "a"}, {0x0106, "C"},
    {0x0107, "c"}, {0x0108, "C"}, {0x0109, "c"}, {0x010A, "C"}, {0x010B, "c"}, {0x010C, "C"}, {0x010D, "c"},
    {0x010E, "D"}, {0x010F, "d"}, {0x0110, "D"}, {0x0111, "d"}, {0x0112, "E"}, {0x0113, "e"}, {0x0114, "E"},
    {0x0115, "e"}, {0x0116, "E"}, {0x0117, "e"}, {0x0118, "E"}, {0x0119, "e"}, {0x011A, "E"}, {0x011B, "e"},
    {0x011C, "G"}, {0x011D, "g"}, {0x011E, "G"}, {0x011F, "g"}, {0x0120, "G"}, {0x0121, "g"}, {0x0122, "G"},
    {0x0123, "g"}, {0x0124, "H"}, {0x0125, "h"}, {0x0126, "H"}, {0x0127, "h"}, {0x0128, "I"}, {0x0129, "i"},
    {0x012A, "I"}, {0x012B, "i"}, {0x012C, "I"}, {0x012D, "i"}, {0x012E, "I"}, {0x012F, "i"}, {0x0130, "I"},
    {0x0131, "i"}, {0x0132, "IJ"}, {0x0133, "ij"}, {0x0134, "J"}, {0x0135, "j"}, {0x0136, "K"}, {0x0137, "k"},
    {0x0138, "k"}, {0x0139, "L"}, {0x013A, "l"}, {0x013B, "L"}, {0x013C, "l"}, {0x013D, "L"}, {0x013E, "l"},
    {0x013F, "L"}, {0x0140, "l"}, {0x0141, "L"}, {0x0142, "l"}, {0x0143, "N"}, {0x0144, "n"}, {0x0145, "N"},
    {0x0146, "n"}, {0x0147, "N"}, {0x0148, "n"}, {0x0149, "n"}, {0x014A, "N"}, {0x014B, "n"}, {0x014C, "O"},
    {0x014D, "o"}, {0x014E, "O"}, {0x014F, "o"}, {0x0150, "O"}, {0x0151, "o"}, {0x0152, "OE"}, {0x0153, "oe"},
    {0x0154, "R"}, {0x0155, "r"}, {0x0156, "R"}, {0x0157, "r"}, {0x0158, "R"}, {0x0159, "r"}, {0x015A, "S"},
    {0x015B, "s"}, {0x015C, "S"}, {0x015D, "s"}, {0x015E, "S"}, {0x015F, "s"}, {0x0160, "S"}, {0x0161, "s"},
    {0x0162, "T"}, {0x0163, "t"}, {0x0164, "T"}, {0x0165, "t"}, {0x0166, "T"}, {0x0167, "t"}, {0x0168, "U"},
    {0x0169, "u"}, {0x016A, "U"}, {0x016B, "u"}, {0x016C, "U"}, {0x016D, "u"}, {0x016E, "U"}, {0x016F, "u"},
    {0x0170, "U"}, {0x0171, "u"}, {0x0172, "U"}, {0x0173, "u"}, {0x0174, "W"}, {0x0175, "w"}, {0x0176, "Y"},
    {0x0177, "y"}, {0x0178, "Y"}, {0x0179, "Z"}, {0x017A, "z"}, {0x017B, "Z"}, {0x017C, "z"}, {0x017D, "Z"},
    {0x017E, "z"}, {0x017F, "s"}, {0x0180, "b"}, {0x0181, "B"}, {0x0187, "C"}, {0x0188, "c"}, {0x018A, "D"},
    {0x0191, "F"}, {0x0193, "G"}, {0x0197, "I"}, {0x0198, "K"}, {0x0199, "k"}, {0x019A, "l"}, {0x019D, "N"},
    {0x019E, "n"}, {0x01A0, "O"}, {0x01A1, "o"}, {0x01A4, "P"}, {0x01A5, "p"}, {0x01AB, "t"}, {0x01AC, "T"},
    {0x01AD, "t"}, {0x01AE, "T"}, {0x01AF, "U"}, {0x01B0, "u"}, {0x01B2, "V"}, {0x01B3, "Y"}, {0x01B4, "y"},
    {0x01B5, "Z"}, {0x01B6, "z"}, {0x01C4, "DZ"}, {0x01C5, "Dz"}, {0x01C6, "dz"}, {0x01C7, "LJ"}, {0x01C8, "Lj"},
    {0x01C9, "lj"}, {0x01CA, "NJ"}, {0x01CB, "Nj"}, {0x01CC, "nj"}, {0x01CD, "A"}, {0x01CE, "a"}, {0x01CF, "I"},
    {0x01D0, "i"}, {0x01D1, "O"}, {0x01D2, "o"}, {0x01D3, "U"}, {0x01D4, "u"}, {0x01D5, "U"}, {0x01D6, "u"},
    {0x01D7, "U"}, {0x01D8, "u"}, {0x01D9, "U"}, {0x01DA, "u"}, {0x01DB, "U"}, {0x01DC, "u"}, {0x01DE, "A"},
    {0x01DF, "a"}, {0x01E0, "A"}, {0x01E1, "a"}, {0x01E6, "G"}, {0x01E7, "g"}, {0x01E8, "K"}, {0x01E9, "k"},
    {0x01EA, "O"}, {0x01EB, "o"}, {0x01EC, "O"}, {0x01ED, "o"}, {0x01F0, "j"}, {0x01F1, "DZ"}, {0x01F2, "Dz"},
    {0x01F3, "dz"}, {0x01F4, "G"}, {0x01F5, "g"}, {0x01F8, "N"}, {0x01F9, "n"}, {0x01FA, "A"}, {0x01FB, "a"},
    {0x0200, "A"}, {0x0201, "a"}, {0x0202, "A"}, {0x0203, "a"}, {0x0204, "E"}, {0x0205, "e"}, {0x0206, "E"},
    {0x0207, "e"}, {0x0208, "I"}, {0x0209, "i"}, {0x020A, "I"}, {0x020B, "i"}, {0x020C, "O"}, {0x020D, "o"},
    {0x020E, "O"}, {0x020F, "o"}, {0x0210, "R"}, {0x0211, "r"}, {0x0212, "R"}, {0x0213, "r"}, {0x0214, "U"},
    {0x0215, "u"}, {0x0216, "U"}, {0x0217, "u"}, {0x0218, "S"}, {0x0219, "s"}, {0x021A, "T"}, {0x021B, "t"},
    {0x021E, "H"}, {0x021F, "h"}, {0x0226, "A"}, {0x0227, "a"}, {0x0228, "E"}, {0x0229, "e"}, {0x022A, "O"},
    {0x022B, "o"}, {0x022C, "O"}, {0x022D, "o"}, {0x022E, "O"}, {0x022F, "o"}, {0x0230, "O"}, {0x0231, "o"},
    {0x0232, "Y"}, {0x0233, "y"}, {0x1E00, "A"}, {0x1E01, "a"}, {0x1E02, "B"}, {0x1E03, "b"}, {0x1E04, "B"},
    {0x1E05, "b"}, {0x1E06, "B"}, {0x1E07, "b"}, {0x1E08, "C"}, {0x1E09, "c"}, {0x1E0A, "D"}, {0x1E0B, "d"},
    {0x1E0C, "D"}, {0x1E0D, "d"}, {0x1E0E, "D"}, {0x1E0F, "d"}, {0x1E10, "D"}, {0x1E11, "d"}, {0x1E12, "D"},
    {0x1E13, "d"}, {0x1E14, "E"}, {0x1E15, "e"}, {0x1E16, "E"}, {0x1E17, "e"}, {0x1E18, "E"}, {0x1E19, "e"},
    {0x1E1A, "E"}, {0x1E1B, "e"}, {0x1E1C, "E"}, {0x1E1D, "e"}, {0x1E1E, "F"}, {0x1E1F, "f"}, {0x1E20, "G"},
    {0x1E21, "g"}, {0x1E22, "H"}, {0x1E23, "h"}, {0x1E24, "H"}, {0x1E25, "h"}, {0x1E26, "H"}, {0x1E27, "h"},
    {0x1E28, "H"}, {0x1E29, "h"}, {0x1E2A, "H"}, {0x1E2B, "h"}, {0x1E2C, "I"}, {0x1E2D, "i"}, {0x1E2E, "I"},
    {0x1E2F, "i"}, {0x1E30, "K"}, {0x1E31, "k"}, {0x1E32, "K"}, {0x1E33, "k"}, {0x1E34, "K"}, {0x1E35, "k"},
    {0x1E36, "L"}, {0x1E37, "l"}, {0x1E38, "L"}, {0x1E39, "l"}, {0x1E3A, "L"}, {0x1E3B, "l"}, {0x1E3C, "L"},
    {0x1E3D, "l"}, {0x1E3E, "M"}, {0x1E3F, "m"}, {0x1E40, "M"}, {0x1E41, "m"}, {0x1E42, "M"}, {0x1E43, "m"},
    {0x1E44, "N"}, {0x1E45, "n"}, {0x1E46, "N"}, {0x1E47, "n"}, {0x1E48, "N"}, {0x1E49, "n"}, {0x1E4A, "N"},
    {0x1E4B, "n"}, {0x1E4C, "O"}, {0x1E4D, "o"}, {0x1E4E, "O"}, {0x1E4F, "o"}, {0x1E50, "O"}, {0x1E51, "o"},
    {0x1E52, "O"}, {0x1E53, "o"}, {0x1E54, "P"}, {0x1E55, "p"}, {0x1E56, "P"}, {0x1E57, "p"}, {0x1E58, "R"},
    {0x1E59, "r"}, {0x1E5A, "R"}, {0x1E5B, "r"}, {0x1E5C, "R"}, {0x1E5D, "r"}, {0x1E5E, "R"}, {0x1E5F, "r"},
    {0x1E60, "S"}, {0x1E61, "s"}, {0x1E62, "S"}, {0x1E63, "s"}, {0x1E64, "S"}, {0x1E65, "s"}, {0x1E66, "S"},
    {0x1E67, "s"}, {0x1E68, "S"}, {0x1E69, "s"}, {0x1E6A, "T"}, {0x1E6B, "t"}, {0x1E6C, "T"}, {0x1E6D, "t"},
    {0x1E6E, "T"}, {0x1E6F, "t"}, {0x1E70, "T"}, {0x1E71, "t"}, {0x1E72, "U"}, {0x1E73, "u"}, {0x1E74, "U"},
    {0x1E75, "u"}, {0x1E76, "U"}, {0x1E77, "u"}, {0x1E78, "U"}, {0x1E79, "u"}, {0x1E7A, "U"}, {0x1E7B, "u"},
    {0x1E7C, "V"}, {0x1E7D, "v"}, {0x1E7E, "V"}, {0x1E7F, "v"}, {0x1E80, "W"}, {0x1E81, "w"}, {0x1E82, "W"},
    {0x1E83, "w"}, {0x1E84, "W"}, {0x1E85, "w"}, {0x1E86, "W"}, {0x1E87, "w"}, {0x1E88, "W"}, {0x1E89, "w"},
    {0x1E8A, "X"}, {0x1E8B, "x"}, {0x1E8C, "X"}, {0x1E8D, "x"}, {0x1E8E, "Y"}, {0x1E8F, "y"}, {0x1E90, "Z"},
    {0x1E91, "z"}, {0x1E92, "Z"}, {0x1E93, "z"}, {0x1E94, "Z"}, {0x1E95, "z"}, {0x1E96, "h"}, {0x1E97, "t"},
    {0x1E98, "w"}, {0x1E99, "y"}, {0x1E9E, "SS"}, {0x1EA0, "A"}, {0x1EA1, "a"}, {0x1EA2, "A"}, {0x1EA3, "a"},
    {0x1EA4, "A"}, {0x1EA5, "a"}, {0x1EA6, "A"}, {0x1EA7, "a"}, {0x1EA8, "A"}, {0x1EA9, "a"}, {0x1EAA, "A"},
    {0x1EAB, "a"}, {0x1EAC, "A"}, {0x1EAD, "a"}, {0x1EAE, "A"}, {0x1EAF, "a"}, {0x1EB0, "A"}, {0x1EB1, "a"},
    {0x1EB2, "A"}, {0x1EB3, "a"}, {0x1EB4, "A"}, {0x1EB5, "a"}, {0x1EB6, "A"}, {0x1EB7, "a"}, {0x1EB8, "E"},
    {0x1EB9, "e"}, {0x1EBA, "E"}, {0x1EBB, "e"}, {0x1EBC, "E"}, {0x1EBD, "e"}, {0x1EBE, "E"}, {0x1EBF, "e"},
    {0x1EC0, "E"}, {0x1EC1, "e"}, {0x1EC2, "E"}, {0x1EC3, "e"}, {0x1EC4, "E"}, {0x1EC5, "e"}, {0x1EC6, "E"},
    {0x1EC7, "e"}, {0x1EC8, "I"}, {0x1EC9, "i"}, {0x1ECA, "I"}, {0x1ECB, "i"}, {0x1ECC, "O"}, {0x1ECD, "o"},
    {0x1ECE, "O"}, {0x1ECF, "o"}, {0x1ED0, "O"}, {0x1ED1, "o"}, {0x1ED2, "O"}, {0x1ED3, "o"}, {0x1ED4, "O"},
    {0x1ED5, "o"}, {0x1ED6, "O"}, {0x1ED7, "o"}, {0x1ED8, "O"}, {0x1ED9, "o"}, {0x1EDA, "O"}, {0x1EDB, "o"},
    {0x1EDC, "O"}, {0x1EDD, "o"}, {0x1EDE, "O"}, {0x1EDF, "o"}, {0x1EE0, "O"}, {0x1EE1, "o"}, {0x1EE2, "O"},
    {0x1EE3, "o"}, {0x1EE4, "U"}, {0x1EE5, "u"}, {0x1EE6, "U"}, {0x1EE7, "u"}, {0x1EE8, "U"}, {0x1EE9, "u"},
    {0x1EEA, "U"}, {0x1EEB, "u"}, {0x1EEC, "U"}, {0x1EED, "u"}, {0x1EEE, "U"}, {0x1EEF, "u"}, {0x1EF0, "U"},
    {0x1EF1, "u"}, {0x1EF2, "Y"}, {0x1EF3, "y"}, {0x1EF4, "Y"}, {0x1EF5, "y"}, {0x1EF6, "Y"}, {0x1EF7, "y"},
    {0x1EF8, "Y"}, {0x1EF9, "y"},
};
// clang-format on

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// Compares against ASCII directly, so a byte above 0x7F, negative where char is signed, is simply
// no digit; std::isdigit would need a cast first.
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Two decimal digits at `at`, or -1.
int TwoDigitsAt(const std::string& text, size_t at) {
  // The bound is tested first, and as `at + 2 > size`, because `size - 2` would wrap around for a
  // text shorter than two characters.
  if (at + 2 > text.size() || !IsDigit(text[at]) || !IsDigit(text[at + 1])) return -1;
  return (text[at] - '0') * 10 + (text[at + 1] - '0');
}

// The code point of the UTF-8 sequence at `at`, advancing `at` past it;
// U+FFFD (and one byte) for a malformed one.
char32_t NextCodePoint(std::string_view text, size_t& at) {
  // Needs `at` below the size; the loop in RegisterText sees to that.
  const unsigned char lead = static_cast<unsigned char>(text[at]);
  // The lead byte gives the sequence's length. Zero marks bytes that cannot start one:
  // continuation bytes, 0xC0 and 0xC1 (overlong forms), and 0xF5 upwards (beyond U+10FFFF).
  const size_t length = lead < 0x80                   ? 1
                        : lead >= 0xC2 && lead < 0xE0 ? 2
                        : lead >= 0xE0 && lead < 0xF0 ? 3
                        : lead >= 0xF0 && lead < 0xF5 ? 4
                                                      : 0;
  // A sequence cut off by the end of the text gives up its lead byte alone, so a final E2 82 comes
  // out as two U+FFFD, one for each byte.
  if (length == 0 || at + length > text.size()) {
    ++at;
    return 0xFFFD;
  }
  // The shift leaves the lead's payload bits: 0x1F, 0x0F or 0x07 for two, three or four bytes.
  // ASCII is taken apart from this, since 0x7F >> 1 would strip a bit from its letters. E2 82 AC
  // goes 0x2, 0x82, 0x20AC.
  char32_t cp = length == 1 ? lead : lead & (0x7F >> length);
  for (size_t i = 1; i < length; ++i) {
    const unsigned char next = static_cast<unsigned char>(text[at + i]);
    // Stepping over the lead alone lets the byte that broke the sequence be read afresh: C3
    // followed by "A" gives U+FFFD and then "A", so the letter is not lost.
    if ((next & 0xC0) != 0x80) {
      ++at;
      return 0xFFFD;
    }
    cp = (cp << 6) | (next & 0x3F);
  }
  at += length;
  return cp;
}

}  // namespace

// The window is exactly one hundred years, so each two-digit year of a stored date stands for a
// single year in it.
bool ValidWindowDate(int year, int month, int day) {
  static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // The month has to be checked before the next line uses it as an index into kDays.
  if (year < 1950 || year > 2049 || month < 1 || month > 12 || day < 1) return false;
  // February gets its 29th day here: 29 February passes in 2000 (divisible by 400) and fails in
  // 2001.
  int last = kDays[month - 1] + (month == 2 && IsLeapYear(year) ? 1 : 0);
  return day <= last;
}

// Each part is written as its last two digits; a part below zero, which
// no reader makes, keeps its digits' signs off.
std::string StoredDateOf(int year, int month, int day) {
  // The remainder is taken before the sign is turned, so even the least int can be negated without
  // overflow. 2049 gives "49", 7 gives "07".
  auto two = [](int value) {
    const int last = value < 0 ? -(value % 100) : value % 100;
    return std::string{static_cast<char>('0' + last / 10), static_cast<char>('0' + last % 10)};
  };
  // Month, day, year, which is the layout DateOfStored takes apart: 7 March 2024 is "03-07-24".
  // Nothing is validated here, and the century is lost, so a year outside the window would read
  // back as another one.
  return two(month) + "-" + two(day) + "-" + two(year);
}

// Years 50..99 are 1950..1999, 00..49 are 2000..2049.
bool DateOfStored(const std::string& stored, int& year, int& month, int& day) {
  // The length test guards the two index reads after it. Text beyond the eighth character is
  // ignored.
  if (stored.size() < 8 || stored[2] != '-' || stored[5] != '-') return false;
  // The outputs are written as parsing goes on, so after a false return they may hold -1 or an
  // impossible date and must not be used.
  month = TwoDigitsAt(stored, 0);
  day = TwoDigitsAt(stored, 3);
  int yy = TwoDigitsAt(stored, 6);
  if (month < 0 || day < 0 || yy < 0) return false;
  year = yy >= 50 ? 1900 + yy : 2000 + yy;
  // Well-formed digits can still name no day: "02-30-24" gets this far and is refused here.
  return ValidWindowDate(year, month, day);
}

// The sign is printed on its own, because the whole part of a small negative amount is zero and
// would lose it: -5 becomes "-0.05".
std::string DecimalText(int64_t hundredths) {
  // Negating in unsigned arithmetic gives the right magnitude even for INT64_MIN, whose signed
  // negation would overflow.
  uint64_t magnitude =
      hundredths < 0 ? 0 - static_cast<uint64_t>(hundredths) : static_cast<uint64_t>(hundredths);
  // The longest result, "-92233720368547758.08", takes 21 characters and the terminator.
  char text[32];
  std::snprintf(text, sizeof text, "%s%llu.%02llu", hundredths < 0 ? "-" : "",
                static_cast<unsigned long long>(magnitude / 100),
                static_cast<unsigned long long>(magnitude % 100));
  return text;
}

// Digits after the second decimal are rounded half away from zero; a
// figure whose hundredths leave the 64-bit range does not fit.
bool ParseDecimal(std::string_view text, char point, int64_t& hundredths) {
  // `at` moves through sign, whole digits, point and decimals in turn, and the figure counts only
  // if it then stands at the end. `hundredths` is left alone on every refusal.
  size_t at = 0;
  bool negative = false;
  if (at < text.size() && (text[at] == '-' || text[at] == '+')) negative = text[at++] == '-';
  uint64_t whole = 0;
  int digits = 0;
  const uint64_t kLimit = static_cast<uint64_t>(INT64_MAX) + 1;  // |INT64_MIN|
  for (; at < text.size() && IsDigit(text[at]); ++at, ++digits) {
    // Tested before multiplying, so that `whole * 10` plus a digit cannot wrap around 64 unsigned
    // bits and slip past the check below.
    if (whole > kLimit / 10) return false;
    whole = whole * 10 + static_cast<uint64_t>(text[at] - '0');
    if (whole > kLimit) return false;
  }
  int cents = 0, decimals = 0;
  bool roundUp = false;
  if (at < text.size() && text[at] == point) {
    for (++at; at < text.size() && IsDigit(text[at]); ++at, ++decimals) {
      // The third decimal alone decides the rounding, and later ones are read but have no effect:
      // "1.2349" gives 123. A round-up may carry into the whole part: "1.999" is 100 + 99 + 1 =
      // 200.
      int d = text[at] - '0';
      if (decimals < 2) cents = cents * 10 + d;
      else if (decimals == 2) roundUp = d >= 5;
    }
    // A single decimal means tenths: "1.5" has 5 in `cents`, which must become 50.
    if (decimals == 1) cents *= 10;
  }
  // Refuses leftovers such as a grouping sign, a blank or a second point, and a text with no digit
  // at all ("", "-", "."). Digits on one side of the point are enough, so "5." and ".5" pass.
  if (at != text.size() || digits + decimals == 0) return false;
  // Keeps the multiplication by 100 on the next line from wrapping.
  if (whole > kLimit / 100) return false;
  uint64_t magnitude = whole * 100 + static_cast<uint64_t>(cents) + (roundUp ? 1 : 0);
  // The negative side reaches one further: "-92233720368547758.08" is accepted, and the same
  // figure without its minus is refused.
  if (magnitude > (negative ? kLimit : kLimit - 1)) return false;
  hundredths = negative ? static_cast<int64_t>(0 - magnitude) : static_cast<int64_t>(magnitude);
  return true;
}

// INT64_MIN has no positive counterpart in 64 bits, so it is refused and left unchanged.
bool InvertAmount(int64_t& amount) {
  if (amount == INT64_MIN) return false;
  amount = -amount;
  return true;
}

// A word naming one of the register's own codes is taken whatever the
// sign, so that the program's own export comes back as it went out. The
// word is compared in upper case with all but its ASCII letters and digits
// taken out.
std::string_view TypeFor(std::string_view word, int64_t amount) {
  // "Srv. Chg" becomes "SRVCHG". Blanks go too, so a stored code such as "INT " is matched below
  // as "INT".
  std::string key;
  for (char c : word) {
    if (IsDigit(c) || (c >= 'A' && c <= 'Z')) key += c;
    else if (c >= 'a' && c <= 'z') key += static_cast<char>(c - 'a' + 'A');
  }
  // The results are views of string literals, padded to the register's four characters, so they
  // outlive `key`.
  if (key == "PURC") return "PURC";
  if (key == "PAYM") return "PAYM";
  if (key == "CASH") return "CASH";
  if (key == "INT") return "INT ";
  if (key == "SER") return "SER ";
  if (key == "OC") return "OC  ";
  if (key == "OD") return "OD  ";
  // Bank wording counts only where the sign agrees: "Interest" at -300 is "INT ", but at +300 it
  // falls through to "PAYM".
  if (amount < 0) {
    if (key == "INTEREST" || key == "FINANCECHARGE") return "INT ";
    if (key == "FEE" || key == "SRVCHG" || key == "SERVICECHARGE") return "SER ";
    if (key == "ATM" || key == "CASHADVANCE") return "CASH";
    return "PURC";
  }
  if (amount > 0 && (key == "RETURN" || key == "REFUND")) return "OC  ";
  // A zero amount ends here as well, whatever the bank's word: "FEE" at 0 is "PAYM".
  return "PAYM";
}

bool IsUtf16(const std::string& bytes) {
  if (bytes.compare(0, 2, "\xFF\xFE") == 0 || bytes.compare(0, 2, "\xFE\xFF") == 0) return true;
  // Without a byte-order mark: ASCII text in UTF-16 has a NUL beside
  // nearly every character, which no text of the other forms has.
  const size_t head = std::min<size_t>(bytes.size(), 512);
  if (head < 4) return false;
  size_t evenNuls = 0, oddNuls = 0;
  for (size_t i = 0; i < head; ++i)
    if (bytes[i] == '\0') ++(i % 2 == 0 ? evenNuls : oddNuls);
  // One side must hold NULs in at least half of its positions and the other in fewer than a
  // quarter. "Date" in little-endian form has 4 odd and 0 even NULs in 8 bytes and passes; a block
  // of zero bytes fills both sides and does not.
  return std::max(evenNuls, oddNuls) * 4 >= head && std::min(evenNuls, oddNuls) * 8 < head;
}

std::string StatementText(const std::string& bytes) {
  const bool mark = bytes.compare(0, 3, "\xEF\xBB\xBF") == 0;
  const std::string text = mark ? bytes.substr(3) : bytes;
  // UTF-8 is tried first, since reading it as Windows-1252 would split each accented letter into
  // several characters. One invalid sequence sends the whole text through the conversion below.
  if (IsUtf8(text)) return text;
  std::string out;
  out.reserve(text.size() + text.size() / 8);
  for (unsigned char b : text) {
    char32_t c = b;
    // From 0xA0 up, Windows-1252 codes equal the Unicode ones and need no table. 0x80 becomes
    // U+20AC, and 0x81, which has no entry, U+FFFD.
    if (b >= 0x80 && b < 0xA0) c = kWindows1252High[b - 0x80] ? kWindows1252High[b - 0x80] : 0xFFFD;
    AppendUtf8(out, c);
  }
  return out;
}

// Control characters are taken out by their code points, before the
// conversion, which would show them as glyphs; the small symbols of codes
// 1 to 31 and 127 would reach a printer as control codes, so they count
// as characters the register lacks. Blanks inside are kept as they are
// (an exported register reads back the same).
std::string RegisterText(std::string_view utf8, size_t width, bool trim) {
  // Holds code page 437, one byte a character, so cutting at `width` cannot split a character.
  std::string text;
  for (size_t at = 0; at < utf8.size();) {
    const char32_t c = NextCodePoint(utf8, at);
    // A line break or tab parts words with one blank, and adds none at the start or after another
    // blank: "A\r\nB" becomes "A B".
    if (c == '\t' || c == '\n' || c == '\r') {
      if (!text.empty() && text.back() != ' ') text += ' ';
    } else if (c < 0x20 || (c >= 0x7F && c < 0xA0)) {
      continue;
    } else if (c < 0x7F) {
      text += static_cast<char>(c);
    } else if (const uint8_t code = UnicodeToCp437(c); code >= 128) {
      text += static_cast<char>(code);
    } else {
      // The search yields the first entry not below `c`, possibly a different letter or the end,
      // hence the equality test after it. The euro sign lies past the last entry and becomes "?".
      const PlainLetter* found =
          std::lower_bound(std::begin(kPlainLetters), std::end(kPlainLetters), c,
                           [](const PlainLetter& entry, char32_t letter) { return entry.letter < letter; });
      text += found != std::end(kPlainLetters) && found->letter == c ? found->plain : "?";
    }
  }
  if (!trim) return text.substr(0, width);
  // Blanks, and the no-break space (code 255), off both ends; a run of
  // them that the cut leaves at the end goes too when it holds a no-break
  // space, which the field's blank padding would not hide.
  const auto blank = [](char c) { return c == ' ' || c == '\xFF'; };
  size_t first = 0, last = text.size();
  while (first < last && blank(text[first])) ++first;
  while (last > first && blank(text[last - 1])) --last;
  // The width counts from the first character kept, so leading blanks use up none of the field: "
  // ABCDEF" at width 4 gives "ABCD".
  last = std::min(last, first + width);
  size_t kept = last;
  while (kept > first && blank(text[kept - 1])) --kept;
  // Searching from `kept` finds a no-break space only in the run before the cut; one further on,
  // or none, leaves `last` as it is. "AB CD" at width 3 stays "AB ", but with a no-break space
  // there it becomes "AB".
  if (text.find('\xFF', kept) < last) last = kept;
  return text.substr(first, last - first);
}
