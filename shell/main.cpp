// The program entry: the command line, the one-copy-per-folder lock, then
// either a command-line mode (import or export) or the screens with the
// manual's search path and the terminal.
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "base/settings.h"
#include "exchange/exchange_modes.h"
#include "files/files.h"
#include "help/help.h"
#include "platform/platform.h"
#include "platform/terminal_platform.h"
#include "print_file/print_file.h"
#include "reports/report_modes.h"
#include "screen/screen.h"
#include "session/session.h"
#include "shell/command_line.h"
#include "shell/shell.h"

namespace {

// The folder holding the running executable. The link is always an
// absolute path; its last component is cut off by hand, as the screens'
// start-up runs none of the path library's code (only the command-line
// modes need it).
std::string ExecutableFolder() {
  char path[PATH_MAX];
  ssize_t n = ::readlink("/proc/self/exe", path, sizeof path);
  if (n <= 0 || n == static_cast<ssize_t>(sizeof path)) return std::string();
  std::string folder(path, static_cast<size_t>(n));
  size_t slash = folder.rfind('/');
  if (slash == std::string::npos) return std::string();
  folder.resize(slash == 0 ? 1 : slash);
  return folder;
}

}  // namespace

int main(int argc, char** argv) {
  CommandLine line;
  std::string error;
  if (!ParseCommandLine(std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc), line, error)) {
    std::fprintf(stderr, "%s: %s\n%s", ProgName.c_str(), VisibleText(error).c_str(), ShortUsage().c_str());
    return 2;
  }
  if (line.showHelp) {
    std::fputs(UsageText().c_str(), stdout);
    return 0;
  }
  if (line.showVersion) {
    std::printf("%s %s\n", ProgName.c_str(), VersionText.c_str());
    return 0;
  }
  if (line.printFile && (line.Exchanging() || line.report.Reporting() || !line.shortcut.empty())) {
    std::fprintf(stderr, "%s: --print-file goes alone, without TEXT, --export, --import or a report\n%s",
                 ProgName.c_str(), ShortUsage().c_str());
    return 2;
  }
  const char* printer = std::getenv("PENNYROL_PRINTER");
  std::string printerCommand = printer != nullptr ? printer : "";
  if (line.printFile) {
    if (std::string problem = PrintFileUsageProblem(printerCommand); !problem.empty()) {
      std::fprintf(stderr, "%s: %s\n", ProgName.c_str(), problem.c_str());
      return 2;
    }
  }
  if (line.Exchanging() && !line.shortcut.empty()) {
    std::fprintf(stderr,
                 "%s: TEXT opens a register on the screens; it does not go with --export or --import\n%s",
                 ProgName.c_str(), ShortUsage().c_str());
    return 2;
  }
  if (line.report.Reporting() && (line.Exchanging() || !line.shortcut.empty())) {
    std::fprintf(stderr, "%s: --summary and --report go with neither --export, --import nor TEXT\n%s",
                 ProgName.c_str(), ShortUsage().c_str());
    return 2;
  }
  // A report takes --account from the export's options; every other
  // option of the import and export is a mistake beside it.
  if (line.report.Reporting()) {
    line.report.accountGiven = std::exchange(line.exchange.accountGiven, false);
    line.report.account = std::exchange(line.exchange.account, std::string());
  }
  // Checked with the screens too: an import option without --import is a
  // mistake on the command line, not a start of the screens. Without such
  // an option there is nothing to check, and the screens' start-up touches
  // none of the modes' code.
  std::string problem;
  if (line.modeOptionGiven) problem = ExchangeUsageProblem(line.exchange);
  if (line.modeOptionGiven && problem.empty()) problem = ReportUsageProblem(line.report);
  if (!problem.empty()) {
    std::fprintf(stderr, "%s: %s\n%s", ProgName.c_str(), problem.c_str(), ShortUsage().c_str());
    return 2;
  }
  if (!line.folder.empty()) {
    // The files named on the command line stay those of the folder the
    // program was started in.
    std::error_code ignored;
    for (std::string* name : {&line.exchange.importFile, &line.exchange.output, &line.printFileName})
      if (!name->empty()) *name = std::filesystem::absolute(*name, ignored).string();
    if (::chdir(line.folder.c_str()) != 0) {
      std::fprintf(stderr, "%s: cannot work in %s: %s\n", ProgName.c_str(), VisibleText(line.folder).c_str(),
                   std::strerror(errno));
      return 1;
    }
  }
  // The import takes the folder's lock itself, once its statement has been
  // read; the other modes take it before they read anything.
  if ((line.printFile || line.report.Reporting()) && !LockFolder()) {
    std::fprintf(stderr, "%s: another copy is already working in this folder\n", ProgName.c_str());
    return 1;
  }
  if (line.printFile) {
    PrintFileOutput output;
    int status = RunPrintFile(line.printFileName, printerCommand, output);
    std::fwrite(output.err.data(), 1, output.err.size(), stderr);
    return status;
  }
  if (line.Exchanging() || line.report.Reporting()) {
    ExchangeOutput output;
    int status = 0;
    if (line.report.Reporting()) {
      ReportOutput report;
      status = RunReport(line.report, report);
      output = ExchangeOutput{std::move(report.out), std::move(report.err)};
    } else {
      status = RunExchange(line.exchange, output, LockFolder);
    }
    bool written = std::fwrite(output.out.data(), 1, output.out.size(), stdout) == output.out.size();
    written = std::fflush(stdout) == 0 && written;
    if (!written) {
      output.err += ProgName + ": cannot write the standard output: " + std::strerror(errno) + "\n";
      status = 1;
    }
    std::fwrite(output.err.data(), 1, output.err.size(), stderr);
    return status;
  }
  if (!LockFolder()) {
    std::fprintf(stderr, "%s: another copy is already working in this folder\n", ProgName.c_str());
    return 1;
  }
  // Refused before anything is written, to the screen or to the folder.
  if (std::string refusal = TerminalRefusal(); !refusal.empty()) {
    std::fprintf(stderr, "%s: %s\n", ProgName.c_str(), refusal.c_str());
    return 1;
  }
  // The toolkit and the session of the run; the run ends inside
  // StartupSequence, so they live to its end.
  std::unique_ptr<Platform> terminal = MakeTerminalPlatform();
  Toolkit toolkit(*terminal);
  Session session;
  std::vector<std::string> helpFolders;
  std::string exeFolder = ExecutableFolder();
  if (!exeFolder.empty()) {
    helpFolders.push_back(exeFolder);
    // An installed program finds its manual relative to itself, whatever
    // prefix it was installed under.
    helpFolders.push_back(exeFolder + "/../share/pennyrol");
  }
  helpFolders.push_back(PENNYROL_SHARE_DIR);
  SetHelpSearchPath(session, helpFolders);

  StartupSequence(toolkit, session, line.shortcut);
}
