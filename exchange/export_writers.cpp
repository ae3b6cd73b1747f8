// Registers written out: CSV for spreadsheets and programs, and a journal
// for hledger and ledger. Both read the register's 64-byte records straight
// from its bytes and append to one output buffer, so exporting costs little
// more than reading the files and writing the result.
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/cp437.h"
#include "exchange/exchange.h"
#include "storage/record_file.h"
#include "storage/register_file.h"

namespace {

constexpr size_t kRecordSize = kTransactionRecordSize;

constexpr RecordField kType = kTransactionFields[TypeField],
                      kDescription = kTransactionFields[DescriptionField],
                      kAmount = kTransactionFields[AmountField], kBalance = kTransactionFields[BalanceField];
// Where a record's type and description stand, and their widths.
constexpr int kTypeAt = kType.offset, kTypeWidth = kType.width;
constexpr int kDescriptionAt = kDescription.offset, kDescriptionWidth = kDescription.width;

// The UTF-8 form of every code page 437 code, made once.
const std::string& Utf8Of(unsigned char code) {
  static const std::vector<std::string> table = [] {
    std::vector<std::string> codes(256);
    for (int c = 0; c < 256; ++c)
      codes[static_cast<size_t>(c)] = Cp437ToUtf8(std::string(1, static_cast<char>(c)));
    return codes;
  }();
  return table[code];
}

// The length of a stored text field without its trailing blanks.
size_t TrimmedLength(const char* at, size_t width) {
  while (width > 0 && at[width - 1] == ' ') --width;
  return width;
}

// Appends code page 437 bytes as UTF-8.
void AppendUtf8(std::string& out, const char* at, size_t length) {
  for (size_t i = 0; i < length;) {
    size_t run = i;
    while (run < length && at[run] >= 0x20 && at[run] < 0x7F) ++run;
    out.append(at + i, run - i);  // printable ASCII is the same in both
    if (run < length) out += Utf8Of(static_cast<unsigned char>(at[run++]));
    i = run;
  }
}

// A stored text field without its trailing blanks, as UTF-8.
std::string FieldText(const char* at, size_t width) {
  std::string text;
  AppendUtf8(text, at, TrimmedLength(at, width));
  return text;
}

std::string TrimmedUtf8(const std::string& cp437) { return FieldText(cp437.data(), cp437.size()); }

// Appends a number in the decimal form of the exports: "-12.34".
void AppendDecimal(std::string& out, int64_t hundredths) {
  uint64_t magnitude =
      hundredths < 0 ? 0 - static_cast<uint64_t>(hundredths) : static_cast<uint64_t>(hundredths);
  char digits[24];
  size_t n = 0;
  for (uint64_t rest = magnitude / 100; n == 0 || rest > 0; rest /= 10)
    digits[n++] = static_cast<char>('0' + rest % 10);
  if (hundredths < 0) out += '-';
  while (n > 0) out += digits[--n];
  out += '.';
  out += static_cast<char>('0' + magnitude % 100 / 10);
  out += static_cast<char>('0' + magnitude % 10);
}

// The ISO date of record n, or the refusal naming it.
std::optional<ExchangeError> IsoDate(const ExportAccount& account, size_t n, char (&iso)[11]) {
  const char* record = account.registerBytes.data() + n * kRecordSize;
  auto digit = [&](int at) { return record[at] >= '0' && record[at] <= '9' ? record[at] - '0' : -100; };
  int month = digit(0) * 10 + digit(1), day = digit(3) * 10 + digit(4), yy = digit(6) * 10 + digit(7);
  int year = yy >= 50 ? 1900 + yy : 2000 + yy;
  if (record[2] != '-' || record[5] != '-' || yy < 0 || !ValidWindowDate(year, month, day))
    return ExchangeError{account.registerFile, static_cast<int>(n + 1),
                         "record " + std::to_string(n + 1) + " holds no date from 1950 to 2049"};
  const char text[11] = {static_cast<char>('0' + year / 1000),
                         static_cast<char>('0' + year / 100 % 10),
                         static_cast<char>('0' + year / 10 % 10),
                         static_cast<char>('0' + year % 10),
                         '-',
                         record[0],
                         record[1],
                         '-',
                         record[3],
                         record[4],
                         '\0'};
  std::memcpy(iso, text, sizeof text);
  return std::nullopt;
}

// The entry of the type table for a stored code, or nothing.
const TransactionType* TypeOf(const char* record) {
  for (const TransactionType& type : TransactionTypeTable)
    if (std::memcmp(record + kTypeAt, type.code.data(), kTypeWidth) == 0) return &type;
  return nullptr;
}

// ---- CSV -----------------------------------------------------------------

// A text cell from code page 437 bytes: an apostrophe before a text a
// spreadsheet would run as a formula (also before one that starts with
// apostrophes and then such a sign, so that the import can always take
// exactly one off again), and quotes around a cell holding a separator, a
// quote or blanks at an end (code 0 shows as a blank). No code page 437
// byte becomes a line break in UTF-8.
void AppendTextCell(std::string& out, const char* text, size_t length) {
  size_t quotes = 0;
  while (quotes < length && text[quotes] == '\'') ++quotes;
  bool formula = quotes < length && text[quotes] != '\0' && std::strchr("=+-@", text[quotes]) != nullptr;
  auto blank = [](char c) { return c == ' ' || c == '\0'; };
  bool quote = length > 0 && (blank(text[0]) || blank(text[length - 1]));
  const char* firstQuote = static_cast<const char*>(std::memchr(text, '"', length));
  quote = quote || firstQuote != nullptr || std::memchr(text, ',', length) != nullptr;
  if (quote) out += '"';
  if (formula) out += '\'';
  if (firstQuote == nullptr) {
    AppendUtf8(out, text, length);
  } else {
    for (size_t i = 0; i < length; ++i) {
      if (text[i] == '"') out += '"';
      AppendUtf8(out, text + i, 1);
    }
  }
  if (quote) out += '"';
}

void AppendTextCell(std::string& out, const std::string& cp437) {
  AppendTextCell(out, cp437.data(), TrimmedLength(cp437.data(), cp437.size()));
}

// ---- Journal -------------------------------------------------------------

// The liability account of a card: its Type Card and the last four digits
// of its account number, with the characters a journal gives a meaning
// (":" and ";", brackets, the signs of amounts and assertions) made dashes
// and runs of blanks single, since two blanks end an account name.
std::string LiabilityName(const ExportAccount& account) {
  std::string name;
  for (char c : TrimmedUtf8(account.typeCard)) {
    unsigned char u = static_cast<unsigned char>(c);
    bool keep = u >= 0x80 || std::isalnum(u) || std::strchr(" .&'/_+-", c) != nullptr;
    char shown = keep ? c : '-';
    if (shown == ' ' && (name.empty() || name.back() == ' ')) continue;
    name += shown;
  }
  while (!name.empty() && name.back() == ' ') name.pop_back();
  if (name.empty()) name = "card";
  std::string digits;
  for (char c : account.accountNumber)
    if (c >= '0' && c <= '9') digits += c;
  if (digits.size() > 4) digits = digits.substr(digits.size() - 4);
  if (!digits.empty()) name += " " + digits;
  return "liabilities:" + name;
}

// The account a record's other side goes to: a cost or an income of its
// type, but a payment comes from the bank account it was paid from and a
// cash advance is cash received.
std::string_view CounterAccount(const char* record, const LedgerOptions& options) {
  // clang-format off
  static const struct { const char* code; const char* account; } kAccounts[] = {
      {"PURC", "expenses:purchases"},      {"CASH", kCashAccount},
      {"INT ", "expenses:interest"},       {"SER ", "expenses:service charges"},
      {"OD  ", "expenses:other debits"},   {"PAYM", nullptr},
      {"OC  ", "income:other credits"},
  };
  // clang-format on
  for (const auto& entry : kAccounts)
    if (std::memcmp(record + kTypeAt, entry.code, kTypeWidth) == 0)
      return entry.account != nullptr ? std::string_view(entry.account)
                                      : std::string_view(options.paymentsFrom);
  return MoneyIn(record, kAmount) < 0 ? "expenses:other debits" : "income:other credits";
}

// Appends a payee that both tools read back as the description: ";" would
// start a comment in hledger, so it becomes ","; a payee that opens with
// "(" (after blanks, which both tools drop) would be read as a code, so an
// empty code goes first.
void AppendPayee(std::string& out, const char* text, size_t length) {
  size_t blanks = 0;
  while (blanks < length && text[blanks] == ' ') ++blanks;
  if (blanks < length && text[blanks] == '(') out += "() ";
  size_t at = out.size();
  AppendUtf8(out, text, length);
  for (size_t i = at; i < out.size(); ++i)
    if (out[i] == ';') out[i] = ',';
}

// True when a commodity is written after the amount: a name of letters
// ("EUR") is, with a blank between; a sign ("$", "£") goes before it.
bool CommodityAfter(const std::string& commodity) {
  return std::all_of(commodity.begin(), commodity.end(),
                     [](char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; });
}

// An amount in the commodity, or its negation for the other posting (the
// negation is made on the text: that of the least 64-bit amount does not
// fit in 64 bits).
void AppendAmount(std::string& out, int64_t hundredths, bool negated, const std::string& commodity) {
  bool after = CommodityAfter(commodity);
  if (!after) out += commodity;
  size_t at = out.size();
  AppendDecimal(out, hundredths);
  if (negated && hundredths != 0) {
    if (out[at] == '-') out.erase(at, 1);
    else out.insert(at, 1, '-');
  }
  if (after) out += ' ' + commodity;
}

void AppendPosting(std::string& out, std::string_view account, int64_t hundredths, bool negated,
                   const std::string& commodity) {
  out += "    ";
  out += account;
  out += "  ";
  AppendAmount(out, hundredths, negated, commodity);
  out += '\n';
}

// The card's posting of its last transaction, asserting the register's
// last balance, so that both tools check the journal against the register.
void AppendAssertedPosting(std::string& out, const std::string& account, int64_t hundredths, int64_t balance,
                           const std::string& commodity) {
  AppendPosting(out, account, hundredths, false, commodity);
  out.pop_back();
  out += " = ";
  AppendAmount(out, balance, false, commodity);
  out += '\n';
}

// The accounts the journal declares, each once and in this order.
std::vector<std::string> DeclaredAccounts(const std::vector<std::string>& cards,
                                          const LedgerOptions& options) {
  std::vector<std::string> accounts = cards;
  for (std::string account : {options.paymentsFrom, std::string(kCashAccount),
                              std::string("equity:opening balances"), std::string("expenses:purchases"),
                              std::string("expenses:interest"), std::string("expenses:service charges"),
                              std::string("expenses:other debits"), std::string("income:other credits")})
    if (std::find(accounts.begin(), accounts.end(), account) == accounts.end()) accounts.push_back(account);
  return accounts;
}

}  // namespace

