// Shared fixture of the account index tests: a fresh folder and session,
// and records built byte by byte in the test, independent of the code
// under test.
#pragma once

#include "accounts/accounts.h"
#include "support/index_folder.h"

using AccountsTest = IndexFolder;
