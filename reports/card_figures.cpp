// The overview and monthly figures over the record files.
#include "reports/card_figures.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/fatal_error.h"
#include "base/money.h"
#include "base/settings.h"
#include "base/text.h"
#include "files/files.h"
#include "storage/index_file.h"
#include "storage/record_file.h"
#include "storage/register_file.h"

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
  uint64_t percent =
      whole * 100 + (rest * 100 + static_cast<uint64_t>(limit) / 2) / static_cast<uint64_t>(limit);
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
  std::string whole = figure.substr(0, point),
              cents = point == std::string::npos ? "" : figure.substr(point + 1);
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
  card.last_four = card.account_number.substr(card.account_number.size() -
                                              std::min<size_t>(4, card.account_number.size()));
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
  std::string bytes = records.empty()
                          ? std::string()
                          : ReadAtOffset(IndexFileName, 0, index.Count() * int64_t{kAccountRecordSize});
  // An index that became shorter since it was counted shows what is left.
  records.resize(bytes.size() / kAccountRecordSize);
  for (size_t i = 0; i < records.size(); ++i)
    records[i].bytes = bytes.substr(i * kAccountRecordSize, kAccountRecordSize);
  return ReadCardsOverview(records);
}

namespace {

// A month of the window (1950 to 2049) read from the mm and yy bytes of a
// stored mm-dd-yy date at `date`: counted from January 1950, with the days
// it has; no days when those bytes name no such month.
struct WindowMonth {
  int counted = 0;
  int days = 0;
};

WindowMonth WindowMonthOf(const char* date) {
  WindowMonth found;
  if (!IsDigit(date[0]) || !IsDigit(date[1]) || !IsDigit(date[6]) || !IsDigit(date[7])) return found;
  int mm = (date[0] - '0') * 10 + (date[1] - '0'), yy = (date[6] - '0') * 10 + (date[7] - '0');
  if (mm < 1 || mm > 12) return found;
  int year = yy >= 50 ? 1900 + yy : 2000 + yy;
  static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  bool leap = year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
  found.counted = (year - 1950) * 12 + mm - 1;
  found.days = kDays[mm - 1] + (mm == 2 && leap ? 1 : 0);
  return found;
}

// Whether the rest of the stored date at `date`, its dashes and its day,
// makes a date of a month of `days` days.
bool DayWithin(const char* date, int days) {
  if (date[2] != '-' || date[5] != '-' || !IsDigit(date[3]) || !IsDigit(date[4])) return false;
  int dd = (date[3] - '0') * 10 + (date[4] - '0');
  return dd >= 1 && dd <= days;
}

// MonthOfStoredDate on the eight bytes at `date`, where they stand in a
// record or a text.
bool MonthOfDateBytes(const char* date, int& year, int& month) {
  WindowMonth found = WindowMonthOf(date);
  if (found.days == 0 || !DayWithin(date, found.days)) return false;
  year = 1950 + found.counted / 12;
  month = found.counted % 12 + 1;
  return true;
}

}  // namespace

bool MonthOfStoredDate(const std::string& date, int& year, int& month) {
  return date.size() >= 8 && MonthOfDateBytes(date.data(), year, month);
}

namespace {

// A four-byte type code as one word, so that a code is compared in one go.
uint32_t CodeWord(const char* code) {
  uint32_t word;
  std::memcpy(&word, code, sizeof word);
  return word;
}

// The place in TransactionTypeTable of the four-byte type code at `code`,
// or -1 for a code outside it.
int TypeOfCode(const char* code) {
  static const std::array<uint32_t, 7> kCodeWords = [] {
    std::array<uint32_t, 7> words{};
    for (size_t t = 0; t < words.size(); ++t) words[t] = CodeWord(TransactionTypeTable[t].code.data());
    return words;
  }();
  auto found = std::find(kCodeWords.begin(), kCodeWords.end(), CodeWord(code));
  return found != kCodeWords.end() ? static_cast<int>(found - kCodeWords.begin()) : -1;
}

// The monthly figures added up in one pass over the records in file order.
// The months stand oldest first from the earliest one a record was dated
// in, and the list grows at either end as a record's month asks: at the
// back only, in a register kept in date order.
class MonthTally {
 public:
  // Adds a record from its eight-byte stored date (none when it holds no
  // such field), its type's place in TransactionTypeTable (-1 for another
  // code) and its figures. A record without a date of the window is left
  // out; the first record added is the start, whose amount is the opening
  // balance, no charge or credit.
  void Add(const char* date, int type, int64_t amount, int64_t balance) {
    bool start = first_record_;
    first_record_ = false;
    if (!date) return;
    if (!SameMonthBytes(date)) {
      month_bytes_ = {date[0], date[1], date[6], date[7]};
      month_ = WindowMonthOf(date);
      tallied_ = nullptr;
    }
    if (month_.days == 0 || !DayWithin(date, month_.days)) return;
    if (!tallied_) {
      tallied_ = &MonthAt(month_.counted);
      tallied_->closed = true;
    }
    MonthFigures& figures = tallied_->figures;
    figures.end_balance = balance;
    if (start) return;
    if (amount < 0)  // the charge is -amount, the lowest amount's held at the top
      figures.charges =
          SaturatedAdd(figures.charges, amount == std::numeric_limits<int64_t>::min() ? kMost : -amount);
    else figures.credits = SaturatedAdd(figures.credits, amount);
    if (type >= 0) {
      int64_t& total = figures.by_type[static_cast<size_t>(type)];
      total = SaturatedAdd(total, amount);
    }
  }

