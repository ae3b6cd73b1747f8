// The statement readers and import plan as they stood before the plain
// rewrite, in a namespace of their own: the reference side of the
// differential fuzz target fuzz_readers_diff.cpp, built for nothing else.
// OFX statements, 1.x (SGML, whose leaf elements have no end tags) and 2.x
// (XML): the STMTTRN aggregates of every statement in the file, with their
// DTPOSTED, TRNAMT, NAME or MEMO, TRNTYPE and FITID. The reader needs no
// grammar of the rest: it walks the tags, takes the text after each start
// tag as that element's value, and ignores every element it does not use.
// It walks the text once, finding the tags' brackets 64 bytes at a time,
// and keeps views into it: a tag name is compared where it stands, first
// as banks write it and then in any case, and a value is copied only when
// a character reference in it has to be resolved.
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "base/cp437.h"
#include "fuzz/reference/byte_scan.h"
#include "fuzz/reference/exchange.h"

namespace reference {

namespace {

// The elements of a transaction the reader takes.
enum Field { kPosted, kAmount, kName, kMemo, kType, kId, kFieldCount, kNoField = kFieldCount };

// The fields of one STMTTRN as found: views into the statement's text, or
// into `resolved` for a value whose character references were resolved.
// One is kept for the whole file, so the buffers keep their room.
struct RawTransaction {
  int line = 0, postedLine = 0, amountLine = 0;
  std::string_view value[kFieldCount];
  std::string resolved[kFieldCount];

