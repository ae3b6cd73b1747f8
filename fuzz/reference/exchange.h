// The statement readers and import plan as they stood before the plain
// rewrite, in a namespace of their own: the reference side of the
// differential fuzz target fuzz_readers_diff.cpp, built for nothing else.
// Data in and out of a register: bank statements (OFX 1.x and 2.x, CSV)
// read into register records, and registers written out as CSV and as a
// plain-text accounting journal. Everything here works on bytes in memory;
// the command-line modes read and write the files around it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace reference {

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
  bool invert = false;     // charges are written positive in this file
  std::string dateFormat;  // e.g. "DD/MM/YYYY"; empty: the three usual forms
  std::string columns;     // e.g. "date=Posted,description=3,amount=Value"
};

// One transaction of a statement, ready for the register.
struct StatementLine {
  int line = 0;             // the line of the file it starts on
  int year = 0, month = 0, day = 0;
  int64_t amount = 0;       // hundredths, a charge negative
  std::string type;         // a four-character code of the type table
  std::string description;  // code page 437, at most 36 characters
  std::string id;           // the bank's own id of the transaction, if any
};

struct Statement {
  std::vector<StatementLine> lines;
  std::optional<ExchangeError> error;
};

// Reads a statement, finding its form from the content: OFX (SGML or XML)
// or CSV with a header row. Rows of a register's own export that hold its
// start record are left out. A refused CSV file keeps no lines; an OFX
// file keeps those before the transaction refused.
Statement ReadStatement(const std::string& bytes, const StatementOptions& options);
Statement ReadOfx(const std::string& bytes, const StatementOptions& options);
Statement ReadCsv(const std::string& bytes, const StatementOptions& options);

// Where a reader hands each line as it is read, in file order, without
// keeping it: the line object is the reader's own and changes with the
// next line. False stops the handing; the reader still reads the rest of
// the file, as a refusal of its own comes first.
using LineSink = std::function<bool(const StatementLine&)>;
// The readers above, handing their lines to a sink; the refusal, if any.
std::optional<ExchangeError> ReadStatementLines(const std::string& bytes, const StatementOptions& options,
                                                const LineSink& sink);
std::optional<ExchangeError> ReadOfxLines(const std::string& bytes, const StatementOptions& options,
                                          const LineSink& sink);
std::optional<ExchangeError> ReadCsvLines(const std::string& bytes, const StatementOptions& options,
                                          const LineSink& sink);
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
  std::string registerBytes;  // the whole new register file
  std::vector<ImportDecision> decisions;  // one per statement line, in order
  int added = 0, skipped = 0;
  std::optional<ExchangeError> error;
};

// The register after adding the lines of a statement to `registerBytes`:
// a line equal in date, amount and stored description to a record of the
// register is skipped, one record for one line; the others are placed as
// the add dialog places a transaction (after every record of their date),
// with the balances chained. Nothing is planned when a line is refused.
ImportPlan PlanImport(const std::string& registerBytes, const std::vector<StatementLine>& lines);

// The same plan made line by line, as the lines of a statement are read,
// so that an import keeps no statement lines of its own: each line goes
// straight into the new register's bytes.
class ImportPlanner {
 public:
  // Plans against `registerBytes`, which must outlive the planner; with
  // `listing`, the plan keeps a decision for every line.
  ImportPlanner(const std::string& registerBytes, bool listing);
  ~ImportPlanner();
  ImportPlanner(const ImportPlanner&) = delete;
  ImportPlanner& operator=(const ImportPlanner&) = delete;
  // Takes the next line; false once the import is refused, after which
  // every line is left alone.
  bool Add(const StatementLine& line);
  // The plan of the lines taken, once.
  ImportPlan Finish();

 private:
  struct State;
  std::unique_ptr<State> state_;
};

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
// The accounts as a journal that hledger and ledger both read: an opening
// balance, then one transaction a record against an account of its type.
std::optional<ExchangeError> WriteLedger(const std::vector<ExportAccount>& accounts, std::string& out);

// ---- Pieces shared by the readers and writers ----------------------------

// A calendar date in the program's window of years, 1950 to 2049.
bool ValidWindowDate(int year, int month, int day);
// The register's stored form mm-dd-yy of a date, as a text or into the
// eight bytes at `out`.
std::string StoredDateOf(int year, int month, int day);
void WriteStoredDate(char* out, int year, int month, int day);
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

// A statement read by one of the line readers, with its lines kept.
Statement KeepLines(const std::string& bytes, const StatementOptions& options, decltype(&ReadCsvLines) read);
// Text of a statement as UTF-8: the bytes as they are when they are valid
// UTF-8, else read as Windows-1252; a byte-order mark is dropped. The text
// is `bytes` itself where it can be, else `converted`, which holds it.
std::string_view StatementText(const std::string& bytes, std::string& converted);
// UTF-8 as a register description: code page 437, characters it lacks (and
// those it shows only at codes below 32) as "?", line breaks and tabs as
// one blank, other control characters dropped, at most `width` characters;
// into `out`, whose room is kept.
void AssignRegisterText(std::string& out, std::string_view utf8, size_t width);

}  // namespace reference