std::optional<ExchangeError> WriteCsv(const std::vector<ExportAccount>& accounts, std::string& out) {
  size_t size = 80;
  for (const ExportAccount& account : accounts) size += account.registerBytes.size() / kRecordSize * 110;
  out.reserve(out.size() + size);
  out += "Card,Account Number,Date,Type,Type Name,Description,Amount,Balance\r\n";
  for (const ExportAccount& account : accounts) {
    std::string lead;
    AppendTextCell(lead, account.typeCard);
    lead += ',';
    AppendTextCell(lead, account.accountNumber);
    lead += ',';
    size_t count = account.registerBytes.size() / kRecordSize;
    for (size_t n = 0; n < count; ++n) {
      const char* record = account.registerBytes.data() + n * kRecordSize;
      char iso[11];
      if (std::optional<ExchangeError> error = IsoDate(account, n, iso)) return error;
      out += lead;
      out.append(iso, 10);
      out += ',';
      const TransactionType* type = n == 0 ? nullptr : TypeOf(record);
      if (n == 0) {
        out += "START,Start";
      } else {
        AppendTextCell(out, record + kTypeAt, TrimmedLength(record + kTypeAt, kTypeWidth));
        out += ',';
        if (type != nullptr) out += type->name;
      }
      out += ',';
      AppendTextCell(out, record + kDescriptionAt, TrimmedLength(record + kDescriptionAt, kDescriptionWidth));
      out += ',';
      AppendDecimal(out, MoneyIn(record, kAmount));
      out += ',';
      AppendDecimal(out, MoneyIn(record, kBalance));
      out += "\r\n";
    }
  }
  return std::nullopt;
}

