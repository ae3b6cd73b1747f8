// The statement readers and import plan as they stood before the plain
// rewrite, in a namespace of their own: the reference side of the
// differential fuzz target fuzz_readers_diff.cpp, built for nothing else.
// The small conversions every reader and writer of the exchange needs:
// dates of the program's window, decimal amounts, character sets and the
// type of a bank's transaction.
#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>

#include "base/cp437.h"
#include "fuzz/reference/byte_scan.h"
#include "fuzz/reference/exchange.h"

namespace reference {

namespace {
// Windows-1252's letters and signs at 0x80..0x9F (0 where it has none).
const char16_t kWindows1252High[32] = {
    0x20AC, 0, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0, 0x017D, 0,
    0, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0, 0x017E, 0x0178,
};

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// Two decimal digits at `at`, or -1.
int TwoDigitsAt(const std::string& text, size_t at) {
  if (at + 2 > text.size() || !std::isdigit(static_cast<unsigned char>(text[at])) ||
      !std::isdigit(static_cast<unsigned char>(text[at + 1])))
    return -1;
  return (text[at] - '0') * 10 + (text[at + 1] - '0');
}

// True when `word` is `text`, compared by its known length.
template <size_t N>
bool Is(std::string_view word, const char (&text)[N]) {
  return word.size() == N - 1 && std::memcmp(word.data(), text, N - 1) == 0;
}

}  // namespace

bool ValidWindowDate(int year, int month, int day) {
  static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (year < 1950 || year > 2049 || month < 1 || month > 12 || day < 1) return false;
  int last = kDays[month - 1] + (month == 2 && IsLeapYear(year) ? 1 : 0);
  return day <= last;
}

void WriteStoredDate(char* out, int year, int month, int day) {
  // Each two-digit part of a date, 00 to 99, as it is written.
  static constexpr auto kPairs = [] {
    std::array<char, 200> pairs{};
    for (int n = 0; n < 100; ++n) pairs[2 * n] = static_cast<char>('0' + n / 10), pairs[2 * n + 1] = static_cast<char>('0' + n % 10);
    return pairs;
  }();
  // The last two digits of a part; a part below zero, which no reader
  // makes, is written digit by digit all the same.
  auto put = [](char* at, int value) {
    if (value >= 0) {
      std::memcpy(at, &kPairs[2 * static_cast<size_t>(value % 100)], 2);
      return;
    }
    at[0] = static_cast<char>('0' + value / 10 % 10);
    at[1] = static_cast<char>('0' + value % 10);
  };
  put(out, month);
  out[2] = '-';
  put(out + 3, day);
  out[5] = '-';
  put(out + 6, year);
}

std::string StoredDateOf(int year, int month, int day) {
  std::string date(8, ' ');
  WriteStoredDate(date.data(), year, month, day);
  return date;
}

// Years 50..99 are 1950..1999, 00..49 are 2000..2049.
bool DateOfStored(const std::string& stored, int& year, int& month, int& day) {
  if (stored.size() < 8 || stored[2] != '-' || stored[5] != '-') return false;
  month = TwoDigitsAt(stored, 0);
  day = TwoDigitsAt(stored, 3);
  int yy = TwoDigitsAt(stored, 6);
  if (month < 0 || day < 0 || yy < 0) return false;
  year = yy >= 50 ? 1900 + yy : 2000 + yy;
  return ValidWindowDate(year, month, day);
}

std::string DecimalText(int64_t hundredths) {
  uint64_t magnitude = hundredths < 0 ? 0 - static_cast<uint64_t>(hundredths) : static_cast<uint64_t>(hundredths);
  char text[32];
  std::snprintf(text, sizeof text, "%s%llu.%02llu", hundredths < 0 ? "-" : "",
                static_cast<unsigned long long>(magnitude / 100),
                static_cast<unsigned long long>(magnitude % 100));
  return text;
}

// Digits after the second decimal are rounded half away from zero; a
// figure whose hundredths leave the 64-bit range does not fit.
bool ParseDecimal(std::string_view text, char point, int64_t& hundredths) {
  size_t at = 0;
  bool negative = false;
  if (at < text.size() && (text[at] == '-' || text[at] == '+')) negative = text[at++] == '-';
  uint64_t whole = 0;
  int digits = 0;
  const uint64_t kLimit = static_cast<uint64_t>(INT64_MAX) + 1;  // |INT64_MIN|
  auto digit = [&](size_t i) { return text[i] >= '0' && text[i] <= '9'; };
  for (; at < text.size() && digit(at); ++at, ++digits) {
    if (whole > kLimit / 10) return false;
    whole = whole * 10 + static_cast<uint64_t>(text[at] - '0');
    if (whole > kLimit) return false;
  }
  int cents = 0, decimals = 0;
  bool roundUp = false;
  if (at < text.size() && text[at] == point) {
    for (++at; at < text.size() && digit(at); ++at, ++decimals) {
      int d = text[at] - '0';
      if (decimals < 2) cents = cents * 10 + d;
      else if (decimals == 2) roundUp = d >= 5;
    }
    if (decimals == 1) cents *= 10;
  }
  if (at != text.size() || digits + decimals == 0) return false;
  if (whole > kLimit / 100) return false;
  uint64_t magnitude = whole * 100 + static_cast<uint64_t>(cents) + (roundUp ? 1 : 0);
  if (magnitude > (negative ? kLimit : kLimit - 1)) return false;
  hundredths = negative ? static_cast<int64_t>(0 - magnitude) : static_cast<int64_t>(magnitude);
  return true;
}

// Room for the lines is made at once: a transaction takes some sixty bytes
// or more in the files banks write.
Statement KeepLines(const std::string& bytes, const StatementOptions& options, decltype(&ReadCsvLines) read) {
  Statement statement;
  statement.lines.reserve(std::min<size_t>(bytes.size() / 64 + 1, 4096));
  statement.error = read(bytes, options, [&](const StatementLine& line) {
    statement.lines.push_back(line);
    return true;
  });
  return statement;
}

bool InvertAmount(int64_t& amount) {
  if (amount == INT64_MIN) return false;
  amount = -amount;
  return true;
}

// A word naming one of the register's own codes is taken whatever the
// sign, so that the program's own export comes back as it went out. The
// word is compared in upper case with all but its ASCII letters and digits
// taken out (a longer word than any the table knows is cut, which keeps it
// unknown).
std::string_view TypeFor(std::string_view word, int64_t amount) {
  char squeezed[17];
  size_t length = 0;
  for (char c : word) {
    if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z')) squeezed[length++] = c;
    else if (c >= 'a' && c <= 'z') squeezed[length++] = static_cast<char>(c - 'a' + 'A');
    if (length == sizeof squeezed) break;
  }
  const std::string_view k(squeezed, length);
  if (Is(k, "PURC")) return "PURC";
  if (Is(k, "PAYM")) return "PAYM";
  if (Is(k, "CASH")) return "CASH";
  if (Is(k, "INT")) return "INT ";
  if (Is(k, "SER")) return "SER ";
  if (Is(k, "OC")) return "OC  ";
  if (Is(k, "OD")) return "OD  ";
  if (amount < 0) {
    if (Is(k, "INTEREST") || Is(k, "FINANCECHARGE")) return "INT ";
    if (Is(k, "FEE") || Is(k, "SRVCHG") || Is(k, "SERVICECHARGE")) return "SER ";
    if (Is(k, "ATM") || Is(k, "CASHADVANCE")) return "CASH";
    return "PURC";
  }
  if (amount > 0 && (Is(k, "RETURN") || Is(k, "REFUND"))) return "OC  ";
  return "PAYM";
}

namespace {
// True when every byte is ASCII, as most statements are: four words at a time.
bool AllAscii(std::string_view text) {
  using namespace byte_scan;
  size_t at = 0;
  for (; at + 4 * kWord <= text.size(); at += 4 * kWord) {
    const char* p = text.data() + at;
    if (((Load(p) | Load(p + kWord) | Load(p + 2 * kWord) | Load(p + 3 * kWord)) & kHighs) != 0) return false;
  }
  for (; at < text.size(); ++at)
    if (static_cast<unsigned char>(text[at]) >= 0x80) return false;
  return true;
}
}  // namespace

std::string_view StatementText(const std::string& bytes, std::string& converted) {
  const bool mark = bytes.compare(0, 3, "\xEF\xBB\xBF") == 0;
  if (!mark && (AllAscii(bytes) || IsUtf8(bytes))) return bytes;
  if (mark) {
    converted.assign(bytes, 3);
    if (IsUtf8(converted)) return converted;
  }
  const std::string_view text = std::string_view(bytes).substr(mark ? 3 : 0);
  std::string out;
  out.reserve(text.size() + text.size() / 8);
  for (unsigned char b : text) {
    char32_t c = b;
    if (b >= 0x80 && b < 0xA0) c = kWindows1252High[b - 0x80] ? kWindows1252High[b - 0x80] : 0xFFFD;
    AppendUtf8(out, c);
  }
  converted = std::move(out);
  return converted;
}

// Control characters are single bytes in UTF-8 (C1 controls two), so they
// are taken out before the conversion, which would show them as glyphs.
void AssignRegisterText(std::string& out, std::string_view utf8, size_t width) {
  // Printable ASCII, as most descriptions are, is its own code page 437;
  // it is found eight bytes at a time, up to one past the width.
  const size_t most = std::min(utf8.size(), width + 1);
  size_t plain = 0;
  while (plain + byte_scan::kWord <= most && byte_scan::AllPrintable(byte_scan::Load(utf8.data() + plain)))
    plain += byte_scan::kWord;
  while (plain < most && utf8[plain] >= 0x20 && utf8[plain] < 0x7F) ++plain;
  if (plain == utf8.size() || plain > width) {
    out.assign(utf8.substr(0, std::min(width, utf8.size())));
    return;
  }
  std::string text;
  text.reserve(utf8.size());
  for (size_t at = 0; at < utf8.size(); ++at) {
    unsigned char c = static_cast<unsigned char>(utf8[at]);
    // A line break or tab inside a field stands between two words.
    if (c == '\t' || c == '\n' || c == '\r') {
      if (!text.empty() && text.back() != ' ') text += ' ';
    } else if (c == 0xC2 && at + 1 < utf8.size() && static_cast<unsigned char>(utf8[at + 1]) >= 0x80 &&
               static_cast<unsigned char>(utf8[at + 1]) < 0xA0) {
      ++at;
    } else if (c >= 0x20 && c != 0x7F) {
      text += static_cast<char>(c);
    }
  }
  out = Utf8ToCp437(text);
  if (out.size() > width) out.resize(width);
  // The small symbols of codes 1 to 31 and 127 would reach a printer as
  // control codes, so they count as characters the register lacks.
  for (char& c : out)
    if (static_cast<unsigned char>(c) < 32 || c == 127) c = '?';
}

}  // namespace reference
