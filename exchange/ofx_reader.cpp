// OFX statements, 1.x (SGML, whose leaf elements have no end tags) and 2.x
// (XML): the STMTTRN aggregates of every bank and card statement in the
// file, with their DTPOSTED, TRNAMT, NAME or MEMO, TRNTYPE and FITID, and
// the statement's LEDGERBAL. The reader needs no grammar of the rest: it
// walks the tags, takes the text after each start tag (CDATA sections
// included, comments left out) as that element's value, and ignores every
// element it does not use. A file that holds no statement is refused
// saying what it holds instead.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <utility>

#include "base/cp437.h"
#include "exchange/exchange.h"

namespace {

// The elements the reader acts on.
// clang-format off
enum class Tag {
  kTransaction, kTransactionEnd, kListEnd, kPosted, kAmount, kName, kMemo, kType, kId,
  kLedger, kLedgerEnd, kAvailable, kBalanceAmount, kBalanceDate,
  kStatement, kSignOn, kStatus, kStatusEnd, kCode, kMessage, kAccountList, kInvestment, kInvestmentEnd,
};
// clang-format on

// Tag names in upper case, end tags with their "/".
// Made on first use: the screens never read a statement, and their
// start-up runs none of this file's code.
const std::unordered_map<std::string_view, Tag>& Tags() {
  // clang-format off
  static const std::unordered_map<std::string_view, Tag> kTags = {
    {"STMTTRN", Tag::kTransaction}, {"/STMTTRN", Tag::kTransactionEnd},
    // A list's end closes a transaction whose end tag a bank left out.
    {"/BANKTRANLIST", Tag::kListEnd},
    {"DTPOSTED", Tag::kPosted}, {"TRNAMT", Tag::kAmount}, {"NAME", Tag::kName}, {"MEMO", Tag::kMemo},
    {"TRNTYPE", Tag::kType}, {"FITID", Tag::kId},
    {"LEDGERBAL", Tag::kLedger}, {"/LEDGERBAL", Tag::kLedgerEnd}, {"AVAILBAL", Tag::kAvailable},
    {"BALAMT", Tag::kBalanceAmount}, {"DTASOF", Tag::kBalanceDate},
    {"STMTRS", Tag::kStatement}, {"CCSTMTRS", Tag::kStatement}, {"SONRS", Tag::kSignOn},
    {"STATUS", Tag::kStatus}, {"/STATUS", Tag::kStatusEnd}, {"CODE", Tag::kCode}, {"MESSAGE", Tag::kMessage},
    {"ACCTINFORS", Tag::kAccountList}, {"INVSTMTRS", Tag::kInvestment}, {"/INVSTMTRS", Tag::kInvestmentEnd},
  };
  // clang-format on
  return kTags;
}

// The elements of a transaction, each value as found (blank when absent).
struct RawTransaction {
  int line = 0, postedLine = 0, amountLine = 0;
  std::string posted, amount, name, memo, type, id;
};

bool Blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string_view Trimmed(std::string_view text) {
  size_t first = 0, last = text.size();
  while (first < last && Blank(text[first])) ++first;
  while (last > first && Blank(text[last - 1])) --last;
  return text.substr(first, last - first);
}

// The tag name of the text between '<' and '>', upper case, with the "/"
// of an end tag kept (blanks and NULs around it left out).
std::string TagName(std::string_view inside) {
  inside = Trimmed(inside);
  while (!inside.empty() && inside.back() == '\0') inside = Trimmed(inside.substr(0, inside.size() - 1));
  // An end tag is its whole text; a start tag its name before any
  // attribute or the "/>" of an empty element.
  const bool end = !inside.empty() && inside[0] == '/';
  std::string name;
  for (size_t at = 0; at < inside.size() && (end || (!Blank(inside[at]) && inside[at] != '/')); ++at) {
    const char c = inside[at];
    name += c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
  }
  return name;
}

// A character reference's text, or nothing when `name` is none.
std::optional<std::string> Reference(std::string_view name) {
  static const std::unordered_map<std::string_view, std::string_view> kNamed = {
      {"amp", "&"}, {"lt", "<"}, {"gt", ">"}, {"quot", "\""}, {"apos", "'"}, {"nbsp", "\xC2\xA0"}};
  if (auto found = kNamed.find(name); found != kNamed.end()) return std::string(found->second);
  if (name.size() < 2 || name[0] != '#') return std::nullopt;
  const bool hex = name[1] == 'x' || name[1] == 'X';
  const std::string_view digits = name.substr(hex ? 2 : 1);
  if (digits.empty()) return std::nullopt;
  unsigned long value = 0;
  for (char c : digits) {
    int d = c >= '0' && c <= '9'          ? c - '0'
            : hex && c >= 'a' && c <= 'f' ? c - 'a' + 10
            : hex && c >= 'A' && c <= 'F' ? c - 'A' + 10
                                          : -1;
    if (d < 0 || value > 0x10FFFF) return std::nullopt;
    value = value * (hex ? 16 : 10) + static_cast<unsigned long>(d);
  }
  std::string text;
  AppendUtf8(text, value == 0 || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)
                       ? char32_t{0xFFFD}
                       : static_cast<char32_t>(value));
  return text;
}

