// The register file: 64-byte transaction records in date order, each with
// the running balance after it. Every change that touches more than one
// record is built whole in memory and handed to ReplaceFile, so a kill at
// any moment leaves the register either as it was or as it became.
#include <algorithm>
#include <climits>
#include <cstdio>
#include <utility>

#include "accounts/accounts.h"
#include "register/register.h"
#include "screen/platform/files.h"
#include "screen/screen.h"
#include "shell/shell.h"

const std::string kStartDescription = "*** Start of Electronic Register ***";
const std::string kStartType(4, '\xFA');
const std::string kDeletionMarker = "Killed  ";
const std::array<TransactionType, 7> TransactionTypeTable = {{
    {"PURC", "Purchase", true},        {"PAYM", "Payment Credit", false},
    {"CASH", "Cash Advance", true},    {"INT ", "Interest Charge", true},
    {"SER ", "Service Charge", true},  {"OC  ", "Other Credit", false},
    {"OD  ", "Other Debit", true},
}};

int16_t RecordCount = 0;

const std::string kRegisterTempName = "Temp.Dat";

namespace {
// The first character of a DateKey: two-digit years are those of the
// program's window, 1950 to 2049, so "00" to "49" come after "50" to "99".
// Any other year text sorts among the 19xx ones. The key starts "19" or
// "20"; its first character alone decides between the two.
char CenturyMark(const std::string& year) {
  bool twoDigits = year.size() == 2 && year[0] >= '0' && year[0] <= '9' && year[1] >= '0' && year[1] <= '9';
  return twoDigits && year[0] < '5' ? '2' : '1';
}

// Field offsets and widths of a transaction record.
constexpr int kDateOffset = 0, kDateWidth = 8;
constexpr int kTypeOffset = 8, kTypeWidth = 4;
constexpr int kDescriptionOffset = 12, kDescriptionWidth = 36;
constexpr int kAmountOffset = 48, kBalanceOffset = 56, kMoneyWidth = 8;

// Nothing holds the file open between operations; the flag only says
// whether the register may be read and written now.
bool g_registerOpen = false;

// The whole records of the open register as they stand on disk, and any
// bytes after the last counted record. The records stay 64-byte slices of
// one buffer, read and changed at their field offsets: a register is
// rewritten whole at every change, and decoding each record into strings
// of its own would cost more than the rewrite itself at 999 records.
struct RegisterImage {
  std::string records;
  std::string tail;
};

// Where record n (1-based) starts in a buffer of whole records.
size_t OffsetOf(int n) { return static_cast<size_t>(n - 1) * kTransactionRecordSize; }

// How many whole records a buffer holds.
int CountOf(const std::string& records) {
  return static_cast<int>(records.size() / kTransactionRecordSize);
}

// Appends eight bytes little-endian, two's complement.
void AppendMoney(std::string& out, int64_t value) {
  uint64_t bits = static_cast<uint64_t>(value);
  char bytes[kMoneyWidth];
  for (int i = 0; i < kMoneyWidth; ++i) bytes[i] = static_cast<char>((bits >> (8 * i)) & 0xFF);
  out.append(bytes, kMoneyWidth);
}

// Overwrites the eight bytes at `offset` with a Money value.
void StoreMoney(std::string& bytes, size_t offset, int64_t value) {
  uint64_t bits = static_cast<uint64_t>(value);
  for (int i = 0; i < kMoneyWidth; ++i) bytes[offset + i] = static_cast<char>((bits >> (8 * i)) & 0xFF);
}

// Appends a text field cut or blank-padded to its width.
void AppendField(std::string& out, const std::string& text, size_t width) {
  size_t kept = std::min(text.size(), width);
  out.append(text, 0, kept);
  out.append(width - kept, ' ');
}

// Appends the 64 bytes of a record.
void AppendRecord(std::string& out, const TransactionRecord& record) {
  AppendField(out, record.date, kDateWidth);
  AppendField(out, record.type, kTypeWidth);
  AppendField(out, record.description, kDescriptionWidth);
  AppendMoney(out, record.amount);
  AppendMoney(out, record.balance);
}

// The Money value of eight little-endian bytes.
int64_t DecodeMoney(const std::string& bytes, size_t offset) {
  uint64_t bits = 0;
  for (int i = kMoneyWidth - 1; i >= 0; --i)
    bits = (bits << 8) | static_cast<unsigned char>(bytes[offset + i]);
  return static_cast<int64_t>(bits);
}

// The record whose 64 bytes start at `offset` of `bytes`.
TransactionRecord DecodeAt(const std::string& bytes, size_t offset) {
  TransactionRecord record;
  record.date.assign(bytes, offset + kDateOffset, kDateWidth);
  record.type.assign(bytes, offset + kTypeOffset, kTypeWidth);
  record.description.assign(bytes, offset + kDescriptionOffset, kDescriptionWidth);
  record.amount = DecodeMoney(bytes, offset + kAmountOffset);
  record.balance = DecodeMoney(bytes, offset + kBalanceOffset);
  return record;
}

// The stored Date of record n of a buffer of whole records.
std::string DateOf(const std::string& records, int n) {
  return records.substr(OffsetOf(n) + kDateOffset, kDateWidth);
}

// The Amount of record n of a buffer of whole records.
int64_t AmountOf(const std::string& records, int n) {
  return DecodeMoney(records, OffsetOf(n) + kAmountOffset);
}

// Ends the run unless the register is open and record n is one of 1..last.
void CheckRecordNumber(int n, int last, const std::string& what) {
  if (!g_registerOpen) FatalError(kErrDeviceIo, what + ": no register is open", RegisterFileName);
  if (n < 1 || n > last)
    FatalError(kErrReadPastEnd, what + " record " + std::to_string(n), RegisterFileName);
}

// Reads the counted records of the open register in one go.
RegisterImage ReadImage() {
  if (!g_registerOpen) FatalError(kErrDeviceIo, "no register is open", RegisterFileName);
  std::string bytes = ReadWholeFile(RegisterFileName).value_or(std::string());
  size_t whole = static_cast<size_t>(RecordCount) * kTransactionRecordSize;
  if (bytes.size() < whole) FatalError(kErrReadPastEnd, "the register became shorter", RegisterFileName);
  RegisterImage image;
  image.tail = bytes.substr(whole);
  bytes.resize(whole);
  image.records = std::move(bytes);
  return image;
}

// Replaces the register by these records (and, when asked, the bytes that
// followed the last whole record) in one step, then opens it again.
void WriteImage(const RegisterImage& image, bool keepTail) {
  if (keepTail) ReplaceFile(RegisterFileName, kRegisterTempName, image.records + image.tail);
  else ReplaceFile(RegisterFileName, kRegisterTempName, image.records);
  OpenRegisterFile();
}

// The records named by `order` (numbers of `records`), in that order.
std::string Reordered(const std::string& records, const std::vector<int>& order) {
  std::string rebuilt;
  rebuilt.reserve(order.size() * kTransactionRecordSize);
  for (int n : order) rebuilt.append(records, OffsetOf(n), kTransactionRecordSize);
  return rebuilt;
}

// Balance(i) = Balance(i - 1) + Amount(i) for i = from .. end, in memory. A
// balance that would leave the 64-bit range ends the run before anything
// is written.
void ChainBalances(std::string& records, int from) {
  for (int i = std::max(from, 2); i <= CountOf(records); ++i) {
    int64_t balance;
    if (__builtin_add_overflow(DecodeMoney(records, OffsetOf(i - 1) + kBalanceOffset),
                               AmountOf(records, i), &balance))
      FatalError(kErrNumberRange, "balance of record " + std::to_string(i) + " out of range",
                 RegisterFileName);
    StoreMoney(records, OffsetOf(i) + kBalanceOffset, balance);
  }
}

// The DateKey of record n's stored Date (century, year, then month and
// day) as one number whose order is the order of the key texts: its eight
// bytes, most significant first. The sort compares numbers, not strings.
uint64_t PackedDateKey(const std::string& records, int n) {
  static constexpr int kKeyBytes[7] = {6, 7, 0, 1, 2, 3, 4};
  const char* date = records.data() + OffsetOf(n) + kDateOffset;
  uint64_t key = static_cast<unsigned char>(CenturyMark(std::string(date + 6, 2)));
  for (int at : kKeyBytes) key = (key << 8) | static_cast<unsigned char>(date[at]);
  return key;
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

// Two digits of a value, modulo 100.
std::string TwoDigitsOf(int64_t value) {
  char text[4];
  std::snprintf(text, sizeof text, "%02d", static_cast<int>(value % 100));
  return text;
}
}  // namespace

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

// Opens the current account's register, creating it empty when missing, and
// counts its whole records. A "Temp.Dat" found here is what a killed rewrite
// left; the register itself is whole, so it is dropped.
void OpenRegisterFile() {
  CloseRegisterFile();
  if (!IsPlainFileName(RegisterFileName))
    FatalError(kErrBadFileName, "not a register name of this folder:", RegisterFileName);
  CreateIfMissing(RegisterFileName);
  RemoveFile(kRegisterTempName);
  int64_t records = FileLength(RegisterFileName) / kTransactionRecordSize;
  RecordCount = static_cast<int16_t>(std::min<int64_t>(records, INT16_MAX));
  g_registerOpen = true;
}

// Marks the register closed.
void CloseRegisterFile() { g_registerOpen = false; }

// Records first .. last (within 1 .. RecordCount) as they stand on disk,
// in one read.
std::vector<TransactionRecord> ReadTransactions(int first, int last) {
  CheckRecordNumber(first, RecordCount, "cannot read");
  CheckRecordNumber(last, RecordCount, "cannot read");
  size_t count = last >= first ? static_cast<size_t>(last - first + 1) : 0;
  std::string bytes = ReadAtOffset(RegisterFileName, static_cast<int64_t>(first - 1) * kTransactionRecordSize,
                                   static_cast<int64_t>(count) * kTransactionRecordSize);
  if (bytes.size() != count * kTransactionRecordSize)
    FatalError(kErrReadPastEnd,
               "cannot read record " + std::to_string(first + static_cast<int>(bytes.size() / kTransactionRecordSize)),
               RegisterFileName);
  std::vector<TransactionRecord> records;
  records.reserve(count);
  for (size_t i = 0; i < count; ++i) records.push_back(DecodeAt(bytes, i * kTransactionRecordSize));
  return records;
}

// Record n (1 .. RecordCount) as it stands on disk.
TransactionRecord ReadTransaction(int n) { return ReadTransactions(n, n).front(); }

// The counted records in file order, from one read of the file.
std::vector<TransactionRecord> ReadAllTransactions() {
  RegisterImage image = ReadImage();
  std::vector<TransactionRecord> records;
  records.reserve(static_cast<size_t>(RecordCount));
  for (int n = 1; n <= RecordCount; ++n)
    records.push_back(DecodeAt(image.records, static_cast<size_t>(n - 1) * kTransactionRecordSize));
  return records;
}

// Writes record n in place; n = RecordCount + 1 appends over any torn tail
// and counts the new record.
void WriteTransaction(int n, const TransactionRecord& record) {
  CheckRecordNumber(n, RecordCount + 1, "cannot write");
  WriteAtOffset(RegisterFileName, static_cast<int64_t>(n - 1) * kTransactionRecordSize, record.Encode());
  if (n == RecordCount + 1) ++RecordCount;
}

// Brings the balances from record `from` to the end up to date.
void RecomputeBalances(int from) {
  if (from > RecordCount) return;
  RegisterImage image = ReadImage();
  ChainBalances(image.records, from);
  WriteImage(image, true);
}

// Rebuilds the register from the listed records, in that order; balances
// are left as they were copied.
void RewriteRegister(const std::vector<int>& sequence) {
  RegisterImage image = ReadImage();
  for (int n : sequence) CheckRecordNumber(n, RecordCount, "cannot copy");
  WriteImage(RegisterImage{Reordered(image.records, sequence), std::string()}, false);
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
  return TwoDigitsOf(NumericValue(month)) + "-" + TwoDigitsOf(NumericValue(day)) + "-" +
         TwoDigitsOf(NumericValue(year));
}

// Places a new transaction after every record of its date and brings the
// balances from there on up to date; returns its record number.
int InsertTransaction(const TransactionRecord& record) {
  RegisterImage image = ReadImage();
  std::string key = DateKey(record.date);
  int position = RecordCount + 1;
  for (int i = 2; i <= RecordCount; ++i) {
    if (DateKey(DateOf(image.records, i)) > key) {
      position = i;
      break;
    }
  }
  image.records.insert(OffsetOf(position), record.Encode());
  ChainBalances(image.records, position);
  WriteImage(image, false);
  return position;
}

// Gives record n a new stored date and re-sorts the register by date, with
// every balance from record 2 on recomputed. The same date writes nothing.
void ChangeTransactionDate(int n, const std::string& storedDate) {
  RegisterImage image = ReadImage();
  CheckRecordNumber(n, RecordCount, "cannot change");
  std::string date = PadTo(storedDate, kDateWidth);
  if (DateOf(image.records, n) == date) return;
  image.records.replace(OffsetOf(n) + kDateOffset, kDateWidth, date);
  RegisterImage sorted{Reordered(image.records, DateOrder(image.records)), std::string()};
  ChainBalances(sorted.records, 2);
  WriteImage(sorted, false);
}

// A new description for record n, written in place.
void ChangeTransactionDescription(int n, const std::string& description) {
  TransactionRecord record = ReadTransaction(n);
  record.description = PadTo(description, kDescriptionWidth);
  WriteTransaction(n, record);
}

// A new amount for record n: a typed (unsigned) figure takes the sign of the
// stored amount, so a debit stays a debit and a zero amount turns positive.
void ChangeTransactionAmount(int n, int64_t typed) {
  RegisterImage image = ReadImage();
  CheckRecordNumber(n, RecordCount, "cannot change");
  int64_t signedAmount = typed;
  if (AmountOf(image.records, n) < 0 && __builtin_sub_overflow(int64_t{0}, typed, &signedAmount))
    FatalError(kErrNumberRange, "amount out of range", RegisterFileName);
  StoreMoney(image.records, OffsetOf(n) + kAmountOffset, signedAmount);
  ChainBalances(image.records, n);
  WriteImage(image, true);
}

// Removes record n together with any record an earlier deletion left
// marked; the start record always stays first. Balances are recomputed
// unless only the last record went.
void DeleteTransactionRecord(int n) {
  RegisterImage image = ReadImage();
  CheckRecordNumber(n, RecordCount, "cannot delete");
  if (n == 1) return;
  image.records.replace(OffsetOf(n) + kDateOffset, kDateWidth, kDeletionMarker);
  std::vector<int> order{1};
  for (int k = 2; k <= RecordCount; ++k)
    if (DateOf(image.records, k) != kDeletionMarker) order.push_back(k);
  bool onlyLastWent = n == RecordCount && static_cast<int>(order.size()) + 1 == RecordCount;
  RegisterImage kept{Reordered(image.records, order), std::string()};
  if (!onlyLastWent) ChainBalances(kept.records, 2);
  WriteImage(kept, false);
}
