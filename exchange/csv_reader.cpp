// CSV statements as banks write them: a header row (after any lines of
// account details), fields separated by commas, semicolons or tabs, quoted
// fields that hold separators, quotes and line breaks, LF, CR LF or CR line
// ends, UTF-8 with or without a byte-order mark or Windows-1252. The date,
// description and amount (or debit and credit) columns, and a type and a
// balance column, are found by their header names in any letter case, in
// English and the other languages banks write them in, or named with a
// column map; a map that names every column by number reads a file
// without a header row.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

#include "exchange/exchange.h"

namespace {

// One row: the line it starts on and its cells.
struct Row {
  int line = 0;
  std::vector<std::string> cells;
};

// The fields a column can hold, in the order they are named to the user.
enum Field { kDate, kDescription, kAmount, kDebit, kCredit, kType, kBalance, kFieldCount };
const char* const kFieldNames[kFieldCount] = {"date",   "description", "amount", "debit",
                                              "credit", "type",        "balance"};

// The header names of each field, the ones to prefer first (for the date,
// the first column that has one of them).
// Made on first use, as the tables below: the screens never read a
// statement, and their start-up runs none of this file's code.
const std::vector<std::vector<std::string_view>>& HeaderNames() {
  // clang-format off
  static const std::vector<std::vector<std::string_view>> kHeaderNames = {
    {"date", "transaction date", "trans date", "trans. date", "posted date", "post date", "posting date",
     "booking date", "buchungstag", "buchungsdatum", "datum", "date opération", "date d'opération",
     "date de l'opération", "date operation", "fecha", "fecha operación", "fecha de operación", "fecha operacion",
     "data", "data movimento", "data do movimento", "data lançamento", "transactiedatum", "boekdatum"},
    {"description", "transaction description", "payee", "merchant", "merchant name", "name", "memo",
     "verwendungszweck", "buchungstext", "beschreibung", "text", "empfänger", "auftraggeber / empfänger",
     "auftraggeber/empfänger", "zahlungsempfänger", "beguenstigter/zahlungspflichtiger", "libellé", "libelle", "libellé de l'opération",
     "libellé opération", "concepto", "descripción", "descripcion", "descrição", "descricao", "histórico",
     "omschrijving", "naam / omschrijving", "naam/omschrijving", "mededelingen"},
    {"amount", "transaction amount", "betrag", "umsatz", "montant", "importe", "valor", "bedrag"},
    {"debit", "debit amount", "debits", "withdrawal", "withdrawals", "money out", "paid out", "charges", "débit",
     "soll", "cargo", "cargos", "débito", "debito"},
    {"credit", "credit amount", "credits", "deposit", "deposits", "money in", "paid in", "payments", "crédit",
     "haben", "abono", "abonos", "crédito", "credito"},
    {"type", "transaction type", "debit/credit", "credit/debit", "cr/dr", "dr/cr", "soll/haben", "af/bij", "af bij"},
    {"balance", "running balance", "account balance", "kontostand", "saldo", "solde"},
  };
  // clang-format on
  return kHeaderNames;
}

// The words of a type column that make an unsigned amount a charge or a
// credit.
const std::unordered_map<std::string_view, int>& SignWords() {
  static const std::unordered_map<std::string_view, int> kSignWords = {
      {"debit", -1},  {"dr", -1},   {"d", -1},     {"db", -1},     {"débit", -1},  {"débito", -1},
      {"debito", -1}, {"soll", -1}, {"s", -1},     {"af", -1},     {"cargo", -1},  {"credit", 1},
      {"cr", 1},      {"c", 1},     {"crédit", 1}, {"crédito", 1}, {"credito", 1}, {"haben", 1},
      {"h", 1},       {"bij", 1},   {"abono", 1},
  };
  return kSignWords;
}

// How a column map names one field: by a header name (as compared) or by
// its number, counted from 1.
struct Choice {
  std::string name;
  int number = 0;
};
using ColumnMap = std::unordered_map<int, Choice>;  // by Field

constexpr int kHeaderSearchRows = 30;
constexpr int kMostColumnNumber = 999;

bool Blank(char c) { return c == ' ' || c == '\t'; }

// Blanks (and no-break spaces) off both ends.
std::string_view Trimmed(std::string_view text) {
  size_t first = 0, last = text.size();
  while (first < last) {
    if (Blank(text[first])) ++first;
    else if (text.compare(first, 2, "\xC2\xA0") == 0) first += 2;
    else break;
  }
  while (last > first) {
    if (Blank(text[last - 1])) --last;
    else if (last - first >= 2 && text.compare(last - 2, 2, "\xC2\xA0") == 0) last -= 2;
    else break;
  }
  return text.substr(first, last - first);
}

// A header cell or a column map's name as compared: trimmed, lower case
// (also the accented capitals of Latin-1), inner blanks single.
std::string HeaderKey(std::string_view cell) {
  std::string key;
  const std::string_view text = Trimmed(cell);
  for (size_t at = 0; at < text.size(); ++at) {
    char c = text[at];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c == ' ' && (key.empty() || key.back() == ' ')) continue;
    key += c;
    // UTF-8 C3 80..9E are the capitals of U+00C0..U+00DE; x 0x97 is none.
    const unsigned char next = at + 1 < text.size() ? static_cast<unsigned char>(text[at + 1]) : 0;
    if (c == '\xC3' && next >= 0x80 && next <= 0x9E && next != 0x97) {
      key += static_cast<char>(next + 0x20);
      ++at;
    }
  }
  return key;
}