// Text with its character references resolved; an "&" that starts none of
// them stays as it is. A reference is sought only in the few characters
// after its "&", so a run of them costs no more than its length.
void AppendUnescaped(std::string& out, std::string_view text) {
  constexpr size_t kLongestReference = 10;
  for (size_t at = 0; at < text.size();) {
    const size_t amp = text.find('&', at);
    out.append(text.substr(at, amp == std::string_view::npos ? std::string_view::npos : amp - at));
    if (amp == std::string_view::npos) return;
    const size_t end = text.substr(amp + 1, kLongestReference).find(';');
    std::optional<std::string> resolved;
    if (end != std::string_view::npos) resolved = Reference(text.substr(amp + 1, end));
    if (resolved) {
      out += *resolved;
      at = amp + end + 2;
    } else {
      out += '&';
      at = amp + 1;
    }
  }
}

int Digit(char c) { return c >= '0' && c <= '9' ? c - '0' : -1; }

// The date of a DTPOSTED or DTASOF value: YYYYMMDD, then any time and zone.
bool OfxDate(std::string_view value, int& year, int& month, int& day) {
  if (value.size() < 8) return false;
  int digits[8];
  for (size_t i = 0; i < 8; ++i)
    if ((digits[i] = Digit(value[i])) < 0) return false;
  if (value.size() > 8 && Digit(value[8]) < 0 && value[8] != '[' && value[8] != '.') return false;
  year = digits[0] * 1000 + digits[1] * 100 + digits[2] * 10 + digits[3];
  month = digits[4] * 10 + digits[5];
  day = digits[6] * 10 + digits[7];
  return ValidWindowDate(year, month, day);
}

// A TRNAMT or BALAMT value: a signed decimal with "." or, as some banks
// write it, "," for its point.
bool OfxAmount(std::string_view value, int64_t& amount) {
  return ParseDecimal(value, '.', amount) || ParseDecimal(value, ',', amount);
}

// The register line of one STMTTRN, or the refusal naming its line.
std::optional<ExchangeError> Convert(const RawTransaction& raw, const StatementOptions& options,
                                     StatementLine& line) {
  line.line = raw.line;
  if (raw.posted.empty()) return ExchangeError{"", raw.line, "the transaction has no DTPOSTED date"};
  if (!OfxDate(raw.posted, line.year, line.month, line.day))
    return ExchangeError{"", raw.postedLine,
                         "DTPOSTED \"" + raw.posted + "\" is not a date from 1950 to 2049"};
  if (raw.amount.empty()) return ExchangeError{"", raw.line, "the transaction has no TRNAMT amount"};
  if (!OfxAmount(raw.amount, line.amount))
    return ExchangeError{"", raw.amountLine, "TRNAMT \"" + raw.amount + "\" is not an amount that fits"};
  if (options.invert && !InvertAmount(line.amount))
    return ExchangeError{"", raw.amountLine, "TRNAMT \"" + raw.amount + "\" does not fit when inverted"};
  line.type = TypeFor(raw.type, line.amount);
  line.description = RegisterText(raw.name.empty() ? raw.memo : raw.name, 36);
  if (line.description.empty() && !options.noDescription)
    return ExchangeError{"", raw.line,
                         "the transaction has no NAME or MEMO (--no-description takes it without one)"};
  line.id = raw.id;
  return std::nullopt;
}

// Walks the tags of a text, counting its lines (LF, CR LF or CR alone).
class TagWalk {
 public:
  explicit TagWalk(std::string_view text) : text_(text) {}

  // The next tag from where the walk stands: its name, and where the text
  // after it starts; false at the end. Comments, CDATA sections standing
  // between elements, processing instructions and declarations are passed.
  bool Next(std::string& name, size_t& start) {
    for (size_t open = text_.find('<', at_); open != std::string_view::npos; open = text_.find('<', at_)) {
      if (size_t after = Passed(open); after != open) {
        at_ = after;
        continue;
      }
      const size_t close = text_.find('>', open + 1);
      if (close == std::string_view::npos) break;
      tagAt_ = open;
      at_ = start = close + 1;
      name = TagName(text_.substr(open + 1, close - open - 1));
      if (name.empty() || name[0] == '?' || name[0] == '!') continue;
      return true;
    }
    at_ = text_.size();
    return false;
  }

