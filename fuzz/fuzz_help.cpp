// Fuzz target: an arbitrary "Pennyrol.Hlp". The manual is loaded as at
// start-up and the viewer is opened at each topic, browsed, its index used
// and the manual printed. A manual shorter than its fixed length ends the
// run with the fatal error report, as it must.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/fuzz_support.h"
#include "help/help.h"

namespace {

// Where the viewer opens: the first line, topics inside, the last line of
// the manual proper and the later topics after it.
const int16_t kStartLines[] = {1, 147, 177, 341, 356, 357, 377};

// Keys inside the viewer: paging, the index with a choice, the printout.
const char kViewerKeys[] = "{PgDn}{PgDn}{Down}{End}{PgUp}{Up}{Home}{F1}{Down}{Down}\r{F1}\x1b{F2}\r\x1b";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string manual(reinterpret_cast<const char*>(data), size);
  for (int16_t line : kStartLines) {
    fuzz::FreshRun();
    fuzz::WriteFile("Pennyrol.Hlp", manual);
    fuzz::PressScript(kViewerKeys);
    fuzz::Drive([line] {
      LoadHelpText(fuzz::S());
      fuzz::S().HelpLine = line;
      HelpHandler(fuzz::Tk(), fuzz::S());
    });
    fuzz::CheckAfterRun();
  }
  return 0;
}
