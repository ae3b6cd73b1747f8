// The index file over the record-file helper.
#include "storage/index_file.h"

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "base/cp437.h"
#include "base/date_time.h"
#include "base/fatal_error.h"
#include "base/settings.h"
#include "base/text.h"
#include "files/files.h"
#include "storage/record_file.h"

namespace {

const std::string kIndexTempName = "Temp.Dex";
constexpr RecordField kTypeCard = kAccountFields[TypeCardField];
constexpr RecordField kRegisterName = kAccountFields[RegisterNameField];

// Where record n (1-based) starts in a whole-file copy.
size_t OffsetOf(int n) { return static_cast<size_t>(n - 1) * kAccountRecordSize; }

// The Type Card of record n of a whole-file copy as stored, trailing blanks
// included.
std::string TypeCardOf(const std::string& records, int n) {
  return records.substr(OffsetOf(n) + kTypeCard.offset, kTypeCard.width);
}

// The 16-byte Type Card of record n as two numbers, most significant byte
// first, whose order is the order of the texts (character codes from the
// left).
std::pair<uint64_t, uint64_t> PackedTypeCard(const std::string& records, int n) {
  size_t at = OffsetOf(n) + kTypeCard.offset;
  uint64_t high = 0, low = 0;
  for (size_t i = 0; i < 8; ++i) high = (high << 8) | static_cast<unsigned char>(records[at + i]);
  for (size_t i = 8; i < 16; ++i) low = (low << 8) | static_cast<unsigned char>(records[at + i]);
  return {high, low};
}

// The positions of the records in stored Type Card order; equal cards keep
// their order. The keys are numbers made from the file's bytes: a copy of
// each record or key would cost more than the rewrite itself at 999
// accounts.
std::vector<int> TypeCardOrder(const std::string& records) {
  static_assert(kTypeCard.width == 16, "a Type Card packs into two numbers");
  int count = static_cast<int>(records.size() / kAccountRecordSize);
  std::vector<std::pair<std::pair<uint64_t, uint64_t>, int>> table;
  table.reserve(static_cast<size_t>(count));
  for (int n = 1; n <= count; ++n) table.emplace_back(PackedTypeCard(records, n), n);
  std::stable_sort(table.begin(), table.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<int> positions;
  positions.reserve(table.size());
  for (const auto& entry : table) positions.push_back(entry.second);
  return positions;
}

// Eight digits with leading zeros.
std::string EightDigits(long value) {
  char text[16];
  std::snprintf(text, sizeof text, "%08ld", value);
  return text;
}
}  // namespace

// The field as stored, full width.
std::string AccountRecord::Field(int field) const {
  std::string record = PadTo(bytes, kAccountRecordSize);
  return record.substr(kAccountFields[field].offset, kAccountFields[field].width);
}

// Stores a value blank-padded or cut to the field's width.
void AccountRecord::SetField(int field, const std::string& value) {
  bytes = PadTo(bytes, kAccountRecordSize);
  bytes.replace(kAccountFields[field].offset, kAccountFields[field].width,
                PadTo(value, kAccountFields[field].width));
}

// RegisterName + ".Dat" when that is a plain name of the folder.
std::string RegisterFileOf(const AccountRecord& record) {
  std::string name = record.Field(RegisterNameField);
  if (TrimRight(name).empty() || !IsPlainFileName(name + ".Dat")) return std::string();
  return name + ".Dat";
}

bool AccountMatches(const AccountRecord& record, const std::string& text) {
  std::string wanted = UpperCase(Utf8ToCp437(text));
  for (int field : {TypeCardField, IssuingBankField, CardHolderField, AccountNumberField, RegisterNameField})
    if (UpperCase(record.Field(field)).find(wanted) != std::string::npos) return true;
  return false;
}

// The check comes before the title page: a folder that only allows reading
// would otherwise end the run at its first change, or at the index's
// creation, with the user's work of the session lost.
void RefuseUnwritableFolder() {
  int err = WriteRefusal(IndexFileName);
  if (err == 0) return;
  char cwd[4096];
  std::string folder = ::getcwd(cwd, sizeof cwd) != nullptr ? cwd : ".";
  ThrowFatal(kErrPermission,
             "this folder cannot be written: " + IndexFileName + " cannot be opened for writing (" +
                 std::strerror(err) + ") in",
             folder);
}

// "Pennyrol.Dex" through "Temp.Dex".
AccountIndex::AccountIndex()
    : file_(IndexFileName, kIndexTempName, kAccountRecordSize, kMaxAccounts,
            {"the index is not open", "the index became shorter", "accounts"}) {}

// Creates when missing, drops a left-over temporary file, counts.
void AccountIndex::Open() { file_.Open(); }

void AccountIndex::OpenToRead() { file_.OpenToRead(); }

// The first Count() whole records of the file as they stand on disk.
std::string AccountIndex::WholeRecords() const { return file_.ReadImage().records; }

// One record from the file.
AccountRecord AccountIndex::Read(int n) const { return AccountRecord{file_.ReadRecords(n, n)}; }

// One record in place.
void AccountIndex::Write(int n, const AccountRecord& record) {
  file_.WriteRecord(n, PadTo(record.bytes, kAccountRecordSize), false);
}

// The new record at its sorted place, in one replacement of the file.
int AccountIndex::Insert(const std::vector<std::string>& values, const std::string& registerName,
                         AccountRecord& inserted) {
  std::string records = WholeRecords();
  std::string typed = values.empty() ? std::string() : values[0];
  int position = Count() + 1;
  for (int n = 1; n <= Count(); ++n) {
    if (TrimRight(TypeCardOf(records, n)) > typed) {
      position = n;
      break;
    }
  }
  inserted = AccountRecord{};
  for (int field = 0; field < kAccountFieldCount - 1; ++field)
    inserted.SetField(field, field < static_cast<int>(values.size()) ? values[field] : "");
  inserted.SetField(RegisterNameField, registerName);
  records.insert(OffsetOf(position), inserted.bytes);
  file_.Replace(records);
  return position;
}

// Sorted by the stored Type Card.
void AccountIndex::Resort() {
  std::string records = WholeRecords();
  file_.Replace(file_.Reordered(records, TypeCardOrder(records)));
}

// The listed records in order.
void AccountIndex::Rewrite(const std::vector<int>& positions) {
  file_.Replace(file_.Reordered(WholeRecords(), positions));
}

// The changed record and the new order in one replacement.
void AccountIndex::WriteResorted(int n, const AccountRecord& record) {
  file_.CheckRecord(n, Count(), "cannot write");
  std::string records = WholeRecords();
  records.replace(OffsetOf(n), kAccountRecordSize, PadTo(record.bytes, kAccountRecordSize));
  file_.Replace(file_.Reordered(records, TypeCardOrder(records)));
}

// The record first, then its register file when no other account shares it.
void AccountIndex::Delete(int n) {
  file_.CheckRecord(n, Count(), "cannot delete");
  std::string records = WholeRecords();
  std::string registerFile = RegisterFileOf(AccountRecord{records.substr(OffsetOf(n), kAccountRecordSize)});
  bool shared = false;
  for (int other = 1; other <= Count() && !shared; ++other) {
    AccountRecord record{records.substr(OffsetOf(other), kAccountRecordSize)};
    shared = other != n && !registerFile.empty() && RegisterFileOf(record) == registerFile;
  }
  std::vector<int> kept;
  for (int other = 1; other <= Count(); ++other)
    if (other != n) kept.push_back(other);
  if (!registerFile.empty() && !shared) CheckPlainFile(registerFile);
  file_.Replace(file_.Reordered(records, kept));
  if (!registerFile.empty() && !shared) RemoveFile(registerFile);
}

// The first free name from the clock's figures.
std::string AccountIndex::NewRegisterName(const DateTime& now) const {
  long value = ((static_cast<long>(now.day % 100) * 100 + now.month % 100) * 100 + now.minute % 100) * 100 +
               now.second % 100;
  std::string records = WholeRecords();
  for (long tries = 0; tries <= 99999999L; ++tries) {
    std::string name = EightDigits(value);
    bool used = FileExists(name + ".Dat");
    for (int n = 1; n <= Count() && !used; ++n)
      used = records.compare(OffsetOf(n) + kRegisterName.offset, kRegisterName.width, name) == 0;
    if (!used) return name;
    value = value == 99999999L ? 0 : value + 1;
  }
  ThrowFatal(kErrDiskFull, "no free register name is left", IndexFileName);
}
