// Differential fuzz target: the statement readers and the import plan
// against the ones they replaced (fuzz/reference/, kept only for this
// target). The first byte chooses the options, the rest is the file, read
// as OFX and as CSV by both. Where the readers were meant to differ (the
// rules for files real banks write), the difference must be one of those;
// everywhere else they must agree line for line and refusal for refusal.
// Every statement read is then planned into registers taken from the
// input (out of date order and with torn tails among them), where the two
// plans must agree byte for byte, decision for decision.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "exchange/exchange.h"
#include "fuzz/reference/exchange.h"

namespace {

[[noreturn]] void Differ(const char* what) {
  std::fprintf(stderr, "readers differ: %s\n", what);
  std::abort();
}

bool Contains(const std::string& text, const std::string& piece) {
  std::string upper = text;
  for (char& c : upper) c = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
  return upper.find(piece) != std::string::npos;
}

bool AllAscii(const std::string& text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// A description with its blanks and no-break spaces (code 255) taken off
// both ends, as the two readers' descriptions are compared.
std::string Trim(const std::string& text) {
  size_t first = 0, last = text.size();
  while (first < last && (text[first] == ' ' || text[first] == '\xFF')) ++first;
  while (last > first && (text[last - 1] == ' ' || text[last - 1] == '\xFF')) --last;
  return text.substr(first, last - first);
}

// True when the new reader's refusal is one of the refusals it was given:
// tighter amounts and dates, files that hold no statement, UTF-16, rows
// without a description.
bool NewRefusal(const std::string& message) {
  for (const char* kind : {"is not an amount that fits", "is not a date from", "the file holds",
                           "the bank sent an error", "UTF-16", "no description", "no header row"})
    if (message.find(kind) != std::string::npos) return true;
  return false;
}

// The lines must agree but where the rules changed: `lineNumbers` false
// when the file has CR line ends (counted anew), `descriptions` false when
// the file holds characters code page 437 lacks (now plain letters) or a
// type column signs amounts.
void CompareLines(const std::vector<StatementLine>& lines, const std::vector<reference::StatementLine>& old,
                  bool lineNumbers, bool descriptions, bool signs) {
  if (lines.size() != old.size()) Differ("the number of lines");
  for (size_t i = 0; i < lines.size(); ++i) {
    const StatementLine& a = lines[i];
    const reference::StatementLine& b = old[i];
    if (lineNumbers && a.line != b.line) Differ("a line number");
    if (a.year != b.year || a.month != b.month || a.day != b.day) Differ("a date");
    if (signs && (a.amount != b.amount || a.type != b.type)) Differ("an amount or type");
    if (!signs && (a.amount != b.amount && a.amount != -b.amount)) Differ("an amount");
    // The new reader cuts after taking the blanks off, so where the old
    // description began with blanks, the new one may reach further.
    const std::string shown = Trim(a.description), was = Trim(b.description);
    const bool leading = !b.description.empty() && (b.description[0] == ' ' || b.description[0] == '\xFF');
    if (descriptions && (leading ? shown.compare(0, was.size(), was) != 0 : shown != was)) {
      std::fprintf(stderr, "new: |%s|\nold: |%s|\n", a.description.c_str(), b.description.c_str());
      Differ("a description");
    }
    if (a.id != b.id) Differ("a bank id");
  }
}

// True when line `line` of the file holds the tag a refusal names
// ("DTPOSTED \"...\"") and the value it quotes comes after that tag before
// the tag's next one; the value as far as its first character that a
// character reference may have given (the file holds it unresolved) or
// its first line end.
bool LineHoldsQuotedTag(const std::string& file, int line, const std::string& message) {
  const size_t open = message.find('"'), close = message.rfind('"');
  if (open == std::string::npos || close <= open + 1 || open < 2) return false;
  const std::string tag = "<" + message.substr(0, open - 1);
  std::string value = message.substr(open + 1, close - open - 1);
  value = value.substr(0, value.find_first_of("&<>\"'\xC2\r\n"));
  std::string text = StatementText(file);
  for (char& c : text) c = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
  for (char& c : value) c = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
  size_t start = 0;
  for (int n = 1; n < line; ++n) {
    start = text.find('\n', start);
    if (start == std::string::npos) return false;
    ++start;
  }
  const size_t at = text.find(tag, start);
  if (at == std::string::npos || at > std::min(text.find('\n', start), text.size())) return false;
  const size_t next = text.find(tag, at + 1);
  return text.find(value, at + tag.size()) < next;
}

// True when the file holds a header name that only the new CSV reader
// knows, so that it may take another row for the header.
bool NewHeaderName(const std::string& file) {
  for (const char* name : {"BUCHUNG",
                           "DATUM",
                           "FECHA",
                           "DATA",
                           "TRANSACTIEDATUM",
                           "BOEKDATUM",
                           "VERWENDUNGSZWECK",
                           "BESCHREIBUNG",
                           "TEXT",
                           "EMPF",
                           "LIBELL",
                           "CONCEPTO",
                           "DESCRI",
                           "OMSCHRIJVING",
                           "MEDEDELINGEN",
                           "BETRAG",
                           "UMSATZ",
                           "MONTANT",
                           "IMPORTE",
                           "VALOR",
                           "BEDRAG",
                           "WITHDRAWAL",
                           "MONEY",
                           "PAID",
                           "CHARGES",
                           "SOLL",
                           "CARGO",
                           "BIT",
                           "PAYMENTS",
                           "HABEN",
                           "ABONO",
                           "DITO",
                           "DEPOSIT",
                           "/",
                           "BALANCE",
                           "SALDO",
                           "SOLDE",
                           "KONTOSTAND"})
    if (Contains(file, name)) return true;
  return false;
}

void CompareRefusals(const Statement& statement, const reference::Statement& old, bool lineNumbers,
                     const std::string& file) {
  if ((!lineNumbers || statement.error->line == old.error->line) &&
      statement.error->message == old.error->message)
    return;
  // The old OFX reader named the line of a transaction's last DTPOSTED or
  // TRNAMT tag, where it quoted the value of the first; the new one names
  // the line of the tag whose value it quotes.
  if (statement.error->message == old.error->message &&
      LineHoldsQuotedTag(file, statement.error->line, statement.error->message))
    return;
  std::fprintf(stderr, "new: %d %s\nold: %d %s\n", statement.error->line, statement.error->message.c_str(),
               old.error->line, old.error->message.c_str());
  Differ("a refusal");
}

// The reference's lines for the reference planner.
std::vector<reference::StatementLine> OldLines(const std::vector<StatementLine>& lines) {
  std::vector<reference::StatementLine> old;
  for (const StatementLine& line : lines)
    old.push_back(
        {line.line, line.year, line.month, line.day, line.amount, line.type, line.description, line.id});
  return old;
}

void ComparePlans(const std::string& registerBytes, const std::vector<StatementLine>& lines) {
  const ImportPlan plan = PlanImport(registerBytes, lines);
  const reference::ImportPlan old = reference::PlanImport(registerBytes, OldLines(lines));
  if (plan.error.has_value() != old.error.has_value()) Differ("a plan refused by one only");
  if (plan.error && (plan.error->line != old.error->line || plan.error->message != old.error->message))
    Differ("a plan's refusal");
  if (plan.registerBytes != old.registerBytes) Differ("a planned register");
  // A refused plan adds nothing, also when a balance would not fit (the
  // old plan still counted the lines added before it).
  if (!plan.error && (plan.added != old.added || plan.skipped != old.skipped)) Differ("a plan's counts");
  if (plan.error) return;
  if (plan.decisions.size() != old.decisions.size()) Differ("a plan's decisions");
  for (size_t i = 0; i < plan.decisions.size(); ++i)
    if (plan.decisions[i].line != old.decisions[i].line ||
        plan.decisions[i].index != old.decisions[i].index ||
        plan.decisions[i].added != old.decisions[i].added)
      Differ("a plan's decision");
}

// Registers to plan into: a start record alone, then one followed by the
// input's bytes as records (whatever their dates, and a torn tail).
std::vector<std::string> Registers(const std::string& input) {
  const std::string start =
      "01-01-50\xFA\xFA\xFA\xFA*** Start of Electronic Register ***" + std::string(16, '\0');
  return {start, start + input.substr(0, 64 * 20 + 17), input.substr(0, 64 * 8)};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  StatementOptions options;
  reference::StatementOptions oldOptions;
  options.invert = oldOptions.invert = (data[0] & 1) != 0;
  if (data[0] & 2) options.dateFormat = oldOptions.dateFormat = (data[0] & 8) ? "DD/MM/YY" : "DD/MM/YYYY";
  if (data[0] & 4) options.columns = oldOptions.columns = "date=1,amount=2,description=3";
  options.noDescription = true;  // the old readers took every line without one
  const std::string file(reinterpret_cast<const char*>(data + 1), size - 1);
  const bool crLines = file.find('\r') != std::string::npos;
  const bool plainText =
      AllAscii(file) && file.find("&#") == std::string::npos && file.find("&nbsp;") == std::string::npos;

  // OFX. Comments, CDATA sections and investment statements are read anew.
  if (file.find("<!") == std::string::npos && !Contains(file, "INVSTMTRS")) {
    const Statement statement = ReadOfx(file, options);
    const reference::Statement old = reference::ReadOfx(file, oldOptions);
    if (old.error && !statement.error) Differ("an OFX file refused only by the old reader");
    if (old.error) CompareRefusals(statement, old, !crLines, file);
    else if (statement.error && !(old.lines.empty() && NewRefusal(statement.error->message)) &&
             statement.error->message.find("UTF-16") == std::string::npos)
      Differ("an OFX file refused only by the new reader");
    else if (!statement.error) CompareLines(statement.lines, old.lines, !crLines, plainText, true);
    for (const std::string& registerBytes : Registers(file)) ComparePlans(registerBytes, statement.lines);
  }

  // CSV. The new reader finds more headers, reads quotes that the old one
  // tried with the wrong separator, refuses tighter amounts and dates, and
  // signs amounts by a type column.
  {
    const Statement statement = ReadCsv(file, options);
    const reference::Statement old = reference::ReadCsv(file, oldOptions);
    const bool typed = std::any_of(statement.columns.begin(), statement.columns.end(),
                                   [](const StatementColumn& column) { return column.field == "type"; });
    // With columns by number the new reader counts them with the file's
    // own separator and takes a first row whose date column holds a date
    // for a transaction, where the old one dropped it.
    const bool byNumbers = !options.columns.empty();
    if (!old.error && statement.error && !NewRefusal(statement.error->message) && !byNumbers)
      Differ("a CSV file refused only by the new reader");
    if (old.error && statement.error && !NewRefusal(statement.error->message) &&
        old.error->message.find("not closed") == std::string::npos &&
        old.error->message.find("no header row") == std::string::npos && !byNumbers && !NewHeaderName(file))
      CompareRefusals(statement, old, !crLines, file);
    // Both read it: the same lines unless the new reader took another row
    // for the header (one of its new names), or another separator.
    if (!old.error && !statement.error && statement.lines.size() == old.lines.size())
      CompareLines(statement.lines, old.lines, !crLines, plainText, !typed);
    for (const std::string& registerBytes : Registers(file)) ComparePlans(registerBytes, statement.lines);
  }
  return 0;
}