const char kCashAccount[] = "assets:cash";

std::optional<std::string> LedgerAccountProblem(const std::string& name) {
  bool plain = !name.empty() && IsUtf8(name) && name.front() != ' ' && name.back() != ' ' &&
               name.front() != ':' && name.back() != ':' && name.front() != '(' && name.front() != '[' &&
               name.find("  ") == std::string::npos && name.find("::") == std::string::npos &&
               std::none_of(name.begin(), name.end(), [](char c) {
                 return static_cast<unsigned char>(c) < 0x20 || c == 0x7F || c == ';';
               });
  if (plain) return std::nullopt;
  return "\"" + name +
         "\" is not an account name (no leading or trailing blank or colon, no two blanks together, "
         "no \";\", not opening with a bracket)";
}

std::optional<std::string> CommodityProblem(const std::string& commodity) {
  // What neither tool reads as part of an unquoted commodity: digits,
  // blanks and the signs of amounts, prices and expressions.
  bool plain =
      !commodity.empty() && IsUtf8(commodity) && std::none_of(commodity.begin(), commodity.end(), [](char c) {
        return static_cast<unsigned char>(c) <= 0x20 || c == 0x7F ||
               std::strchr("0123456789.,;:?!-+*/^&|=<>{}[]()@\"'#%~`\\", c) != nullptr;
      });
  if (plain) return std::nullopt;
  return "\"" + commodity +
         "\" is not a commodity (a sign such as $ or a name such as EUR; no digits, blanks "
         "or punctuation)";
}

