// The headless test fixture.
#include <gtest/gtest.h>

#include "base/cp437.h"
#include "base/fatal_error.h"
#include "platform/memory_platform.h"
#include "platform/platform.h"
#include "session/session.h"
#include "support/headless.h"

#include "shell/shell.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

// The working folder changes before the toolkit and session are made, so the relative file names
// used by tests and code land in the temporary folder.
void Headless::SetUp() {
  char cwd[4096];
  oldCwd_ = ::getcwd(cwd, sizeof cwd) ? cwd : "/";
  std::string pattern = (fs::temp_directory_path() / "pennyrol-test-XXXXXX").string();
  // mkdtemp replaces the X characters in place, so it needs a writable buffer ending in a zero
  // byte; the folder's real name is read back from it.
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  ASSERT_NE(::mkdtemp(buffer.data()), nullptr);
  folder_ = buffer.data();
  ASSERT_EQ(::chdir(folder_.c_str()), 0);
  toolkit_.emplace(platform);  // a fixture set up again within a test starts afresh
  session = Session();
  tk().InitConsole();
}

void Headless::TearDown() {
  // The process must leave the folder before it is removed. If that fails, the folder is left on
  // disk.
  if (::chdir(oldCwd_.c_str()) != 0) return;
  std::error_code ignored;
  fs::remove_all(folder_, ignored);
}

// Besides the exit status and -1, the result is -2 when the procedure returns normally. A
// FatalFailure goes through EndedBy first, so tests see the status with which the shell would end
// the run.
int Headless::Run(const std::function<void()>& procedure) {
  try {
    procedure();
  } catch (const ScriptEnded&) { return -1; } catch (const ProgramExit& exit) {
    return exit.status;
  } catch (const FatalFailure& failure) { return EndedBy(failure).status; }
  return -2;
}

ProgramExit Headless::EndedBy(const FatalFailure& failure) {
  try {
    // FatalError is expected to end by throwing ProgramExit. If it returns instead, the status -2
    // below makes a test expecting a real exit status fail.
    FatalError(platform, failure);
  } catch (const ProgramExit& exit) { return exit; }
  return ProgramExit(-2, "the shell went on after a failure");
}

std::string Headless::RowText(int row) const { return TextAt(row, 1, 80); }

std::string Headless::TextAt(int row, int col, int length) const {
  std::string text;
  for (int i = 0; i < length; ++i) text += static_cast<char>(toolkit_->CellChar(row, col + i));
  return text;
}

// Bits 0 to 3 of the attribute hold the foreground, 4 to 6 the background and 7 the blinking: 0x9E
// is 14 on 1, blinking.
int Headless::FgAt(int row, int col) const { return toolkit_->CellAttr(row, col) & 15; }
int Headless::BgAt(int row, int col) const { return (toolkit_->CellAttr(row, col) >> 4) & 7; }
bool Headless::BlinkAt(int row, int col) const { return (toolkit_->CellAttr(row, col) & 0x80) != 0; }

void Headless::ExpectShown(const std::vector<ShownText>& expected) const {
  for (const ShownText& s : expected) {
    SCOPED_TRACE(std::to_string(s.row) + "," + std::to_string(s.col));
    EXPECT_EQ(TextAt(s.row, s.col, static_cast<int>(s.text.size())), s.text);
    // Only the first cell's attribute is compared; a colour change further along the text goes
    // unnoticed.
    if (s.attr >= 0) { EXPECT_EQ(toolkit_->CellAttr(s.row, s.col), s.attr); }
  }
}

std::string Headless::Dump() const {
  std::ostringstream out;
  for (int row = 1; row <= kScreenRows; ++row) out << Cp437ToUtf8(RowText(row)) << "\n";
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int col = 1; col <= kScreenCols; ++col) {
      char hex[3];
      std::snprintf(hex, sizeof hex, "%02X", toolkit_->CellAttr(row, col));
      out << hex;
    }
    out << "\n";
  }
  return out.str();
}

std::vector<std::string> Headless::SoundNames() const {
  std::vector<std::string> names;
  for (const auto& sound : platform.sounds) {
    // A sound is named only when its whole tone list matches exactly; anything else becomes
    // "tones".
    if (sound == std::vector<Tone>{{400, 0.2}}) names.push_back("click");
    else if (sound == std::vector<Tone>{{150, 1}, {32000, 2}, {110, 4}}) names.push_back("alarm");
    else if (sound == std::vector<Tone>{{4000, 0.01}}) names.push_back("tick");
    else names.push_back("tones");
  }
  return names;
}

std::vector<std::string> Headless::SoundsWithoutTicks() const {
  std::vector<std::string> names = SoundNames();
  names.erase(std::remove(names.begin(), names.end(), "tick"), names.end());
  return names;
}

void Headless::Keys(std::initializer_list<int> keys) {
  for (int k : keys) {
    // Ext adds the 1000 that is taken off here: Ext(59) arrives as 1059 and is pressed as extended
    // key 59.
    if (k >= 1000) platform.PressExtended(k - 1000);
    else platform.PressChar(static_cast<char>(k));
  }
}

void Headless::WriteFileBytes(const std::string& name, const std::string& bytes) const {
  // Truncating drops all earlier content, so shorter bytes leave nothing of a longer file behind.
  std::ofstream out(name, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string Headless::ReadFileBytes(const std::string& name) const {
  std::ifstream in(name, std::ios::binary);
  std::ostringstream content;
  // A missing file gives an empty string, just as an empty one does; Exists tells them apart.
  content << in.rdbuf();
  return content.str();
}

bool Headless::Exists(const std::string& name) const { return fs::exists(name); }

std::vector<std::string> Headless::FolderListing() const {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder_)) names.push_back(entry.path().filename().string());
  // Directory iteration has no fixed order, so sorting lets tests compare whole listings.
  std::sort(names.begin(), names.end());
  return names;
}
