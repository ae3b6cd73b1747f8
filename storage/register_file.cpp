// The register file over the record-file helper.
#include "storage/register_file.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/fatal_error.h"
#include "base/money.h"
#include "base/text.h"
#include "files/files.h"
#include "storage/record_file.h"

const std::string kStartDescription = "*** Start of Electronic Register ***";
const std::string kStartType(4, '\xFA');
const std::string kDeletionMarker = "Killed  ";
// clang-format off
const std::array<TransactionType, 7> TransactionTypeTable = {{
    {"PURC", "Purchase", true},        {"PAYM", "Payment Credit", false},
    {"CASH", "Cash Advance", true},    {"INT ", "Interest Charge", true},
    {"SER ", "Service Charge", true},  {"OC  ", "Other Credit", false},
    {"OD  ", "Other Debit", true},
}};
// clang-format on

namespace {

const std::string kRegisterTempName = "Temp.Dat";

// The first character of a DateKey: two-digit years are those of the
// program's window, 1950 to 2049, so "00" to "49" come after "50" to "99".
// Any other year text sorts among the 19xx ones. The key starts "19" or
// "20"; its first character alone decides between the two.
char CenturyMark(char tens, char units) {
  bool twoDigits = tens >= '0' && tens <= '9' && units >= '0' && units <= '9';
  return twoDigits && tens < '5' ? '2' : '1';
}

char CenturyMark(const std::string& year) { return year.size() == 2 ? CenturyMark(year[0], year[1]) : '1'; }

constexpr RecordField kDate = kTransactionFields[DateField];
constexpr RecordField kType = kTransactionFields[TypeField];
constexpr RecordField kDescription = kTransactionFields[DescriptionField];
constexpr RecordField kAmount = kTransactionFields[AmountField];
constexpr RecordField kBalance = kTransactionFields[BalanceField];
constexpr int kMoneyWidth = kAmount.width;

// The records stay 64-byte slices of one buffer, read and changed at their
// field offsets: a register is rewritten whole at every change, and
// decoding each record into strings of its own would cost more than the
// rewrite itself at 999 records.

// Where record n (1-based) starts in a buffer of whole records.
size_t OffsetOf(int n) { return static_cast<size_t>(n - 1) * kTransactionRecordSize; }

// How many whole records a buffer holds.
int CountOf(const std::string& records) { return static_cast<int>(records.size() / kTransactionRecordSize); }

// Appends eight bytes little-endian, two's complement.
void AppendMoney(std::string& out, int64_t value) {
  char bytes[kMoneyWidth];
  StoreMoneyIn(bytes, RecordField{0, kMoneyWidth}, value);
  out.append(bytes, kMoneyWidth);
}

// Overwrites the eight bytes at `offset` with a Money value.
void StoreMoney(std::string& bytes, size_t offset, int64_t value) {
  StoreMoneyIn(bytes.data() + offset, RecordField{0, kMoneyWidth}, value);
}

// Appends a text field cut or blank-padded to its width.
void AppendField(std::string& out, const std::string& text, size_t width) {
  size_t kept = std::min(text.size(), width);
  out.append(text, 0, kept);
  out.append(width - kept, ' ');
}

// Appends the 64 bytes of a record.
void AppendRecord(std::string& out, const TransactionRecord& record) {
  AppendField(out, record.date, kDate.width);
  AppendField(out, record.type, kType.width);
  AppendField(out, record.description, kDescription.width);
  AppendMoney(out, record.amount);
  AppendMoney(out, record.balance);
}

// The Money value of eight little-endian bytes.
int64_t DecodeMoney(const std::string& bytes, size_t offset) {
  return MoneyIn(bytes.data() + offset, RecordField{0, kMoneyWidth});
}

// The record whose 64 bytes start at `offset` of `bytes`.
TransactionRecord DecodeAt(const std::string& bytes, size_t offset) {
  TransactionRecord record;
  record.date.assign(bytes, offset + kDate.offset, kDate.width);
  record.type.assign(bytes, offset + kType.offset, kType.width);
  record.description.assign(bytes, offset + kDescription.offset, kDescription.width);
  record.amount = DecodeMoney(bytes, offset + kAmount.offset);
  record.balance = DecodeMoney(bytes, offset + kBalance.offset);
  return record;
}

// The stored Date of record n of a buffer of whole records.
std::string DateOf(const std::string& records, int n) {
  return records.substr(OffsetOf(n) + kDate.offset, kDate.width);
}

// The Amount of record n of a buffer of whole records.
int64_t AmountOf(const std::string& records, int n) {
  return DecodeMoney(records, OffsetOf(n) + kAmount.offset);
}

// The DateKey of record n's stored Date.
uint64_t PackedDateKey(const std::string& records, int n) {
  return ::PackedDateKey(records.data() + OffsetOf(n));
}

// The record numbers in date order, by the register's own Shell sort, which
// also fixes the order of equal dates. Record 1 is put back first should a
// file hold a date below the start date.
std::vector<int> DateOrder(const std::string& records) {
  int n = CountOf(records);
  std::vector<uint64_t> key(n + 1);
  std::vector<int> num(n + 1);
  for (int k = 1; k <= n; ++k) {
    key[k] = PackedDateKey(records, k);
    num[k] = k;
  }
  for (int gap = n / 2; gap > 0; gap /= 2) {
    for (int j = 1; j <= n - gap; ++j) {
      for (int i = j; i >= 1 && key[i] > key[i + gap]; i -= gap) {
        std::swap(key[i], key[i + gap]);
        std::swap(num[i], num[i + gap]);
      }
    }
  }
  std::vector<int> order(num.begin() + 1, num.end());
  auto start = std::find(order.begin(), order.end(), 1);
  if (start != order.end()) std::rotate(order.begin(), start, start + 1);
  return order;
}

}  // namespace

