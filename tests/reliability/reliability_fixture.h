// Shared pieces of the reliability tests: a sandbox folder holding the
// working folder and a sentinel file beside it, records built byte by byte
// in the test, snapshots of the data files, and the checks of the file
// invariants that must hold whenever the program waits for a key.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>
#include <system_error>
#include <utility>

#include "fuzz/harness.h"
#include "platform/memory_platform.h"
#include "platform/platform.h"
#include "session/session.h"
#include "shell/shell.h"
#include "support/account_records.h"
#include "support/write_faults.h"

namespace reliability {

const std::string kStartType(4, '\xFA');
const std::string kStartText = "*** Start of Electronic Register ***";
const std::string kSentinelName = "beside.Dat";
const std::string kSentinelBytes = "a file beside the working folder\n";

// `text` cut or blank-padded to `width`.
inline std::string Pad(const std::string& text, size_t width) {
  std::string out = text.substr(0, std::min(text.size(), width));
  out.append(width - out.size(), ' ');
  return out;
}

// A 200-byte account record: Type Card, register name, the other nine
// fields from `others` or blank.
inline std::string Account(const std::string& typeCard, const std::string& registerName,
                           const std::vector<std::string>& others = {}) {
  return AccountRecordBytes(typeCard, registerName, others);
}

// Eight bytes little-endian, two's complement.
inline std::string Le64(int64_t value) {
  std::string out(8, '\0');
  uint64_t bits = static_cast<uint64_t>(value);
  for (int i = 0; i < 8; ++i) out[i] = static_cast<char>((bits >> (8 * i)) & 0xFF);
  return out;
}

// The signed value of eight little-endian bytes at `offset`.
inline int64_t ReadLe64(const std::string& bytes, size_t offset) {
  uint64_t bits = 0;
  for (int i = 7; i >= 0; --i) bits = (bits << 8) | static_cast<unsigned char>(bytes[offset + i]);
  return static_cast<int64_t>(bits);
}

// A 64-byte transaction record.
inline std::string Transaction(const std::string& date, const std::string& type,
                               const std::string& description, int64_t amount, int64_t balance) {
  return Pad(date, 8) + Pad(type, 4) + Pad(description, 36) + Le64(amount) + Le64(balance);
}

// The start record of a register.
inline std::string Start(const std::string& date, int64_t balance) {
  return Transaction(date, kStartType, kStartText, balance, balance);
}

// A register of a start record and transactions (date, type, description,
// amount), with the running balances worked out here.
struct Entry {
  std::string date, type, description;
  int64_t amount;
};
inline std::string Register(const std::string& startDate, int64_t startBalance,
                            const std::vector<Entry>& entries) {
  std::string out = Start(startDate, startBalance);
  int64_t balance = startBalance;
  for (const Entry& e : entries) {
    balance += e.amount;
    out += Transaction(e.date, e.type, e.description, e.amount, balance);
  }
  return out;
}

// The century (years 00 to 49 after 50 to 99), the year, month and day, as
// registers order their dates.
inline std::string DateOrderKey(const std::string& date) {
  std::string year = date.substr(6, 2);
  bool early = year.size() == 2 && year[0] >= '0' && year[0] <= '4' && year[1] >= '0' && year[1] <= '9';
  return (early ? "20" : "19") + year + date.substr(0, 5);
}

using harness::Listing;
using harness::Slurp;
using harness::Spit;

// True for a register file name the program makes: eight digits and ".Dat".
inline bool IsRegisterName(const std::string& name) {
  if (name.size() != 12 || name.substr(8) != ".Dat") return false;
  return std::all_of(name.begin(), name.begin() + 8, [](char c) { return c >= '0' && c <= '9'; });
}

// What is wrong with an index file's bytes; empty when nothing is.
inline std::string IndexFault(const std::string& index) {
  if (index.size() % 200 != 0) return "index of " + std::to_string(index.size()) + " bytes";
  if (index.size() / 200 > 999) return "index of more than 999 accounts";
  for (size_t r = 1; r < index.size() / 200; ++r)
    if (index.substr(r * 200, 16) < index.substr((r - 1) * 200, 16))
      return "index out of Type Card order at record " + std::to_string(r + 1);
  return "";
}

// What is wrong with a register file's bytes; empty when nothing is. An
// empty register belongs to an account whose start dialog is open.
inline std::string RegisterFault(const std::string& bytes) {
  if (bytes.size() % 64 != 0) return "register of " + std::to_string(bytes.size()) + " bytes";
  size_t count = bytes.size() / 64;
  if (count > 999) return "register of more than 999 records";
  if (count == 0) return "";
  if (bytes.substr(8, 4) != kStartType || bytes.substr(12, 36) != kStartText)
    return "record 1 is not the start record";
  if (ReadLe64(bytes, 48) != ReadLe64(bytes, 56)) return "start balance differs from its amount";
  std::string startKey = DateOrderKey(bytes.substr(0, 8));
  std::string lastKey = startKey;
  for (size_t r = 1; r < count; ++r) {
    std::string record = bytes.substr(r * 64, 64);
    std::string key = DateOrderKey(record.substr(0, 8));
    if (key < lastKey) return "record " + std::to_string(r + 1) + " out of date order";
    lastKey = key;
    int64_t expected = 0;
    if (__builtin_add_overflow(ReadLe64(bytes, (r - 1) * 64 + 56), ReadLe64(record, 48), &expected) ||
        expected != ReadLe64(record, 56))
      return "balance of record " + std::to_string(r + 1) + " is not the previous plus its amount";
  }
  return "";
}

// The data files of a folder (the index and the registers) by name.
inline std::map<std::string, std::string> DataFiles(const std::string& folder) {
  std::map<std::string, std::string> files;
  for (const std::string& name : Listing(folder))
    if (name == "Pennyrol.Dex" ||
        (name.size() > 4 && name.substr(name.size() - 4) == ".Dat" && name.rfind("Temp.", 0) != 0))
      files[name] = Slurp(folder + "/" + name);
  return files;
}

// A sandbox folder with the working folder "work" and a sentinel file
// beside it; the test runs inside the working folder. It lies on a memory
// file system when there is one, unless `onDisk` asks for the temporary
// folder, where flushing to disk takes real time.
class Sandbox {
 public:
  explicit Sandbox(bool onDisk = false) {
    char cwd[4096];
    oldCwd_ = ::getcwd(cwd, sizeof cwd) ? cwd : "/";
    const char* base = !onDisk && ::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
    std::string pattern = std::string(base) + "/pennyrol-reliability-XXXXXX";
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (::mkdtemp(buffer.data()) == nullptr) std::abort();
    root_ = buffer.data();
    work_ = root_ + "/work";
    ::mkdir(work_.c_str(), 0700);
    Spit(root_ + "/" + kSentinelName, kSentinelBytes);
    if (::chdir(work_.c_str()) != 0) std::abort();
  }
  ~Sandbox() {
    if (::chdir(oldCwd_.c_str()) != 0) return;
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
  }
  const std::string& Root() const { return root_; }
  const std::string& Work() const { return work_; }

