// The export and import modes: choosing the accounts, reading the index,
// the registers and the statement, and writing the one file each mode
// writes. The work on the bytes is the exchange library's.
#include "exchange/exchange_modes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>

#include "base/cp437.h"
#include "base/fatal_error.h"
#include "base/settings.h"
#include "base/text.h"
#include "platform/files.h"
#include "storage/index_file.h"
#include "storage/register_file.h"

namespace {

const char kRegisterTempName[] = "Temp.Dat";

// An account of the index as the modes see it.
struct Account {
  AccountRecord record;
  std::string registerFile;  // empty when the record names no plain file
};

// ---- The folder -----------------------------------------------------------

// The accounts of the index as they stand, read without opening the index
// for writing: an export in a folder without one leaves none behind.
std::vector<Account> ReadAccounts() {
  std::string bytes = ReadWholeFile(IndexFileName).value_or(std::string());
  std::vector<Account> accounts;
  for (size_t at = 0; at + kAccountRecordSize <= bytes.size(); at += kAccountRecordSize) {
    Account account;
    account.record.bytes = bytes.substr(at, kAccountRecordSize);
    account.registerFile = RegisterFileOf(account.record);
    accounts.push_back(std::move(account));
  }
  return accounts;
}

std::string ReadRegister(const std::string& name) { return ReadWholeFile(name).value_or(std::string()); }

void ReplaceRegister(const std::string& name, const std::string& bytes) {
  ReplaceFile(name, kRegisterTempName, bytes);
}

// ---- Messages -------------------------------------------------------------

std::string Line(const std::string& text) { return ProgName + ": " + text + "\n"; }

std::string Shown(const AccountRecord& record, int field) { return Cp437ToUtf8(TrimRight(record.Field(field))); }

// "VISA 4000 1234 5678 9010 (21121345.Dat)": how an account is named to the user.
std::string Named(const Account& account) {
  std::string number = Shown(account.record, AccountNumberField);
  return Shown(account.record, TypeCardField) + (number.empty() ? "" : " " + number) + " (" +
         (account.registerFile.empty() ? "no register" : account.registerFile) + ")";
}

std::string Listed(const std::vector<const Account*>& accounts) {
  std::string list;
  for (const Account* account : accounts) list += "  " + Named(*account) + "\n";
  return list;
}

// "FILE:LINE: message", or "FILE: message" for the whole file.
std::string Refusal(const std::string& file, const ExchangeError& error) {
  return Line(file + (error.line > 0 ? ":" + std::to_string(error.line) : "") + ": " + error.message);
}

// ---- Choosing accounts ----------------------------------------------------

// The accounts that the text picks (AccountMatches).
std::vector<const Account*> Matching(const std::vector<Account>& accounts, const std::string& text) {
  std::vector<const Account*> found;
  for (const Account& account : accounts)
    if (AccountMatches(account.record, text)) found.push_back(&account);
  return found;
}

// The accounts a mode works on, or the refusal listing the candidates.
bool Choose(const ExchangeCommand& command, const std::vector<Account>& accounts, bool justOne,
            std::vector<const Account*>& chosen, ExchangeOutput& output) {
  std::vector<const Account*> all;
  for (const Account& account : accounts) all.push_back(&account);
  chosen = command.accountGiven ? Matching(accounts, command.account) : all;
  if (chosen.empty()) {
    output.err += Line("no account matches \"" + command.account + "\"" +
                       (all.empty() ? "; there are no accounts in this folder" : "; the accounts are:"));
    output.err += Listed(all);
    return false;
  }
  if (justOne && chosen.size() > 1) {
    output.err += Line(std::to_string(chosen.size()) + " accounts match \"" + command.account +
                       "\"; --account must pick one of:");
    output.err += Listed(chosen);
    return false;
  }
  return true;
}

// ---- Files named on the command line --------------------------------------

bool ReadNamedFile(const std::string& name, std::string& bytes, ExchangeOutput& output) {
  int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    output.err += Line("cannot read " + name + ": " + std::strerror(errno));
    return false;
  }
  // Read straight into place, with room for the whole of a plain file and
  // one byte more, so that its end is seen without growing the text.
  struct stat status {};
  if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && status.st_size > 0)
    bytes.reserve(static_cast<size_t>(status.st_size) + 1);
  for (;;) {
    const size_t had = bytes.size();
    if (bytes.capacity() == had) bytes.reserve(std::max<size_t>(2 * had, 65536));
    bytes.resize(bytes.capacity());
    ssize_t n = ::read(fd, bytes.data() + had, bytes.size() - had);
    int err = errno;
    bytes.resize(had + static_cast<size_t>(std::max<ssize_t>(n, 0)));
    if (n < 0 && err == EINTR) continue;
    if (n < 0) {
      output.err += Line("cannot read " + name + ": " + std::strerror(err));
      ::close(fd);
      return false;
    }
    if (n == 0) break;
  }
  ::close(fd);
  return true;
}

