// Fuzz target: an arbitrary register file. Each input is laid down as the
// ".Dat" of the one account of a small index; the register screen is then
// driven through browsing, every search criterion, the printout, adding,
// modifying each field and deleting.
#include <cstddef>
#include <cstdint>
#include <string>

#include "accounts/accounts.h"
#include "fuzz/fuzz_support.h"
#include "shell/shell.h"

namespace {

const char kRegisterName[] = "00000001";

// The key scripts, each run on a fresh copy of the input; every one starts
// with Enter on the account index, which opens the register.
const char* const kScripts[] = {
    // Browsing, the glossary, leaving and coming back.
    "\r{Up}{Up}{Up}{PgUp}{PgUp}{Home}{Down}{PgDn}{PgDn}{End} {F8}x\x1b\r{Home}\x1b",
    // Searching by date, month with year, year, type, description, amount.
    "\r{F6}\r\r\x1b\x1b"
    "{F6}{Down}\r\r\r\x1b\x1b"
    "{F6}{Down}{Down}\r1990\r\x1b\x1b"
    "{F6}{Down}{Down}{Down}\r\r\x1b\x1b"
    "{F6}{Up}{Up}\r\r\x1b\x1b"
    "{F6}{Up}\r1\r\r\x1b\x1b",
    // Searching for every description, browsing the matches and printing them.
    "\r{F6}{Up}{Up}\r\r{End}{Home}{PgDn}{F2}\r\x1b\x1b",
    // Printing the whole register, then a range.
    "\r{F2}\r\r\x1b{F2}{Down}\r\r01-01-00\r12-31-99\r\r\x1b",
    // Adding two transactions: a purchase and a payment.
    "\r{Ins}\r\rcoffee\r250\r{Ins}\r{Down}\rpay\r100000\r\x1b",
    // Modifying the date (re-sort), the description and the amount.
    "\r{Up}{F4}\r01-01-99\r{F4}{Down}\rnew\r{Up}{F4}{Down}{Down}\r77\r{Home}{F4}\x1b",
    // Deleting the last, then one in the middle, then refusing the start.
    "\r{Del}y{Up}{Up}{Del}y{Home}{Del}{Del}\x1b",
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string file(reinterpret_cast<const char*>(data), size);
  for (const char* script : kScripts) {
    fuzz::FreshRun();
    fuzz::WriteFile("Pennyrol.Dex", fuzz::AccountBytes("VISA", kRegisterName));
    fuzz::WriteFile(std::string(kRegisterName) + ".Dat", file);
    fuzz::PressScript(script);
    fuzz::Drive([] {
      OpenIndexFile(fuzz::S());
      RunAccountIndex(fuzz::Tk(), fuzz::S());
    });
    fuzz::CheckAfterRun();
  }
  return 0;
}
