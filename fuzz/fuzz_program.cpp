// Fuzz target: the whole program from its start-up sequence, driven by an
// arbitrary key stream over a small prepared folder (three accounts, two
// registers, the shipped manual). Every input byte is one key.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/fuzz_support.h"
#include "shell/shell.h"

namespace {

// The prepared folder of every run.
void PrepareFolder() {
  fuzz::WriteFile("Pennyrol.Dex", fuzz::AccountBytes("AMEX", "11111111") +
                                      fuzz::AccountBytes("VISA", "22222222") +
                                      fuzz::AccountBytes("VISA", "33333333"));
  fuzz::WriteFile("11111111.Dat",
                  fuzz::TransactionBytes("01-01-90", "\xFA\xFA\xFA\xFA",
                                         "*** Start of Electronic Register ***", -1000, -1000) +
                      fuzz::TransactionBytes("02-03-90", "PURC", "books", -2550, -3550) +
                      fuzz::TransactionBytes("02-03-90", "PAYM", "thanks", 3550, 0) +
                      fuzz::TransactionBytes("12-24-90", "INT ", "interest", -12, -12));
  fuzz::WriteFile("22222222.Dat", fuzz::TransactionBytes("06-30-89", "\xFA\xFA\xFA\xFA",
                                                         "*** Start of Electronic Register ***", 0, 0));
  fuzz::WriteFile("Pennyrol.Hlp", fuzz::ShippedManual());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::FreshRun();
  PrepareFolder();
  for (size_t i = 0; i < size; ++i) fuzz::Platform().Press(fuzz::KeyFromByte(data[i]));
  fuzz::Drive([] { StartupSequence(fuzz::Tk(), fuzz::S(), ""); });
  fuzz::CheckAfterRun();
  return 0;
}
