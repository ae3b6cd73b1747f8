// The account index: "Pennyrol.Dex" of 200-byte account records kept in
// Type Card order, the record buffer every screen shares, the home screen,
// the entry form, account deletion and the start-up shortcut.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// ---- The account record ---------------------------------------------------

constexpr int kAccountRecordSize = 200;

// Field numbers in record order.
enum AccountField : int {
  TypeCardField = 0, IssuingBankField, CardHolderField, AccountNumberField,
  ExpirationDateField, CreditLimitField, CustomerServiceField, LostStolenField,
  DosPasswordField, CommentField, RegisterNameField,
};
constexpr int kAccountFieldCount = 11;
constexpr int kAccountFieldOffset[kAccountFieldCount] = {0, 16, 38, 60, 78, 84, 92, 112, 132, 152, 192};
constexpr int kAccountFieldWidth[kAccountFieldCount] = {16, 22, 22, 18, 6, 8, 20, 20, 20, 40, 8};

// One 200-byte record, kept as its exact bytes.
struct AccountRecord {
  std::string bytes = std::string(kAccountRecordSize, ' ');
  // The field as stored, full width with its trailing blanks.
  std::string Field(int field) const;
  // Stores `value` blank-padded or cut to the field's width.
  void SetField(int field, const std::string& value);
};

// ---- Shared state ---------------------------------------------------------

extern AccountRecord CurrentRecord;
extern int16_t NumAccounts;
extern int16_t CurrentAccount;
extern std::string RegisterFileName;
extern bool AddingAccount;
extern bool ModifyingAccount;
extern bool RedrawIndex;

// ---- The index file -------------------------------------------------------

// Ends the run with one line naming the folder when the index cannot be
// opened for writing there (a read-only mount, a folder without write
// permission); nothing is shown or changed before.
void RefuseUnwritableFolder();
void OpenIndexFile();
void CloseIndexFile();
void ReadAccount(int n);
void WriteAccount(int n);
// Places a new account (ten typed values and its register name) at its
// sorted place, after equal Type Cards; returns the position.
int InsertAccount(const std::vector<std::string>& values, const std::string& registerName);
void ResortIndex();
void RewriteIndex(const std::vector<int>& positions);
// A fresh register name from the clock (day, month, minute, second), stepped
// on past names that an account or a file of the folder already has.
std::string NewRegisterName();

// The most accounts the index screen can count and the form will add.
constexpr int kMaxAccounts = 999;

// ---- Screens --------------------------------------------------------------

[[noreturn]] void AccountIndexScreen();
void EditAccountForm(int16_t& currentAccount);
void DeleteAccount(int16_t& currentAccount);
// Opens the register of the first account whose DosPassword holds the text.
void OpenAccountFromCommandLine(const std::string& text);
// Sets RegisterFileName from CurrentRecord and runs the register screen,
// refusing (AlarmSound) a register name that is not a plain file name.
void OpenCurrentRegister();