  // What changed outside the working folder; empty when nothing did.
  std::string OutsideFault() const {
    if (Listing(root_) != std::set<std::string>{"work", kSentinelName})
      return "the folder around the working folder changed";
    if (Slurp(root_ + "/" + kSentinelName) != kSentinelBytes) return "the file beside it changed";
    return "";
  }

 private:
  std::string oldCwd_, root_, work_;
};

using Files = std::map<std::string, std::string>;

// The data files of a folder, where an empty register counts as no
// register: opening an account's register creates it empty, and an empty
// one leads to the same new-account dialog as a missing one.
inline Files DataNow(const std::string& folder) {
  Files files = DataFiles(folder);
  for (auto it = files.begin(); it != files.end();)
    it = it->first != "Pennyrol.Dex" && it->second.empty() ? files.erase(it) : std::next(it);
  return files;
}

// One change of the files, driven from the start of the program over the
// prepared folder.
struct Change {
  const char* name;
  const char* keys;  // after the title page's key
};

// Every kind of change the program makes to its files.
inline const std::vector<Change>& Changes() {
  static const std::vector<Change> changes = {
      {"adding a transaction before others", "\r{Ins}{Home}01-15-90\r\rtea\r350\r"},
      {"a changed date and the re-sort", "\r{Up}{Up}{Up}{F4}\r{Home}03-31-90\r"},
      {"a changed amount and the balances after it", "\r{Up}{Up}{Up}{F4}{Down}{Down}\r999\r"},
      {"a changed description", "\r{Up}{F4}{Down}\rnew words\r"},
      {"deleting a transaction", "\r{Up}{Up}{Up}{Up}{Del}y"},
      {"the start record of a new register", "{Down}\r\r5000\r\r"},
      {"inserting an account", "{Ins}BANK{F10}"},
      {"a changed Type Card and the re-sort", "{F4}ZZZZ{F10}"},
      {"deleting an account and its register", "{Del}y"},
  };
  return changes;
}

// The folder the changes start from: three accounts, the first with a
// register of thirty transactions, the second with no register yet.
inline Files PreparedFiles() {
  std::vector<Entry> entries;
  for (int i = 0; i < 30; ++i) {
    char date[16];
    std::snprintf(date, sizeof date, "%02d-%02d-90", 1 + i / 10, 1 + i % 10 * 2);
    entries.push_back(
        {date, i % 4 ? "PURC" : "PAYM", "item " + std::to_string(i), i % 4 ? -(1000 + 37 * i) : 50000});
  }
  return {
      {"Pennyrol.Dex",
       Account("AMEX", "01010101") + Account("Gas", "02020202") + Account("VISA", "03030303")},
      {"01010101.Dat", Register("01-01-90", -20000, entries)},
      {"03030303.Dat", Register("06-01-89", 0, {{"07-04-89", "CASH", "fair", -4000}})},
  };
}

// Makes the working folder hold exactly these files.
inline void LayDown(const std::string& folder, const Files& files) {
  for (const std::string& name : Listing(folder)) ::unlink((folder + "/" + name).c_str());
  for (const auto& [name, bytes] : files) Spit(folder + "/" + name, bytes);
}

// Headless runs of the program in a sandbox: the in-memory platform, the
// program's state fresh for each run, readers of the screen and sounds.
class HeadlessRun : public ::testing::Test {
 protected:
  void TearDown() override { SetWriteFailureHook(nullptr); }

