// Fuzz target: the manual's reader alone, on the bytes as they come. The
// input is laid down as "Pennyrol.Hlp" and loaded as at start-up: split
// into its lines, a manual of fewer lines than the fixed count refused with
// the fatal error report. No key is pressed and nothing is drawn.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/fuzz_support.h"
#include "help/help.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::ReaderRun("Pennyrol.Hlp", std::string(reinterpret_cast<const char*>(data), size), [] {
    LoadHelpText(fuzz::S());
    size_t characters = 0;
    for (const std::string& line : fuzz::S().HelpText) characters += line.size();
    fuzz::Keep(characters + fuzz::S().HelpMissing);
  });
  return 0;
}
