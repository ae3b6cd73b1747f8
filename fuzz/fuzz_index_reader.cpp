// Fuzz target: the index file's reader alone, on the bytes as they come.
// The input is laid down as "Pennyrol.Dex" and read the way the program
// reads it, through the storage layer alone: counted, every account read
// and split into its fields, its register name checked, the start-up
// shortcut's match taken, and a fresh register name found against it. No key is
// pressed, nothing is drawn and nothing is written, so one input costs a
// few file reads.
#include <cstddef>
#include <cstdint>
#include <string>

#include "base/text.h"
#include "fuzz/fuzz_support.h"
#include "storage/index_file.h"
#include "base/date_time.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::ReaderRun("Pennyrol.Dex", std::string(reinterpret_cast<const char*>(data), size), [] {
    AccountIndex index;
    index.Open();
    size_t fields = 0;
    for (int n = 1; n <= index.Count(); ++n) {
      AccountRecord record = index.Read(n);
      for (int field = 0; field < kAccountFieldCount; ++field)
        fields += TrimRight(record.Field(field)).size();
      fields += RegisterFileOf(record).size();
      fields += UpperCase(record.Field(DosPasswordField)).find("VISA") != std::string::npos;
    }
    fuzz::Keep(fields + index.NewRegisterName(DateTime{1990, 12, 21, 11, 13, 0}).size());
    index.Close();
  });
  return 0;
}
