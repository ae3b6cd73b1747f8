// Data in and out of a register: bank statements (OFX 1.x and 2.x, CSV)
// read into register records, and registers written out as CSV and as a
// plain-text accounting journal. Everything here works on bytes in memory;
// the command-line modes read and write the files around it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// ---- Refusals ------------------------------------------------------------

// Why a statement or a register cannot be taken: the file it concerns (set
// by the writers; the readers leave it to their caller), the line of the
// statement or the record of the register, 0 for the whole file, and what
// is wrong, in words for the user.
struct ExchangeError {
  std::string file;
  int line = 0;
  std::string message;
};

// ---- Reading a statement -------------------------------------------------

// How the user asked for a statement to be read.
struct StatementOptions {
  bool invert = false;         // charges are written positive in this file
  bool noDescription = false;  // lines without a description are taken blank
  std::string dateFormat;      // e.g. "DD/MM/YYYY"; empty: the usual forms
  std::string columns;         // e.g. "date=Posted,description=3,amount=Value"
};

// One transaction of a statement, ready for the register.
struct StatementLine {
  int line = 0;  // the line of the file it starts on
  int year = 0, month = 0, day = 0;
  int64_t amount = 0;       // hundredths, a charge negative
  std::string type;         // a four-character code of the type table
  std::string description;  // code page 437, at most 36 characters
  std::string id;           // the bank's own id of the transaction, if any
};

// The balance a statement says the account has: OFX's LEDGERBAL, or a CSV
// balance column on the statement's latest line. Signed as the lines are
// (a debt negative, after --invert).
struct StatementBalance {
  int64_t amount = 0;  // hundredths
  int year = 0, month = 0, day = 0;
  int line = 0;  // the line of the file it stands on
};

// A column of a CSV statement that a field was read from.
struct StatementColumn {
  std::string field;   // "date", "description", "amount", "debit", "credit", "type" or "balance"
  int number = 0;      // counted from 1
  std::string header;  // its header cell as UTF-8; empty in a file without a header row
};

enum class StatementForm { kCsv, kOfx };

struct Statement {
  StatementForm form = StatementForm::kCsv;
  std::vector<StatementLine> lines;
  std::optional<StatementBalance> balance;
  // CSV: the columns read, in the order of `field` above.
  std::vector<StatementColumn> columns;
  // True when each line's sign is the file's own sign of one amount (OFX's
  // TRNAMT, a CSV amount column that no type column signs, but for the
  // program's own export, whose signs are the register's), so that a
  // file whose charges are positive cannot be told apart by its form.
  bool signedAmounts = false;
  std::optional<ExchangeError> error;
};

// Reads a statement, finding its form from the content: OFX (SGML or XML)
// or CSV; UTF-16 is refused. Rows of a register's own export that hold its
// start record are left out. A refused statement keeps no lines.
Statement ReadStatement(const std::string& bytes, const StatementOptions& options);
Statement ReadOfx(const std::string& bytes, const StatementOptions& options);
Statement ReadCsv(const std::string& bytes, const StatementOptions& options);
// The columns a CSV statement was read from, for the user:
// "date \"Posted Date\" (1), description \"Payee\" (3), amount \"Amount\" (4)";
// "description none" stands where no description column was found. Empty
// for OFX.
std::string ColumnsUsedText(const Statement& statement);
// Why a --columns map or a --date-format form cannot be used, or nothing.
std::optional<std::string> ColumnMapProblem(const std::string& map);
std::optional<std::string> DateFormatProblem(const std::string& format);
// True when the bytes look like an OFX file rather than a CSV.
bool LooksLikeOfx(const std::string& bytes);

// ---- Planning an import --------------------------------------------------

struct ImportDecision {
  int line = 0;        // the statement line it is about
  size_t index = 0;    // that line's place in the lines planned
  bool added = false;  // false: the register already holds it
};

struct ImportPlan {
  std::string registerBytes;              // the whole new register file
  std::vector<ImportDecision> decisions;  // one per statement line, in order
  int added = 0, skipped = 0;
  std::optional<ExchangeError> error;
};

