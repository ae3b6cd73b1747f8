// The overview and monthly figures over the record files.
#include "reports/card_figures.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "base/fatal_error.h"
#include "base/money.h"
#include "base/settings.h"
#include "base/text.h"
#include "files/files.h"

namespace {

constexpr int64_t kMost = std::numeric_limits<int64_t>::max();
// A bar longer than any screen or page is drawn as long as this.
constexpr int kMostBarCells = 1 << 16;

// ---- Credit limits --------------------------------------------------------

// More integer digits than this are no credit limit: it keeps every figure
// worked out from a limit far inside the 64-bit range.
constexpr size_t kMostLimitDigits = 13;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The digits of "5,000" or "5000", or false when commas stand anywhere but
// between groups of three with one to three digits first.
bool WholePart(const std::string& text, std::string& digits) {
  size_t comma = text.find(',');
  if (comma == std::string::npos) {
    digits = text;
    return !digits.empty() && std::all_of(digits.begin(), digits.end(), IsDigit);
  }
  if (comma == 0 || comma > 3) return false;
  digits.clear();
  for (size_t at = 0; at < text.size(); ++at) {
    bool commaPlace = at >= comma && (at - comma) % 4 == 0;
    if (commaPlace ? text[at] != ',' : !IsDigit(text[at])) return false;
    if (!commaPlace) digits += text[at];
  }
  return (text.size() - comma) % 4 == 0;
}

// ---- Reading a register ---------------------------------------------------

// The whole records of a file of `length` bytes.
int64_t WholeRecords(int64_t length) { return length / kTransactionRecordSize; }

// What a FatalFailure says, without the colon that leads to the file name.
std::string DamageOf(const FatalFailure& failure) {
  std::string what = failure.WhatFailed();
  while (!what.empty() && (what.back() == ':' || what.back() == ' ')) what.pop_back();
  return what;
}

std::string TooManyRecords(int64_t records) {
  return "more records than the " + std::to_string(kMaxRecords) + " kept: " + std::to_string(records);
}

// Reads the last whole record of a register into `card`: one open and one
// short read, never waiting on anything but a regular file.
void ReadLastOf(CardFigures& card) {
  std::optional<LastRecord> read = ::ReadLastRecord(card.register_file, kTransactionRecordSize);
  if (!read || read->count == 0) return;  // not opened yet, or its start never written
  card.state = CardFigures::Register::Damaged;
  if (read->count > kMaxRecords) {
    card.damage = TooManyRecords(read->count);
    return;
  }
  TransactionRecord last = TransactionRecord::Decode(read->bytes);
  int year = 0, month = 0;
  if (!MonthOfStoredDate(last.date, year, month)) {
    card.damage = "record " + std::to_string(read->count) + " holds no date";
    return;
  }
  card.state = CardFigures::Register::Read;
  card.balance = last.balance;
  card.last_date = last.date;
  card.record_count = static_cast<int>(read->count);
}

// The share of the limit owed, rounded, held at kMostPercent. The limit
// has at most kMostLimitDigits digits, so the remainder times 100 fits.
int UsedPercent(int64_t balance, int64_t limit) {
  if (balance >= 0) return 0;
  uint64_t owed = 0 - static_cast<uint64_t>(balance);
  uint64_t whole = owed / static_cast<uint64_t>(limit), rest = owed % static_cast<uint64_t>(limit);
  if (whole > static_cast<uint64_t>(kMostPercent / 100)) return kMostPercent;
  uint64_t percent = whole * 100 + (rest * 100 + static_cast<uint64_t>(limit) / 2) / static_cast<uint64_t>(limit);
  return static_cast<int>(std::min<uint64_t>(percent, kMostPercent));
}

// Both sums are at or above zero, so the charges negate safely.
int64_t NetOf(const MonthFigures& month) { return SaturatedAdd(month.credits, -month.charges); }

}  // namespace

