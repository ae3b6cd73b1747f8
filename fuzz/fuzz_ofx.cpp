// Fuzz target: an arbitrary OFX statement, read as charges written negative
// and again as charges written positive, each imported and checked.
#include <cstddef>
#include <cstdint>
#include <string>

#include "exchange/exchange.h"
#include "fuzz/exchange_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string file(reinterpret_cast<const char*>(data), size);
  for (bool invert : {false, true}) {
    StatementOptions options;
    options.invert = invert;
    options.noDescription = invert;
    Statement statement = ReadOfx(file, options);
    fuzz::CheckStatement(statement);
    if (!statement.error) fuzz::CheckImport(statement);
  }
  return 0;
}
