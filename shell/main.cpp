// The program entry: the command line, the one-copy-per-folder lock, the
// manual's search path, and the terminal.
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "help/help.h"
#include "platform/files.h"
#include "platform/terminal_platform.h"
#include "shell/command_line.h"
#include "shell/shell.h"

namespace {

// The folder holding the running executable.
std::string ExecutableFolder() {
  char path[PATH_MAX];
  ssize_t n = ::readlink("/proc/self/exe", path, sizeof path - 1);
  if (n <= 0) return std::string();
  path[n] = '\0';
  return std::filesystem::path(path).parent_path().string();
}

}  // namespace

int main(int argc, char** argv) {
  CommandLine line;
  std::string error;
  if (!ParseCommandLine(std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc), line,
                        error)) {
    std::fprintf(stderr, "%s: %s\n%s", ProgName.c_str(), error.c_str(), ShortUsage().c_str());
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
  if (!LockFolder()) {
    std::fprintf(stderr, "%s: another copy is already working in this folder\n",
                 ProgName.c_str());
    return 1;
  }
  // Refused before anything is written, to the screen or to the folder.
  if (std::string refusal = TerminalRefusal(); !refusal.empty()) {
    std::fprintf(stderr, "%s: %s\n", ProgName.c_str(), refusal.c_str());
    return 1;
  }
  std::vector<std::string> helpFolders;
  std::string exeFolder = ExecutableFolder();
  if (!exeFolder.empty()) {
    helpFolders.push_back(exeFolder);
    // An installed program finds its manual relative to itself, whatever
    // prefix it was installed under.
    helpFolders.push_back(exeFolder + "/../share/pennyrol");
  }
  helpFolders.push_back(PENNYROL_SHARE_DIR);
  SetHelpSearchPath(helpFolders);

  std::unique_ptr<Platform> terminal = MakeTerminalPlatform();
  SetPlatform(terminal.get());
  StartupSequence(line.shortcut);
}
