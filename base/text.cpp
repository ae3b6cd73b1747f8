// The shared text forms.
#include "base/text.h"

#include <cstdint>
#include <cstdio>
#include <limits>
#include <string>

// Two digits of the value modulo 100, a leading zero when needed.
std::string TwoDigits(int64_t n) {
  char text[8];
  std::snprintf(text, sizeof text, "%02d", static_cast<int>(((n % 100) + 100) % 100));
  return text;
}

// The amount with comma grouping and two decimals; the sign before the first
// digit. The magnitude is taken unsigned so the most negative value is safe.
std::string FormatMoney(int64_t hundredths) {
  bool negative = hundredths < 0;
  uint64_t magnitude = negative ? 0 - static_cast<uint64_t>(hundredths) : static_cast<uint64_t>(hundredths);
  std::string digits = std::to_string(magnitude / 100);
  std::string grouped;
  for (size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) grouped += ',';
    grouped += digits[i];
  }
  std::string figure =
      (negative ? "-" : "") + grouped + "." + TwoDigits(static_cast<int64_t>(magnitude % 100));
  if (figure.size() > 10) return "$%" + figure;
  const std::string padding(10 - figure.size(), ' ');
  return "$" + padding + figure;
}

// The money text cut or padded to the column's width.
std::string MoneyInCells(int64_t hundredths, size_t cells) { return PadTo(FormatMoney(hundredths), cells); }

// Blank or minus, the digits, one blank.
std::string NumberForm(int64_t n) {
  uint64_t magnitude = n < 0 ? 0 - static_cast<uint64_t>(n) : static_cast<uint64_t>(n);
  const std::string digits = std::to_string(magnitude);
  return (n < 0 ? "-" : " ") + digits + " ";
}

// Upper-cases a-z and the code page 437 letters ä ö ü é ñ å ç.
std::string UpperCase(const std::string& text) {
  static const unsigned char kLower[] = {132, 148, 129, 130, 164, 134, 135};
  static const unsigned char kUpper[] = {142, 153, 154, 144, 165, 143, 128};
  std::string result = text;
  for (char& c : result) {
    unsigned char u = static_cast<unsigned char>(c);
    if (u >= 'a' && u <= 'z') {
      c = static_cast<char>(u - 'a' + 'A');
      continue;
    }
    for (int i = 0; i < 7; ++i)
      if (u == kLower[i]) c = static_cast<char>(kUpper[i]);
  }
  return result;
}

// Cut or blank-pad to a width.
std::string PadTo(const std::string& text, size_t width) {
  std::string result = text.substr(0, width);
  result.resize(width, ' ');
  return result;
}

// Drops trailing blanks.
std::string TrimRight(const std::string& text) {
  size_t end = text.find_last_not_of(' ');
  return end == std::string::npos ? std::string() : text.substr(0, end + 1);
}

// Leading blanks are skipped and the leading digits read; a run too long
// for 64 bits stops at the largest value instead of wrapping.
int64_t NumericValue(const std::string& text) {
  constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
  size_t i = text.find_first_not_of(' ');
  int64_t value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    int digit = text[i] - '0';
    if (value > (kMax - digit) / 10) return kMax;
    value = value * 10 + digit;
  }
  return value;
}
