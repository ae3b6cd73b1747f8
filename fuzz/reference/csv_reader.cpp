// The statement readers and import plan as they stood before the plain
// rewrite, in a namespace of their own: the reference side of the
// differential fuzz target fuzz_readers_diff.cpp, built for nothing else.
// CSV statements as banks write them: a header row (after any lines of
// account details), fields separated by commas, semicolons or tabs, quoted
// fields that hold separators, quotes and line breaks, LF, CR LF or CR line
// ends, UTF-8 with or without a byte-order mark or Windows-1252. The date,
// description and amount (or debit and credit) columns are found by their
// header names in any letter case, or named with a column map.
#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/reference/byte_scan.h"
#include "fuzz/reference/exchange.h"

namespace reference {

namespace {

// One row: the line it starts on and its cells, views into the statement's
// text or, for a cell whose quotes had to be undone, into its reader.
struct Row {
  int line = 0;
  std::vector<std::string_view> cells;
  size_t size() const { return cells.size(); }
  std::string_view cell(size_t i) const { return cells[i]; }
};

// The columns of the fields a register line is made of; -1 where absent.
struct Columns {
  int date = -1, description = -1, amount = -1, debit = -1, credit = -1, type = -1;
};

// A column map: each field named by a header name (lower case) or by a
// column number (1-based, kept as "#3").
using ColumnMap = std::map<std::string, std::string>;

constexpr int kHeaderSearchRows = 30;

std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// Blanks (and no-break spaces) off both ends: a view into `text`.
std::string_view Trimmed(std::string_view text) {
  size_t first = 0, last = text.size();
  while (first < last) {
    if (text[first] == ' ' || text[first] == '\t') ++first;
    else if (text[first] == '\xC2' && first + 1 < last && text[first + 1] == '\xA0') first += 2;
    else break;
  }
  while (last > first) {
    if (text[last - 1] == ' ' || text[last - 1] == '\t') --last;
    else if (last - first >= 2 && text[last - 2] == '\xC2' && text[last - 1] == '\xA0') last -= 2;
    else break;
  }
  return text.substr(first, last - first);
}

bool SameWordAnyCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

// A header cell as compared: trimmed, lower case, inner blanks single.
std::string HeaderKey(std::string_view cell) {
  std::string key;
  for (char c : Lower(std::string(Trimmed(cell)))) {
    if (c == ' ' && (key.empty() || key.back() == ' ')) continue;
    key += c;
  }
  return key;
}

// Reads the text row by row. A quote opens a quoted field only at the
// start of a field (blanks before it allowed); inside, two quotes are one.
// Text after a closing quote is kept, as spreadsheets do. A cell is a view
// into the text wherever it stands there whole, so a row costs no copy.
class RowReader {
 public:
  RowReader(std::string_view text, char separator)
      : text_(text), separator_(separator), stops_(text, separator, '\r', '\n') {}

  // The next row; false at the end of the text, and at a quoted field that
  // is not closed, which error() then names.
  bool Next(Row& row);
  const std::optional<ExchangeError>& error() const { return error_; }

 private:
  // Where the unquoted text from `at` ends: a separator, a line end or the
  // end of the text.
  size_t StopFrom(size_t at) { return stops_.Next<1 | 2 | 4>(at); }
  // The next quote from `at`, or npos; `breaks` is set when a line end
  // comes before it.
  size_t QuoteFrom(size_t at, bool& breaks) const {
    using namespace byte_scan;
    for (; at + kWord <= text_.size(); at += kWord) {
      uint64_t word = Load(text_.data() + at);
      uint64_t quotes = Equal(word, '"'), ends = Equal(word, '\r') | Equal(word, '\n');
      if (quotes != 0) {
        size_t first = First(quotes);
        breaks = breaks || Before(ends, first) != 0;
        return at + first;
      }
      breaks = breaks || ends != 0;
    }
    for (; at < text_.size() && text_[at] != '"'; ++at) breaks = breaks || text_[at] == '\r' || text_[at] == '\n';
    return at < text_.size() ? at : std::string_view::npos;
  }
  bool Blank(char c) const { return (c == ' ' || c == '\t') && c != separator_; }
  // The quoted field whose quote is at `quote`: its cell, and where the
  // text after it ends.
  bool Quoted(size_t quote, std::string_view& cell, size_t& end);