// Writes bytes whole to an open file; false, with errno set, when it cannot.
bool WriteAll(int fd, const std::string& bytes) {
  for (size_t done = 0; done < bytes.size();) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = EIO;
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}

// Writes the export whole beside its name and renames it over, so that a
// failed export never leaves half a file under the name asked for. The
// temporary file gets a fresh name of its own, made exclusively: a link or
// file planted under a name known in advance is never written through.
bool ReplaceNamedFile(const std::string& name, const std::string& bytes, ExchangeOutput& output) {
  std::string temp = name + ".XXXXXX";
  int fd = ::mkostemp(temp.data(), O_CLOEXEC);
  bool ok = fd >= 0;
  int err = ok ? 0 : errno;
  if (ok) {
    // mkostemp makes the file owner-only; an export gets the modes any new
    // file of the user gets.
    mode_t mask = ::umask(0);
    ::umask(mask);
    ok = ::fchmod(fd, 0666 & ~mask) == 0;
  }
  ok = ok && WriteAll(fd, bytes);
  ok = ok && ::fsync(fd) == 0;
  if (err == 0 && !ok) err = errno;
  if (fd >= 0) ok = ::close(fd) == 0 && ok;
  ok = ok && ::rename(temp.c_str(), name.c_str()) == 0;
  if (!ok) {
    if (err == 0) err = errno;
    if (fd >= 0) ::unlink(temp.c_str());
    output.err += Line("cannot write " + name + ": " + std::strerror(err != 0 ? err : EIO));
  }
  return ok;
}

// True when `name` is, or would be, one of the folder's own files: the
// index, a register an account names, a temporary file, the printer file
// or the manual. An export over one of them would destroy the records.
bool NamesAFileOfTheFolder(const std::string& name, const std::vector<Account>& accounts) {
  std::filesystem::path path(name);
  std::filesystem::path parent = path.has_parent_path() ? path.parent_path() : ".";
  struct stat there {}, here {};
  if (::stat(parent.c_str(), &there) != 0 || ::stat(".", &here) != 0) return false;
  if (there.st_dev != here.st_dev || there.st_ino != here.st_ino) return false;
  std::string base = path.filename().string();
  for (const std::string& own : {IndexFileName, std::string("Temp.Dex"), std::string(kRegisterTempName),
                                 std::string("Pennyrol.Prn"), HelpFileName})
    if (base == own) return true;
  for (const Account& account : accounts)
    if (base == account.registerFile) return true;
  return false;
}