std::optional<ExchangeError> WriteLedger(const std::vector<ExportAccount>& accounts, std::string& out,
                                         const LedgerOptions& options) {
  std::vector<std::string> names;
  for (const ExportAccount& account : accounts) {
    std::string name = LiabilityName(account);
    std::string unique = name;
    for (int k = 2; std::find(names.begin(), names.end(), unique) != names.end(); ++k)
      unique = name + " " + std::to_string(k);
    names.push_back(unique);
  }
  size_t size = 600;
  for (const ExportAccount& account : accounts) size += account.registerBytes.size() / kRecordSize * 160;
  out.reserve(out.size() + size);
  const std::string& commodity = options.commodity;
  out += "; Credit-card registers exported by Pennyrol\n\ncommodity " + commodity + "\n";
  for (const std::string& name : DeclaredAccounts(names, options)) out += "account " + name + "\n";
  for (size_t a = 0; a < accounts.size(); ++a) {
    const ExportAccount& account = accounts[a];
    size_t count = account.registerBytes.size() / kRecordSize;
    for (size_t n = 0; n < count; ++n) {
      const char* record = account.registerBytes.data() + n * kRecordSize;
      char iso[11];
      if (std::optional<ExchangeError> error = IsoDate(account, n, iso)) return error;
      out += '\n';
      out.append(iso, 10);
      int64_t amount = MoneyIn(record, kAmount);
      if (n == 0) {
        out += " * Opening balance\n    ; ";
        out += FieldText(record + kDescriptionAt, kDescriptionWidth);
        out += '\n';
        // The starting balance, so that the card's balance in the journal
        // is the register's last balance.
        int64_t start = MoneyIn(record, kBalance);
        if (n + 1 == count) AppendAssertedPosting(out, names[a], start, start, commodity);
        else AppendPosting(out, names[a], start, false, commodity);
        AppendPosting(out, "equity:opening balances", start, true, commodity);
        continue;
      }
      out += " * ";
      AppendPayee(out, record + kDescriptionAt, TrimmedLength(record + kDescriptionAt, kDescriptionWidth));
      out += "\n    ; ";
      const TransactionType* type = TypeOf(record);
      AppendUtf8(out, record + kTypeAt, TrimmedLength(record + kTypeAt, kTypeWidth));
      if (type != nullptr) {
        out += ' ';
        out += type->name;
      }
      out += '\n';
      if (n + 1 == count) AppendAssertedPosting(out, names[a], amount, MoneyIn(record, kBalance), commodity);
      else AppendPosting(out, names[a], amount, false, commodity);
      AppendPosting(out, CounterAccount(record, options), amount, true, commodity);
    }
  }
  return std::nullopt;
}
