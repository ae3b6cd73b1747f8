// The program entry: the command line, the one-copy-per-folder lock, the
// manual's search path, and the terminal.
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <filesystem>
#include <string>

#include "help/help.h"
#include "screen/platform/terminal_platform.h"
#include "shell/shell.h"

namespace {

// The arguments joined by single blanks: the start-up shortcut text.
std::string CommandLineText(int argc, char** argv) {
  std::string text;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) text += ' ';
    text += argv[i];
  }
  return text;
}

// The folder holding the running executable.
std::string ExecutableFolder() {
  char path[PATH_MAX];
  ssize_t n = ::readlink("/proc/self/exe", path, sizeof path - 1);
  if (n <= 0) return std::string();
  path[n] = '\0';
  return std::filesystem::path(path).parent_path().string();
}

// Holds an exclusive lock on the current folder for the whole run, so that
// two copies never rewrite the same files at once.
bool LockFolder() {
  int fd = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return true;  // nothing to lock against; the files will tell
  return ::flock(fd, LOCK_EX | LOCK_NB) == 0;  // fd stays open until exit
}

void PrintUsage() {
  std::printf(
      "Usage: pennyrol [TEXT]\n"
      "Keeps the records of your credit-card accounts in the current folder:\n"
      "the index Pennyrol.Dex, one .Dat register per card, printouts appended\n"
      "to Pennyrol.Prn. TEXT opens the register of the first account whose\n"
      "start-up password field contains it.\n"
      "  --help     show this text\n"
      "  --version  show the version\n");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::string(argv[1]) == "--help") {
    PrintUsage();
    return 0;
  }
  if (argc == 2 && std::string(argv[1]) == "--version") {
    std::printf("%s %s\n", ProgName.c_str(), VersionText.c_str());
    return 0;
  }
  if (!LockFolder()) {
    std::fprintf(stderr, "%s: another copy is already working in this folder\n",
                 ProgName.c_str());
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
  StartupSequence(CommandLineText(argc, argv));
}
