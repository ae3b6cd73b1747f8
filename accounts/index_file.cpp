// The account module's side of the index file: the record buffer that the
// screens share, loaded from and written to the index of the run.
#include <cstddef>
#include <string>
#include <vector>

#include "accounts/accounts.h"
#include "accounts/accounts_internal.h"
#include "base/text.h"
#include "screen/screen.h"
#include "session/session.h"
#include "storage/index_file.h"

// Opens (creating when missing) the index and counts its records.
void OpenIndexFile(Session& s) { s.Index.Open(); }

// Loads record n into CurrentRecord.
void ReadAccount(Session& s, int n) { s.CurrentRecord = s.Index.Read(n); }

// Writes CurrentRecord as record n; n = the count + 1 appends over any
// incomplete tail. The count is the caller's to raise.
void WriteAccount(Session& s, int n) { s.Index.Write(n, s.CurrentRecord); }

// Puts a new account at its sorted place; CurrentRecord becomes the new one.
int InsertAccount(Session& s, const std::vector<std::string>& values, const std::string& registerName) {
  return s.Index.Insert(values, registerName, s.CurrentRecord);
}

// Writes CurrentRecord as record n and re-sorts, in one replacement.
void WriteAccountResorted(Session& s, int n) { s.Index.WriteResorted(n, s.CurrentRecord); }

// A register name from the clock of this run.
std::string NewRegisterName(Toolkit& tk, Session& s) { return s.Index.NewRegisterName(tk.Device().Now()); }

// The account before the deleted one is shown next; an index left empty
// has nothing to show and is drawn anew.
bool DeleteAccount(Session& s) {
  s.Index.Delete(s.CurrentAccount);
  if (s.CurrentAccount > 1) --s.CurrentAccount;
  return s.Index.Count() == 0;
}

// Takes the register named by CurrentRecord, refusing a register name that
// would not name a plain file of this folder.
bool ChooseCurrentRegister(Toolkit& tk, Session& s) {
  std::string registerFile = RegisterFileOf(s.CurrentRecord);
  if (registerFile.empty()) {
    tk.AlarmSound();
    return false;
  }
  s.RegisterFileName = registerFile;
  return true;
}

// The start-up shortcut: the first account, in file order, whose whole
// DosPassword field holds the text, both upper-cased, has its register
// opened by the shell before the index is shown.
Outcome OpenAccountFromCommandLine(Toolkit& tk, Session& s, const std::string& text) {
  size_t start = text.find_first_not_of(' ');
  if (start == std::string::npos || s.Index.Count() == 0) return Outcome::Closed;
  std::string wanted = UpperCase(text.substr(start));
  for (int n = 1; n <= s.Index.Count(); ++n) {
    ReadAccount(s, n);
    if (UpperCase(s.CurrentRecord.Field(DosPasswordField)).find(wanted) != std::string::npos)
      return ChooseCurrentRegister(tk, s) ? Outcome::OpenRegister : Outcome::Closed;
  }
  return Outcome::Closed;
}