// The register after adding the lines of a statement to `registerBytes`:
// a line equal in date, amount and stored description to a record of the
// register is skipped, one record for one line, and so is a second line of
// the same bank id; the others are placed as the add dialog places a
// transaction (after every record of their date), with the balances
// chained. Nothing is planned when a line is refused.
ImportPlan PlanImport(const std::string& registerBytes, const std::vector<StatementLine>& lines);

// ---- Taking a statement out again ----------------------------------------

struct UndoPlan {
  std::string registerBytes;              // the whole new register; empty when nothing goes
  std::vector<ImportDecision> decisions;  // one per line; `added`: its record goes
  int removed = 0, missing = 0;
  std::optional<ExchangeError> error;
};

// The register without the records that the lines of a statement match by
// the import's duplicate rule, one record for one line (the latest of equal
// ones), with the balances chained again from the first record taken out.
UndoPlan PlanUndo(const std::string& registerBytes, const std::vector<StatementLine>& lines);

// ---- Exporting -----------------------------------------------------------

// One account to export: its Type Card and account number as stored (code
// page 437, trailing blanks allowed), the name of its register file and the
// register's bytes.
struct ExportAccount {
  std::string typeCard, accountNumber, registerFile, registerBytes;
};

// The accounts as CSV (RFC 4180, UTF-8): a header row, then per account its
// start record (type START) and every transaction. Refuses a register whose
// record holds no date of the program's window.
std::optional<ExchangeError> WriteCsv(const std::vector<ExportAccount>& accounts, std::string& out);
// Where a journal's payments come from and the commodity its amounts are in.
struct LedgerOptions {
  std::string paymentsFrom = "assets:bank:payments";
  std::string commodity = "$";
};
// The account a journal's cash advances go to: cash received.
extern const char kCashAccount[];
// The accounts as a journal that hledger and ledger both read: an opening
// balance, then one transaction a record against an account of its type
// (a payment a transfer from the bank account `paymentsFrom`, a cash
// advance cash received), the last one of each card asserting the
// register's last balance.
std::optional<ExchangeError> WriteLedger(const std::vector<ExportAccount>& accounts, std::string& out,
                                         const LedgerOptions& options = {});
// Why a text cannot be a journal's account name or commodity (both tools
// must read it unquoted and mean the same), or nothing.
std::optional<std::string> LedgerAccountProblem(const std::string& name);
std::optional<std::string> CommodityProblem(const std::string& commodity);

// ---- Pieces shared by the readers and writers ----------------------------

// A calendar date in the program's window of years, 1950 to 2049.
bool ValidWindowDate(int year, int month, int day);
// The register's stored form mm-dd-yy of a date.
std::string StoredDateOf(int year, int month, int day);
// The date of a stored mm-dd-yy in the program's window, or false.
bool DateOfStored(const std::string& stored, int& year, int& month, int& day);
// Hundredths as a plain decimal: "-12.34", "0.05", "1234567.00".
std::string DecimalText(int64_t hundredths);
// A decimal number ("-12.34", "+5", "3.456" rounded to 3.46) with `point`
// as its decimal point and nothing else around it; false when it is not
// one or does not fit.
bool ParseDecimal(std::string_view text, char point, int64_t& hundredths);
// Negates an amount read from a file whose charges are positive; false
// for the one amount whose negation does not fit.
bool InvertAmount(int64_t& amount);
// The type code for a transaction: the code a bank's word for its type
// stands for when it agrees with the sign, else from the sign (a charge
// PURC, a credit PAYM); a text of the program's own.
std::string_view TypeFor(std::string_view word, int64_t amount);

// True when the bytes are UTF-16, with or without a byte-order mark.
bool IsUtf16(const std::string& bytes);
// Text of a statement as UTF-8: the bytes as they are when they are valid
// UTF-8, else read as Windows-1252; a byte-order mark is dropped.
std::string StatementText(const std::string& bytes);
// UTF-8 as a register description: code page 437, a letter it lacks as
// its plain letter (an accented e as e, a barred L as L, the oe ligature as oe) and any other character it
// lacks (and those it shows only at codes below 32) as "?", line breaks
// and tabs as one blank, other control characters dropped, then at most
// `width` characters; with `trim`, blanks off both ends before the cut and
// off the end after it.
std::string RegisterText(std::string_view utf8, size_t width, bool trim = true);
