// Fuzz target: an arbitrary OFX statement, read as charges written negative
// and again as charges written positive, each imported and checked; the
// import's own way, each line read straight into its plan, must plan the
// same register as the lines kept.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/exchange_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string file(reinterpret_cast<const char*>(data), size);
  for (bool invert : {false, true}) {
    StatementOptions options;
    options.invert = invert;
    Statement statement = ReadOfx(file, options);
    fuzz::CheckStatement(statement);
    if (!statement.error) fuzz::CheckImport(statement);
    const std::string start = "01-01-50\xFA\xFA\xFA\xFA*** Start of Electronic Register ***" + std::string(16, '\0');
    ImportPlanner planner(start, false);
    bool refused = ReadOfxLines(file, options, [&](const StatementLine& line) { return planner.Add(line); }).has_value();
    ImportPlan straight = planner.Finish(), kept = PlanImport(start, statement.lines);
    if (refused != statement.error.has_value() ||
        (!refused && (straight.registerBytes != kept.registerBytes || straight.error.has_value() != kept.error.has_value())))
      fuzz::Broken("the lines read straight into the plan planned another register");
  }
  return 0;
}
