// Shared fixture of the account index tests: a fresh folder and session,
// records built byte by byte in the test, independent of the code under
// test, and the run of the home screen over them.
#pragma once

#include "accounts/accounts.h"
#include "shell/shell.h"
#include "support/index_folder.h"

class AccountsTest : public IndexFolder {
 protected:
  // A fresh run of the home screen over the index on disk, until the key
  // script is used up (-1) or the program ends (its exit status).
  int RunIndex() {
    return Run([&] {
      OpenIndexFile(session);
      RunAccountIndex(tk(), session);
    });
  }
};
