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
// Field offsets and widths of a transaction record.
constexpr int kDateOffset = 0, kDateWidth = 8;
constexpr int kTypeOffset = 8, kTypeWidth = 4;
constexpr int kDescriptionOffset = 12, kDescriptionWidth = 36;
constexpr int kAmountOffset = 48, kBalanceOffset = 56, kMoneyWidth = 8;

// Nothing holds the file open between operations; the flag only says
// whether the register may be read and written now.
bool g_registerOpen = false;

// The whole records of the open register as they stand on disk, and any
// bytes after the last counted record.
struct RegisterImage {
  std::vector<TransactionRecord> records;
  std::string tail;
};

// Eight bytes little-endian, two's complement.
std::string EncodeMoney(int64_t value) {
  uint64_t bits = static_cast<uint64_t>(value);
  std::string bytes(kMoneyWidth, '\0');
  for (int i = 0; i < kMoneyWidth; ++i) bytes[i] = static_cast<char>((bits >> (8 * i)) & 0xFF);
  return bytes;
}

// The Money value of eight little-endian bytes.
int64_t DecodeMoney(const std::string& bytes, size_t offset) {
  uint64_t bits = 0;
  for (int i = kMoneyWidth - 1; i >= 0; --i)
    bits = (bits << 8) | static_cast<unsigned char>(bytes[offset + i]);
  return static_cast<int64_t>(bits);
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
  for (size_t offset = 0; offset < whole; offset += kTransactionRecordSize)
    image.records.push_back(TransactionRecord::Decode(bytes.substr(offset, kTransactionRecordSize)));
  image.tail = bytes.substr(whole);
  return image;
}

// Replaces the register by these records (and, when asked, the bytes that
// followed the last whole record) in one step, then opens it again.
void WriteImage(const RegisterImage& image, bool keepTail) {
  std::string bytes;
  bytes.reserve(image.records.size() * kTransactionRecordSize + image.tail.size());
  for (const TransactionRecord& record : image.records) bytes += record.Encode();
  if (keepTail) bytes += image.tail;
  ReplaceFile(RegisterFileName, kRegisterTempName, bytes);
  OpenRegisterFile();
}

// Balance(i) = Balance(i - 1) + Amount(i) for i = from .. end, in memory. A
// balance that would leave the 64-bit range ends the run before anything
// is written.
void ChainBalances(std::vector<TransactionRecord>& records, int from) {
  for (size_t i = static_cast<size_t>(std::max(from, 2)); i <= records.size(); ++i) {
    if (__builtin_add_overflow(records[i - 2].balance, records[i - 1].amount, &records[i - 1].balance))
      FatalError(kErrNumberRange, "balance of record " + std::to_string(i) + " out of range",
                 RegisterFileName);
  }
}

// The record numbers in date order, by the register's own Shell sort, which
// also fixes the order of equal dates. Record 1 is put back first should a
// file hold a date below the start date.
std::vector<int> DateOrder(const std::vector<TransactionRecord>& records) {
  int n = static_cast<int>(records.size());
  std::vector<std::string> key(n + 1);
  std::vector<int> num(n + 1);
  for (int k = 1; k <= n; ++k) {
    key[k] = DateKey(records[k - 1].date);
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
  return PadTo(date, kDateWidth) + PadTo(type, kTypeWidth) + PadTo(description, kDescriptionWidth) +
         EncodeMoney(amount) + EncodeMoney(balance);
}

// A record from its bytes; a short piece reads as if padded with zeros.
TransactionRecord TransactionRecord::Decode(const std::string& bytes) {
  std::string whole = bytes.substr(0, kTransactionRecordSize);
  whole.resize(kTransactionRecordSize, '\0');
  TransactionRecord record;
  record.date = whole.substr(kDateOffset, kDateWidth);
  record.type = whole.substr(kTypeOffset, kTypeWidth);
  record.description = whole.substr(kDescriptionOffset, kDescriptionWidth);
  record.amount = DecodeMoney(whole, kAmountOffset);
  record.balance = DecodeMoney(whole, kBalanceOffset);
  return record;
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

// Record n (1 .. RecordCount) as it stands on disk.
TransactionRecord ReadTransaction(int n) {
  CheckRecordNumber(n, RecordCount, "cannot read");
  std::string bytes = ReadAtOffset(RegisterFileName, static_cast<int64_t>(n - 1) * kTransactionRecordSize,
                                   kTransactionRecordSize);
  if (bytes.size() != static_cast<size_t>(kTransactionRecordSize))
    FatalError(kErrReadPastEnd, "cannot read record " + std::to_string(n), RegisterFileName);
  return TransactionRecord::Decode(bytes);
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
  RegisterImage rebuilt;
  for (int n : sequence) {
    CheckRecordNumber(n, RecordCount, "cannot copy");
    rebuilt.records.push_back(image.records[n - 1]);
  }
  WriteImage(rebuilt, false);
}

// The year (last two characters) before month and day (first five).
std::string DateKey(const std::string& date) {
  std::string year = date.size() > 2 ? date.substr(date.size() - 2) : date;
  return year + date.substr(0, 5);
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
    if (DateKey(image.records[i - 1].date) > key) {
      position = i;
      break;
    }
  }
  image.records.insert(image.records.begin() + (position - 1), record);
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
  if (image.records[n - 1].date == date) return;
  image.records[n - 1].date = date;
  RegisterImage sorted;
  for (int k : DateOrder(image.records)) sorted.records.push_back(image.records[k - 1]);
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
  TransactionRecord& record = image.records[n - 1];
  int64_t signedAmount = typed;
  if (record.amount < 0 && __builtin_sub_overflow(int64_t{0}, typed, &signedAmount))
    FatalError(kErrNumberRange, "amount out of range", RegisterFileName);
  record.amount = signedAmount;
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
  image.records[n - 1].date = kDeletionMarker;
  RegisterImage kept;
  kept.records.push_back(image.records[0]);
  for (int k = 2; k <= RecordCount; ++k)
    if (image.records[k - 1].date != kDeletionMarker) kept.records.push_back(image.records[k - 1]);
  bool onlyLastWent = n == RecordCount && kept.records.size() + 1 == image.records.size();
  if (!onlyLastWent) ChainBalances(kept.records, 2);
  WriteImage(kept, false);
}
