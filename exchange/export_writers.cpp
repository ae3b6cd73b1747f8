// Registers written out: CSV for spreadsheets and programs, and a journal
// for hledger and ledger. Both read the register's 64-byte records straight
// from its bytes and append to one output buffer, so exporting costs little
// more than reading the files and writing the result.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <vector>

#include "base/cp437.h"
#include "exchange/exchange.h"
#include "storage/register_file.h"

namespace {

constexpr size_t kRecordSize = kTransactionRecordSize;

constexpr RecordField kType = kTransactionFields[TypeField], kDescription = kTransactionFields[DescriptionField],
                      kAmount = kTransactionFields[AmountField], kBalance = kTransactionFields[BalanceField];
// Where a record's type and description stand, and their widths.
constexpr int kTypeAt = kType.offset, kTypeWidth = kType.width;
constexpr int kDescriptionAt = kDescription.offset, kDescriptionWidth = kDescription.width;

// The UTF-8 form of every code page 437 code, made once.
const std::string& Utf8Of(unsigned char code) {
  static const std::vector<std::string> table = [] {
    std::vector<std::string> codes(256);
    for (int c = 0; c < 256; ++c) codes[static_cast<size_t>(c)] = Cp437ToUtf8(std::string(1, static_cast<char>(c)));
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
  uint64_t magnitude = hundredths < 0 ? 0 - static_cast<uint64_t>(hundredths) : static_cast<uint64_t>(hundredths);
  char digits[24];
  size_t n = 0;
  for (uint64_t rest = magnitude / 100; n == 0 || rest > 0; rest /= 10) digits[n++] = static_cast<char>('0' + rest % 10);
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
  const char text[11] = {static_cast<char>('0' + year / 1000),    static_cast<char>('0' + year / 100 % 10),
                         static_cast<char>('0' + year / 10 % 10), static_cast<char>('0' + year % 10),
                         '-', record[0], record[1], '-', record[3], record[4], '\0'};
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

// The account a record's other side goes to.
const char* CounterAccount(const char* record) {
  static const struct { const char* code; const char* account; } kAccounts[] = {
      {"PURC", "expenses:purchases"},      {"CASH", "expenses:cash advances"},
      {"INT ", "expenses:interest"},       {"SER ", "expenses:service charges"},
      {"OD  ", "expenses:other debits"},   {"PAYM", "income:payments"},
      {"OC  ", "income:other credits"},
  };
  for (const auto& entry : kAccounts)
    if (std::memcmp(record + kTypeAt, entry.code, kTypeWidth) == 0) return entry.account;
  return MoneyIn(record, kAmount) < 0 ? "expenses:other debits" : "income:other credits";
}

// Appends a payee the journal reads back as it is: ";" would start a
// comment and a leading "(" a code, so they become "," and "[".
void AppendPayee(std::string& out, const char* text, size_t length) {
  size_t at = out.size();
  AppendUtf8(out, text, length);
  if (at < out.size() && out[at] == '(') out[at] = '[';
  for (size_t i = at; i < out.size(); ++i)
    if (out[i] == ';') out[i] = ',';
}

// The amount in dollars, and its negation for the other posting (as text:
// the negation of the least 64-bit amount does not fit in 64 bits).
void AppendDollars(std::string& out, int64_t hundredths, bool negated) {
  out += '$';
  size_t at = out.size();
  AppendDecimal(out, hundredths);
  if (!negated || hundredths == 0) return;
  if (out[at] == '-') out.erase(at, 1);
  else out.insert(at, 1, '-');
}

void AppendPosting(std::string& out, const std::string& account, int64_t hundredths, bool negated) {
  out += "    ";
  out += account;
  out += "  ";
  AppendDollars(out, hundredths, negated);
  out += '\n';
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

std::optional<ExchangeError> WriteLedger(const std::vector<ExportAccount>& accounts, std::string& out) {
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
  out += "; Credit-card registers exported by Pennyrol\n\ncommodity $\n";
  for (const std::string& name : names) out += "account " + name + "\n";
  out += "account equity:opening balances\n";
  for (const char* account : {"expenses:purchases", "expenses:cash advances", "expenses:interest",
                              "expenses:service charges", "expenses:other debits", "income:payments",
                              "income:other credits"})
    out += std::string("account ") + account + "\n";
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
        AppendPosting(out, names[a], start, false);
        AppendPosting(out, "equity:opening balances", start, true);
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
      AppendPosting(out, names[a], amount, false);
      AppendPosting(out, CounterAccount(record), amount, true);
    }
  }
  return std::nullopt;
}