// Splits the text into rows. A quote opens a quoted field only at the
// start of a field (blanks before it allowed); inside, two quotes are one.
// Text after a closing quote is kept, as spreadsheets do. At most
// `mostRows` rows that hold anything are split; a quoted field that is not
// closed ends the split, with `error` naming its line.
std::vector<Row> SplitRows(std::string_view text, char separator, int mostRows,
                           std::optional<ExchangeError>& error) {
  std::vector<Row> rows;
  int line = 1, full = 0;
  size_t at = 0;
  // A line end at `at`: LF, CR LF or a CR alone; its length, 0 for none.
  auto lineEnd = [&](size_t where) -> size_t {
    if (where >= text.size()) return 0;
    if (text[where] == '\n') return 1;
    if (text[where] == '\r') return text.compare(where, 2, "\r\n") == 0 ? 2 : 1;
    return 0;
  };
  while (at < text.size() && full < mostRows) {
    Row row;
    row.line = line;
    for (;;) {
      std::string cell;
      size_t first = at;
      while (first < text.size() && Blank(text[first]) && text[first] != separator) ++first;
      if (first < text.size() && text[first] == '"') {
        const int quoteLine = line;
        at = first + 1;
        for (;;) {
          const size_t quote = text.find('"', at);
          if (quote == std::string_view::npos) {
            error = ExchangeError{"", quoteLine, "a quoted field is not closed"};
            return rows;
          }
          for (size_t i = at; i < quote; i += std::max<size_t>(lineEnd(i), 1))
            if (lineEnd(i) > 0) ++line;
          cell.append(text.substr(at, quote - at));
          at = quote + 1;
          if (at < text.size() && text[at] == '"') {
            cell += '"';
            ++at;
            continue;
          }
          break;
        }
      }
      // The unquoted text, or what follows a closing quote.
      size_t stop = at;
      while (stop < text.size() && text[stop] != separator && lineEnd(stop) == 0) ++stop;
      cell.append(text.substr(at, stop - at));
      row.cells.push_back(std::move(cell));
      at = stop;
      if (at < text.size() && text[at] == separator) {
        ++at;
        continue;
      }
      if (const size_t end = lineEnd(at); end > 0) at += end, ++line;
      break;
    }
    const bool empty = std::all_of(row.cells.begin(), row.cells.end(),
                                   [](const std::string& cell) { return Trimmed(cell).empty(); });
    if (!empty) {
      rows.push_back(std::move(row));
      ++full;
    }
  }
  return rows;
}

std::string_view CellAt(const Row& row, int column) {
  return column >= 0 && static_cast<size_t>(column) < row.cells.size()
             ? std::string_view(row.cells[static_cast<size_t>(column)])
             : std::string_view();
}

