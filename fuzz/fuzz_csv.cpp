// Fuzz target: an arbitrary CSV statement. The first byte chooses the
// options (charges positive, a date form, columns named by number), the
// rest is the file; what is read is imported and checked, and the import's
// own way, each line read straight into its plan, must plan the same
// register as the lines kept.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/exchange_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  StatementOptions options;
  options.invert = (data[0] & 1) != 0;
  if (data[0] & 2) options.dateFormat = (data[0] & 8) ? "DD/MM/YY" : "DD/MM/YYYY";
  if (data[0] & 4) options.columns = "date=1,amount=2,description=3";
  const std::string file(reinterpret_cast<const char*>(data + 1), size - 1);
  Statement statement = ReadCsv(file, options);
  fuzz::CheckStatement(statement);
  if (!statement.error) fuzz::CheckImport(statement);
  const std::string start = "12-31-89\xFA\xFA\xFA\xFA*** Start of Electronic Register ***" + std::string(16, '\0');
  ImportPlanner planner(start, false);
  std::optional<ExchangeError> refusal = ReadCsvLines(file, options, [&](const StatementLine& line) { return planner.Add(line); });
  ImportPlan straight = planner.Finish(), kept = PlanImport(start, statement.lines);
  if (refusal.has_value() != statement.error.has_value() || (!refusal && (straight.registerBytes != kept.registerBytes ||
                                                                          straight.error.has_value() != kept.error.has_value())))
    fuzz::Broken("the lines read straight into the plan planned another register");
  return 0;
}
