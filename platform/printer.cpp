// The printer as a file appended to, or as a command run once a printout.
#include "platform/printer.h"

#include <errno.h>
#include <fcntl.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include "files/files.h"
#include "platform/platform.h"
#include "platform/printer_command.h"
#include "platform/printouts.h"

namespace {

// How long a printer command may take to read its job and end, so that a
// hung one cannot hold the program for ever.
constexpr int kPrinterCommandMs = 60000;

// The printer status a failed write of the printer file stands for.
int PrinterStatusOf(int error) {
  if (error == ENOSPC || error == EDQUOT || error == EFBIG) return kPrinterOutOfPaper;
  return kPrinterIoError;
}

}  // namespace

Printer::Printer(const std::string& command) {
  if (command.find_first_not_of(" \t\n") != std::string::npos) command_ = command;
}

Printer::~Printer() {
  if (fd_ >= 0) ::close(fd_);
}

// The printer file is appended to and kept open; a command's printout is
// gathered until it ends.
int Printer::Send(const std::string& bytes) {
  if (!command_.empty()) {
    job_ += bytes;
    return kPrinterOk;
  }
  if (fd_ < 0) {
    // A link would append the printout to a file outside the folder, a FIFO
    // would hold it until a signal: only a plain file is printed to.
    fd_ = OpenPlainFile("Pennyrol.Prn", O_WRONLY | O_APPEND | O_CREAT);
    if (fd_ < 0) return PrinterStatusOf(errno);
  }
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return PrinterStatusOf(errno);
    if (n == 0) return kPrinterIoError;
    done += static_cast<size_t>(n);
  }
  return kPrinterOk;
}

// Hands the finished printout to the printer command, in UTF-8, its job
// named for what it holds.
int Printer::EndJob(std::string& failure, const std::function<bool()>& interrupted) {
  if (command_.empty()) return kPrinterOk;
  std::string job;
  job.swap(job_);
  std::vector<std::string> words;
  std::string error;
  if (!SplitCommandLine(command_, words, error)) {
    failure = "PENNYROL_PRINTER: " + error;
    return kPrinterIoError;
  }
  return RunPrinterCommand(words, PrintoutAsUtf8(job), PrintoutTitle(job), kPrinterCommandMs, failure,
                           interrupted);
}
