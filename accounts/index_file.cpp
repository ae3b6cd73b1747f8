// The account module's side of the index file: the record buffer that the
// screens share, loaded from and written to the index of the run.
#include <cstdint>

#include "accounts/accounts.h"
#include "accounts/accounts_internal.h"
#include "register/register.h"
#include "screen/screen.h"
#include "shell/shell.h"

AccountRecord CurrentRecord;
int16_t CurrentAccount = 0;
std::string RegisterFileName;
bool AddingAccount = false;
bool ModifyingAccount = false;
bool RedrawIndex = false;

// The one index of the run.
AccountIndex& TheIndex() {
  static AccountIndex index;
  return index;
}

// Opens (creating when missing) the index and counts its records.
void OpenIndexFile() { TheIndex().Open(); }

// Marks the index closed; QuitProgram calls it before ending the run.
void CloseIndexFile() { TheIndex().Close(); }

// Loads record n into CurrentRecord.
void ReadAccount(int n) { CurrentRecord = TheIndex().Read(n); }

// Writes CurrentRecord as record n; n = the count + 1 appends over any
// incomplete tail. The count is the caller's to raise.
void WriteAccount(int n) { TheIndex().Write(n, CurrentRecord); }

// Puts a new account at its sorted place; CurrentRecord becomes the new one.
int InsertAccount(const std::vector<std::string>& values, const std::string& registerName) {
  return TheIndex().Insert(values, registerName, CurrentRecord);
}

// Re-sorts the file by the stored Type Card.
void ResortIndex() { TheIndex().Resort(); }

// Rebuilds the file from the listed old positions, in that order.
void RewriteIndex(const std::vector<int>& positions) { TheIndex().Rewrite(positions); }

// Writes CurrentRecord as record n and re-sorts, in one replacement.
void WriteAccountResorted(int n) { TheIndex().WriteResorted(n, CurrentRecord); }

// A register name from the clock of this run.
std::string NewRegisterName() { return TheIndex().NewRegisterName(ThePlatform().Now()); }

// Deletes the shown account with its register; the account before it is
// shown next, and an index left empty is drawn anew.
void DeleteAccount(int16_t& currentAccount) {
  TheIndex().Delete(currentAccount);
  if (currentAccount > 1) --currentAccount;
  if (TheIndex().Count() == 0) RedrawIndex = true;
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
  if (start == std::string::npos || TheIndex().Count() == 0) return;
  std::string wanted = UpperCase(text.substr(start));
  for (int n = 1; n <= TheIndex().Count(); ++n) {
    ReadAccount(n);
    if (UpperCase(CurrentRecord.Field(DosPasswordField)).find(wanted) != std::string::npos) {
      OpenCurrentRegister();
      return;
    }
  }
}
