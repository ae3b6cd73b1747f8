// Fuzz target: the index file's reader alone, on the bytes as they come.
// The input is laid down as "Pennyrol.Dex" and read the way the program
// reads it: counted, every account loaded into the record buffer and split
// into its fields, its register name checked, the start-up shortcut's
// match taken, and a fresh register name found against it. No key is
// pressed, nothing is drawn and nothing is written, so one input costs a
// few file reads.
#include <cstddef>
#include <cstdint>
#include <string>

#include "accounts/accounts.h"
#include "fuzz/fuzz_support.h"
#include "platform/files.h"
#include "shell/shell.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::ReaderRun("Pennyrol.Dex", std::string(reinterpret_cast<const char*>(data), size), [] {
    OpenIndexFile();
    size_t fields = 0;
    for (int n = 1; n <= NumAccounts; ++n) {
      ReadAccount(n);
      for (int field = 0; field < kAccountFieldCount; ++field)
        fields += TrimRight(CurrentRecord.Field(field)).size();
      std::string registerFile = CurrentRecord.Field(RegisterNameField) + ".Dat";
      fields += IsPlainFileName(registerFile);
      fields += UpperCase(CurrentRecord.Field(DosPasswordField)).find("VISA") != std::string::npos;
    }
    fuzz::Keep(fields + NewRegisterName().size());
    CloseIndexFile();
  });
  return 0;
}
