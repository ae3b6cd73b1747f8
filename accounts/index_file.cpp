// The index file "Pennyrol.Dex": 200-byte account records in Type Card
// order, read and written one record at a time through CurrentRecord. Every
// change that moves records builds the new file whole and hands it to
// ReplaceFile, so a kill leaves either the old or the new index.
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <cstdint>
#include <cstdio>
#include <utility>

#include "accounts/accounts.h"
#include "accounts/accounts_internal.h"
#include "register/register.h"
#include "screen/platform/files.h"
#include "screen/screen.h"
#include "shell/shell.h"

AccountRecord CurrentRecord;
int16_t NumAccounts = 0;
int16_t CurrentAccount = 0;
std::string RegisterFileName;
bool AddingAccount = false;
bool ModifyingAccount = false;
bool RedrawIndex = false;

const std::string kIndexTempName = "Temp.Dex";

namespace {
// Nothing outside the file layer holds the file open; the flag only says
// whether the index may be read and written now.
bool g_indexOpen = false;

// Ends the run unless the index is open and record n exists (or is the one
// just past the end, for an append).
void CheckRecordNumber(int n, int last, const std::string& what) {
  if (!g_indexOpen) FatalError(kErrDeviceIo, what + ": the index is not open", IndexFileName);
  if (n < 1 || n > last) FatalError(kErrReadPastEnd, what + " record " + std::to_string(n), IndexFileName);
}

// The first NumAccounts whole records of the file as they stand on disk.
std::string WholeRecords() {
  std::string bytes = ReadWholeFile(IndexFileName).value_or(std::string());
  size_t wanted = static_cast<size_t>(NumAccounts) * kAccountRecordSize;
  if (bytes.size() < wanted) FatalError(kErrReadPastEnd, "the index became shorter", IndexFileName);
  bytes.resize(wanted);
  return bytes;
}

// Record n (1-based) out of a whole-file copy.
std::string RecordOf(const std::string& records, int n) {
  return records.substr(static_cast<size_t>(n - 1) * kAccountRecordSize, kAccountRecordSize);
}

// The Type Card of a record as stored, trailing blanks included.
std::string TypeCardOf(const std::string& record) {
  return record.substr(kAccountFieldOffset[TypeCardField], kAccountFieldWidth[TypeCardField]);
}

// The register file of a record: its RegisterName and ".Dat", or nothing
// when that would not be a plain name of this folder.
std::string RegisterFileOf(const AccountRecord& record) {
  std::string name = record.Field(RegisterNameField);
  if (TrimRight(name).empty() || !IsPlainFileName(name + ".Dat")) return std::string();
  return name + ".Dat";
}

// Where record n (1-based) starts in a whole-file copy.
size_t OffsetOf(int n) { return static_cast<size_t>(n - 1) * kAccountRecordSize; }

// The 16-byte Type Card of record n as two numbers, most significant byte
// first, whose order is the order of the texts (character codes from the
// left).
std::pair<uint64_t, uint64_t> PackedTypeCard(const std::string& records, int n) {
  size_t at = OffsetOf(n) + kAccountFieldOffset[TypeCardField];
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
  static_assert(kAccountFieldWidth[TypeCardField] == 16, "a Type Card packs into two numbers");
  std::vector<std::pair<std::pair<uint64_t, uint64_t>, int>> table;
  table.reserve(static_cast<size_t>(NumAccounts));
  for (int n = 1; n <= NumAccounts; ++n) table.emplace_back(PackedTypeCard(records, n), n);
  std::stable_sort(table.begin(), table.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<int> positions;
  positions.reserve(table.size());
  for (const auto& entry : table) positions.push_back(entry.second);
  return positions;
}

// The records at the listed positions, in that order.
std::string Reordered(const std::string& records, const std::vector<int>& positions) {
  std::string rebuilt;
  for (int n : positions) CheckRecordNumber(n, NumAccounts, "cannot copy");
  rebuilt.reserve(positions.size() * kAccountRecordSize);
  for (int n : positions) rebuilt.append(records, OffsetOf(n), kAccountRecordSize);
  return rebuilt;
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
  return record.substr(kAccountFieldOffset[field], kAccountFieldWidth[field]);
}

// Stores a value blank-padded or cut to the field's width.
void AccountRecord::SetField(int field, const std::string& value) {
  bytes = PadTo(bytes, kAccountRecordSize);
  bytes.replace(kAccountFieldOffset[field], kAccountFieldWidth[field],
                PadTo(value, kAccountFieldWidth[field]));
}

// The check comes before the title page: a folder that only allows reading
// would otherwise end the run at its first change, or at the index's
// creation, with the user's work of the session lost.
void RefuseUnwritableFolder() {
  int err = WriteRefusal(IndexFileName);
  if (err == 0) return;
  char cwd[4096];
  std::string folder = ::getcwd(cwd, sizeof cwd) != nullptr ? cwd : ".";
  FatalError(kErrPermission,
             "this folder cannot be written: " + IndexFileName + " cannot be opened for writing (" +
                 std::strerror(err) + ") in",
             folder);
}

// Opens (creating when missing) the index and counts its whole records. A
// "Temp.Dex" found here is the remnant of a killed rewrite whose index is
// intact, so it is dropped.
void OpenIndexFile() {
  CreateIfMissing(IndexFileName);
  RemoveFile(kIndexTempName);
  int64_t records = FileLength(IndexFileName) / kAccountRecordSize;
  NumAccounts = static_cast<int16_t>(std::min<int64_t>(records, INT16_MAX));
  g_indexOpen = true;
}

// Marks the index closed; QuitProgram calls it before ending the run.
void CloseIndexFile() { g_indexOpen = false; }

// Loads record n into CurrentRecord.
void ReadAccount(int n) {
  CheckRecordNumber(n, NumAccounts, "cannot read");
  std::string bytes = ReadAtOffset(IndexFileName, static_cast<int64_t>(n - 1) * kAccountRecordSize,
                                   kAccountRecordSize);
  if (bytes.size() != static_cast<size_t>(kAccountRecordSize))
    FatalError(kErrReadPastEnd, "cannot read record " + std::to_string(n), IndexFileName);
  CurrentRecord.bytes = bytes;
}

// Writes CurrentRecord as record n; n = NumAccounts + 1 appends over any
// incomplete tail. The count is the caller's to raise.
void WriteAccount(int n) {
  CheckRecordNumber(n, NumAccounts + 1, "cannot write");
  WriteAtOffset(IndexFileName, static_cast<int64_t>(n - 1) * kAccountRecordSize,
                PadTo(CurrentRecord.bytes, kAccountRecordSize));
}

// Puts a new account after every record whose Type Card does not sort after
// it. The whole new file replaces the old one in one step; an incomplete
// tail is dropped on the way.
int InsertAccount(const std::vector<std::string>& values, const std::string& registerName) {
  std::string records = WholeRecords();
  std::string typed = values.empty() ? std::string() : values[0];
  int position = NumAccounts + 1;
  for (int n = 1; n <= NumAccounts; ++n) {
    if (TrimRight(TypeCardOf(RecordOf(records, n))) > typed) {
      position = n;
      break;
    }
  }
  CurrentRecord = AccountRecord{};
  for (int field = 0; field < kAccountFieldCount - 1; ++field)
    CurrentRecord.SetField(field, field < static_cast<int>(values.size()) ? values[field] : "");
  CurrentRecord.SetField(RegisterNameField, registerName);
  records.insert(static_cast<size_t>(position - 1) * kAccountRecordSize, CurrentRecord.bytes);
  ReplaceFile(IndexFileName, kIndexTempName, records);
  OpenIndexFile();
  return position;
}

// Re-sorts the file by the stored Type Card; equal cards keep their order.
void ResortIndex() { RewriteIndex(TypeCardOrder(WholeRecords())); }

// Rebuilds the file from the listed old positions, in that order, through
// "Temp.Dex", and reopens it.
void RewriteIndex(const std::vector<int>& positions) {
  ReplaceFile(IndexFileName, kIndexTempName, Reordered(WholeRecords(), positions));
  OpenIndexFile();
}

// Writes CurrentRecord as record n and re-sorts, in one replacement of the
// file: a kill in between can never leave the changed record out of order.
void WriteAccountResorted(int n) {
  CheckRecordNumber(n, NumAccounts, "cannot write");
  std::string records = WholeRecords();
  records.replace(static_cast<size_t>(n - 1) * kAccountRecordSize, kAccountRecordSize,
                  PadTo(CurrentRecord.bytes, kAccountRecordSize));
  ReplaceFile(IndexFileName, kIndexTempName, Reordered(records, TypeCardOrder(records)));
  OpenIndexFile();
}

// A register name from the clock (day, month, minute, second), stepped on
// until no account uses it and no file of that name is in the folder.
std::string NewRegisterName() {
  DateTime now = ThePlatform().Now();
  long value = ((static_cast<long>(now.day % 100) * 100 + now.month % 100) * 100 +
                now.minute % 100) * 100 + now.second % 100;
  std::string records = WholeRecords();
  for (long tries = 0; tries <= 99999999L; ++tries) {
    std::string name = EightDigits(value);
    bool used = FileExists(name + ".Dat");
    for (int n = 1; n <= NumAccounts && !used; ++n)
      used = records.compare(OffsetOf(n) + kAccountFieldOffset[RegisterNameField],
                             kAccountFieldWidth[RegisterNameField], name) == 0;
    if (!used) return name;
    value = value == 99999999L ? 0 : value + 1;
  }
  FatalError(kErrDiskFull, "no free register name is left", IndexFileName);
}

// Deletes the shown account: first its record, in one replacement of the
// index, then its register file, so that a run killed in between leaves at
// most a register no account names, never an account without its register.
// A register file that another account also names is kept for that account.
void DeleteAccount(int16_t& currentAccount) {
  CheckRecordNumber(currentAccount, NumAccounts, "cannot delete");
  std::string registerFile = RegisterFileOf(CurrentRecord);
  std::string records = WholeRecords();
  bool shared = false;
  for (int n = 1; n <= NumAccounts && !shared; ++n) {
    AccountRecord other{RecordOf(records, n)};
    shared = n != currentAccount && !registerFile.empty() && RegisterFileOf(other) == registerFile;
  }
  std::vector<int> kept;
  for (int n = 1; n <= NumAccounts; ++n)
    if (n != currentAccount) kept.push_back(n);
  RewriteIndex(kept);
  if (!registerFile.empty() && !shared) RemoveFile(registerFile);
  if (currentAccount > 1) --currentAccount;
  if (NumAccounts == 0) RedrawIndex = true;
}

// Opens the register named by CurrentRecord, refusing a register name that
// would not name a plain file of this folder.
void OpenCurrentRegister() {
  std::string registerFile = RegisterFileOf(CurrentRecord);
  if (registerFile.empty()) {
    AlarmSound();
    return;
  }
  RegisterFileName = registerFile;
  RegisterScreen();
}

// The start-up shortcut: the first account, in file order, whose whole
// DosPassword field holds the text, both upper-cased, opens its register.
void OpenAccountFromCommandLine(const std::string& text) {
  size_t start = text.find_first_not_of(' ');
  if (start == std::string::npos || NumAccounts == 0) return;
  std::string wanted = UpperCase(text.substr(start));
  for (int n = 1; n <= NumAccounts; ++n) {
    ReadAccount(n);
    if (UpperCase(CurrentRecord.Field(DosPasswordField)).find(wanted) != std::string::npos) {
      OpenCurrentRegister();
      return;
    }
  }
}