  // The value from `start`: its text up to the next tag, with CDATA
  // sections as they stand and comments left out, blanks off both ends.
  std::string Value(size_t start) {
    std::string value;
    for (size_t at = start;;) {
      const size_t open = text_.find('<', at);
      AppendUnescaped(value,
                      text_.substr(at, open == std::string_view::npos ? std::string_view::npos : open - at));
      if (open == std::string_view::npos) {
        at = text_.size();
      } else if (text_.compare(open, 9, "<![CDATA[") == 0) {
        const size_t end = text_.find("]]>", open + 9);
        value.append(
            text_.substr(open + 9, end == std::string_view::npos ? std::string_view::npos : end - open - 9));
        at = end == std::string_view::npos ? text_.size() : end + 3;
        continue;
      } else if (size_t after = Passed(open); after != open) {
        at = after;
        continue;
      }
      at_ = std::max(at_, open == std::string_view::npos ? text_.size() : open);
      return std::string(Trimmed(value));
    }
  }

  // The line of the last tag found.
  int Line() {
    for (; counted_ < tagAt_; ++counted_) {
      const char c = text_[counted_];
      if (c == '\n' || (c == '\r' && (counted_ + 1 == text_.size() || text_[counted_ + 1] != '\n'))) ++line_;
    }
    return line_;
  }

 private:
  // Where a comment or a CDATA section at `open` ends; `open` when none
  // starts there. One left open runs to the end of the text.
  size_t Passed(size_t open) const {
    for (auto [begin, end] :
         {std::pair<std::string_view, std::string_view>{"<!--", "-->"}, {"<![CDATA[", "]]>"}}) {
      if (text_.compare(open, begin.size(), begin) != 0) continue;
      const size_t found = text_.find(end, open + begin.size());
      return found == std::string_view::npos ? text_.size() : found + end.size();
    }
    return open;
  }

  const std::string_view text_;
  size_t at_ = 0, tagAt_ = 0, counted_ = 0;
  int line_ = 1;
};

// What the file held besides transactions, for the refusal of one without.
struct Contents {
  bool statement = false, signOn = false, accountList = false, investment = false;
  std::optional<ExchangeError> bankError;  // the first status that is not success
};

// The refusal of a file that holds no transaction, unless it holds a
// statement (of a month without transactions).
std::optional<ExchangeError> NothingToImport(const Contents& contents) {
  if (contents.bankError) return contents.bankError;
  if (contents.statement) return std::nullopt;
  if (contents.accountList) return ExchangeError{"", 0, "the file holds an account list, not a statement"};
  if (contents.investment)
    return ExchangeError{"", 0,
                         "the file holds investment transactions or positions, not a bank or card statement"};
  if (contents.signOn)
    return ExchangeError{"", 0, "the file holds only the bank's sign-on response, no statement"};
  return ExchangeError{"", 0, "the file holds no bank or card statement"};
}

}  // namespace

bool LooksLikeOfx(const std::string& bytes) {
  size_t start = bytes.find_first_not_of(" \t\r\n", bytes.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0);
  if (start == std::string::npos) return false;
  if (bytes.compare(start, 10, "OFXHEADER:") == 0 || bytes.compare(start, 12, "DATA:OFXSGML") == 0)
    return true;
  if (bytes[start] != '<') return false;
  // An XML declaration, comments and processing instructions may come
  // before the OFX element.
  const std::string_view head = std::string_view(bytes).substr(start, 4096);
  for (size_t at = head.find('<'); at != std::string_view::npos; at = head.find('<', at + 1)) {
    const std::string name = TagName(head.substr(at + 1, 5));
    if (name.compare(0, 3, "OFX") == 0 || name.compare(0, 4, "?OFX") == 0) return true;
  }
  return false;
}