// The columns of the fields; -1 where absent.
struct Columns {
  int at[kFieldCount] = {-1, -1, -1, -1, -1, -1, -1};
  bool describedByMap = false;  // the map names the description column
  bool ownExport = false;       // the program's own export, whose blank descriptions are its own
  bool reads() const { return at[kDate] >= 0 && (at[kAmount] >= 0 || at[kDebit] >= 0 || at[kCredit] >= 0); }
};

// The columns a header row names by the usual names, then by the map;
// false when the map names a header the row lacks.
bool HeaderColumns(const Row& row, const ColumnMap& map, Columns& columns) {
  std::vector<std::string> keys;
  for (const std::string& cell : row.cells) keys.push_back(HeaderKey(cell));
  columns = Columns{};
  auto column = [&](std::string_view key) {
    auto found = std::find(keys.begin(), keys.end(), key);
    return found == keys.end() ? -1 : static_cast<int>(found - keys.begin());
  };
  for (int field = 0; field < kFieldCount; ++field) {
    const auto& names = HeaderNames()[static_cast<size_t>(field)];
    if (field == kDate) {
      for (size_t i = 0; i < keys.size() && columns.at[kDate] < 0; ++i)
        if (std::find(names.begin(), names.end(), keys[i]) != names.end())
          columns.at[kDate] = static_cast<int>(i);
      continue;
    }
    for (std::string_view name : names)
      if (columns.at[field] < 0) columns.at[field] = column(name);
  }
  for (const auto& [field, choice] : map) {
    const int at = choice.number > 0 ? choice.number - 1 : column(choice.name);
    if (at < 0 || static_cast<size_t>(at) >= keys.size()) return false;
    columns.at[field] = at;
  }
  // A named amount column stands for the amount alone, and the reverse.
  if (map.count(kAmount) > 0) columns.at[kDebit] = columns.at[kCredit] = -1;
  else if (map.count(kDebit) > 0 || map.count(kCredit) > 0) columns.at[kAmount] = -1;
  // A column taken by the map holds only the field it names.
  for (const auto& [field, choice] : map)
    for (int other = 0; other < kFieldCount; ++other)
      if (other != field && map.count(other) == 0 && columns.at[other] == columns.at[field])
        columns.at[other] = -1;
  columns.describedByMap = map.count(kDescription) > 0;
  return columns.reads();
}

// ---- Dates ----------------------------------------------------------------

// A date form as its pieces: 'Y' four digits of year, 'y' two, 'M' and
// 'D' one or two digits of month and day, 'N' an English month name (or
// its first three letters), any other character itself.
using DatePattern = std::string;

DatePattern CompilePattern(const std::string& form) {
  DatePattern pieces;
  for (size_t at = 0; at < form.size();) {
    auto take = [&](std::string_view token, char piece) {
      if (form.compare(at, token.size(), token) != 0) return false;
      pieces += piece, at += token.size();
      return true;
    };
    if (!take("YYYY", 'Y') && !take("YY", 'y') && !take("MMMM", 'N') && !take("MMM", 'N') &&
        !take("MM", 'M') && !take("M", 'M') && !take("DD", 'D') && !take("D", 'D'))
      pieces += form[at++];
  }
  return pieces;
}

const char* const kMonthNames[12] = {"january", "february", "march",     "april",   "may",      "june",
                                     "july",    "august",   "september", "october", "november", "december"};