std::optional<int64_t> CreditLimitAmount(const std::string& text) {
  size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return std::nullopt;
  std::string figure = text.substr(first, text.find_last_not_of(' ') - first + 1);
  if (figure[0] == '$') figure.erase(0, 1);
  size_t point = figure.find('.');
  std::string whole = figure.substr(0, point), cents = point == std::string::npos ? "" : figure.substr(point + 1);
  std::string digits;
  if (!WholePart(whole, digits) || digits.size() > kMostLimitDigits) return std::nullopt;
  if (point != std::string::npos &&
      (cents.empty() || cents.size() > 2 || !std::all_of(cents.begin(), cents.end(), IsDigit)))
    return std::nullopt;
  int64_t amount = 0;
  for (char c : digits) amount = amount * 10 + (c - '0');
  cents.resize(2, '0');
  return amount * 100 + (cents[0] - '0') * 10 + (cents[1] - '0');
}

CardFigures ReadCardFigures(const AccountRecord& record, int index_record) {
  CardFigures card;
  card.index_record = index_record;
  card.type_card = TrimRight(record.Field(TypeCardField));
  card.account_number = TrimRight(record.Field(AccountNumberField));
  card.last_four = card.account_number.substr(card.account_number.size() - std::min<size_t>(4, card.account_number.size()));
  card.limit_text = TrimRight(record.Field(CreditLimitField));
  card.limit = CreditLimitAmount(card.limit_text);
  card.register_file = RegisterFileOf(record);
  if (card.register_file.empty()) {
    card.state = CardFigures::Register::Damaged;
    card.damage = "the record names no register file";
  } else {
    try {
      ReadLastOf(card);
    } catch (const FatalFailure& failure) {
      card.state = CardFigures::Register::Damaged;
      card.damage = DamageOf(failure);
    }
  }
  if (card.state == CardFigures::Register::Read && card.limit) {
    card.available = AddMoney(*card.limit, card.balance);
    if (*card.limit > 0) card.used_percent = UsedPercent(card.balance, *card.limit);
  }
  return card;
}

void AddToTotals(CardsOverview& overview, const CardFigures& card) {
  if (card.state == CardFigures::Register::Read)
    overview.total_balance = SaturatedAdd(overview.total_balance, card.balance);
  if (card.limit) overview.total_limit = SaturatedAdd(overview.total_limit, *card.limit);
  if (card.available) overview.total_available = SaturatedAdd(overview.total_available, *card.available);
}

CardsOverview ReadCardsOverview(const std::vector<AccountRecord>& records) {
  CardsOverview overview;
  overview.cards.reserve(records.size());
  for (size_t i = 0; i < records.size(); ++i) {
    CardFigures card = ReadCardFigures(records[i], static_cast<int>(i + 1));
    AddToTotals(overview, card);
    overview.cards.push_back(std::move(card));
  }
  return overview;
}

CardsOverview ReadCardsOverview(const AccountIndex& index) {
  std::vector<AccountRecord> records(static_cast<size_t>(std::max(index.Count(), 0)));
  std::string bytes = records.empty() ? std::string()
                                      : ReadAtOffset(IndexFileName, 0, index.Count() * int64_t{kAccountRecordSize});
  // An index that became shorter since it was counted shows what is left.
  records.resize(bytes.size() / kAccountRecordSize);
  for (size_t i = 0; i < records.size(); ++i) records[i].bytes = bytes.substr(i * kAccountRecordSize, kAccountRecordSize);
  return ReadCardsOverview(records);
}