  // Runs the program from its start on a key script (see
  // harness::PressScript), with the file layer's write hook when one is
  // given; the exit status, or -1 when the keys ran out.
  int RunProgram(const std::string& keys, const std::string& commandLine = "",
                 std::function<int(const std::string&)> writeHook = nullptr) {
    program_.Start(platform);
    harness::PressScript(platform, keys);
    SetWriteFailureHook(std::move(writeHook));
    try {
      StartupSequence(program_.Tk(), program_.S(), commandLine);
    } catch (const ScriptEnded&) { return -1; } catch (const ProgramExit& exit) {
      exitMessage = exit.message;
      return exit.status;
    }
    return -2;
  }

  // The 80 bytes of a screen row.
  std::string RowText(int row) {
    std::string text;
    for (int col = 1; col <= kScreenCols; ++col) text += static_cast<char>(program_.Tk().CellChar(row, col));
    return text;
  }
  // The whole screen as one text.
  std::string ScreenText() {
    std::string text;
    for (int row = 1; row <= kScreenRows; ++row) text += RowText(row) + "\n";
    return text;
  }
  // How many alarms were sounded.
  int Alarms() const {
    const std::vector<Tone> alarm = {{150, 1}, {32000, 2}, {110, 4}};
    return static_cast<int>(std::count(platform.sounds.begin(), platform.sounds.end(), alarm));
  }

  Sandbox sandbox;
  MemoryPlatform platform;
  harness::FreshProgram program_;

 protected:
  // The session of the last run.
  Session& Program() { return program_.S(); }
  std::string exitMessage;
};

}  // namespace reliability