// Money is stored little-endian: on such a machine as it stands in memory.
int64_t MoneyIn(const char* record, RecordField field) {
  uint64_t bits = 0;
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(&bits, record + field.offset, sizeof bits);
  } else {
    for (int i = 7; i >= 0; --i) bits = (bits << 8) | static_cast<unsigned char>(record[field.offset + i]);
  }
  return static_cast<int64_t>(bits);
}

void StoreMoneyIn(char* record, RecordField field, int64_t value) {
  uint64_t bits = static_cast<uint64_t>(value);
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(record + field.offset, &bits, sizeof bits);
  } else {
    for (int i = 0; i < 8; ++i) record[field.offset + i] = static_cast<char>((bits >> (8 * i)) & 0xFF);
  }
}

// The DateKey (century, year, then month and day) as one number whose order
// is the order of the key texts: its eight bytes, most significant first,
// so a sort compares numbers, not strings.
uint64_t PackedDateKey(const char* record) {
  static constexpr int kKeyBytes[7] = {6, 7, 0, 1, 2, 3, 4};
  const char* date = record + kTransactionFields[DateField].offset;
  uint64_t key = static_cast<unsigned char>(CenturyMark(date[6], date[7]));
  for (int at : kKeyBytes) key = (key << 8) | static_cast<unsigned char>(date[at]);
  return key;
}

// The 64 bytes of a record; text fields cut or blank-padded.
std::string TransactionRecord::Encode() const {
  std::string bytes;
  bytes.reserve(kTransactionRecordSize);
  AppendRecord(bytes, *this);
  return bytes;
}

// A record from its bytes; a short piece reads as if padded with zeros.
TransactionRecord TransactionRecord::Decode(const std::string& bytes) {
  if (bytes.size() >= static_cast<size_t>(kTransactionRecordSize)) return DecodeAt(bytes, 0);
  std::string whole = bytes;
  whole.resize(kTransactionRecordSize, '\0');
  return DecodeAt(whole, 0);
}

// The century, year (last two characters), month and day (first five).
std::string DateKey(const std::string& date) {
  std::string year = date.size() > 2 ? date.substr(date.size() - 2) : date;
  return (CenturyMark(year) == '2' ? "20" : "19") + year + date.substr(0, 5);
}

// mm-dd-yy from the numeric values of the month, day and year parts of an
// entered date (the year modulo 100), so every stored date is eight
// characters whatever was typed.
std::string StoredDate(const std::string& enteredDate) {
  size_t first = enteredDate.find('-');
  size_t second = first == std::string::npos ? first : enteredDate.find('-', first + 1);
  std::string month = enteredDate.substr(0, first);
  std::string day = first == std::string::npos ? "" : enteredDate.substr(first + 1, second - first - 1);
  std::string year = second == std::string::npos ? "" : enteredDate.substr(second + 1);
  return TwoDigits(NumericValue(month)) + "-" + TwoDigits(NumericValue(day)) + "-" +
         TwoDigits(NumericValue(year));
}

// A register file of 64-byte records rewritten through "Temp.Dat".
AccountRegister::AccountRegister()
    : file_(std::string(), kRegisterTempName, kTransactionRecordSize, kMaxRecords,
            {"no register is open", "the register became shorter", "transactions"}) {}

// The name of a register to open, refused unless it is a plain name of
// this folder: a name from the index must never reach another folder.
static const std::string& PlainRegisterName(const std::string& fileName) {
  if (!IsPlainFileName(fileName))
    ThrowFatal(kErrBadFileName, "not a register name of this folder:", fileName);
  return fileName;
}

// Closes any register open before, refuses a name outside the folder,
// opens and counts.
void AccountRegister::Open(const std::string& fileName) {
  Close();
  file_.SetName(PlainRegisterName(fileName));
  file_.Open();
}

void AccountRegister::OpenToRead(const std::string& fileName) {
  Close();
  file_.SetName(PlainRegisterName(fileName));
  file_.OpenToRead();
}

// One record from the file.
TransactionRecord AccountRegister::Read(int n) const { return Read(n, n).front(); }

// Records first .. last in one read.
std::vector<TransactionRecord> AccountRegister::Read(int first, int last) const {
  std::string bytes = file_.ReadRecords(first, last);
  std::vector<TransactionRecord> records;
  records.reserve(static_cast<size_t>(CountOf(bytes)));
  for (int n = 1; n <= CountOf(bytes); ++n) records.push_back(DecodeAt(bytes, OffsetOf(n)));
  return records;
}

