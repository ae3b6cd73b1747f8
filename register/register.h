// The account register: register files of 64-byte transaction records with
// running balances, date keys, the register screen and its dialogs (adding,
// modifying, deleting) and the type glossary.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// ---- The transaction record -----------------------------------------------

constexpr int kTransactionRecordSize = 64;
constexpr int kMaxRecords = 999;

struct TransactionRecord {
  std::string date = std::string(8, ' ');          // offset 0, 8 bytes
  std::string type = std::string(4, ' ');          // offset 8, 4 bytes
  std::string description = std::string(36, ' ');  // offset 12, 36 bytes
  int64_t amount = 0;                              // offset 48, LE hundredths
  int64_t balance = 0;                             // offset 56, LE hundredths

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

// ---- The open register ----------------------------------------------------

extern int16_t RecordCount;

void OpenRegisterFile();
void CloseRegisterFile();
TransactionRecord ReadTransaction(int n);
// Records first .. last in one read (the register window's nine lines).
std::vector<TransactionRecord> ReadTransactions(int first, int last);
// Every counted record of the open register, read from the file in one go
// (one read of the whole file costs less than a few reads by record).
std::vector<TransactionRecord> ReadAllTransactions();
void WriteTransaction(int n, const TransactionRecord& record);
void RecomputeBalances(int from);
void RewriteRegister(const std::vector<int>& sequence);
std::string DateKey(const std::string& date);
std::string StoredDate(const std::string& enteredDate);

// The changes of the dialogs, each written to disk in one step.
// Places `record` after every transaction of its date; returns its number.
int InsertTransaction(const TransactionRecord& record);
// A new stored date for record n, then the re-sort by date.
void ChangeTransactionDate(int n, const std::string& storedDate);
void ChangeTransactionDescription(int n, const std::string& description);
// A typed (unsigned) amount for record n, taking the stored amount's sign.
void ChangeTransactionAmount(int n, int64_t typed);
// Removes record n (never record 1) and any record left marked "Killed  ".
void DeleteTransactionRecord(int n);

// ---- The register screen and its window -----------------------------------

extern int16_t HighlightRow;
extern bool GlossaryStandAlone;

void RegisterScreen();
void TypeGlossary();
void AddTransaction();
void ModifyTransaction(int n);
void DeleteTransaction(int n);

// Entry defaults remembered for the whole run, across accounts.
extern std::string LastAddDate;         // stored form; empty means today
extern std::string LastAddDescription;
extern int16_t LastAddType;             // 1..7; 0 is taken as 1
extern int16_t LastModifyField;         // 1..3; 0 is taken as 1
// Draws one line of the register window (rows 9..17) for `record`; the
// balance column is left blank when `showBalance` is false (match list).
void DrawRegisterLine(int row, const TransactionRecord& record, bool highlighted,
                      bool showBalance);
// Blanks the five field areas of one window line.
void BlankRegisterLine(int row);
// Blanks the function-key band on row 19 (72 blanks from column 5).
void BlankFunctionKeyBand();
// Draws one line of the embedded type list (rows 10..16, column 40).
void DrawTypeListLine(int index, bool selected);
