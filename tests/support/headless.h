// The headless test fixture: an in-memory platform, a fresh temporary
// working folder per test, and readers for the screen, sounds and files.
// Each test has a toolkit and a session of its own.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "base/fatal_error.h"
#include "platform/memory_platform.h"
#include "screen/screen.h"
#include "session/session.h"

// The attribute byte of `fg` on `bg`, as a console cell holds it.
constexpr uint8_t Attr(int fg, int bg) { return static_cast<uint8_t>(fg | (bg << 4)); }

class Headless : public ::testing::Test {
 protected:
  MemoryPlatform platform;
  // A fresh toolkit and session for every test: nothing one test leaves
  // behind reaches the next.
  Session session;
  // The toolkit, over `platform`.
  Toolkit& tk() { return *toolkit_; }

  void SetUp() override;
  void TearDown() override;

  // Runs `procedure` until the key script is used up or the program ends.
  // Returns the exit status, or -1 when the script ran out.
  int Run(const std::function<void()>& procedure);
  // How the shell ends the run on a failure that a lower layer threw.
  ProgramExit EndedBy(const FatalFailure& failure);

  // ---- Screen.
  // The 80 code page 437 bytes of a row.
  std::string RowText(int row) const;
  // `length` bytes from (row, col).
  std::string TextAt(int row, int col, int length) const;
  int FgAt(int row, int col) const;  // 0..15
  int BgAt(int row, int col) const;  // 0..7
  bool BlinkAt(int row, int col) const;
  // 25 lines of text (glyphs as UTF-8), then 25 lines of attributes as two
  // hex digits per cell: a golden dump that shows a fault at a glance.
  std::string Dump() const;
  // A text expected on the screen and the attribute of its first cell (-1:
  // any attribute).
  struct ShownText {
    int row, col;
    std::string text;
    int attr = -1;
  };
  // Checks each expected text and its colours, a table of cells at a time.
  void ExpectShown(const std::vector<ShownText>& expected) const;

  // ---- Sounds: "click", "alarm", "tick" or "tones" per sound played.
  std::vector<std::string> SoundNames() const;
  std::vector<std::string> SoundsWithoutTicks() const;
  void ClearSounds() { platform.sounds.clear(); }

  // ---- Keys.
  void Keys(std::initializer_list<int> extendedOrChar);  // >= 1000: extended (code - 1000)
  static constexpr int Ext(int scan) { return 1000 + scan; }

  // ---- Files of the working folder.
  void WriteFileBytes(const std::string& name, const std::string& bytes) const;
  std::string ReadFileBytes(const std::string& name) const;
  bool Exists(const std::string& name) const;
  std::vector<std::string> FolderListing() const;  // sorted names
  const std::string& Folder() const { return folder_; }

 private:
  std::optional<Toolkit> toolkit_;
  std::string folder_;
  std::string oldCwd_;
};
