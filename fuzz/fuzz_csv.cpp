// Fuzz target: an arbitrary CSV statement. The first byte chooses the
// options (charges positive, a date form, columns named by number, lines
// without a description taken), the rest is the file; what is read is
// imported and checked.
#include <cstddef>
#include <cstdint>
#include <string>

#include "exchange/exchange.h"
#include "fuzz/exchange_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  StatementOptions options;
  options.invert = (data[0] & 1) != 0;
  if (data[0] & 2)
    options.dateFormat = (data[0] & 8) ? "DD/MM/YY" : (data[0] & 32) ? "MMM D, YYYY" : "DD/MM/YYYY";
  if (data[0] & 4) options.columns = (data[0] & 64) ? "date=1,amount=2" : "date=1,amount=2,description=3";
  options.noDescription = (data[0] & 16) != 0;
  const std::string file(reinterpret_cast<const char*>(data + 1), size - 1);
  Statement statement = ReadCsv(file, options);
  fuzz::CheckStatement(statement);
  if (!statement.error) fuzz::CheckImport(statement);
  return 0;
}