Statement ReadOfx(const std::string& bytes, const StatementOptions& options) {
  Statement statement;
  statement.form = StatementForm::kOfx;
  statement.signedAmounts = true;
  const std::string text = StatementText(bytes);
  TagWalk walk(text);
  Contents contents;
  RawTransaction raw;
  bool inTransaction = false, inLedger = false, inStatus = false;
  int investments = 0;  // the investment statements open around the walk
  std::string statusCode, statusMessage;
  int statusLine = 0;
  std::string balanceAmount, balanceDate;
  int balanceLine = 0;
  // Closes the open transaction, converting it; the refusal, if any.
  auto finish = [&]() -> std::optional<ExchangeError> {
    if (!inTransaction) return std::nullopt;
    inTransaction = false;
    StatementLine line;
    if (std::optional<ExchangeError> error = Convert(raw, options, line)) return error;
    statement.lines.push_back(std::move(line));
    return std::nullopt;
  };
  // Takes a LEDGERBAL whose amount and date both read, the latest one.
  auto takeBalance = [&] {
    StatementBalance balance;
    balance.line = balanceLine;
    if (!OfxDate(balanceDate, balance.year, balance.month, balance.day) ||
        !OfxAmount(balanceAmount, balance.amount) || (options.invert && !InvertAmount(balance.amount)))
      return;
    const auto& held = statement.balance;
    if (!held ||
        std::tie(held->year, held->month, held->day) <= std::tie(balance.year, balance.month, balance.day))
      statement.balance = balance;
  };
  auto refuse = [&](ExchangeError error) {
    statement.lines.clear();
    statement.balance.reset();
    statement.error = std::move(error);
    return statement;
  };
  const auto& tags = Tags();
  std::string name;
  size_t start = 0;
  while (walk.Next(name, start)) {
    const auto found = tags.find(name);
    if (found == tags.end()) continue;
    const Tag tag = found->second;
    // A value of a transaction: the first one given that is not blank.
    auto field = [&](std::string& value) {
      if (inTransaction && value.empty()) value = walk.Value(start);
    };
    switch (tag) {
      case Tag::kTransaction:
        if (std::optional<ExchangeError> error = finish()) return refuse(*error);
        if (investments > 0) break;
        raw = RawTransaction{};
        raw.line = walk.Line();
        inTransaction = true;
        break;
      case Tag::kTransactionEnd:
      case Tag::kListEnd:
        if (std::optional<ExchangeError> error = finish()) return refuse(*error);
        break;
      case Tag::kPosted:
        if (inTransaction && raw.posted.empty()) raw.postedLine = walk.Line();
        field(raw.posted);
        break;
      case Tag::kAmount:
        if (inTransaction && raw.amount.empty()) raw.amountLine = walk.Line();
        field(raw.amount);
        break;
      case Tag::kName: field(raw.name); break;
      case Tag::kMemo: field(raw.memo); break;
      case Tag::kType: field(raw.type); break;
      case Tag::kId: field(raw.id); break;
      case Tag::kLedger:
        inLedger = true;
        balanceAmount.clear(), balanceDate.clear();
        break;
      case Tag::kLedgerEnd:
      case Tag::kAvailable:
        if (inLedger) takeBalance();
        inLedger = false;
        break;
      case Tag::kBalanceAmount:
        if (inLedger) balanceLine = walk.Line(), balanceAmount = walk.Value(start);
        break;
      case Tag::kBalanceDate:
        if (inLedger) balanceDate = walk.Value(start);
        break;
      case Tag::kStatement: contents.statement = true; break;
      case Tag::kSignOn: contents.signOn = true; break;
      case Tag::kStatus:
        inStatus = true;
        statusCode.clear(), statusMessage.clear();
        break;
      case Tag::kCode:
        if (inStatus) statusLine = walk.Line(), statusCode = walk.Value(start);
        break;
      case Tag::kMessage:
        if (inStatus) statusMessage = walk.Value(start);
        break;
      case Tag::kStatusEnd:
        if (inStatus && !statusCode.empty() && statusCode != "0" && !contents.bankError)
          contents.bankError = ExchangeError{"", statusLine,
                                             "the bank sent an error, not a statement: " + statusCode +
                                                 (statusMessage.empty() ? "" : " " + statusMessage)};
        inStatus = false;
        break;
      case Tag::kAccountList: contents.accountList = true; break;
      case Tag::kInvestment:
        contents.investment = true;
        ++investments;
        break;
      case Tag::kInvestmentEnd:
        if (investments > 0) --investments;
        break;
    }
  }
  if (inTransaction)
    return refuse(ExchangeError{"", raw.line, "the transaction is not closed by </STMTTRN>"});
  if (inLedger) takeBalance();
  if (statement.lines.empty())
    if (std::optional<ExchangeError> error = NothingToImport(contents)) return refuse(*error);
  return statement;
}

Statement ReadStatement(const std::string& bytes, const StatementOptions& options) {
  if (IsUtf16(bytes)) {
    Statement statement;
    statement.error =
        ExchangeError{"", 0, "the statement is UTF-16 text, which is not read; save it as UTF-8"};
    return statement;
  }
  return LooksLikeOfx(bytes) ? ReadOfx(bytes, options) : ReadCsv(bytes, options);
}
