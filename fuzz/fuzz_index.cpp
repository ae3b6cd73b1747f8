// Fuzz target: an arbitrary "Pennyrol.Dex". Each input is laid down as the
// index file and the account index screen is driven through browsing,
// adding, modifying (with its re-sort), deleting, opening the register its
// bytes name, and the start-up shortcut.
#include <cstddef>
#include <cstdint>
#include <string>

#include "accounts/accounts.h"
#include "fuzz/fuzz_support.h"
#include "help/help.h"
#include "register/register.h"
#include "screen/screen.h"
#include "shell/shell.h"

namespace {

// The key scripts, each run on a fresh copy of the input.
const char* const kScripts[] = {
    // Browsing every way, the help viewer once, then quitting.
    "{Down}{Down} {End}{Up}{Home}{PgDn}{F1}\x1b\x1bn\x1by",
    // Modifying the Type Card (re-sort) and another field.
    "{F4}AA{F10}{Down}{F4}{Down}zz{F10}{End}{F4}\x08\x08\x08\x08{F10}\x1by",
    // Adding accounts that land first, in between and last.
    "{Ins}!{F10}{Ins}MID{F10}{Ins}~~{F10}\x1by",
    // Deleting the first, the last and then every other account.
    "{Del}y{End}{Del}y{Del}n{Home}{Del}y{Del}y{Del}y\x1by",
    // Opening the shown register: abandoned, then started with a balance.
    "\r\x1b{Down}\r\r100\r\r\x1b\x1by",
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string index(reinterpret_cast<const char*>(data), size);
  for (const char* script : kScripts) {
    fuzz::FreshRun();
    fuzz::WriteFile("Pennyrol.Dex", index);
    fuzz::WriteFile("Pennyrol.Hlp", fuzz::ShippedManual());
    LoadHelpText(fuzz::S());
    fuzz::PressScript(script);
    fuzz::Drive([] {
      OpenIndexFile(fuzz::S());
      RunAccountIndex(fuzz::Tk(), fuzz::S());
    });
    fuzz::CheckAfterRun();
  }
  // The start-up shortcut with texts that match blanks, a prefix and nothing.
  for (const char* text : {" ", "a", "VISA", "\xFA"}) {
    fuzz::FreshRun();
    fuzz::WriteFile("Pennyrol.Dex", index);
    fuzz::PressScript("\x1b");
    fuzz::Drive([text] {
      OpenIndexFile(fuzz::S());
      if (OpenAccountFromCommandLine(fuzz::Tk(), fuzz::S(), text) == Outcome::OpenRegister)
        RegisterScreen(fuzz::Tk(), fuzz::S());
    });
    fuzz::CheckAfterRun();
  }
  return 0;
}
