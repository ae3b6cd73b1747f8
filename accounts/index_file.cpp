// The account module's side of the index file: the record buffer that the
// screens share, loaded from and written to the index of the run.
#include <cstdint>

#include "accounts/accounts.h"
#include "accounts/accounts_internal.h"
#include "register/register.h"
#include "screen/screen.h"
#include "base/fatal_error.h"
#include "base/settings.h"
#include "base/text.h"

// Opens (creating when missing) the index and counts its records.
void OpenIndexFile() { TheSession().Index.Open(); }

// Marks the index closed; the end of the run calls it.
void CloseIndexFile() { TheSession().Index.Close(); }

// Loads record n into CurrentRecord.
void ReadAccount(int n) { TheSession().CurrentRecord = TheSession().Index.Read(n); }

// Writes CurrentRecord as record n; n = the count + 1 appends over any
// incomplete tail. The count is the caller's to raise.
void WriteAccount(int n) { TheSession().Index.Write(n, TheSession().CurrentRecord); }

// Puts a new account at its sorted place; CurrentRecord becomes the new one.
int InsertAccount(const std::vector<std::string>& values, const std::string& registerName) {
  return TheSession().Index.Insert(values, registerName, TheSession().CurrentRecord);
}

// Re-sorts the file by the stored Type Card.
void ResortIndex() { TheSession().Index.Resort(); }

// Rebuilds the file from the listed old positions, in that order.
void RewriteIndex(const std::vector<int>& positions) { TheSession().Index.Rewrite(positions); }

// Writes CurrentRecord as record n and re-sorts, in one replacement.
void WriteAccountResorted(int n) { TheSession().Index.WriteResorted(n, TheSession().CurrentRecord); }

// A register name from the clock of this run.
std::string NewRegisterName() { return TheSession().Index.NewRegisterName(ThePlatform().Now()); }

// Deletes the shown account with its register; the account before it is
// shown next, and an index left empty is drawn anew.
void DeleteAccount(int16_t& currentAccount) {
  TheSession().Index.Delete(currentAccount);
  if (currentAccount > 1) --currentAccount;
  if (TheSession().Index.Count() == 0) TheSession().RedrawIndex = true;
}

// Opens the register named by CurrentRecord, refusing a register name that
// would not name a plain file of this folder.
void OpenCurrentRegister() {
  std::string registerFile = RegisterFileOf(TheSession().CurrentRecord);
  if (registerFile.empty()) {
    AlarmSound();
    return;
  }
  TheSession().RegisterFileName = registerFile;
  RegisterScreen();
}

// The start-up shortcut: the first account, in file order, whose whole
// DosPassword field holds the text, both upper-cased, opens its register.
void OpenAccountFromCommandLine(const std::string& text) {
  size_t start = text.find_first_not_of(' ');
  if (start == std::string::npos || TheSession().Index.Count() == 0) return;
  std::string wanted = UpperCase(text.substr(start));
  for (int n = 1; n <= TheSession().Index.Count(); ++n) {
    ReadAccount(n);
    if (UpperCase(TheSession().CurrentRecord.Field(DosPasswordField)).find(wanted) != std::string::npos) {
      OpenCurrentRegister();
      return;
    }
  }
}