  void Open(int at) {
    line = at;
    postedLine = amountLine = 0;
    for (std::string_view& field : value) field = std::string_view();
  }
};

bool Blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

char UpperAscii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// True when `name` is `upper` (upper-case letters and signs) in any case of
// its ASCII letters.
bool NameIs(std::string_view name, std::string_view upper) {
  if (name.size() != upper.size()) return false;
  for (size_t i = 0; i < name.size(); ++i)
    if (UpperAscii(name[i]) != upper[i]) return false;
  return true;
}

// The element a start tag's name stands for, if the reader takes it.
Field FieldNamed(std::string_view name) {
  switch (name.size()) {
    case 4: return NameIs(name, "NAME") ? kName : NameIs(name, "MEMO") ? kMemo : kNoField;
    case 5: return NameIs(name, "FITID") ? kId : kNoField;
    case 6: return NameIs(name, "TRNAMT") ? kAmount : kNoField;
    case 7: return NameIs(name, "TRNTYPE") ? kType : kNoField;
    case 8: return NameIs(name, "DTPOSTED") ? kPosted : kNoField;
    default: return kNoField;
  }
}

// What a tag means to the reader: a field of the open transaction, a
// transaction's start or end, or nothing.
enum class Tag { kField, kOpen, kClose, kOther };
struct TagMeaning {
  Tag tag = Tag::kOther;
  Field field = kNoField;
};

// The meaning of the text between a tag's '<' and '>', whatever its letter
// case and the blanks around its name (and the NULs after it).
TagMeaning MeaningOf(std::string_view inside) {
  size_t first = 0, last = inside.size();
  while (first < last && Blank(inside[first])) ++first;
  while (last > first && (Blank(inside[last - 1]) || inside[last - 1] == '\0')) --last;
  std::string_view name = inside.substr(first, last - first);
  if (name.empty() || name[0] == '?' || name[0] == '!') return {};
  // A list's end closes a transaction whose end tag a bank left out.
  if (name[0] == '/') return {NameIs(name, "/STMTTRN") || NameIs(name, "/BANKTRANLIST") ? Tag::kClose : Tag::kOther};
  size_t length = 0;
  while (length < name.size() && !Blank(name[length]) && name[length] != '/') ++length;
  name = name.substr(0, length);
  if (NameIs(name, "STMTTRN")) return {Tag::kOpen};
  const Field field = FieldNamed(name);
  return {field == kNoField ? Tag::kOther : Tag::kField, field};
}

// True when the `N - 1` bytes at `at` are `text`.
template <size_t N>
bool Spells(const char* at, const char (&text)[N]) {
  return std::memcmp(at, text, N - 1) == 0;
}

// The same, at once for the names as banks write them, in capitals with
// nothing around them.
TagMeaning MeaningOfTag(const char* inside, size_t size) {
  switch (size) {
    case 4:
      if (Spells(inside, "NAME")) return {Tag::kField, kName};
      if (Spells(inside, "MEMO")) return {Tag::kField, kMemo};
      break;
    case 5:
      if (Spells(inside, "FITID")) return {Tag::kField, kId};
      break;
    case 6:
      if (Spells(inside, "TRNAMT")) return {Tag::kField, kAmount};
      break;
    case 7:
      if (Spells(inside, "STMTTRN")) return {Tag::kOpen};
      if (Spells(inside, "TRNTYPE")) return {Tag::kField, kType};
      break;
    case 8:
      if (Spells(inside, "/STMTTRN")) return {Tag::kClose};
      if (Spells(inside, "DTPOSTED")) return {Tag::kField, kPosted};
      break;
    case 13:
      if (Spells(inside, "/BANKTRANLIST")) return {Tag::kClose};
      break;
  }
  return MeaningOf(std::string_view(inside, size));
}

std::string_view Trimmed(std::string_view text) {
  size_t first = 0, last = text.size();
  while (first < last && Blank(text[first])) ++first;
  while (last > first && Blank(text[last - 1])) --last;
  return text.substr(first, last - first);
}

// An element's text with its character references resolved, into `out`;
// an "&" that starts none of them stays as it is.
void Unescape(std::string_view text, std::string& out) {
  out.clear();
  for (size_t at = 0; at < text.size();) {
    if (text[at] != '&') {
      out += text[at++];
      continue;
    }
    size_t end = text.find(';', at);
    if (end == std::string_view::npos || end - at > 10) {
      out += text[at++];
      continue;
    }
    std::string_view name = text.substr(at + 1, end - at - 1);
    static const struct { const char* name; const char* text; } kNamed[] = {
        {"amp", "&"}, {"lt", "<"}, {"gt", ">"}, {"quot", "\""}, {"apos", "'"}, {"nbsp", "\xC2\xA0"}};
    bool done = false;
    for (const auto& entity : kNamed) {
      if (name == entity.name) {
        out += entity.text;
        done = true;
      }
    }
    if (!done && name.size() > 1 && name[0] == '#') {
      bool hex = name[1] == 'x' || name[1] == 'X';
      std::string_view digits = name.substr(hex ? 2 : 1);
      bool ok = !digits.empty();
      unsigned long value = 0;
      for (char c : digits) {
        int d = std::isdigit(static_cast<unsigned char>(c)) ? c - '0'
                : hex && std::isxdigit(static_cast<unsigned char>(c)) ? std::tolower(c) - 'a' + 10 : -1;
        if (d < 0 || value > 0x10FFFF) ok = false;
        else value = value * (hex ? 16 : 10) + static_cast<unsigned long>(d);
      }
      if (ok) {
        AppendUtf8(out, value == 0 || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)
                            ? char32_t{0xFFFD} : static_cast<char32_t>(value));
        done = true;
      }
    }
    if (done) at = end + 1;
    else out += text[at++];
  }
}

int Digit(char c) { return c >= '0' && c <= '9' ? c - '0' : -1; }

// The date of a DTPOSTED value: YYYYMMDD, then any time and zone.
bool PostedDate(std::string_view value, StatementLine& line) {
  if (value.size() < 8) return false;
  int digits[8];
  for (size_t i = 0; i < 8; ++i)
    if ((digits[i] = Digit(value[i])) < 0) return false;
  if (value.size() > 8 && Digit(value[8]) < 0 && value[8] != '[' && value[8] != '.') return false;
  line.year = digits[0] * 1000 + digits[1] * 100 + digits[2] * 10 + digits[3];
  line.month = digits[4] * 10 + digits[5];
  line.day = digits[6] * 10 + digits[7];
  return ValidWindowDate(line.year, line.month, line.day);
}

// A TRNAMT value: a signed decimal with "." or, as some banks write it,
// "," for its point.
bool Amount(std::string_view value, int64_t& amount) {
  return ParseDecimal(value, '.', amount) || ParseDecimal(value, ',', amount);
}

// The register line of one STMTTRN, or the refusal naming its line.
std::optional<ExchangeError> Convert(const RawTransaction& raw, bool invert, StatementLine& line) {
  const std::string_view posted = raw.value[kPosted], amount = raw.value[kAmount];
  line.line = raw.line;
  line.year = line.month = line.day = 0;
  line.amount = 0;
  if (posted.empty()) return ExchangeError{"", raw.line, "the transaction has no DTPOSTED date"};
  if (!PostedDate(posted, line))
    return ExchangeError{"", raw.postedLine, "DTPOSTED \"" + std::string(posted) + "\" is not a date from 1950 to 2049"};
  if (amount.empty()) return ExchangeError{"", raw.line, "the transaction has no TRNAMT amount"};
  if (!Amount(amount, line.amount))
    return ExchangeError{"", raw.amountLine, "TRNAMT \"" + std::string(amount) + "\" is not an amount that fits"};
  if (invert && !InvertAmount(line.amount))
    return ExchangeError{"", raw.amountLine, "TRNAMT \"" + std::string(amount) + "\" does not fit when inverted"};
  line.type = TypeFor(raw.value[kType], line.amount);
  AssignRegisterText(line.description, raw.value[kName].empty() ? raw.value[kMemo] : raw.value[kName], 36);
  line.id.assign(raw.value[kId]);
  return std::nullopt;
}

}  // namespace