// The counted records in file order, from one read of the file.
std::vector<TransactionRecord> AccountRegister::ReadAll() const {
  std::string bytes = file_.ReadImage().records;
  std::vector<TransactionRecord> records;
  records.reserve(static_cast<size_t>(CountOf(bytes)));
  for (int n = 1; n <= CountOf(bytes); ++n) records.push_back(DecodeAt(bytes, OffsetOf(n)));
  return records;
}

std::string AccountRegister::ReadAllBytes() const { return file_.ReadImage().records; }

void AccountRegister::Replace(const std::vector<TransactionRecord>& records) {
  std::string bytes;
  bytes.reserve(records.size() * static_cast<size_t>(kTransactionRecordSize));
  for (const TransactionRecord& record : records) AppendRecord(bytes, record);
  file_.Replace(bytes);
}

// One record in place; an append is counted.
void AccountRegister::Write(int n, const TransactionRecord& record) {
  file_.WriteRecord(n, record.Encode(), true);
}

// Each balance from `from` on is the one before plus its amount.
void AccountRegister::ChainBalances(std::string& records, int from) const {
  for (int i = std::max(from, 2); i <= CountOf(records); ++i) {
    std::optional<int64_t> balance =
        AddMoney(DecodeMoney(records, OffsetOf(i - 1) + kBalance.offset), AmountOf(records, i));
    if (!balance)
      ThrowFatal(kErrNumberRange, "balance of record " + std::to_string(i) + " out of range", FileName());
    StoreMoney(records, OffsetOf(i) + kBalance.offset, *balance);
  }
}

// The balances from `from` on, the bytes after the last record kept.
void AccountRegister::RecomputeBalances(int from) {
  if (from > Count()) return;
  RecordFile::Image image = file_.ReadImage();
  ChainBalances(image.records, from);
  file_.Replace(image.records + image.tail);
}

// The listed records in order.
void AccountRegister::Rewrite(const std::vector<int>& sequence) {
  file_.Replace(file_.Reordered(file_.ReadImage().records, sequence));
}

// The new record after every record of its date.
int AccountRegister::Insert(const TransactionRecord& record) {
  std::string records = file_.ReadImage().records;
  std::string key = DateKey(record.date);
  int position = Count() + 1;
  for (int i = 2; i <= Count(); ++i) {
    if (DateKey(DateOf(records, i)) > key) {
      position = i;
      break;
    }
  }
  records.insert(OffsetOf(position), record.Encode());
  ChainBalances(records, position);
  file_.Replace(records);
  return position;
}

// The new date, the date order and every balance from record 2 on.
void AccountRegister::ChangeDate(int n, const std::string& storedDate) {
  std::string records = file_.ReadImage().records;
  file_.CheckRecord(n, Count(), "cannot change");
  std::string date = PadTo(storedDate, kDate.width);
  if (DateOf(records, n) == date) return;
  records.replace(OffsetOf(n) + kDate.offset, kDate.width, date);
  std::string sorted = file_.Reordered(records, DateOrder(records));
  ChainBalances(sorted, 2);
  file_.Replace(sorted);
}

// A new description for record n, written in place.
void AccountRegister::ChangeDescription(int n, const std::string& description) {
  TransactionRecord record = Read(n);
  record.description = PadTo(description, kDescription.width);
  Write(n, record);
}

// A typed (unsigned) figure takes the sign of the stored amount, so a debit
// stays a debit and a zero amount turns positive.
void AccountRegister::ChangeAmount(int n, int64_t typed) {
  RecordFile::Image image = file_.ReadImage();
  file_.CheckRecord(n, Count(), "cannot change");
  int64_t signedAmount = typed;
  if (AmountOf(image.records, n) < 0) {
    std::optional<int64_t> negated = SubtractMoney(0, typed);
    if (!negated) ThrowFatal(kErrNumberRange, "amount out of range", FileName());
    signedAmount = *negated;
  }
  StoreMoney(image.records, OffsetOf(n) + kAmount.offset, signedAmount);
  ChainBalances(image.records, n);
  file_.Replace(image.records + image.tail);
}

// Record n and any record an earlier deletion left marked go; the start
// record always stays first.
void AccountRegister::Delete(int n) {
  std::string records = file_.ReadImage().records;
  file_.CheckRecord(n, Count(), "cannot delete");
  if (n == 1) return;
  records.replace(OffsetOf(n) + kDate.offset, kDate.width, kDeletionMarker);
  std::vector<int> order{1};
  for (int k = 2; k <= Count(); ++k)
    if (DateOf(records, k) != kDeletionMarker) order.push_back(k);
  bool onlyLastWent = n == Count() && static_cast<int>(order.size()) + 1 == Count();
  std::string kept = file_.Reordered(records, order);
  if (!onlyLastWent) ChainBalances(kept, 2);
  file_.Replace(kept);
}
