// The cards overview and the monthly pictures written out for scripts and
// pipes: plain text in UTF-8 with aligned columns and the bars as Unicode
// block characters, or RFC 4180 CSV (UTF-8, CRLF) for a spreadsheet.
#pragma once

#include <string>
#include <vector>

#include "reports/card_figures.h"

// The width of the bars of the text forms, in cells: the share of the
// limit used (the whole bar is 100 %) and the charges of a month (the
// whole bar is the largest month of the card).
constexpr int kUsedBarCells = 10;
constexpr int kChargesBarCells = 20;

std::string SummaryText(const CardsOverview& overview);
std::string SummaryCsv(const CardsOverview& overview);

// One card of a monthly report: how it is named and its figures.
struct CardMonths {
  std::string type_card;       // code page 437, trailing blanks cut
  std::string account_number;  // code page 437, trailing blanks cut
  std::string register_file;
  RegisterMonths figures;
};

std::string MonthlyText(const std::vector<CardMonths>& cards);
std::string MonthlyCsv(const std::vector<CardMonths>& cards);
