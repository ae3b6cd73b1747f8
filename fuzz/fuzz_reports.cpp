// Fuzz target: the figures of the cards overview and of the monthly picture,
// and the reports written from them, on a register as its bytes come. The
// first eight bytes are the card's Credit Limit field, the rest is laid
// down as its register. The overview reads the register's last record and
// the monthly picture all of it; both are written as text and as CSV. The
// figures must hold what they promise whatever the bytes: months newest
// first and a calendar month apart, sums at or above zero where they are
// sums of sizes, bars within their cells, output in UTF-8 without control
// characters but its line ends.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "base/cp437.h"
#include "fuzz/fuzz_support.h"
#include "reports/card_figures.h"
#include "reports/report_writers.h"
#include "storage/index_file.h"
#include "storage/register_file.h"

namespace {

void Check(bool holds) {
  if (!holds) std::abort();
}

// Valid UTF-8 with no control character but the line ends the form uses.
void CheckOutput(const std::string& text, bool crlf) {
  Check(IsUtf8(text));
  for (size_t i = 0; i < text.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == '\n') Check(!crlf || (i > 0 && text[i - 1] == '\r'));
    else if (c == '\r') Check(crlf && i + 1 < text.size() && text[i + 1] == '\n');
    else Check(c >= 32 && c != 127);
  }
}

void CheckMonths(const std::vector<MonthFigures>& months) {
  Check(months.size() <= 100 * 12);
  int64_t largest = 0;
  for (size_t m = 0; m < months.size(); ++m) {
    Check(months[m].month >= 1 && months[m].month <= 12 && months[m].year >= 1950 && months[m].year <= 2049);
    Check(months[m].charges >= 0 && months[m].credits >= 0);
    if (m > 0)
      Check(months[m - 1].year * 12 + months[m - 1].month == months[m].year * 12 + months[m].month + 1);
    largest = std::max(largest, months[m].charges);
  }
  for (const MonthFigures& month : months) {
    int halves = BarHalfCells(month.charges, largest, kChargesBarCells);
    Check(halves >= 0 && halves <= 2 * kChargesBarCells);
    Check(month.charges != largest || largest == 0 || halves == 2 * kChargesBarCells);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const std::string limit = bytes.substr(0, 8);
  if (std::optional<int64_t> amount = CreditLimitAmount(bytes)) Check(*amount >= 0);
  fuzz::ReaderRun("00000001.Dat", size > 8 ? bytes.substr(8) : std::string(), [&] {
    AccountRecord record;
    record.SetField(TypeCardField, "CARD");
    record.SetField(AccountNumberField, bytes.substr(0, 18));
    record.SetField(CreditLimitField, limit);
    record.SetField(RegisterNameField, "00000001");
    CardsOverview overview = ReadCardsOverview({record, record});
    for (const CardFigures& card : overview.cards) {
      if (card.used_percent) Check(*card.used_percent >= 0 && *card.used_percent <= kMostPercent);
      if (card.state == CardFigures::Register::Read)
        Check(card.record_count >= 1 && card.record_count <= kMaxRecords);
      if (card.limit) Check(*card.limit >= 0);
    }
    CheckOutput(SummaryText(overview), false);
    CheckOutput(SummaryCsv(overview), true);

    RegisterMonths months = ReadRegisterMonths("00000001.Dat");
    CheckMonths(months.months);
    std::vector<CardMonths> cards = {{"CARD", "1", "00000001.Dat", months}};
    CheckOutput(MonthlyText(cards), false);
    CheckOutput(MonthlyCsv(cards), true);

    // The records as they stand, dated or not, as a screen hands them.
    std::vector<TransactionRecord> records;
    const std::string whole = size > 8 ? bytes.substr(8) : std::string();
    for (size_t at = 0; at + kTransactionRecordSize <= whole.size() && records.size() < kMaxRecords;
         at += kTransactionRecordSize)
      records.push_back(TransactionRecord::Decode(whole.substr(at, kTransactionRecordSize)));
    std::vector<MonthFigures> figures = MonthlyFigures(records);
    CheckMonths(figures);
    fuzz::Keep(figures.size() + overview.cards.size());
  });
  return 0;
}
