// OFX statements, 1.x (SGML, whose leaf elements have no end tags) and 2.x
// (XML): the STMTTRN aggregates of every statement in the file, with their
// DTPOSTED, TRNAMT, NAME or MEMO, TRNTYPE and FITID. The reader needs no
// grammar of the rest: it walks the tags, takes the text after each start
// tag as that element's value, and ignores every element it does not use.
#include <algorithm>
#include <cctype>
#include <cstring>

#include "base/cp437.h"
#include "exchange/exchange.h"

namespace {

// The fields of one STMTTRN as found, each with the line it stands on.
struct RawTransaction {
  int line = 0;
  std::string posted, amount, name, memo, type, id;
  int postedLine = 0, amountLine = 0;
};

std::string Upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

std::string Trimmed(const std::string& text) {
  size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return std::string();
  size_t last = text.find_last_not_of(" \t\r\n");
  return text.substr(first, last - first + 1);
}

// An element's text with its character references resolved; an "&" that
// starts none of them stays as it is.
std::string Unescaped(const std::string& text) {
  std::string out;
  for (size_t at = 0; at < text.size();) {
    if (text[at] != '&') {
      out += text[at++];
      continue;
    }
    size_t end = text.find(';', at);
    if (end == std::string::npos || end - at > 10) {
      out += text[at++];
      continue;
    }
    std::string name = text.substr(at + 1, end - at - 1);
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
      std::string digits = name.substr(hex ? 2 : 1);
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
  return out;
}

// The date of a DTPOSTED value: YYYYMMDD, then any time and zone.
bool PostedDate(const std::string& value, StatementLine& line) {
  if (value.size() < 8) return false;
  for (int i = 0; i < 8; ++i)
    if (!std::isdigit(static_cast<unsigned char>(value[static_cast<size_t>(i)]))) return false;
  if (value.size() > 8 && std::isdigit(static_cast<unsigned char>(value[8])) == 0 && value[8] != '[' &&
      value[8] != '.')
    return false;
  line.year = std::stoi(value.substr(0, 4));
  line.month = std::stoi(value.substr(4, 2));
  line.day = std::stoi(value.substr(6, 2));
  return ValidWindowDate(line.year, line.month, line.day);
}

// A TRNAMT value: a signed decimal with "." or, as some banks write it,
// "," for its point.
bool Amount(const std::string& value, int64_t& amount) {
  return ParseDecimal(value, '.', amount) || ParseDecimal(value, ',', amount);
}

// The register line of one STMTTRN, or the refusal naming its line.
std::optional<ExchangeError> Convert(const RawTransaction& raw, bool invert, StatementLine& line) {
  line.line = raw.line;
  if (raw.posted.empty()) return ExchangeError{"", raw.line, "the transaction has no DTPOSTED date"};
  if (!PostedDate(raw.posted, line))
    return ExchangeError{"", raw.postedLine, "DTPOSTED \"" + raw.posted + "\" is not a date from 1950 to 2049"};
  if (raw.amount.empty()) return ExchangeError{"", raw.line, "the transaction has no TRNAMT amount"};
  if (!Amount(raw.amount, line.amount))
    return ExchangeError{"", raw.amountLine, "TRNAMT \"" + raw.amount + "\" is not an amount that fits"};
  if (invert && !InvertAmount(line.amount))
    return ExchangeError{"", raw.amountLine, "TRNAMT \"" + raw.amount + "\" does not fit when inverted"};
  line.type = TypeFor(raw.type, line.amount);
  line.description = RegisterText(raw.name.empty() ? raw.memo : raw.name, 36);
  line.id = raw.id;
  return std::nullopt;
}

}  // namespace

bool LooksLikeOfx(const std::string& bytes) {
  size_t start = bytes.find_first_not_of(" \t\r\n", bytes.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0);
  if (start == std::string::npos) return false;
  if (bytes.compare(start, 10, "OFXHEADER:") == 0) return true;
  if (bytes.compare(start, 5, "<?xml") != 0 && bytes.compare(start, 4, "<OFX") != 0) return false;
  std::string head = Upper(bytes.substr(start, 4096));
  return head.find("<OFX") != std::string::npos || head.find("<?OFX") != std::string::npos;
}

Statement ReadOfx(const std::string& bytes, const StatementOptions& options) {
  const std::string text = StatementText(bytes);
  Statement statement;
  std::optional<RawTransaction> open;
  int line = 1;
  size_t at = 0;
  std::string name;
  // Closes the open transaction, converting it; false on a refusal.
  auto finish = [&]() {
    if (!open) return true;
    StatementLine converted;
    std::optional<ExchangeError> error = Convert(*open, options.invert, converted);
    open.reset();
    if (error) {
      statement.error = error;
      return false;
    }
    statement.lines.push_back(std::move(converted));
    return true;
  };
  while (at < text.size()) {
    size_t tag = text.find('<', at);
    if (tag == std::string::npos) break;
    line += static_cast<int>(std::count(text.begin() + static_cast<std::ptrdiff_t>(at), text.begin() + static_cast<std::ptrdiff_t>(tag), '\n'));
    size_t close = text.find('>', tag);
    if (close == std::string::npos) break;
    // The tag's name in upper case, into one buffer kept for every tag.
    name.clear();
    for (size_t i = tag + 1; i < close; ++i) {
      char c = text[i];
      if ((c == ' ' || c == '\t' || c == '\r' || c == '\n') && name.empty()) continue;
      name += c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    }
    while (!name.empty() && std::strchr(" \t\r\n", name.back()) != nullptr) name.pop_back();
    int tagLine = line;
    for (size_t i = tag; i < close; ++i) line += text[i] == '\n';
    at = close + 1;
    if (name.empty() || name[0] == '?' || name[0] == '!') continue;
    if (name[0] == '/') {
      // A list's end closes a transaction whose end tag a bank left out.
      if ((name == "/STMTTRN" || name == "/BANKTRANLIST") && !finish()) return statement;
      continue;
    }
    size_t blank = name.find_first_of(" \t\r\n/");
    if (blank != std::string::npos) name.resize(blank);
    if (name == "STMTTRN") {
      if (!finish()) return statement;
      open = RawTransaction{};
      open->line = tagLine;
      continue;
    }
    if (!open) continue;
    std::string* field = nullptr;
    if (name == "DTPOSTED") field = &open->posted, open->postedLine = tagLine;
    else if (name == "TRNAMT") field = &open->amount, open->amountLine = tagLine;
    else if (name == "NAME") field = &open->name;
    else if (name == "MEMO") field = &open->memo;
    else if (name == "TRNTYPE") field = &open->type;
    else if (name == "FITID") field = &open->id;
    if (field == nullptr || !field->empty()) continue;
    size_t next = text.find('<', at);
    std::string value = text.substr(at, next == std::string::npos ? std::string::npos : next - at);
    if (value.find('&') != std::string::npos) value = Unescaped(value);
    *field = Trimmed(value);
  }
  if (open) {
    int started = open->line;
    open.reset();
    statement.error = ExchangeError{"", started, "the transaction is not closed by </STMTTRN>"};
  }
  return statement;
}

Statement ReadStatement(const std::string& bytes, const StatementOptions& options) {
  return LooksLikeOfx(bytes) ? ReadOfx(bytes, options) : ReadCsv(bytes, options);
}
