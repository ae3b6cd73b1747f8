// Whether the program can run on this terminal at all, found out before
// the terminal is touched.
#include <curses.h>
#include <sys/stat.h>
#include <term.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/terminal_platform.h"

namespace {

// True when a terminal description of that name is installed in one of the
// folders ncurses reads them from.
bool TerminalDescribed(const std::string& name) {
  std::vector<std::string> folders;
  if (const char* own = std::getenv("TERMINFO")) folders.push_back(own);
  if (const char* home = std::getenv("HOME")) folders.push_back(std::string(home) + "/.terminfo");
  if (const char* list = std::getenv("TERMINFO_DIRS")) {
    std::string dirs = list;
    size_t start = 0;
    for (size_t colon; (colon = dirs.find(':', start)) != std::string::npos; start = colon + 1)
      folders.push_back(dirs.substr(start, colon - start));
    folders.push_back(dirs.substr(start));
  }
  for (const char* standard : {"/etc/terminfo", "/lib/terminfo", "/usr/share/terminfo"})
    folders.push_back(standard);
  char hex[3];
  std::snprintf(hex, sizeof hex, "%02x", static_cast<unsigned char>(name[0]));
  struct stat info {};
  for (const std::string& folder : folders) {
    if (folder.empty()) continue;
    for (const std::string& first : {std::string(1, name[0]), std::string(hex)})
      if (::stat((folder + "/" + first + "/" + name).c_str(), &info) == 0) return true;
  }
  return false;
}

}  // namespace

// Both streams must be terminals, and TERM must name a description with a
// way to place the cursor; setupterm reads the description and writes
// nothing to the terminal.
std::string TerminalRefusal() {
  if (!::isatty(STDIN_FILENO)) return "the standard input is not a terminal";
  if (!::isatty(STDOUT_FILENO)) return "the standard output is not a terminal";
  const char* term = std::getenv("TERM");
  if (term == nullptr || *term == '\0') return "TERM is not set, so the terminal cannot be driven";
  // The name as printable text: it reaches the terminal in the report.
  std::string shown;
  for (const char* c = term; *c != '\0'; ++c) shown += (*c >= 32 && *c < 127) ? *c : '?';
  std::string named = "the terminal TERM=" + shown;
  int result = 0;
  if (setupterm(term, STDOUT_FILENO, &result) != OK) {
    if (result == 1 || (result == 0 && std::strchr(term, '/') == nullptr && TerminalDescribed(term)))
      return named + " cannot place the cursor";
    if (result == -1) return named + " is not known here: no terminal descriptions found";
    return named + " is not known here";
  }
  char cupName[] = "cup", hcName[] = "hc";
  const char* cup = tigetstr(cupName);
  bool placesCursor = cup != nullptr && cup != reinterpret_cast<char*>(-1) && tigetflag(hcName) <= 0;
  del_curterm(cur_term);
  return placesCursor ? std::string() : named + " cannot place the cursor";
}
