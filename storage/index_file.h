// The account index "Pennyrol.Dex": 200-byte account records kept in Type
// Card order. Every change that moves records builds the new file whole and
// replaces the old one through "Temp.Dex", so a kill leaves either the old
// or the new index.
#pragma once

#include <string>
#include <vector>

#include "base/date_time.h"
#include "storage/record_file.h"

// ---- The account record ---------------------------------------------------

constexpr int kAccountRecordSize = 200;

// Field numbers in record order.
// clang-format off
enum AccountField : int {
  TypeCardField = 0, IssuingBankField, CardHolderField, AccountNumberField,
  ExpirationDateField, CreditLimitField, CustomerServiceField, LostStolenField,
  DosPasswordField, CommentField, RegisterNameField,
};
// clang-format on
constexpr int kAccountFieldCount = 11;
// The record layout: each field's offset and width.
constexpr RecordField kAccountFields[kAccountFieldCount] = {
    {0, 16},  {16, 22},  {38, 22},  {60, 18},  {78, 6},  {84, 8},
    {92, 20}, {112, 20}, {132, 20}, {152, 40}, {192, 8},
};

// One 200-byte record, kept as its exact bytes.
struct AccountRecord {
  std::string bytes = std::string(kAccountRecordSize, ' ');
  // The field as stored, full width with its trailing blanks.
  std::string Field(int field) const;
  // Stores `value` blank-padded or cut to the field's width.
  void SetField(int field, const std::string& value);
};

// The register file of a record: its RegisterName and ".Dat", or nothing
// when that would not be a plain name of this folder.
std::string RegisterFileOf(const AccountRecord& record);

// True when the record's Type Card, issuing bank, card holder, account
// number or register name holds `text` (UTF-8, as typed on a command line),
// compared as the program compares texts, without regard to case: how the
// command-line modes pick their accounts.
bool AccountMatches(const AccountRecord& record, const std::string& text);

// The most accounts the index screen can count and the form will add.
constexpr int kMaxAccounts = 999;

// ---- The index file -------------------------------------------------------

// Fails with one line naming the folder when the index cannot be opened
// for writing there (a read-only mount, a folder without write permission);
// nothing is changed.
void RefuseUnwritableFolder();

class AccountIndex {
 public:
  AccountIndex();

  // Opens (creating when missing) the index and counts its whole records; a
  // "Temp.Dex" found here is the remnant of a killed rewrite and is dropped.
  void Open();
  // Counts the records of an index that is only read, creating and
  // dropping nothing.
  void OpenToRead();
  void Close() { file_.Close(); }
  bool IsOpen() const { return file_.IsOpen(); }
  int Count() const { return file_.Count(); }

  // Record n (1 .. Count()).
  AccountRecord Read(int n) const;
  // Writes record n in place; n = Count() + 1 appends over any incomplete
  // tail without counting it.
  void Write(int n, const AccountRecord& record);
  // Places a new account (ten typed values and its register name) after
  // every record whose Type Card does not sort after the typed one; an
  // incomplete tail is dropped. Returns the position; `inserted` receives
  // the new record.
  int Insert(const std::vector<std::string>& values, const std::string& registerName,
             AccountRecord& inserted);
  // Re-sorts by the stored Type Card; equal cards keep their order.
  void Resort();
  // Rebuilds the file from the listed old positions, in that order.
  void Rewrite(const std::vector<int>& positions);
  // Writes record n and re-sorts, in one replacement of the file, so a kill
  // in between can never leave the changed record out of order.
  void WriteResorted(int n, const AccountRecord& record);
  // Removes record n in one replacement of the index, then its register
  // file unless another account names it too: a kill in between leaves at
  // most a register no account names, never an account without its
  // register.
  void Delete(int n);
  // A register name from `now` (day, month, minute, second), stepped on
  // until no account uses it and no file of that name is in the folder.
  std::string NewRegisterName(const DateTime& now) const;

 private:
  // The counted records as they stand on disk.
  std::string WholeRecords() const;

  RecordFile file_;
};