// The month of an English month name or its abbreviation ("Sept" too).
int MonthNamed(std::string_view word) {
  std::string lower;
  for (char c : word) lower += c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  if (lower.size() < 3) return -1;
  for (int month = 0; month < 12; ++month) {
    const std::string_view name = kMonthNames[month];
    if (lower == name || lower == name.substr(0, 3) || (month == 8 && lower == "sept")) return month + 1;
  }
  return -1;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// True when `rest` is a time of day as banks write it after a date:
// "10:11", "10:11:12.345", " 3:04 PM", "T10:11:12Z", "T10:11:12+01:00".
bool TimeOfDay(std::string_view rest) {
  size_t at = 0;
  if (at < rest.size() && (rest[at] == ' ' || rest[at] == 'T')) ++at;
  else return false;
  auto digits = [&](size_t least, size_t most) {
    size_t start = at;
    while (at < rest.size() && at - start < most && IsDigit(rest[at])) ++at;
    return at - start >= least;
  };
  if (!digits(1, 2) || at >= rest.size() || rest[at++] != ':' || !digits(2, 2)) return false;
  if (at < rest.size() && rest[at] == ':') {
    ++at;
    if (!digits(2, 2)) return false;
    if (at < rest.size() && rest[at] == '.') {
      ++at;
      if (!digits(1, 9)) return false;
    }
  }
  if (at < rest.size() && rest[at] == ' ') ++at;
  if (rest.compare(at, 2, "AM") == 0 || rest.compare(at, 2, "PM") == 0 || rest.compare(at, 2, "am") == 0 ||
      rest.compare(at, 2, "pm") == 0)
    at += 2;
  if (at < rest.size() && rest[at] == 'Z') ++at;
  else if (at < rest.size() && (rest[at] == '+' || rest[at] == '-')) {
    ++at;
    if (!digits(2, 2)) return false;
    if (at < rest.size() && rest[at] == ':') ++at;
    if (!digits(2, 2)) return false;
  }
  return at == rest.size();
}

// Reads one date by its form; only a time of day may follow it.
bool DateByPattern(std::string_view cell, const DatePattern& pattern, StatementLine& line) {
  size_t at = 0;
  int year = -1, month = -1, day = -1;
  auto digits = [&](size_t most, size_t least, int& value) {
    size_t start = at;
    value = 0;
    while (at < cell.size() && at - start < most && IsDigit(cell[at]))
      value = value * 10 + (cell[at++] - '0');
    return at - start >= least;
  };
  auto name = [&] {
    size_t start = at;
    while (at < cell.size() && ((cell[at] >= 'a' && cell[at] <= 'z') || (cell[at] >= 'A' && cell[at] <= 'Z')))
      ++at;
    month = MonthNamed(cell.substr(start, at - start));
    if (at < cell.size() && cell[at] == '.') ++at;  // "Jan."
    return month > 0;
  };
  for (char piece : pattern) {
    bool ok = piece == 'Y'   ? digits(4, 4, year)
              : piece == 'y' ? digits(2, 2, year) && (year += year >= 50 ? 1900 : 2000, true)
              : piece == 'M' ? digits(2, 1, month)
              : piece == 'D' ? digits(2, 1, day)
              : piece == 'N' ? name()
                             : at < cell.size() && cell[at++] == piece;
    if (!ok) return false;
  }
  if (at < cell.size() && !TimeOfDay(cell.substr(at))) return false;
  if (!ValidWindowDate(year, month, day)) return false;
  line.year = year, line.month = month, line.day = day;
  return true;
}

// The forms read when the user names none: the three usual ones, and
// those with an English month name, which cannot be taken for another.
const char* const kUsualDateForms[] = {"YYYY-MM-DD",  "MM/DD/YYYY", "DD.MM.YYYY",   "DD-MMM-YYYY",
                                       "DD MMM YYYY", "DD-MMM-YY",  "MMM DD, YYYY", "MMM DD YYYY"};

bool CellDate(std::string_view cell, const std::vector<DatePattern>& patterns, StatementLine& line) {
  return std::any_of(patterns.begin(), patterns.end(),
                     [&](const DatePattern& pattern) { return DateByPattern(cell, pattern, line); });
}

// ---- Amounts --------------------------------------------------------------

// Takes `piece` off the front (or the back) of `text` when it is there,
// and the blanks after (or before) it.
bool TakeFront(std::string_view& text, std::string_view piece) {
  if (text.compare(0, piece.size(), piece) != 0) return false;
  text = Trimmed(text.substr(piece.size()));
  return true;
}
bool TakeBack(std::string_view& text, std::string_view piece) {
  if (text.size() < piece.size() || text.compare(text.size() - piece.size(), piece.size(), piece) != 0)
    return false;
  text = Trimmed(text.substr(0, text.size() - piece.size()));
  return true;
}

const std::string_view kCurrencies[] = {"$", "\xE2\x82\xAC", "\xC2\xA3", "USD", "EUR", "GBP"};

// A figure with its digits grouped in threes by one kind of grouping sign
// (",", ".", a blank, an apostrophe or a no-break space) and a decimal
// point: "1,234.56", "1.234,56", "1 234,50", "12,5", "1,234" (grouped:
// a lone comma before three digits), "12.345" (a point). As "123456.78".
bool PlainFigure(std::string_view text, std::string& plain) {
  const size_t lastDot = text.rfind('.'), lastComma = text.rfind(',');
  const size_t npos = std::string_view::npos;
  size_t point = npos;  // where the decimal point stands
  if (lastDot != npos && lastComma != npos) point = std::max(lastDot, lastComma);
  else if (lastComma != npos)
    point = text.find(',') == lastComma && text.size() - lastComma - 1 != 3 ? lastComma : npos;
  else if (lastDot != npos && text.find('.') == lastDot) point = lastDot;
  const std::string_view whole = text.substr(0, point),
                         decimals = point == npos ? "" : text.substr(point + 1);
  if (!std::all_of(decimals.begin(), decimals.end(), IsDigit)) return false;
  // The whole part: digits, each grouping sign followed by three of them.
  std::string_view sign;  // the grouping sign used
  size_t group = 0;       // digits since the last grouping sign
  bool grouped = false;
  plain.clear();
  for (size_t at = 0; at < whole.size();) {
    if (IsDigit(whole[at])) {
      plain += whole[at++];
      ++group;
      continue;
    }
    const size_t width = whole.compare(at, 2, "\xC2\xA0") == 0 ? 2 : 1;
    const std::string_view here = whole.substr(at, width);
    if (here != "," && here != "." && here != " " && here != "'" && here != "\xC2\xA0") return false;
    // The first group has one to three digits, every later one three.
    if (group == 0 || group > 3 || (grouped && (here != sign || group != 3))) return false;
    sign = here, grouped = true, group = 0;
    at += width;
  }
  if (grouped && group != 3) return false;
  if (plain.empty() && decimals.empty()) return false;
  plain += '.';
  plain.append(decimals);
  return true;
}

// An amount cell: one sign before or after the figure, or parentheses
// around it; one currency sign; the figure.
bool CellAmount(std::string_view cell, int64_t& amount) {
  std::string_view text = Trimmed(cell);
  int signs = 0, currencies = 0;
  bool negative = false;
  if (text.size() >= 2 && text.front() == '(' && text.back() == ')') {
    negative = true, ++signs;
    text = Trimmed(text.substr(1, text.size() - 2));
  }
  for (int round = 0; round < 2; ++round) {
    if (TakeFront(text, "-")) negative = !negative, ++signs;
    else if (TakeFront(text, "+")) ++signs;
    if (TakeBack(text, "-")) negative = !negative, ++signs;
    for (std::string_view currency : kCurrencies)
      if (TakeFront(text, currency) || TakeBack(text, currency)) ++currencies;
  }
  std::string plain;
  if (signs > 1 || currencies > 1 || !PlainFigure(text, plain)) return false;
  return ParseDecimal(negative ? "-" + plain : plain, '.', amount);
}

// True when the cell's amount carries a sign of its own.
bool Signed(std::string_view cell) {
  const std::string_view text = Trimmed(cell);
  return text.find_first_of("-+(") != std::string_view::npos;
}

// The amount of a magnitude written in a debit or credit column.
bool Magnitude(std::string_view cell, int64_t& amount) {
  if (!CellAmount(cell, amount)) return false;
  return amount >= 0 || InvertAmount(amount);
}

// ---- Lines ----------------------------------------------------------------

// A description cell: the apostrophe that the export puts before a text a
// spreadsheet would take for a formula is taken off again. In the
// program's own export the blanks around a description are its own and
// kept, so that a register exported and imported again is the same.
std::string Description(std::string_view cell, bool ownExport) {
  size_t quotes = 0;
  while (quotes < cell.size() && cell[quotes] == '\'') ++quotes;
  bool formula =
      quotes > 0 && quotes < cell.size() && std::string_view("=+-@").find(cell[quotes]) != std::string::npos;
  return RegisterText(formula ? cell.substr(1) : cell, 36, !ownExport);
}

// The header row of the program's own export.
const std::vector<std::string_view>& OwnExportHeader() {
  static const std::vector<std::string_view> kOwnExportHeader = {
      "Card", "Account Number", "Date", "Type", "Type Name", "Description", "Amount", "Balance"};
  return kOwnExportHeader;
}

// What a type cell says of an unsigned amount: -1 a charge, 1 a credit, 0
// nothing.
int SignWord(std::string_view cell) {
  const auto& words = SignWords();
  auto found = words.find(HeaderKey(cell));
  return found == words.end() ? 0 : found->second;
}

// The register line of a data row, or why the row cannot be read; `typed`
// is set when the type column gave the amount its sign.
std::optional<std::string> LineOf(const Row& row, const Columns& columns,
                                  const std::vector<DatePattern>& patterns, const StatementOptions& options,
                                  StatementLine& line, bool& typed) {
  line = StatementLine{};
  line.line = row.line;
  const std::string_view dateCell = Trimmed(CellAt(row, columns.at[kDate]));
  if (dateCell.empty()) return "the row has no date";
  if (!CellDate(dateCell, patterns, line))
    return "\"" + std::string(dateCell) + "\" is not a date from 1950 to 2049" +
           (options.dateFormat.empty() ? " (--date-format gives the form)"
                                       : " of the form " + options.dateFormat);
  const std::string_view typeWord = Trimmed(CellAt(row, columns.at[kType]));
  if (columns.at[kAmount] >= 0) {
    const std::string_view cell = Trimmed(CellAt(row, columns.at[kAmount]));
    if (cell.empty()) return "the row has no amount";
    if (!CellAmount(cell, line.amount)) return "\"" + std::string(cell) + "\" is not an amount that fits";
    if (const int sign = SignWord(typeWord); sign != 0 && !Signed(cell)) {
      typed = true;
      if (sign < 0 && !InvertAmount(line.amount)) return "the amount does not fit";
    }
  } else {
    const std::string_view debitCell = Trimmed(CellAt(row, columns.at[kDebit])),
                           creditCell = Trimmed(CellAt(row, columns.at[kCredit]));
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
  line.description = Description(CellAt(row, columns.at[kDescription]), columns.ownExport);
  if (line.description.empty() && !options.noDescription && !columns.describedByMap && !columns.ownExport)
    return columns.at[kDescription] < 0
               ? "the row has no description: no column is named Description, Payee, Merchant, Name or Memo "
                 "(--columns description=COLUMN names it; --no-description takes rows without one)"
               : "the row has no description (--no-description takes rows without one)";
  return std::nullopt;
}

// Reads a column map; the reason it cannot be read, or nothing.
std::optional<std::string> ReadColumnMap(const std::string& text, ColumnMap& map) {
  for (size_t at = 0; at <= text.size();) {
    const size_t comma = std::min(text.find(',', at), text.size());
    const std::string item = text.substr(at, comma - at);
    at = comma + 1;
    const size_t equals = item.find('=');
    if (equals == std::string::npos) return "\"" + item + "\" is not FIELD=COLUMN";
    const std::string field = HeaderKey(item.substr(0, equals)), where = HeaderKey(item.substr(equals + 1));
    const auto known = std::find(std::begin(kFieldNames), std::end(kFieldNames) - 1, field);
    if (known == std::end(kFieldNames) - 1)
      return "\"" + field + "\" is not one of date, description, amount, debit, credit, type";
    if (where.empty()) return "no column is given for " + field;
    Choice choice;
    if (std::all_of(where.begin(), where.end(), IsDigit)) {
      const std::string_view digits =
          std::string_view(where).substr(std::min(where.find_first_not_of('0'), where.size()));
      if (digits.empty()) return "column numbers start at 1";
      if (digits.size() > 3) return "column numbers go up to " + std::to_string(kMostColumnNumber);
      choice.number = std::stoi(std::string(digits));
    } else {
      choice.name = where;
    }
    map[static_cast<int>(known - std::begin(kFieldNames))] = choice;
  }
  return std::nullopt;
}

// True when the map names the date, the amount (or a debit or credit) and
// the description all by number: then a file needs no header row.
bool NamesEveryColumnByNumber(const ColumnMap& map, const StatementOptions& options) {
  auto byNumber = [&](int field) { return map.count(field) > 0 && map.at(field).number > 0; };
  for (const auto& entry : map)
    if (entry.second.number == 0) return false;
  return byNumber(kDate) && (byNumber(kAmount) || byNumber(kDebit) || byNumber(kCredit)) &&
         (byNumber(kDescription) || options.noDescription);
}

// The separator of a file read by column numbers alone: the one that
// splits the most of its first rows into the most cells (at least two).
char SeparatorByShape(std::string_view text) {
  char best = ',';
  std::pair<size_t, size_t> bestShape{0, 0};  // rows of the most cells, and how many cells
  for (char separator : {',', ';', '\t'}) {
    std::optional<ExchangeError> ignored;
    const std::vector<Row> rows = SplitRows(text, separator, kHeaderSearchRows, ignored);
    size_t most = 0;
    for (const Row& row : rows) most = std::max(most, row.cells.size());
    const auto rowsOfMost = static_cast<size_t>(
        std::count_if(rows.begin(), rows.end(), [&](const Row& row) { return row.cells.size() == most; }));
    if (most >= 2 && std::make_pair(rowsOfMost, most) > bestShape)
      best = separator, bestShape = {rowsOfMost, most};
  }
  return best;
}

// The columns a map of column numbers alone names.
Columns NumberedColumns(const ColumnMap& map) {
  Columns columns;
  for (const auto& [field, choice] : map) columns.at[field] = choice.number - 1;
  columns.describedByMap = map.count(kDescription) > 0;
  return columns;
}

// The balance on the statement's latest line: the last line of the latest
// date in a file written oldest first, the first in one written newest
// first.
std::optional<StatementBalance> LatestBalance(const std::vector<StatementLine>& lines,
                                              const std::vector<std::string>& balances, bool invert) {
  if (lines.empty()) return std::nullopt;
  auto date = [&](size_t i) { return std::tie(lines[i].year, lines[i].month, lines[i].day); };
  const bool newestFirst = date(0) > date(lines.size() - 1);
  size_t latest = 0;
  for (size_t i = 1; i < lines.size(); ++i)
    if (newestFirst ? date(i) > date(latest) : date(i) >= date(latest)) latest = i;
  StatementBalance balance;
  if (balances[latest].empty() || !CellAmount(balances[latest], balance.amount) ||
      (invert && !InvertAmount(balance.amount)))
    return std::nullopt;
  balance.year = lines[latest].year, balance.month = lines[latest].month, balance.day = lines[latest].day;
  balance.line = lines[latest].line;
  return balance;
}

}  // namespace

std::optional<std::string> ColumnMapProblem(const std::string& text) {
  ColumnMap map;
  return ReadColumnMap(text, map);
}

std::optional<std::string> DateFormatProblem(const std::string& format) {
  int years = 0, months = 0, days = 0;
  for (char piece : CompilePattern(format)) {
    if (piece == 'Y' || piece == 'y') ++years;
    else if (piece == 'M' || piece == 'N') ++months;
    else if (piece == 'D') ++days;
    else if ((piece >= 'A' && piece <= 'Z') || (piece >= 'a' && piece <= 'z') || IsDigit(piece))
      return "\"" + format + "\" is not a date form";
  }
  if (years != 1 || months != 1 || days != 1)
    return "a date form holds YYYY (or YY), MM (or M or MMM) and DD (or D) once each, as in DD/MM/YYYY";
  return std::nullopt;
}

Statement ReadCsv(const std::string& bytes, const StatementOptions& options) {
  Statement statement;
  auto refuse = [&](int line, std::string message) {
    statement.lines.clear();
    statement.columns.clear();
    statement.balance.reset();
    statement.error = ExchangeError{"", line, std::move(message)};
    return statement;
  };
  ColumnMap map;
  if (!options.columns.empty())
    if (std::optional<std::string> problem = ReadColumnMap(options.columns, map))
      return refuse(0, "--columns: " + *problem);
  std::vector<DatePattern> patterns;
  if (!options.dateFormat.empty()) patterns.push_back(CompilePattern(options.dateFormat));
  else
    for (const char* form : kUsualDateForms) patterns.push_back(CompilePattern(form));
  const std::string text = StatementText(bytes);

  // The separator and the header: the first row, among the first few that
  // hold anything, that names the columns; a file read by column numbers
  // alone has its header only where its first row holds no date.
  const bool byNumbers = NamesEveryColumnByNumber(map, options);
  char separator = ',';
  Columns columns;
  int headerLine = 0;  // 0: no header row
  std::vector<std::string> header;
  bool found = false;
  for (char candidate :
       byNumbers ? std::vector<char>{SeparatorByShape(text)} : std::vector<char>{',', ';', '\t'}) {
    std::optional<ExchangeError> ignored;
    for (const Row& row : SplitRows(text, candidate, kHeaderSearchRows, ignored)) {
      if (byNumbers) {
        columns = NumberedColumns(map);
        StatementLine probe;
        if (!CellDate(Trimmed(CellAt(row, columns.at[kDate])), patterns, probe))
          headerLine = row.line, header = row.cells;
      } else if (StatementLine probe; HeaderColumns(row, map, columns) &&
                                      !CellDate(Trimmed(CellAt(row, columns.at[kDate])), patterns, probe)) {
        // (A row whose date column holds a date is a transaction.)
        headerLine = row.line, header = row.cells;
      } else {
        continue;
      }
      found = true;
      break;
    }
    if (found) {
      separator = candidate;
      break;
    }
  }
  if (!found)
    return refuse(1, map.empty() ? "no header row names a date and an amount column (--columns names them)"
                                 : "no header row holds the columns of --columns");

  columns.ownExport =
      std::equal(header.begin(), header.end(), OwnExportHeader().begin(), OwnExportHeader().end());
  std::optional<ExchangeError> splitError;
  const std::vector<Row> rows = SplitRows(text, separator, std::numeric_limits<int>::max(), splitError);
  if (splitError) return refuse(splitError->line, splitError->message);
  bool typed = false;
  std::vector<std::string> balances;
  for (const Row& row : rows) {
    if (row.line <= headerLine) continue;
    if (HeaderKey(CellAt(row, columns.at[kType])) == "start") continue;  // a start record of an export
    StatementLine line;
    if (std::optional<std::string> problem = LineOf(row, columns, patterns, options, line, typed))
      return refuse(row.line, *problem);
    statement.lines.push_back(std::move(line));
    balances.emplace_back(Trimmed(CellAt(row, columns.at[kBalance])));
  }
  statement.balance = LatestBalance(statement.lines, balances, options.invert);
  // The program's own export writes every amount with the register's sign.
  statement.signedAmounts = columns.at[kAmount] >= 0 && !typed && !columns.ownExport;
  for (int field = 0; field < kFieldCount; ++field) {
    const int at = columns.at[field];
    if (at < 0) continue;
    const std::string name = headerLine > 0 && static_cast<size_t>(at) < header.size()
                                 ? std::string(Trimmed(header[static_cast<size_t>(at)]))
                                 : std::string();
    statement.columns.push_back(StatementColumn{kFieldNames[field], at + 1, name});
  }
  return statement;
}

std::string ColumnsUsedText(const Statement& statement) {
  if (statement.form != StatementForm::kCsv || statement.columns.empty()) return std::string();
  std::string text;
  bool described = false;
  for (const StatementColumn& column : statement.columns) {
    if (column.field == "description") described = true;
    if (column.field != "date" && !described) text += ", description none", described = true;
    if (!text.empty()) text += ", ";
    text += column.field + (column.header.empty() ? "" : " \"" + column.header + "\"") + " (" +
            std::to_string(column.number) + ")";
  }
  return text;
}
