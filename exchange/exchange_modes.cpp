// The export and import modes: choosing the accounts, reading the index,
// the registers and the statement, and writing the one file each mode
// writes. The work on the bytes is the exchange library's.
#include "exchange/exchange_modes.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/cp437.h"
#include "base/fatal_error.h"
#include "base/settings.h"
#include "base/text.h"
#include "exchange/exchange.h"
#include "files/files.h"
#include "storage/index_file.h"
#include "storage/record_file.h"
#include "storage/register_file.h"

namespace {

// An account of the index as the modes see it.
struct Account {
  AccountRecord record;
  std::string registerFile;  // empty when the record names no plain file
};

// ---- The folder -----------------------------------------------------------

// The accounts of the index as they stand; an export in a folder without
// an index leaves none behind.
std::vector<Account> ReadAccounts() {
  std::vector<Account> accounts;
  if (!FileExists(IndexFileName)) return accounts;
  AccountIndex index;
  index.OpenToRead();
  for (int n = 1; n <= index.Count(); ++n) {
    Account account;
    account.record = index.Read(n);
    account.registerFile = RegisterFileOf(account.record);
    accounts.push_back(std::move(account));
  }
  return accounts;
}

// The whole records of a register, as bytes; none when it is missing (the
// program makes its start record when the account is first opened). A
// register `toChange` is opened as the screens open it, so that one they
// would refuse to change is refused before anything is planned.
std::string ReadRegister(const std::string& name, bool toChange) {
  if (!FileExists(name)) return std::string();
  AccountRegister file;
  if (toChange) file.Open(name);
  else file.OpenToRead(name);
  return file.ReadAllBytes();
}

void ReplaceRegister(const std::string& name, const std::string& bytes) {
  std::vector<TransactionRecord> records;
  for (size_t at = 0; at + kTransactionRecordSize <= bytes.size(); at += kTransactionRecordSize)
    records.push_back(TransactionRecord::Decode(bytes.substr(at, kTransactionRecordSize)));
  AccountRegister file;
  file.Open(name);
  file.Replace(records);
}

// ---- Messages -------------------------------------------------------------

std::string Line(const std::string& text) { return ProgName + ": " + VisibleText(text) + "\n"; }

std::string Shown(const AccountRecord& record, int field) {
  return Cp437ToUtf8(TrimRight(record.Field(field)));
}

// "VISA 4000 1234 5678 9010 (21121345.Dat)": how an account is named to the user.
std::string Named(const Account& account) {
  std::string number = Shown(account.record, AccountNumberField);
  return Shown(account.record, TypeCardField) + (number.empty() ? "" : " " + number) + " (" +
         (account.registerFile.empty() ? "no register" : account.registerFile) + ")";
}

std::string Listed(const std::vector<const Account*>& accounts) {
  std::string list;
  for (const Account* account : accounts) list += "  " + VisibleText(Named(*account)) + "\n";
  return list;
}

// "FILE:LINE: message", or "FILE: message" for the whole file.
std::string Refusal(const std::string& file, const ExchangeError& error) {
  std::string text = file;
  if (error.line > 0) text += ':', text += std::to_string(error.line);
  text += ": ";
  text += error.message;
  return Line(text);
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

// The most a statement may hold: room for 999 long lines and many more
// short ones. Anything larger is refused, unread beyond the bound.
constexpr size_t kMostStatementBytes = size_t{8} << 20;
// How long a statement that is not a plain file (a FIFO, a pipe, a
// device) may keep the import waiting for its next bytes.
constexpr int kStatementWaitSeconds = 5;

// Waits until `fd` has bytes to read or has ended; false when nothing came
// in time.
bool AwaitData(int fd) {
  pollfd wanted{fd, POLLIN, 0};
  for (;;) {
    int ready = ::poll(&wanted, 1, kStatementWaitSeconds * 1000);
    if (ready < 0 && errno == EINTR) continue;
    return ready != 0;
  }
}

// Reads the statement named on the command line. It is opened without
// waiting, so a FIFO without a writer cannot hold the import; what is not
// a plain file is read only as its bytes come, each within a few seconds.
// `identity` receives what was opened.
bool ReadNamedFile(const std::string& name, std::string& bytes, struct stat& identity,
                   ExchangeOutput& output) {
  int fd = ::open(name.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0 || ::fstat(fd, &identity) != 0) {
    output.err += Line("cannot read " + name + ": " + std::strerror(errno));
    if (fd >= 0) ::close(fd);
    return false;
  }
  const bool plain = S_ISREG(identity.st_mode);
  const std::string tooLarge = name + ": more than " + std::to_string(kMostStatementBytes >> 20) +
                               " MB, more than any statement of " + std::to_string(kMaxRecords) +
                               " lines holds; nothing imported";
  if (plain && static_cast<uint64_t>(identity.st_size) > kMostStatementBytes) {
    ::close(fd);
    output.err += Line(tooLarge);
    return false;
  }
  // Read straight into place, with room for the whole of a plain file and
  // one byte more, so that its end is seen without growing the text.
  bytes.reserve(plain ? static_cast<size_t>(identity.st_size) + 1 : 65536);
  std::string problem;
  while (problem.empty()) {
    if (!plain && !AwaitData(fd)) {
      problem = "no data came from " + name + " within " + std::to_string(kStatementWaitSeconds) + " seconds";
      break;
    }
    const size_t had = bytes.size();
    if (bytes.capacity() == had)
      bytes.reserve(std::min(std::max<size_t>(2 * had, 65536), kMostStatementBytes + 1));
    bytes.resize(std::min(bytes.capacity(), kMostStatementBytes + 1));
    ssize_t n = ::read(fd, bytes.data() + had, bytes.size() - had);
    int err = errno;
    bytes.resize(had + static_cast<size_t>(std::max<ssize_t>(n, 0)));
    if (n == 0) break;
    if (n < 0 && (err == EINTR || err == EAGAIN)) continue;
    if (n < 0) problem = "cannot read " + name + ": " + std::strerror(err);
    else if (bytes.size() > kMostStatementBytes) problem = tooLarge;
  }
  ::close(fd);
  if (!problem.empty()) output.err += Line(problem);
  return problem.empty();
}

// True when the opened statement is the folder's temporary register or
// index: the import's own rewrite would delete it.
bool IsAFolderTemporaryFile(const struct stat& opened) {
  for (const std::string& name : {std::string("Temp.Dat"), std::string("Temp.Dex")}) {
    struct stat temp {};
    if (::lstat(name.c_str(), &temp) == 0 && temp.st_dev == opened.st_dev && temp.st_ino == opened.st_ino)
      return true;
  }
  return false;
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

// Gives the new file of an export the mode, owner and group of the file
// it replaces (the owner where the process may, as root may), or, for a
// new name, the mode any new file of the user gets: mkostemp makes it
// owner-only.
bool TakeOverModeAndOwner(int fd, const std::string& name) {
  struct stat old {};
  if (::stat(name.c_str(), &old) != 0) {
    mode_t mask = ::umask(0);
    ::umask(mask);
    return ::fchmod(fd, 0666 & ~mask) == 0;
  }
  if (old.st_uid != ::geteuid() || old.st_gid != ::getegid())
    if (::fchown(fd, old.st_uid, old.st_gid) != 0) (void)::fchown(fd, static_cast<uid_t>(-1), old.st_gid);
  return ::fchmod(fd, old.st_mode & 0777) == 0;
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
  if (ok) ok = TakeOverModeAndOwner(fd, name);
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
  struct stat there {
  }, here{};
  if (::stat(parent.c_str(), &there) != 0 || ::stat(".", &here) != 0) return false;
  if (there.st_dev != here.st_dev || there.st_ino != here.st_ino) return false;
  std::string base = path.filename().string();
  for (const std::string& own : {IndexFileName, std::string("Temp.Dex"), std::string("Temp.Dat"),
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

// Takes the folder's lock when the caller has left it to the mode.
bool TakeLock(const FolderLock& lockFolder, ExchangeOutput& output) {
  if (!lockFolder || lockFolder()) return true;
  output.err += Line("another copy is already working in this folder");
  return false;
}

int Export(const ExchangeCommand& command, const FolderLock& lockFolder, ExchangeOutput& output) {
  if (!TakeLock(lockFolder, output)) return 1;
  std::vector<Account> accounts = ReadAccounts();
  std::vector<const Account*> chosen;
  if (command.accountGiven && !Choose(command, accounts, false, chosen, output)) return 1;
  if (!command.accountGiven)
    for (const Account& account : accounts) chosen.push_back(&account);
  std::vector<ExportAccount> exported;
  exported.reserve(chosen.size());
  for (const Account* account : chosen) {
    exported.push_back(ExportAccount{
        account->record.Field(TypeCardField), account->record.Field(AccountNumberField),
        account->registerFile,
        account->registerFile.empty() ? std::string() : ReadRegister(account->registerFile, false)});
  }
  std::string text;
  LedgerOptions ledger;
  if (command.paymentsFrom) ledger.paymentsFrom = *command.paymentsFrom;
  if (command.commodity) ledger.commodity = *command.commodity;
  std::optional<ExchangeError> error =
      command.exportFormat == "csv" ? WriteCsv(exported, text) : WriteLedger(exported, text, ledger);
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

// A dry run's line for one statement line: `verb` says what befalls it.
std::string DecisionLine(const std::string& verb, const StatementLine& line) {
  char date[16];
  std::snprintf(date, sizeof date, "%04d-%02d-%02d", line.year, line.month, line.day);
  std::string amount = DecimalText(line.amount);
  if (amount.size() < 12) amount.insert(0, 12 - amount.size(), ' ');
  return verb + "  line " + std::to_string(line.line) + "  " + date + "  " + amount + "  " +
         VisibleText(line.type) + "  " + VisibleText(Cp437ToUtf8(TrimRight(line.description))) + "\n";
}

// The statement's bytes, read before the folder is locked: a statement
// slow to come never keeps the screens out of the folder.
bool ReadStatementFile(const ExchangeCommand& command, std::string& bytes, ExchangeOutput& output) {
  struct stat identity {};
  if (!ReadNamedFile(command.importFile, bytes, identity, output)) return false;
  if (!IsAFolderTemporaryFile(identity)) return true;
  output.err += Line(command.importFile +
                     " is a temporary file of the folder's own rewrites, not a statement; "
                     "nothing imported");
  return false;
}

// "$1,234.56", "$-0.05": an amount in the money format, without the blanks
// that align it in a column; `negative` signs the magnitude.
std::string MoneyText(uint64_t magnitude, bool negative) {
  std::string digits = std::to_string(magnitude / 100), grouped;
  for (size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) grouped += ',';
    grouped += digits[i];
  }
  return std::string("$") + (negative ? "-" : "") + grouped + "." +
         TwoDigits(static_cast<int64_t>(magnitude % 100));
}

std::string MoneyText(int64_t hundredths) {
  uint64_t magnitude =
      hundredths < 0 ? 0 - static_cast<uint64_t>(hundredths) : static_cast<uint64_t>(hundredths);
  return MoneyText(magnitude, hundredths < 0);
}

// The summary's line on the closing balance the statement gives, beside
// the register's balance after the last record of that day; nothing when
// the statement gives none. It reports; it never refuses.
std::string BalanceLine(const Statement& statement, const std::string& registerBytes) {
  if (!statement.balance || registerBytes.size() < kTransactionRecordSize) return std::string();
  const StatementBalance& said = *statement.balance;
  char iso[16];
  std::snprintf(iso, sizeof iso, "%04d-%02d-%02d", said.year, said.month, said.day);
  std::string day(kTransactionRecordSize, ' ');
  day.replace(0, 8, StoredDateOf(said.year, said.month, said.day));
  const uint64_t key = PackedDateKey(day.data());
  const std::string shown = "the statement says " + MoneyText(said.amount) + " on " + iso;
  if (key < PackedDateKey(registerBytes.data()))
    return Line(shown + ", before the register's start " + registerBytes.substr(0, 8));
  const RecordField balanceField = kTransactionFields[BalanceField];
  int64_t balance = MoneyIn(registerBytes.data(), balanceField);
  for (size_t at = kTransactionRecordSize; at + kTransactionRecordSize <= registerBytes.size();
       at += kTransactionRecordSize) {
    if (PackedDateKey(registerBytes.data() + at) > key) break;
    balance = MoneyIn(registerBytes.data() + at, balanceField);
  }
  if (balance == said.amount)
    return Line("the statement's balance " + MoneyText(said.amount) + " on " + iso +
                " agrees with the register");
  // The difference of two 64-bit amounts needs 64 bits without a sign.
  uint64_t apart = balance > said.amount
                       ? static_cast<uint64_t>(balance) - static_cast<uint64_t>(said.amount)
                       : static_cast<uint64_t>(said.amount) - static_cast<uint64_t>(balance);
  return Line(shown + "; the register's balance then is " + MoneyText(balance) + ", " +
              MoneyText(apart, false) + " apart");
}

// The refusal of a card statement that is mostly credits, or nothing: its
// bank most likely writes charges as positive amounts, which would go in
// as payments unless the user says how the signs are meant. Only the signs
// of one amount column (or OFX's amounts) can be wrong so; debit and credit
// columns, or a type column, say which is which.
std::optional<ExchangeError> MostlyCredits(const ExchangeCommand& command, const Statement& statement) {
  size_t credits = 0, lines = statement.lines.size();
  for (const StatementLine& line : statement.lines) credits += line.amount > 0 ? 1 : 0;
  if (!statement.signedAmounts || command.statement.invert || command.keepSigns || credits * 2 <= lines)
    return std::nullopt;
  return ExchangeError{
      "", 0,
      std::to_string(credits) + " of " + std::to_string(lines) +
          " lines would be credits (payments, refunds): if this bank writes charges as positive "
          "amounts, add --invert; to import them as they stand, add --keep-signs"};
}

// Takes the statement's lines out of the register again, in one rewrite.
int Undo(const ExchangeCommand& command, const Account& account, const std::string& registerBytes,
         const std::vector<StatementLine>& lines, ExchangeOutput& output) {
  UndoPlan plan = PlanUndo(registerBytes, lines);
  if (plan.error) {
    output.err += Refusal(account.registerFile, *plan.error);
    return 1;
  }
  std::string counts =
      std::to_string(plan.removed) + "; " + std::to_string(plan.missing) + " lines were not in the register";
  if (command.dryRun) {
    for (const ImportDecision& decision : plan.decisions)
      output.out += DecisionLine(decision.added ? "remove" : "absent", lines[decision.index]);
    output.out += Line("would remove " + counts + "; nothing written (--dry-run)");
    return 0;
  }
  if (plan.removed > 0) ReplaceRegister(account.registerFile, plan.registerBytes);
  output.out += Line("removed " + counts);
  return 0;
}

int Import(const ExchangeCommand& command, const FolderLock& lockFolder, ExchangeOutput& output) {
  std::string bytes;
  if (!ReadStatementFile(command, bytes, output)) return 1;
  // A statement that cannot be read is the first thing to mend, so it is
  // told before anything about the account.
  const Statement statement = ReadStatement(bytes, command.statement);
  std::optional<ExchangeError> refusal =
      statement.error ? statement.error : MostlyCredits(command, statement);
  if (refusal) {
    output.err += Refusal(command.importFile, *refusal);
    return 1;
  }
  if (!TakeLock(lockFolder, output)) return 1;
  std::vector<Account> accounts = ReadAccounts();
  std::vector<const Account*> chosen;
  if (!Choose(command, accounts, true, chosen, output)) return 1;
  const Account& account = *chosen.front();
  if (account.registerFile.empty()) {
    output.err += Line(Named(account) + " names no register file of this folder");
    return 1;
  }
  const std::string registerBytes = ReadRegister(account.registerFile, true);
  if (command.undo) return Undo(command, account, registerBytes, statement.lines, output);
  ImportPlan plan = PlanImport(registerBytes, statement.lines);
  if (plan.error) {
    output.err += Refusal(plan.error->line > 0 ? command.importFile : account.registerFile, *plan.error);
    return 1;
  }
  std::string target = Shown(account.record, TypeCardField) + ", register " + account.registerFile;
  std::string counts = std::to_string(plan.added) + " and skip" + (command.dryRun ? " " : "ped ") +
                       std::to_string(plan.skipped) + " (already in the register) from " +
                       command.importFile + " to " + target;
  // The columns a CSV statement was read from, so that a column taken
  // wrongly, or one not found, is seen.
  const std::string columns = ColumnsUsedText(statement);
  const std::string columnsLine =
      BalanceLine(statement, plan.registerBytes.empty() ? registerBytes : plan.registerBytes) +
      (columns.empty() ? std::string() : Line("columns read: " + columns));
  if (command.dryRun) {
    for (const ImportDecision& decision : plan.decisions)
      output.out += DecisionLine(decision.added ? "add " : "skip", statement.lines[decision.index]);
    output.out += Line("would add " + counts + "; nothing written (--dry-run)") + columnsLine;
    return 0;
  }
  // Nothing new writes nothing: the register is left as it was.
  if (plan.added > 0) ReplaceRegister(account.registerFile, plan.registerBytes);
  output.out += Line("added " + counts) + columnsLine;
  return 0;
}

// Why the journal's options cannot be used, or nothing.
std::string JournalOptionsProblem(const ExchangeCommand& command) {
  if ((command.paymentsFrom || command.commodity) && command.exportFormat != "ledger")
    return "--payments-from and --commodity go with --export ledger";
  if (command.paymentsFrom)
    if (std::optional<std::string> problem = LedgerAccountProblem(*command.paymentsFrom))
      return "--payments-from: " + *problem;
  if (command.commodity)
    if (std::optional<std::string> problem = CommodityProblem(*command.commodity))
      return "--commodity: " + *problem;
  return std::string();
}

}  // namespace

std::string VisibleText(std::string_view text) {
  std::string shown;
  shown.reserve(text.size());
  auto escape = [&shown](const char* form, unsigned value) {
    char code[12];
    std::snprintf(code, sizeof code, form, value);
    shown += code;
  };
  for (size_t at = 0; at < text.size();) {
    unsigned char c = static_cast<unsigned char>(text[at]);
    if (c >= 0x20 && c != 0x7F && c < 0x80) {
      shown += static_cast<char>(c);
      ++at;
      continue;
    }
    if (c < 0x80) {
      escape("\\x%02X", c);
      ++at;
      continue;
    }
    // A well-formed UTF-8 character stays as it is, but for the C1
    // controls (U+0080 to U+009F), which terminals obey as ESC sequences;
    // each byte of a malformed one is shown as an escape.
    size_t length = c >= 0xC2 && c <= 0xDF ? 2 : c >= 0xE0 && c <= 0xEF ? 3 : c >= 0xF0 && c <= 0xF4 ? 4 : 0;
    unsigned char low = 0x80, high = 0xBF;
    if (c == 0xE0) low = 0xA0;
    if (c == 0xED) high = 0x9F;
    if (c == 0xF0) low = 0x90;
    if (c == 0xF4) high = 0x8F;
    bool whole = length > 0 && at + length <= text.size();
    for (size_t k = 1; whole && k < length; ++k) {
      unsigned char next = static_cast<unsigned char>(text[at + k]);
      whole = next >= (k == 1 ? low : 0x80) && next <= (k == 1 ? high : 0xBF);
    }
    if (!whole) {
      escape("\\x%02X", c);
      ++at;
    } else if (c == 0xC2 && static_cast<unsigned char>(text[at + 1]) < 0xA0) {
      escape("\\u%04X", static_cast<unsigned char>(text[at + 1]));
      at += 2;
    } else {
      shown.append(text.substr(at, length));
      at += length;
    }
  }
  return shown;
}

std::string ExchangeUsageProblem(const ExchangeCommand& command) {
  bool exporting = !command.exportFormat.empty(), importing = !command.importFile.empty();
  if (exporting && importing) return "--export and --import do not go together";
  if (exporting && command.exportFormat != "csv" && command.exportFormat != "ledger")
    return VisibleText("--export takes csv or ledger, not \"" + command.exportFormat + "\"");
  if (importing && !command.accountGiven) return "--import needs --account TEXT naming the account";
  if (!exporting && !command.output.empty()) return "--output goes with --export";
  if (!importing && (command.dryRun || command.statement.invert || command.statement.noDescription ||
                     !command.statement.dateFormat.empty() || !command.statement.columns.empty()))
    return "--dry-run, --invert, --date-format and --columns go with --import";
  if (!importing && (command.undo || command.keepSigns)) return "--undo and --keep-signs go with --import";
  if (!exporting && !importing && command.accountGiven) return "--account goes with --export or --import";
  if (std::string problem = JournalOptionsProblem(command); !problem.empty()) return VisibleText(problem);
  if (!command.statement.dateFormat.empty())
    if (std::optional<std::string> problem = DateFormatProblem(command.statement.dateFormat))
      return VisibleText("--date-format: " + *problem);
  if (!command.statement.columns.empty())
    if (std::optional<std::string> problem = ColumnMapProblem(command.statement.columns))
      return VisibleText("--columns: " + *problem);
  return std::string();
}

int RunExchange(const ExchangeCommand& command, ExchangeOutput& output, const FolderLock& lockFolder) {
  std::string problem = ExchangeUsageProblem(command);
  if (!problem.empty()) {
    output.err += Line(problem);
    return 2;
  }
  try {
    return command.importFile.empty() ? Export(command, lockFolder, output)
                                      : Import(command, lockFolder, output);
  } catch (const FatalFailure& failure) {
    output.err += failure.Report() + "\n";
    return 1;
  }
}