namespace {

// MonthOfStoredDate on the eight bytes at `date`, where they stand in a
// record or a text.
bool MonthOfDateBytes(const char* date, int& year, int& month) {
  if (date[2] != '-' || date[5] != '-') return false;
  if (!IsDigit(date[0]) || !IsDigit(date[1]) || !IsDigit(date[3]) || !IsDigit(date[4]) || !IsDigit(date[6]) ||
      !IsDigit(date[7]))
    return false;
  auto two = [&](int at) { return (date[at] - '0') * 10 + (date[at + 1] - '0'); };
  int yy = two(6), mm = two(0), dd = two(3);
  int fullYear = yy >= 50 ? 1900 + yy : 2000 + yy;
  static constexpr int kDays[12] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (mm < 1 || mm > 12 || dd < 1 || dd > kDays[mm - 1]) return false;
  bool leap = fullYear % 4 == 0 && (fullYear % 100 != 0 || fullYear % 400 == 0);
  if (mm == 2 && dd == 29 && !leap) return false;
  year = fullYear;
  month = mm;
  return true;
}

}  // namespace

bool MonthOfStoredDate(const std::string& date, int& year, int& month) {
  return date.size() >= 8 && MonthOfDateBytes(date.data(), year, month);
}

namespace {

// What the monthly figures take of one record: its month counted from
// January 1950 (-1 without a date of the window), its amount and balance,
// and its type's place in TransactionTypeTable (-1 for another code).
struct MonthEntry {
  int64_t amount = 0, balance = 0;
  int month = -1;
  int type = -1;
};

// A four-byte type code as one word, so that a code is compared in one go.
uint32_t CodeWord(const char* code) {
  uint32_t word;
  std::memcpy(&word, code, sizeof word);
  return word;
}

// Adds the entry of a record from its eight-byte stored date and its
// four-byte type code (either none when the record holds no such field)
// and its figures.
void AddEntry(std::vector<MonthEntry>& entries, const char* date, const char* type, int64_t amount,
              int64_t balance) {
  static const std::array<uint32_t, 7> kCodeWords = [] {
    std::array<uint32_t, 7> words{};
    for (size_t t = 0; t < words.size(); ++t) words[t] = CodeWord(TransactionTypeTable[t].code.data());
    return words;
  }();
  MonthEntry& entry = entries.emplace_back();
  entry.amount = amount;
  entry.balance = balance;
  int year = 0, month = 0;
  if (date && MonthOfDateBytes(date, year, month)) entry.month = (year - 1950) * 12 + month - 1;
  if (!type) return;
  auto found = std::find(kCodeWords.begin(), kCodeWords.end(), CodeWord(type));
  if (found != kCodeWords.end()) entry.type = static_cast<int>(found - kCodeWords.begin());
}

std::vector<MonthFigures> MonthlyFiguresOf(const std::vector<MonthEntry>& entries) {
  int first = std::numeric_limits<int>::max(), last = -1;
  for (const MonthEntry& entry : entries) {
    if (entry.month < 0) continue;
    first = std::min(first, entry.month);
    last = std::max(last, entry.month);
  }
  if (last < 0) return {};
  std::vector<MonthFigures> months(static_cast<size_t>(last - first + 1));
  std::vector<bool> balanced(months.size(), false);
  for (size_t m = 0; m < months.size(); ++m) {
    months[m].year = 1950 + (first + static_cast<int>(m)) / 12;
    months[m].month = (first + static_cast<int>(m)) % 12 + 1;
  }
  for (size_t i = 0; i < entries.size(); ++i) {
    if (entries[i].month < 0) continue;
    MonthFigures& month = months[static_cast<size_t>(entries[i].month - first)];
    month.end_balance = entries[i].balance;
    balanced[static_cast<size_t>(entries[i].month - first)] = true;
    if (i == 0) continue;  // the start record: the opening balance
    int64_t amount = entries[i].amount;
    if (amount < 0)  // the charge is -amount, the lowest amount's held at the top
      month.charges = SaturatedAdd(month.charges, amount == std::numeric_limits<int64_t>::min() ? kMost : -amount);
    else
      month.credits = SaturatedAdd(month.credits, amount);
    if (entries[i].type >= 0) {
      int64_t& total = month.by_type[static_cast<size_t>(entries[i].type)];
      total = SaturatedAdd(total, amount);
    }
  }
  for (size_t m = 0; m < months.size(); ++m) {
    months[m].net = NetOf(months[m]);
    if (!balanced[m] && m > 0) months[m].end_balance = months[m - 1].end_balance;
  }
  std::reverse(months.begin(), months.end());
  return months;
}

}  // namespace