  // The months newest first, each named, its net change worked out, and a
  // quiet month closing on the balance of the month before it.
  std::vector<MonthFigures> NewestFirst() const {
    std::vector<MonthFigures> months;
    months.reserve(months_.size());
    for (size_t m = 0; m < months_.size(); ++m) {
      MonthFigures& figures = months.emplace_back(months_[m].figures);
      int counted = first_ + static_cast<int>(m);
      figures.year = 1950 + counted / 12;
      figures.month = counted % 12 + 1;
      figures.net = NetOf(figures);
      if (!months_[m].closed && m > 0) figures.end_balance = months[m - 1].end_balance;
    }
    std::reverse(months.begin(), months.end());
    return months;
  }

 private:
  // A month's figures and whether a record stands in it.
  struct TalliedMonth {
    MonthFigures figures;
    bool closed = false;
  };

  // Whether the date at `date` has the mm and yy bytes of the record
  // before: a register keeps a month's records together, so most records
  // need only their day looked at.
  bool SameMonthBytes(const char* date) const {
    return date[0] == month_bytes_[0] && date[1] == month_bytes_[1] && date[6] == month_bytes_[2] &&
           date[7] == month_bytes_[3];
  }

  // The month counted from January 1950, the list grown to hold it.
  TalliedMonth& MonthAt(int counted) {
    if (months_.empty()) first_ = counted;
    if (counted < first_) {
      months_.insert(months_.begin(), static_cast<size_t>(first_ - counted), TalliedMonth{});
      first_ = counted;
    }
    size_t at = static_cast<size_t>(counted - first_);
    if (at >= months_.size()) months_.resize(at + 1);
    return months_[at];
  }

  bool first_record_ = true;
  // The mm and yy bytes last read and the month they name. Zero bytes are
  // no digits, so what they start as names no month, as WindowMonthOf says.
  std::array<char, 4> month_bytes_{};
  WindowMonth month_;
  // Where that month stands in months_ once a record of it was added. Only
  // MonthAt moves the months, and it is called only to set this anew.
  TalliedMonth* tallied_ = nullptr;
  int first_ = 0;                     // the month of months_[0], counted from January 1950
  std::vector<TalliedMonth> months_;  // oldest first
};

}  // namespace

std::vector<MonthFigures> MonthlyFigures(const std::vector<TransactionRecord>& records) {
  MonthTally tally;
  for (const TransactionRecord& record : records)
    tally.Add(record.date.size() >= 8 ? record.date.data() : nullptr,
              record.type.size() == 4 ? TypeOfCode(record.type.data()) : -1, record.amount, record.balance);
  return tally.NewestFirst();
}

// Each record's fields are taken where they stand, none decoded whole.
std::vector<MonthFigures> MonthlyFiguresOfRecords(const std::string& records) {
  const RecordField date = kTransactionFields[DateField], type = kTransactionFields[TypeField];
  MonthTally tally;
  for (size_t at = 0; at + kTransactionRecordSize <= records.size(); at += kTransactionRecordSize) {
    const char* record = records.data() + at;
    tally.Add(record + date.offset, TypeOfCode(record + type.offset),
              MoneyIn(record, kTransactionFields[AmountField]),
              MoneyIn(record, kTransactionFields[BalanceField]));
  }
  return tally.NewestFirst();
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
  const size_t dateOffset = static_cast<size_t>(kTransactionFields[DateField].offset);
  for (int64_t n = 0; n < count; ++n) {
    int year = 0, month = 0;
    if (!MonthOfDateBytes(bytes->data() + static_cast<size_t>(n) * kTransactionRecordSize + dateOffset, year,
                          month)) {
      result.damage = "record " + std::to_string(n + 1) + " holds no date";
      return result;
    }
  }
  result.state = CardFigures::Register::Read;
  result.months = MonthlyFiguresOfRecords(*bytes);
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
