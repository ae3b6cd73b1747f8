// The command-line modes that move data in and out of the folder's
// registers without the screens: an export of the accounts as CSV or as a
// journal, and an import of a bank statement into one account's register.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "exchange/exchange.h"

struct ExchangeCommand {
  std::string exportFormat;  // "csv" or "ledger"; empty when importing
  std::string importFile;    // the statement; empty when exporting
  bool accountGiven = false;
  std::string account;  // the text that picks the account(s)
  std::string output;   // the export's file; empty: standard output
  bool dryRun = false;
  bool undo = false;       // take the statement's lines out again
  bool keepSigns = false;  // import a statement of mostly credits as it is
  StatementOptions statement;
  std::optional<std::string> paymentsFrom;  // the journal's bank account
  std::optional<std::string> commodity;     // the journal's commodity
};

// What a mode says: the export itself (when it goes to standard output)
// and the lines for the user, each ending in a newline.
struct ExchangeOutput {
  std::string out;
  std::string err;
};

// Why the options of an export or import do not go together, or nothing.
std::string ExchangeUsageProblem(const ExchangeCommand& command);

// Takes the folder's lock for the rest of the run; false when another
// process holds it.
using FolderLock = std::function<bool()>;

// Runs the export or import in the current folder. With `lockFolder` the
// mode takes the folder's lock itself, an import only once its statement
// is read; without it the caller holds the lock already. Returns the exit
// status: 0 done, 1 a refused file, a data error or the lock held
// elsewhere (nothing written), 2 a usage error.
int RunExchange(const ExchangeCommand& command, ExchangeOutput& output,
                const FolderLock& lockFolder = nullptr);

// A text for the user's terminal: control characters (C0, DEL and the C1
// controls) and bytes that are not UTF-8 shown as visible escapes ("\x1B",
// "\u009B"), every other character as it is.
std::string VisibleText(std::string_view text);