std::vector<MonthFigures> MonthlyFigures(const std::vector<TransactionRecord>& records) {
  std::vector<MonthEntry> entries;
  entries.reserve(records.size());
  for (const TransactionRecord& record : records)
    AddEntry(entries, record.date.size() >= 8 ? record.date.data() : nullptr,
             record.type.size() == 4 ? record.type.data() : nullptr, record.amount, record.balance);
  return MonthlyFiguresOf(entries);
}

// Each record's fields are taken where they stand, none decoded whole.
std::vector<MonthFigures> MonthlyFiguresOfRecords(const std::string& records) {
  std::vector<MonthEntry> entries;
  size_t count = records.size() / kTransactionRecordSize;
  entries.reserve(count);
  for (size_t n = 0; n < count; ++n) {
    const char* record = records.data() + n * kTransactionRecordSize;
    const RecordField date = kTransactionFields[DateField], type = kTransactionFields[TypeField];
    AddEntry(entries, record + date.offset, record + type.offset, MoneyIn(record, kTransactionFields[AmountField]),
             MoneyIn(record, kTransactionFields[BalanceField]));
  }
  return MonthlyFiguresOf(entries);
}

RegisterMonths ReadRegisterMonths(const std::string& register_file) {
  RegisterMonths result;
  result.state = CardFigures::Register::Damaged;
  if (register_file.empty()) {
    result.damage = "the record names no register file";
    return result;
  }
  std::optional<std::string> bytes;
  int64_t count = 0;
  try {
    // The length first: a file far larger than a register is never read.
    count = WholeRecords(std::max<int64_t>(FileLength(register_file), 0));
    if (count > kMaxRecords) {
      result.damage = TooManyRecords(count);
      return result;
    }
    bytes = ReadWholeFile(register_file);
  } catch (const FatalFailure& failure) {
    result.damage = DamageOf(failure);
    return result;
  }
  count = bytes ? WholeRecords(static_cast<int64_t>(bytes->size())) : 0;
  if (count == 0) {
    result.state = CardFigures::Register::Missing;
    return result;
  }
  if (count > kMaxRecords) {  // grown since its length was looked at
    result.damage = TooManyRecords(count);
    return result;
  }
  std::vector<TransactionRecord> records;
  records.reserve(static_cast<size_t>(count));
  for (int64_t n = 0; n < count; ++n) {
    records.push_back(TransactionRecord::Decode(bytes->substr(static_cast<size_t>(n) * kTransactionRecordSize,
                                                              kTransactionRecordSize)));
    int year = 0, month = 0;
    if (!MonthOfStoredDate(records.back().date, year, month)) {
      result.damage = "record " + std::to_string(n + 1) + " holds no date";
      return result;
    }
  }
  result.state = CardFigures::Register::Read;
  result.months = MonthlyFigures(records);
  return result;
}

int BarHalfCells(int64_t value, int64_t largest, int cells) {
  cells = std::min(cells, kMostBarCells);
  if (value <= 0 || largest <= 0 || cells <= 0) return 0;
  if (value >= largest) return 2 * cells;
  // value < largest, so the product of the two 64-bit figures is worked
  // out in 128 bits, exactly.
  __int128 halves = (static_cast<__int128>(value) * (2 * cells) + largest / 2) / largest;
  return static_cast<int>(halves);
}

std::string BarText(int half_cells) {
  if (half_cells <= 0) return std::string();
  std::string bar(static_cast<size_t>(half_cells / 2), '\xDB');
  if (half_cells % 2 != 0) bar += '\xDD';
  return bar;
}
