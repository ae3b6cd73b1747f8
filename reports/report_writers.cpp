// The text and CSV forms of the overview and of the monthly pictures.
#include "reports/report_writers.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "base/cp437.h"
#include "base/text.h"
#include "reports/card_figures.h"
#include "storage/register_file.h"

namespace {

using Register = CardFigures::Register;

// ---- Text -----------------------------------------------------------------

// The cells a UTF-8 text takes: one a character (every code page 437
// glyph and block character is one cell wide).
size_t CellsOf(const std::string& utf8) {
  return static_cast<size_t>(std::count_if(
      utf8.begin(), utf8.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// A table of UTF-8 cells written with its columns aligned: texts on the
// left of their column, figures on the right, two blanks between columns,
// no blanks at the ends of lines.
class TextTable {
 public:
  explicit TextTable(std::vector<bool> rightAligned) : right_(std::move(rightAligned)) {}
  void Add(std::vector<std::string> row) {
    // Exactly the columns' room: growing a row of eight by one would double
    // its block, and a table keeps a row for each of up to 999 cards.
    row.reserve(right_.size());
    row.resize(right_.size());
    rows_.push_back(std::move(row));
  }
  void WriteTo(std::string& out) const {
    // Each column's width in cells, and the most bytes beyond its cells
    // that one of its UTF-8 texts takes.
    std::vector<size_t> widths(right_.size(), 0), extra(right_.size(), 0);
    for (const std::vector<std::string>& row : rows_)
      for (size_t c = 0; c < row.size(); ++c) {
        size_t cells = CellsOf(row[c]);
        widths[c] = std::max(widths[c], cells);
        extra[c] = std::max(extra[c], row[c].size() - cells);
      }
    // The text made in one block, room for the longest lines.
    size_t lineRoom = 1;
    for (size_t c = 0; c < widths.size(); ++c) lineRoom += widths[c] + extra[c] + 2;
    out.reserve(out.size() + rows_.size() * lineRoom);
    for (const std::vector<std::string>& row : rows_) {
      std::string line;
      for (size_t c = 0; c < row.size(); ++c) {
        if (widths[c] == 0) continue;
        if (!line.empty()) line += "  ";
        std::string blanks(widths[c] - CellsOf(row[c]), ' ');
        line += right_[c] ? blanks + row[c] : row[c] + blanks;
      }
      line.erase(line.find_last_not_of(' ') + 1);
      out += line + "\n";
    }
  }

 private:
  std::vector<bool> right_;
  std::vector<std::vector<std::string>> rows_;
};

std::string Utf8(const std::string& cp437) { return Cp437ToUtf8(cp437); }

std::string Bar(int halfCells) { return Utf8(BarText(halfCells)); }

const char* const kMonthNames[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                     "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// "Mar 2024".
std::string MonthText(const MonthFigures& month) {
  bool known = month.month >= 1 && month.month <= 12;
  return std::string(known ? kMonthNames[month.month - 1] : "???") + " " + std::to_string(month.year);
}

// "VISA 9010 (21121345.Dat)": a card as the reports head it.
std::string CardHeading(const CardMonths& card) {
  return Utf8(card.type_card) + (card.account_number.empty() ? "" : " " + Utf8(card.account_number)) + " (" +
         (card.register_file.empty() ? "no register file" : Utf8(card.register_file)) + ")";
}

// What a card's line says in place of figures.
std::string StateText(Register state, const std::string& damage) {
  return state == Register::Missing ? "no register" : "damaged register: " + damage;
}

// ---- CSV ------------------------------------------------------------------

// A CSV cell of code page 437 text: an apostrophe before a text that a
// spreadsheet would run as a formula, quotes around one that holds a
// separator, a quote or blanks at an end, and a quote doubled.
std::string CsvText(const std::string& cp437) {
  std::string text = Utf8(cp437);
  size_t quotes = text.find_first_not_of('\'');
  if (quotes != std::string::npos && std::strchr("=+-@", text[quotes]) != nullptr) text.insert(0, "'");
  bool quoted = !text.empty() && (text.front() == ' ' || text.back() == ' ');
  quoted = quoted || text.find_first_of(",\"\r\n") != std::string::npos;
  if (!quoted) return text;
  std::string cell = "\"";
  for (char c : text) cell += c == '"' ? std::string("\"\"") : std::string(1, c);
  return cell + "\"";
}

// Hundredths as a plain decimal number: "-12.34".
std::string Decimal(int64_t hundredths) {
  uint64_t magnitude =
      hundredths < 0 ? 0 - static_cast<uint64_t>(hundredths) : static_cast<uint64_t>(hundredths);
  std::string cents = std::to_string(magnitude % 100);
  const std::string units = std::to_string(magnitude / 100);
  return (hundredths < 0 ? "-" : "") + units + "." + (cents.size() < 2 ? "0" : "") + cents;
}

void AddCsvRow(std::string& out, const std::vector<std::string>& cells) {
  for (size_t c = 0; c < cells.size(); ++c) out += (c > 0 ? "," : "") + cells[c];
  out += "\r\n";
}

// "2024-03-05" from a stored "03-05-24".
std::string IsoDate(const std::string& stored) {
  int year = 0, month = 0;
  if (!MonthOfStoredDate(stored, year, month)) return std::string();
  return std::to_string(year) + "-" + stored.substr(0, 2) + "-" + stored.substr(3, 2);
}

std::string IsoMonth(const MonthFigures& month) {
  return std::to_string(month.year) + "-" + (month.month < 10 ? "0" : "") + std::to_string(month.month);
}

}  // namespace

std::string SummaryText(const CardsOverview& overview) {
  bool noted = std::any_of(overview.cards.begin(), overview.cards.end(),
                           [](const CardFigures& card) { return card.state == Register::Damaged; });
  TextTable table({false, false, true, true, true, true, false, false, false});
  table.Add({"Card", "Number", "Balance", "Limit", "Available", "Used", "", "Last", noted ? "Note" : ""});
  for (const CardFigures& card : overview.cards) {
    std::string limit = card.limit ? FormatMoney(*card.limit) : Utf8(card.limit_text);
    std::vector<std::string> row = {Utf8(card.type_card), Utf8(card.last_four), "", limit};
    if (card.state == Register::Read) {
      row.push_back(card.available ? FormatMoney(*card.available) : "");
      row[2] = FormatMoney(card.balance);
      if (card.used_percent) {
        row.push_back(std::to_string(*card.used_percent) + "%");
        // The bar's column keeps its whole width, so that the dates after
        // it stand where they would beside a full bar.
        int halves = BarHalfCells(*card.used_percent, 100, kUsedBarCells);
        row.push_back(Bar(halves) + std::string(static_cast<size_t>(kUsedBarCells - (halves + 1) / 2), ' '));
      } else {
        row.insert(row.end(), {"", ""});
      }
      row.push_back(card.last_date);
    } else {
      row[2] = card.state == Register::Missing ? "no register" : "damaged";
      row.insert(row.end(), {"", "", "", "", card.damage});
    }
    table.Add(row);
  }
  table.Add({"Total", "", FormatMoney(overview.total_balance), FormatMoney(overview.total_limit),
             FormatMoney(overview.total_available)});
  std::string out;
  table.WriteTo(out);
  return out;
}

std::string SummaryCsv(const CardsOverview& overview) {
  std::string out;
  AddCsvRow(out, {"Card", "Account Number", "Register", "Balance", "Credit Limit", "Limit", "Available",
                  "Used", "Last Date", "Note"});
  for (const CardFigures& card : overview.cards) {
    bool read = card.state == Register::Read;
    AddCsvRow(out,
              {CsvText(card.type_card), CsvText(card.account_number), CsvText(card.register_file),
               read ? Decimal(card.balance) : "", CsvText(card.limit_text),
               card.limit ? Decimal(*card.limit) : "", card.available ? Decimal(*card.available) : "",
               card.used_percent ? std::to_string(*card.used_percent) : "",
               read ? IsoDate(card.last_date) : "", read ? "" : CsvText(StateText(card.state, card.damage))});
  }
  AddCsvRow(out, {"Total", "", "", Decimal(overview.total_balance), "", Decimal(overview.total_limit),
                  Decimal(overview.total_available), "", "", ""});
  return out;
}

std::string MonthlyText(const std::vector<CardMonths>& cards) {
  std::string out;
  for (const CardMonths& card : cards) {
    if (!out.empty()) out += "\n";
    const RegisterMonths& figures = card.figures;
    if (figures.state != Register::Read) {
      out += CardHeading(card) + ": " + StateText(figures.state, figures.damage) + "\n";
      continue;
    }
    out += CardHeading(card) + "\n";
    int64_t largest = 0;
    for (const MonthFigures& month : figures.months) largest = std::max(largest, month.charges);
    TextTable months({false, true, true, true, true, false});
    months.Add({"Month", "Charges", "Credits", "Net change", "Balance"});
    for (const MonthFigures& month : figures.months)
      months.Add({MonthText(month), FormatMoney(month.charges), FormatMoney(month.credits),
                  FormatMoney(month.net), FormatMoney(month.end_balance),
                  Bar(BarHalfCells(month.charges, largest, kChargesBarCells))});
    months.WriteTo(out);
    out += "\n";
    TextTable types({false, true, true, true, true, true, true, true});
    std::vector<std::string> head = {"Month"};
    for (int t : kTypeListOrder) head.push_back(TransactionTypeTable[static_cast<size_t>(t)].name);
    types.Add(head);
    for (const MonthFigures& month : figures.months) {
      std::vector<std::string> row = {MonthText(month)};
      for (int t : kTypeListOrder) row.push_back(FormatMoney(month.by_type[static_cast<size_t>(t)]));
      types.Add(row);
    }
    types.WriteTo(out);
  }
  return out;
}

std::string MonthlyCsv(const std::vector<CardMonths>& cards) {
  std::string out;
  std::vector<std::string> head = {"Card",    "Account Number", "Register",   "Month",
                                   "Charges", "Credits",        "Net Change", "Balance"};
  for (int t : kTypeListOrder) head.push_back(TransactionTypeTable[static_cast<size_t>(t)].name);
  AddCsvRow(out, head);
  for (const CardMonths& card : cards) {
    for (const MonthFigures& month : card.figures.months) {
      std::vector<std::string> row = {CsvText(card.type_card),     CsvText(card.account_number),
                                      CsvText(card.register_file), IsoMonth(month),
                                      Decimal(month.charges),      Decimal(month.credits),
                                      Decimal(month.net),          Decimal(month.end_balance)};
      for (int t : kTypeListOrder) row.push_back(Decimal(month.by_type[static_cast<size_t>(t)]));
      AddCsvRow(out, row);
    }
  }
  return out;
}