bool LooksLikeOfx(const std::string& bytes) {
  size_t start = bytes.find_first_not_of(" \t\r\n", bytes.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0);
  if (start == std::string::npos) return false;
  if (bytes.compare(start, 10, "OFXHEADER:") == 0) return true;
  if (bytes.compare(start, 5, "<?xml") != 0 && bytes.compare(start, 4, "<OFX") != 0) return false;
  const std::string_view head = std::string_view(bytes).substr(start, 4096);
  for (size_t at = head.find('<'); at != std::string_view::npos; at = head.find('<', at + 1))
    if (NameIs(head.substr(at, 4), "<OFX") || NameIs(head.substr(at, 5), "<?OFX")) return true;
  return false;
}

std::optional<ExchangeError> ReadOfxLines(const std::string& bytes, const StatementOptions& options,
                                          const LineSink& sink) {
  std::string converted;
  const std::string_view text = StatementText(bytes, converted);
  const char* const t = text.data();
  const size_t size = text.size();
  RawTransaction raw;
  StatementLine line;  // the one line handed on, its texts' room kept
  bool open = false, handing = true;
  // Closes the open transaction, converting it; the refusal, if any.
  auto finish = [&]() -> std::optional<ExchangeError> {
    if (!open) return std::nullopt;
    open = false;
    if (std::optional<ExchangeError> error = Convert(raw, options.invert, line)) return error;
    handing = handing && sink(line);
    return std::nullopt;
  };
  // Tags start at a '<' and end at a '>'; the line ends are counted.
  byte_scan::BlockWalk scan(text, '<', '>', '\n');
  constexpr int kStart = 1, kEnd = 2;
  auto lineOf = [](const byte_scan::BlockWalk::Place& place, size_t at) {
    return 1 + byte_scan::BlockWalk::CountBefore(place, at);
  };
  size_t ampersand = 0;  // the first '&' from where a value was last looked at
  for (size_t tag = scan.Next<kStart>(0); tag < size;) {
    const byte_scan::BlockWalk::Place place = scan.Here();
    const size_t close = scan.Next<kEnd>(tag + 1);
    if (close == size) break;
    const size_t at = close + 1, following = scan.Next<kStart>(at);
    const TagMeaning meaning = MeaningOfTag(t + tag + 1, close - tag - 1);
    if (meaning.tag == Tag::kClose) {
      if (std::optional<ExchangeError> error = finish()) return error;
    } else if (meaning.tag == Tag::kOpen) {
      if (std::optional<ExchangeError> error = finish()) return error;
      raw.Open(lineOf(place, tag));
      open = true;
    } else if (meaning.tag == Tag::kField && open) {
      const Field field = meaning.field;
      if (field == kPosted) raw.postedLine = lineOf(place, tag);
      if (field == kAmount) raw.amountLine = lineOf(place, tag);
      if (raw.value[field].empty()) {
        std::string_view value(t + at, following - at);
        if (ampersand < at) ampersand = std::min(text.find('&', at), size);
        if (ampersand < following) {
          Unescape(value, raw.resolved[field]);
          value = raw.resolved[field];
        }
        raw.value[field] = Trimmed(value);
      }
    }
    tag = following;
  }
  if (open) return ExchangeError{"", raw.line, "the transaction is not closed by </STMTTRN>"};
  return std::nullopt;
}

Statement ReadOfx(const std::string& bytes, const StatementOptions& options) {
  return KeepLines(bytes, options, ReadOfxLines);
}

Statement ReadStatement(const std::string& bytes, const StatementOptions& options) {
  return LooksLikeOfx(bytes) ? ReadOfx(bytes, options) : ReadCsv(bytes, options);
}

std::optional<ExchangeError> ReadStatementLines(const std::string& bytes, const StatementOptions& options,
                                                const LineSink& sink) {
  return LooksLikeOfx(bytes) ? ReadOfxLines(bytes, options, sink) : ReadCsvLines(bytes, options, sink);
}

}  // namespace reference
