// Placeholder definitions until the account index lands.
#include "accounts/accounts.h"
#include "shell/shell.h"
#include "screen/screen.h"

// Holds the account state as globals and reads or changes a record's fields by slicing its bytes
// through the offset and width tables. The index operations have empty bodies, and the home screen
// only waits for a key before quitting.
AccountRecord CurrentRecord;
int16_t NumAccounts = 0;
int16_t CurrentAccount = 0;
std::string RegisterFileName;
bool AddingAccount = false;
bool ModifyingAccount = false;
bool RedrawIndex = false;

std::string AccountRecord::Field(int field) const {
  return bytes.substr(kAccountFieldOffset[field], kAccountFieldWidth[field]);
}
void AccountRecord::SetField(int field, const std::string& value) {
  // Padding to the field's width matters: a shorter replacement would pull every later field off
  // its offset.
  bytes.replace(kAccountFieldOffset[field], kAccountFieldWidth[field],
                PadTo(value, kAccountFieldWidth[field]));
}
void OpenIndexFile() {}
void CloseIndexFile() {}
void ReadAccount(int) {}
void WriteAccount(int) {}
// Reports position 1 whatever the values, storing nothing.
int InsertAccount(const std::vector<std::string>&, const std::string&) { return 1; }
void ResortIndex() {}
void RewriteIndex(const std::vector<int>&) {}
void AccountIndexScreen() {
  WaitForKey();
  QuitProgram();
}
void EditAccountForm(int16_t&) {}
void DeleteAccount(int16_t&) {}
void OpenAccountFromCommandLine(const std::string&) {}
void OpenCurrentRegister() {}