  const std::string_view text_;
  const char separator_;
  byte_scan::BlockWalk stops_;  // the separators and line ends, met in order
  size_t at_ = 0;
  int line_ = 1;
  // The cells of the last row whose quotes were undone. Its room is the
  // whole text, which no row's cells pass, so it never moves under them.
  std::string built_;
  std::optional<ExchangeError> error_;
};

bool RowReader::Next(Row& row) {
  const size_t size = text_.size();
  if (at_ >= size || error_) return false;
  row.line = line_;
  row.cells.clear();
  built_.clear();
  for (;;) {
    size_t first = at_;
    while (first < size && Blank(text_[first])) ++first;
    std::string_view cell;
    size_t end;
    if (first < size && text_[first] == '"') {
      if (!Quoted(first, cell, end)) return false;
    } else {
      end = StopFrom(first);
      cell = text_.substr(at_, end - at_);
    }
    row.cells.push_back(cell);
    at_ = end;
    if (at_ == size) return true;
    char c = text_[at_];
    if (c == separator_) {
      ++at_;
      continue;
    }
    at_ += c == '\r' && at_ + 1 < size && text_[at_ + 1] == '\n' ? 2 : 1;
    ++line_;
    return true;
  }
}

bool RowReader::Quoted(size_t quote, std::string_view& cell, size_t& end) {
  const size_t size = text_.size();
  const int quoteLine = line_;
  const size_t builtStart = built_.size();
  bool built = false;
  for (size_t from = quote + 1;;) {
    bool breaks = false;
    size_t next = QuoteFrom(from, breaks);
    if (next == std::string_view::npos) {
      error_ = ExchangeError{"", quoteLine, "a quoted field is not closed"};
      at_ = size;
      return false;
    }
    // A line break inside the field: LF, CR LF or a CR alone.
    for (size_t i = from; breaks && i < next; ++i)
      if (text_[i] == '\n' || (text_[i] == '\r' && text_[i + 1] != '\n')) ++line_;
    if (next + 1 < size && text_[next + 1] == '"') {
      if (built_.capacity() < size) built_.reserve(size);
      built_.append(text_.substr(from, next + 1 - from));
      built = true;
      from = next + 2;
      continue;
    }
    end = StopFrom(next + 1);
    if (!built && end == next + 1) {
      cell = text_.substr(quote + 1, next - quote - 1);
      return true;
    }
    if (built_.capacity() < size) built_.reserve(size);
    built_.append(text_.substr(from, next - from));
    built_.append(text_.substr(next + 1, end - next - 1));
    cell = std::string_view(built_).substr(builtStart);
    return true;
  }
}

bool EmptyRow(const Row& row) {
  for (std::string_view cell : row.cells) {
    // Most cells start with what they hold.
    if (!cell.empty() && cell[0] != ' ' && cell[0] != '\t' && cell[0] != '\xC2') return false;
    if (!Trimmed(cell).empty()) return false;
  }
  return true;
}

// The first column whose header key is one of `names`, taken in the order
// of `names` (the first name found wins) or of the columns.
int FindColumn(const std::vector<std::string>& keys, std::initializer_list<const char*> names, bool byName) {
  if (byName) {
    for (const char* name : names)
      for (size_t i = 0; i < keys.size(); ++i)
        if (keys[i] == name) return static_cast<int>(i);
    return -1;
  }
  for (size_t i = 0; i < keys.size(); ++i)
    for (const char* name : names)
      if (keys[i] == name) return static_cast<int>(i);
  return -1;
}

// The columns a header row names by the usual names, or by the column map.
bool HeaderColumns(const Row& row, const ColumnMap& named, Columns& columns) {
  std::vector<std::string> keys;
  keys.reserve(row.size());
  for (size_t i = 0; i < row.size(); ++i) keys.push_back(HeaderKey(row.cell(i)));
  columns = Columns{};
  columns.date = FindColumn(keys, {"date", "transaction date", "trans date", "trans. date", "posted date",
                                   "post date", "posting date", "booking date"}, false);
  columns.description = FindColumn(keys, {"description", "transaction description", "payee", "merchant",
                                          "merchant name", "name", "memo"}, true);
  columns.amount = FindColumn(keys, {"amount", "transaction amount"}, true);
  columns.debit = FindColumn(keys, {"debit", "debit amount", "debits"}, true);
  columns.credit = FindColumn(keys, {"credit", "credit amount", "credits"}, true);
  columns.type = FindColumn(keys, {"type", "transaction type"}, true);
  for (const auto& [field, where] : named) {
    int column = -1;
    if (where[0] == '#') {
      column = std::stoi(where.substr(1)) - 1;
    } else {
      for (size_t i = 0; i < keys.size() && column < 0; ++i)
        if (keys[i] == where) column = static_cast<int>(i);
      if (column < 0) return false;
    }
    int* slot = field == "date" ? &columns.date : field == "description" ? &columns.description
              : field == "amount" ? &columns.amount : field == "debit" ? &columns.debit
              : field == "credit" ? &columns.credit : &columns.type;
    *slot = column;
    // A named amount column stands for the amount alone, and the reverse.
    if (field == "amount") columns.debit = columns.credit = -1;
    if ((field == "debit" || field == "credit") && named.count("amount") == 0) columns.amount = -1;
  }
  return columns.date >= 0 && (columns.amount >= 0 || columns.debit >= 0 || columns.credit >= 0);
}

// A date form as its pieces: 'Y' four digits of year, 'y' two, 'M' and
// 'D' one or two digits of month and day, any other character itself.
using DatePattern = std::string;

DatePattern CompilePattern(const std::string& form) {
  DatePattern pieces;
  for (size_t at = 0; at < form.size();) {
    if (form.compare(at, 4, "YYYY") == 0) pieces += 'Y', at += 4;
    else if (form.compare(at, 2, "YY") == 0) pieces += 'y', at += 2;
    else if (form.compare(at, 2, "MM") == 0) pieces += 'M', at += 2;
    else if (form.compare(at, 2, "DD") == 0) pieces += 'D', at += 2;
    else pieces += form[at++];
  }
  return pieces;
}

// Reads one date by its form; a time after the date (after a blank or a
// "T") is ignored.
bool DateByPattern(std::string_view cell, const DatePattern& pattern, StatementLine& line) {
  size_t at = 0;
  int year = -1, month = -1, day = -1;
  auto digits = [&](size_t most, size_t least, int& value) {
    size_t start = at;
    value = 0;
    while (at < cell.size() && at - start < most && cell[at] >= '0' && cell[at] <= '9')
      value = value * 10 + (cell[at++] - '0');
    return at - start >= least;
  };
  for (char piece : pattern) {
    bool ok = piece == 'Y'   ? digits(4, 4, year)
              : piece == 'y' ? digits(2, 2, year) && (year += year >= 50 ? 1900 : 2000, true)
              : piece == 'M' ? digits(2, 1, month)
              : piece == 'D' ? digits(2, 1, day)
                             : at < cell.size() && cell[at++] == piece;
    if (!ok) return false;
  }
  if (at < cell.size() && cell[at] != ' ' && cell[at] != 'T') return false;
  if (!ValidWindowDate(year, month, day)) return false;
  line.year = year, line.month = month, line.day = day;
  return true;
}

// The date of a cell by the user's form, or by the first of the usual
// forms that reads it.
bool CellDate(std::string_view cell, const std::vector<DatePattern>& patterns, StatementLine& line) {
  std::string_view date = Trimmed(cell);
  for (const DatePattern& pattern : patterns)
    if (DateByPattern(date, pattern, line)) return true;
  return false;
}

// Takes `piece` off the front (or the back) of `text` when it is there.
bool TakeFront(std::string& text, const std::string& piece) {
  if (text.compare(0, piece.size(), piece) != 0) return false;
  text = std::string(Trimmed(text.substr(piece.size())));
  return true;
}
bool TakeBack(std::string& text, const std::string& piece) {
  if (text.size() < piece.size() || text.compare(text.size() - piece.size(), piece.size(), piece) != 0)
    return false;
  text = std::string(Trimmed(text.substr(0, text.size() - piece.size())));
  return true;
}

// An amount cell: a sign before or after the figure or parentheses around
// it, a currency sign, grouping by commas, dots, blanks or apostrophes; the
// decimal point is the last "." or "," unless a lone "," is followed by
// three digits (grouping, as in 1,234).
bool CellAmount(std::string_view cell, int64_t& amount) {
  // Most cells are a plain signed decimal, read at once.
  bool simple = true;
  for (char c : cell) simple = simple && ((c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+');
  if (simple && ParseDecimal(cell, '.', amount)) return true;
  std::string text(Trimmed(cell));
  bool negative = false;
  if (text.size() >= 2 && text.front() == '(' && text.back() == ')') {
    negative = true;
    text = std::string(Trimmed(text.substr(1, text.size() - 2)));
  }
  for (int round = 0; round < 2; ++round) {
    if (TakeFront(text, "-")) negative = !negative;
    else TakeFront(text, "+");
    if (TakeBack(text, "-")) negative = !negative;
    for (const char* sign : {"$", "\xE2\x82\xAC", "\xC2\xA3", "USD", "EUR", "GBP"})
      if (TakeFront(text, sign) || TakeBack(text, sign)) break;
  }
  size_t lastDot = text.rfind('.'), lastComma = text.rfind(',');
  char point = '.';
  if (lastDot != std::string::npos && lastComma != std::string::npos) {
    point = lastDot > lastComma ? '.' : ',';
  } else if (lastComma != std::string::npos) {
    bool lone = text.find(',') == lastComma;
    point = lone && text.size() - lastComma - 1 != 3 ? ',' : '.';
  }
  std::string plain;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == point) plain += '.';
    else if (std::isdigit(static_cast<unsigned char>(c))) plain += c;
    else if ((c == ',' || c == '.' || c == ' ' || c == '\'') && !plain.empty() &&
             i + 1 < text.size() && std::isdigit(static_cast<unsigned char>(text[i + 1])))
      continue;  // grouping between digits
    else return false;
  }
  if (plain.empty()) return false;
  return ParseDecimal(negative ? "-" + plain : plain, '.', amount);
}

// The amount of a magnitude written in a debit or credit column.
bool Magnitude(std::string_view cell, int64_t& amount) {
  if (!CellAmount(cell, amount)) return false;
  return amount >= 0 || InvertAmount(amount);
}

// A description cell: the apostrophe that the export puts before a text a
// spreadsheet would take for a formula is taken off again.
void AssignDescription(std::string& description, std::string_view cell) {
  size_t quotes = 0;
  while (quotes < cell.size() && cell[quotes] == '\'') ++quotes;
  bool formula = quotes > 0 && quotes < cell.size() && std::string_view("=+-@").find(cell[quotes]) != std::string::npos;
  AssignRegisterText(description, formula ? cell.substr(1) : cell, 36);
}

std::string_view CellAt(const Row& row, int column) {
  return column >= 0 && static_cast<size_t>(column) < row.size() ? row.cell(static_cast<size_t>(column)) : std::string_view();
}

// Reads a column map; the reason it cannot be read, or nothing.
std::optional<std::string> ReadColumnMap(const std::string& text, ColumnMap& named) {
  size_t at = 0;
  while (at <= text.size()) {
    size_t comma = text.find(',', at);
    std::string item = text.substr(at, comma == std::string::npos ? std::string::npos : comma - at);
    size_t equals = item.find('=');
    if (equals == std::string::npos) return "\"" + item + "\" is not FIELD=COLUMN";
    std::string field = Lower(std::string(Trimmed(item.substr(0, equals))));
    std::string where = HeaderKey(item.substr(equals + 1));
    if (field != "date" && field != "description" && field != "amount" && field != "debit" &&
        field != "credit" && field != "type")
      return "\"" + field + "\" is not one of date, description, amount, debit, credit, type";
    if (where.empty()) return "no column is given for " + field;
    bool number = where.size() <= 3 && where.find_first_not_of("0123456789") == std::string::npos;
    if (number && (std::stoi(where) < 1)) return "column numbers start at 1";
    named[field] = number ? "#" + std::to_string(std::stoi(where)) : where;
    if (comma == std::string::npos) break;
    at = comma + 1;
  }
  return std::nullopt;
}

// The register line of a data row, or why the row cannot be read.
std::optional<std::string> LineOf(const Row& row, const Columns& columns, const std::vector<DatePattern>& patterns,
                                  const StatementOptions& options, std::string_view typeWord, StatementLine& line) {
  line.line = row.line;
  line.year = line.month = line.day = 0;
  line.amount = 0;
  std::string_view dateCell = Trimmed(CellAt(row, columns.date));
  if (dateCell.empty()) return "the row has no date";
  if (!CellDate(dateCell, patterns, line))
    return "\"" + std::string(dateCell) + "\" is not a date from 1950 to 2049" +
           (options.dateFormat.empty() ? " (--date-format gives the form)" : " of the form " + options.dateFormat);
  if (columns.amount >= 0) {
    std::string_view cell = Trimmed(CellAt(row, columns.amount));
    if (cell.empty()) return "the row has no amount";
    if (!CellAmount(cell, line.amount)) return "\"" + std::string(cell) + "\" is not an amount that fits";
  } else {
    std::string_view debitCell = Trimmed(CellAt(row, columns.debit)), creditCell = Trimmed(CellAt(row, columns.credit));
    if (debitCell.empty() && creditCell.empty()) return "the row has no debit and no credit";
    int64_t debit = 0, credit = 0;
    if (!debitCell.empty() && !Magnitude(debitCell, debit))
      return "\"" + std::string(debitCell) + "\" is not an amount that fits";
    if (!creditCell.empty() && !Magnitude(creditCell, credit))
      return "\"" + std::string(creditCell) + "\" is not an amount that fits";
    if (__builtin_sub_overflow(credit, debit, &line.amount)) return "the amount does not fit";
  }
  if (options.invert && !InvertAmount(line.amount)) return "the amount does not fit when inverted";
  line.type = TypeFor(typeWord, line.amount);
  AssignDescription(line.description, CellAt(row, columns.description));
  return std::nullopt;
}

// The lines of the rows after the header, handed on one by one. The first
// row that cannot be read refuses the file, and so does a quoted field left
// open after it.
std::optional<ExchangeError> ReadLines(RowReader& reader, const Columns& columns,
                                       const std::vector<DatePattern>& patterns, const StatementOptions& options,
                                       const LineSink& sink) {
  Row row;
  StatementLine line;  // the one line handed on, its texts' room kept
  std::optional<ExchangeError> refusal;
  bool handing = true;
  while (reader.Next(row)) {
    if (EmptyRow(row)) continue;
    std::string_view typeWord = Trimmed(CellAt(row, columns.type));
    if (SameWordAnyCase(typeWord, "start")) continue;  // a start record of an export
    if (std::optional<std::string> problem = LineOf(row, columns, patterns, options, typeWord, line)) {
      refusal = ExchangeError{"", row.line, *problem};
      while (reader.Next(row)) continue;
      break;
    }
    handing = handing && sink(line);
  }
  return reader.error() ? reader.error() : refusal;
}

}  // namespace

std::optional<std::string> ColumnMapProblem(const std::string& text) {
  ColumnMap parsed;
  return ReadColumnMap(text, parsed);
}

std::optional<std::string> DateFormatProblem(const std::string& format) {
  int years = 0, months = 0, days = 0;
  for (size_t at = 0; at < format.size();) {
    if (format.compare(at, 4, "YYYY") == 0) ++years, at += 4;
    else if (format.compare(at, 2, "YY") == 0) ++years, at += 2;
    else if (format.compare(at, 2, "MM") == 0) ++months, at += 2;
    else if (format.compare(at, 2, "DD") == 0) ++days, at += 2;
    else if (std::isalnum(static_cast<unsigned char>(format[at]))) return "\"" + format + "\" is not a date form";
    else ++at;
  }
  if (years != 1 || months != 1 || days != 1)
    return "a date form holds YYYY (or YY), MM and DD once each, as in DD/MM/YYYY";
  return std::nullopt;
}

std::optional<ExchangeError> ReadCsvLines(const std::string& bytes, const StatementOptions& options,
                                          const LineSink& sink) {
  ColumnMap named;
  if (!options.columns.empty()) {
    if (std::optional<std::string> problem = ReadColumnMap(options.columns, named))
      return ExchangeError{"", 0, "--columns: " + *problem};
  }
  bool onlyNumbers = !named.empty();
  for (const auto& entry : named) onlyNumbers = onlyNumbers && entry.second[0] == '#';
  std::vector<DatePattern> patterns;
  if (!options.dateFormat.empty()) patterns.push_back(CompilePattern(options.dateFormat));
  else
    for (const char* form : {"YYYY-MM-DD", "MM/DD/YYYY", "DD.MM.YYYY"}) patterns.push_back(CompilePattern(form));
  std::string converted;
  const std::string_view text = StatementText(bytes, converted);
  Row row;
  Columns columns;
  for (char separator : {',', ';', '\t'}) {
    RowReader reader(text, separator);
    // The header: the first row, among the first few that hold anything,
    // that names the columns (with a map of column numbers only: the first).
    bool header = false;
    for (int searched = 0; !header && searched < kHeaderSearchRows && reader.Next(row);) {
      if (EmptyRow(row)) continue;
      ++searched;
      header = HeaderColumns(row, named, columns);
      if (onlyNumbers) break;
    }
    if (header) return ReadLines(reader, columns, patterns, options, sink);
    // The rest is read too: a quoted field left open anywhere refuses the
    // file rather than its trial with the next separator.
    while (reader.Next(row)) continue;
    if (reader.error()) return reader.error();
  }
  return ExchangeError{"", 1, named.empty() ? "no header row names a date and an amount column "
                                              "(--columns names them)"
                                            : "no header row holds the columns of --columns"};
}

Statement ReadCsv(const std::string& bytes, const StatementOptions& options) {
  Statement statement = KeepLines(bytes, options, ReadCsvLines);
  if (statement.error) statement.lines.clear();
  return statement;
}

}  // namespace reference
