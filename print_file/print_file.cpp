// --print-file: the printer file's printouts to the printer command.
#include "print_file/print_file.h"

#include <signal.h>
#include <unistd.h>

#include <optional>
#include <string>
#include <vector>

#include "base/fatal_error.h"
#include "base/settings.h"
#include "files/files.h"
#include "platform/platform.h"
#include "platform/printer_command.h"
#include "platform/printouts.h"

namespace {

const std::string kPrinterFile = "Pennyrol.Prn";

// How long the command may take over one printout, as in the screens.
constexpr int kPrinterCommandMs = 60000;

// The signals that end a run from the terminal or the system.
const int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

std::string Line(const std::string& text) { return ProgName + ": " + text + "\n"; }

// The temporary file of a rewrite, in the folder of the file rewritten.
std::string TempNameFor(const std::string& file) {
  size_t slash = file.rfind('/');
  return (slash == std::string::npos ? std::string() : file.substr(0, slash + 1)) + "Temp.Prn";
}

// "1 printout", "3 printouts".
std::string Printouts(size_t n) { return std::to_string(n) + (n == 1 ? " printout" : " printouts"); }

// Holds the ending signals back while the command runs, so that one that
// comes stops the command (and what it started) before this process ends.
class HeldSignals {
 public:
  HeldSignals() {
    sigemptyset(&held_);
    for (int sig : kEndingSignals) sigaddset(&held_, sig);
    ::sigprocmask(SIG_BLOCK, &held_, &before_);
  }
  ~HeldSignals() { ::sigprocmask(SIG_SETMASK, &before_, nullptr); }
  HeldSignals(const HeldSignals&) = delete;
  HeldSignals& operator=(const HeldSignals&) = delete;

  // The signal that came, taken, or 0.
  int Caught() {
    const timespec now{};
    int sig = ::sigtimedwait(&held_, nullptr, &now);
    return sig > 0 ? sig : 0;
  }

 private:
  sigset_t held_;
  sigset_t before_;
};

// Ends the process as `sig` would have, once nothing is held back.
[[noreturn]] void EndBySignal(int sig) {
  ::signal(sig, SIG_DFL);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, sig);
  ::sigprocmask(SIG_UNBLOCK, &only, nullptr);
  ::raise(sig);
  ::_exit(128 + sig);
}

// The printouts from `first` on, for the file to keep.
std::string From(const std::vector<Printout>& printouts, size_t first) {
  std::string rest;
  for (size_t i = first; i < printouts.size(); ++i) rest += printouts[i].bytes;
  return rest;
}

}  // namespace

std::string PrintFileUsageProblem(const std::string& printerCommand) {
  if (printerCommand.find_first_not_of(" \t\n") != std::string::npos) return std::string();
  return "--print-file sends the printouts to the command in PENNYROL_PRINTER, which is not set "
         "(for example PENNYROL_PRINTER=lp)";
}

int RunPrintFile(const std::string& file, const std::string& printerCommand, PrintFileOutput& output) {
  const std::string name = file.empty() ? kPrinterFile : file;
  int caught = 0;
  try {
    std::vector<std::string> words;
    std::string error;
    if (!SplitCommandLine(printerCommand, words, error))
      ThrowFatal(kErrDeviceIo, "printer command failed:", "PENNYROL_PRINTER: " + error);
    std::optional<std::string> bytes = ReadWholeFile(name);
    if (!bytes && !file.empty()) ThrowFatal(kErrFileNotFound, "file not found", name);
    if (!bytes || bytes->empty()) {
      output.err += Line("no printouts in " + name);
      return 0;
    }
    std::vector<Printout> printouts = SplitPrintouts(*bytes);
    bytes.reset();
    size_t taken = 0;
    int status = kPrinterOk;
    std::string failure;
    {
      HeldSignals held;
      for (; taken < printouts.size(); ++taken) {
        const Printout& printout = printouts[taken];
        status = RunPrinterCommand(words, PrintoutAsUtf8(printout.bytes), printout.title, kPrinterCommandMs,
                                   failure, [&] {
                                     caught = held.Caught();
                                     return caught != 0;
                                   });
        if (status != kPrinterOk) break;
      }
      // What was not taken stays for the next run, and nothing that was
      // taken is printed twice.
      if (taken > 0) ReplaceFile(name, TempNameFor(name), From(printouts, taken));
      if (caught == 0) caught = held.Caught();
    }
    if (caught != 0) EndBySignal(caught);
    if (status != kPrinterOk) {
      FatalFailure report = status == kPrinterTimeOut
                                ? FatalFailure(kErrDeviceTimeOut, "printer time-out:", failure)
                                : FatalFailure(kErrDeviceIo, "printer command failed:", failure);
      output.err += report.Report() + "\n";
      output.err += Line(std::to_string(taken) + " of " + Printouts(printouts.size()) + " sent; the other " +
                         std::to_string(printouts.size() - taken) + " stay in " + name);
      return 1;
    }
    output.err += Line("sent " + Printouts(printouts.size()) + " of " + name + " to " + words[0] +
                       ", one job each; " + name + " is empty now");
    return 0;
  } catch (const FatalFailure& failure) {
    output.err += failure.Report() + "\n";
    return 1;
  }
}
