// What the fuzz targets and the reliability tests share: a fresh start of
// the program (so that one process can start it many times), key scripts, and folder listings and
// whole-file reads that do not go through the code under test.
#pragma once

#include <dirent.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>

#include "help/help.h"
#include "platform/memory_platform.h"
#include "screen/screen.h"
#include "platform/platform.h"
#include "session/session.h"

namespace harness {

// One start of the program after another in the same process: each start
// gets a toolkit and a session of its own, so nothing of an earlier run
// (a remembered entry, a latched F1, an open file) reaches the next. The
// previous ones stay alive until the next start, for reading what a run
// left on its screen.
class FreshProgram {
 public:
  // A new toolkit and session installed, the platform's keys, sounds and
  // printout emptied; the files of the folder are left alone.
  void Start(MemoryPlatform& platform) {
    while (platform.PendingKeys() > 0) platform.ReadKey();
    platform.sounds.clear();
    platform.printed.clear();
    platform.printerStatus = kPrinterOk;
    toolkit_ = std::make_unique<Toolkit>(platform);
    session_ = std::make_unique<Session>();
    toolkit_->InitConsole();
    session_->HelpMissing = true;  // until a manual is loaded
    toolkit_->SetHelpHandler([&tk = *toolkit_, &s = *session_] { HelpHandler(tk, s); });
    toolkit_->EnableHelpKey(false);
  }
  // The toolkit and session of the run started last.
  Toolkit& Tk() { return *toolkit_; }
  Session& S() { return *session_; }

 private:
  std::unique_ptr<Toolkit> toolkit_;
  std::unique_ptr<Session> session_;
};

// Presses the keys of a script: characters stand for themselves, extended
// keys are written "{Up}", "{F4}" and the like.
inline void PressScript(MemoryPlatform& platform, const std::string& script) {
  static const std::map<std::string, int> kNamedKeys = {
      {"F1", KeyF1},     {"F2", KeyF2},     {"F4", KeyF4},       {"F6", KeyF6},
      {"F8", KeyF8},     {"F10", KeyF10},   {"Home", KeyHome},   {"Up", KeyUp},
      {"PgUp", KeyPgUp}, {"Left", KeyLeft}, {"Right", KeyRight}, {"End", KeyEnd},
      {"Down", KeyDown}, {"PgDn", KeyPgDn}, {"Ins", KeyIns},     {"Del", KeyDel},
  };
  for (size_t i = 0; i < script.size(); ++i) {
    if (script[i] != '{') {
      platform.PressChar(script[i]);
      continue;
    }
    size_t close = script.find('}', i);
    auto named =
        close == std::string::npos ? kNamedKeys.end() : kNamedKeys.find(script.substr(i + 1, close - i - 1));
    if (named == kNamedKeys.end()) std::abort();  // a typing error in a test's script
    platform.PressExtended(named->second);
    i = close;
  }
}

// The names in a folder, sorted.
inline std::set<std::string> Listing(const std::string& folder) {
  std::set<std::string> names;
  DIR* dir = ::opendir(folder.c_str());
  if (dir == nullptr) return names;
  while (dirent* entry = ::readdir(dir)) {
    std::string name = entry->d_name;
    if (name != "." && name != "..") names.insert(name);
  }
  ::closedir(dir);
  return names;
}

// A whole file by path; empty when missing.
inline std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

// Writes a whole file by path.
inline void Spit(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace harness