// The export to the file named by --output: a plain file (or a new name)
// is replaced whole; a FIFO, a terminal or a device such as /dev/stdout
// is written to as it is, never replaced by a plain file.
bool WriteNamedFile(const std::string& name, const std::string& bytes, const std::vector<Account>& accounts,
                    ExchangeOutput& output) {
  if (NamesAFileOfTheFolder(name, accounts)) {
    output.err += Line("--output " + name + " is one of the folder's own files; nothing written");
    return false;
  }
  struct stat status {};
  if (::stat(name.c_str(), &status) != 0 || S_ISREG(status.st_mode))
    return ReplaceNamedFile(name, bytes, output);
  if (S_ISDIR(status.st_mode)) {
    output.err += Line("cannot write " + name + ": it is a folder");
    return false;
  }
  int fd = ::open(name.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
  bool ok = fd >= 0 && WriteAll(fd, bytes);
  int err = errno;
  if (fd >= 0) ok = ::close(fd) == 0 && ok;
  if (!ok) output.err += Line("cannot write " + name + ": " + std::strerror(err != 0 ? err : EIO));
  return ok;
}

// ---- The modes ------------------------------------------------------------

int Export(const ExchangeCommand& command, ExchangeOutput& output) {
  std::vector<Account> accounts = ReadAccounts();
  std::vector<const Account*> chosen;
  if (command.accountGiven && !Choose(command, accounts, false, chosen, output)) return 1;
  if (!command.accountGiven)
    for (const Account& account : accounts) chosen.push_back(&account);
  std::vector<ExportAccount> exported;
  exported.reserve(chosen.size());
  for (const Account* account : chosen) {
    exported.push_back(ExportAccount{account->record.Field(TypeCardField), account->record.Field(AccountNumberField),
                                     account->registerFile,
                                     account->registerFile.empty() ? std::string() : ReadRegister(account->registerFile)});
  }
  std::string text;
  std::optional<ExchangeError> error =
      command.exportFormat == "csv" ? WriteCsv(exported, text) : WriteLedger(exported, text);
  if (error) {
    output.err += Refusal(error->file, *error);
    return 1;
  }
  if (command.output.empty()) {
    output.out += text;
    return 0;
  }
  return WriteNamedFile(command.output, text, accounts, output) ? 0 : 1;
}

std::string DecisionLine(const ImportDecision& decision, const StatementLine& line) {
  char date[16];
  std::snprintf(date, sizeof date, "%04d-%02d-%02d", line.year, line.month, line.day);
  std::string amount = DecimalText(line.amount);
  if (amount.size() < 12) amount.insert(0, 12 - amount.size(), ' ');
  return std::string(decision.added ? "add " : "skip") + "  line " + std::to_string(line.line) + "  " + date +
         "  " + amount + "  " + line.type + "  " + Cp437ToUtf8(TrimRight(line.description)) +
         "\n";
}

int Import(const ExchangeCommand& command, ExchangeOutput& output) {
  std::string bytes;
  if (!ReadNamedFile(command.importFile, bytes, output)) return 1;
  // The account and its register come first, so that each line goes into
  // the plan as it is read and the statement's lines are never kept (but
  // for a dry run's listing); what goes wrong there is told only once the
  // whole statement reads well, as a statement that cannot be read is the
  // first thing to mend.
  std::vector<Account> accounts;
  std::vector<const Account*> chosen;
  ExchangeOutput choice;
  bool chose = false;
  std::string registerBytes;
  std::exception_ptr failure;
  try {
    accounts = ReadAccounts();
    chose = Choose(command, accounts, true, chosen, choice);
    if (chose && !chosen.front()->registerFile.empty()) registerBytes = ReadRegister(chosen.front()->registerFile);
  } catch (const FatalFailure&) {
    failure = std::current_exception();
  }
  const bool planning = !failure && chose && !chosen.front()->registerFile.empty();
  ImportPlanner planner(registerBytes, command.dryRun);
  std::vector<StatementLine> listed;
  std::optional<ExchangeError> refusal =
      ReadStatementLines(bytes, command.statement, [&](const StatementLine& line) {
        if (command.dryRun) listed.push_back(line);
        return planning && planner.Add(line);
      });
  if (refusal) {
    output.err += Refusal(command.importFile, *refusal);
    return 1;
  }
  if (failure) std::rethrow_exception(failure);
  if (!chose) {
    output.err += choice.err;
    return 1;
  }
  const Account& account = *chosen.front();
  if (account.registerFile.empty()) {
    output.err += Line(Named(account) + " names no register file of this folder");
    return 1;
  }
  ImportPlan plan = planner.Finish();
  if (plan.error) {
    output.err += Refusal(plan.error->line > 0 ? command.importFile : account.registerFile, *plan.error);
    return 1;
  }
  std::string target = Shown(account.record, TypeCardField) + ", register " + account.registerFile;
  std::string counts = std::to_string(plan.added) + " and skip" + (command.dryRun ? " " : "ped ") +
                       std::to_string(plan.skipped) + " (already in the register) from " + command.importFile +
                       " to " + target;
  if (command.dryRun) {
    for (const ImportDecision& decision : plan.decisions)
      output.out += DecisionLine(decision, listed[decision.index]);
    output.out += Line("would add " + counts + "; nothing written (--dry-run)");
    return 0;
  }
  // Nothing new writes nothing: the register is left as it was.
  if (plan.added > 0) ReplaceRegister(account.registerFile, plan.registerBytes);
  output.out += Line("added " + counts);
  return 0;
}

}  // namespace

std::string ExchangeUsageProblem(const ExchangeCommand& command) {
  bool exporting = !command.exportFormat.empty(), importing = !command.importFile.empty();
  if (exporting && importing) return "--export and --import do not go together";
  if (exporting && command.exportFormat != "csv" && command.exportFormat != "ledger")
    return "--export takes csv or ledger, not \"" + command.exportFormat + "\"";
  if (importing && !command.accountGiven) return "--import needs --account TEXT naming the account";
  if (!exporting && !command.output.empty()) return "--output goes with --export";
  if (!importing && (command.dryRun || command.statement.invert || !command.statement.dateFormat.empty() ||
                     !command.statement.columns.empty()))
    return "--dry-run, --invert, --date-format and --columns go with --import";
  if (!exporting && !importing && command.accountGiven) return "--account goes with --export or --import";
  if (!command.statement.dateFormat.empty())
    if (std::optional<std::string> problem = DateFormatProblem(command.statement.dateFormat))
      return "--date-format: " + *problem;
  if (!command.statement.columns.empty())
    if (std::optional<std::string> problem = ColumnMapProblem(command.statement.columns))
      return "--columns: " + *problem;
  return std::string();
}

int RunExchange(const ExchangeCommand& command, ExchangeOutput& output) {
  std::string problem = ExchangeUsageProblem(command);
  if (!problem.empty()) {
    output.err += Line(problem);
    return 2;
  }
  try {
    return command.importFile.empty() ? Export(command, output) : Import(command, output);
  } catch (const FatalFailure& failure) {
    output.err += failure.Report() + "\n";
    return 1;
  }
}
