// Fuzz target: the register file's reader alone, on the bytes as they
// come. The input is laid down as a register and read the way the register
// screen, the search and the printout read it: counted, read whole and by
// windows, every record decoded, keyed by date, matched by every search
// criterion, shown on a window line and printed as a listing line. No key
// is pressed and nothing is written.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "printing/printing.h"
#include "search/matching.h"
#include "base/text.h"
#include "lines/register_lines.h"
#include "storage/register_file.h"

namespace {

// One search value of each criterion, with values that the seeds hit.
std::vector<SearchValue> SearchValues() {
  std::vector<SearchValue> values(6);
  values[0].criterion = CriterionDate;
  values[0].dateText = "01-02-90";
  values[1].criterion = CriterionMonth;
  values[1].month = 1;
  values[1].year = 90;
  values[2].criterion = CriterionYear;
  values[2].year = 0;
  values[3].criterion = CriterionType;
  values[3].typeCode = "PURC";
  values[4].criterion = CriterionDescription;
  values[4].description = "A";
  values[5].criterion = CriterionAmount;
  values[5].amount = -100;
  return values;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::vector<SearchValue> kValues = SearchValues();
  fuzz::ReaderRun("00000001.Dat", std::string(reinterpret_cast<const char*>(data), size), [] {
    AccountRegister reg;
    reg.Open("00000001.Dat");
    size_t seen = 0;
    std::vector<TransactionRecord> records = reg.ReadAll();
    for (int first = 1; first <= reg.Count(); first += 9)
      seen += reg.Read(first, std::min(reg.Count(), first + 8)).size();
    PrinterStream::Reset(fuzz::S());
    MatchList matches;
    for (size_t i = 0; i < records.size(); ++i) {
      const TransactionRecord& record = records[i];
      seen += DateKey(record.date).size();
      for (const SearchValue& value : kValues) seen += RecordMatches(value, record);
      DrawRegisterLine(fuzz::Tk(), 9 + static_cast<int>(i % 9), record, i % 2 == 0, i % 3 != 0);
      PrintTransactionLine(fuzz::Tk(), fuzz::S(), record, i % 2 == 0);
      AddMatch(matches, static_cast<int>(i) + 1, record);
    }
    seen += MoneyInCells(matches.totalDebit, 11).size() + MoneyInCells(matches.totalCredit, 11).size();
    fuzz::Keep(seen);
    reg.Close();
  });
  return 0;
}
