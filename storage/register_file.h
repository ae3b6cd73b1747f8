// A register file: 64-byte transaction records in date order, each with the
// running balance after it, the first one the start record. Every change
// that touches more than one record is built whole in memory and replaces
// the file through "Temp.Dat", so a kill at any moment leaves the register
// either as it was or as it became.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "storage/record_file.h"

// ---- The transaction record -----------------------------------------------

constexpr int kTransactionRecordSize = 64;
constexpr int kMaxRecords = 999;

// Field numbers in record order.
enum TransactionField : int { DateField = 0, TypeField, DescriptionField, AmountField, BalanceField };
// The record layout: each field's offset and width; the two Money fields
// are little-endian two's complement hundredths.
constexpr RecordField kTransactionFields[5] = {{0, 8}, {8, 4}, {12, 36}, {48, 8}, {56, 8}};

// A record's fields where they stand in a register's bytes, for the code
// that works on whole files without decoding each record (the sort, the
// import, the export); `record` points at its 64 bytes.
int64_t MoneyIn(const char* record, RecordField field);
void StoreMoneyIn(char* record, RecordField field, int64_t value);
// The record's DateKey as one number: two of them compare as their keys do.
uint64_t PackedDateKey(const char* record);

struct TransactionRecord {
  std::string date = std::string(8, ' ');  // mm-dd-yy
  std::string type = std::string(4, ' ');
  std::string description = std::string(36, ' ');
  int64_t amount = 0;   // hundredths
  int64_t balance = 0;  // hundredths

  std::string Encode() const;
  static TransactionRecord Decode(const std::string& bytes);  // 64 bytes
};

extern const std::string kStartDescription;  // "*** Start of Electronic Register ***"
extern const std::string kStartType;         // four bytes of value 250
extern const std::string kDeletionMarker;    // "Killed  "

struct TransactionType {
  std::string code;  // four characters
  std::string name;
  bool debit;
};
extern const std::array<TransactionType, 7> TransactionTypeTable;

// The century (19 or 20, from the two-digit year), the year (last two
// characters), month and day (first five).
std::string DateKey(const std::string& date);
// mm-dd-yy from the numeric values of the month, day and year parts of an
// entered date (the year modulo 100).
std::string StoredDate(const std::string& enteredDate);

// ---- The register file ----------------------------------------------------

class AccountRegister {
 public:
  AccountRegister();

  // Opens `fileName`, a plain name of this folder, creating it empty when
  // missing, and counts its whole records; a "Temp.Dat" found here is what
  // a killed rewrite left and is dropped.
  void Open(const std::string& fileName);
  // Counts the records of a register that is only read, creating and
  // dropping nothing.
  void OpenToRead(const std::string& fileName);
  void Close() { file_.Close(); }
  bool IsOpen() const { return file_.IsOpen(); }
  int Count() const { return file_.Count(); }
  const std::string& FileName() const { return file_.Name(); }

  // Record n (1 .. Count()) as it stands on disk.
  TransactionRecord Read(int n) const;
  // Records first .. last in one read (the register window's nine lines).
  std::vector<TransactionRecord> Read(int first, int last) const;
  // Every counted record, read from the file in one go (one read of the
  // whole file costs less than a few reads by record).
  std::vector<TransactionRecord> ReadAll() const;
  // The same records as the file holds their bytes, for the code that
  // works on whole files (the import, the export).
  std::string ReadAllBytes() const;
  // Writes record n in place; n = Count() + 1 appends over any torn tail and
  // counts the new record.
  void Write(int n, const TransactionRecord& record);
  // Brings the balances from record `from` to the end up to date.
  void RecomputeBalances(int from);
  // Rebuilds the register from the listed records, in that order; balances
  // are left as they were copied.
  void Rewrite(const std::vector<int>& sequence);
  // Replaces the whole register by `records` (the start record first, the
  // balances chained) in one step; the import's way in.
  void Replace(const std::vector<TransactionRecord>& records);

  // The changes of the dialogs, each written to disk in one step.
  // Places `record` after every transaction of its date and brings the
  // balances from there on up to date; returns its number.
  int Insert(const TransactionRecord& record);
  // A new stored date for record n, then the re-sort by date with every
  // balance from record 2 on recomputed; the same date writes nothing.
  void ChangeDate(int n, const std::string& storedDate);
  void ChangeDescription(int n, const std::string& description);
  // A typed (unsigned) amount for record n, taking the stored amount's sign.
  void ChangeAmount(int n, int64_t typed);
  // Removes record n (never record 1) and any record left marked
  // "Killed  "; balances are recomputed unless only the last record went.
  void Delete(int n);

 private:
  // Balance(i) = Balance(i - 1) + Amount(i) for i = from .. end of
  // `records`; a balance leaving the 64-bit range fails before anything is
  // written.
  void ChainBalances(std::string& records, int from) const;

  RecordFile file_;
};
