// Shared pieces of the reliability tests: a sandbox folder holding the
// working folder and a sentinel file beside it, records built byte by byte
// in the test, snapshots of the data files, and the checks of the file
// invariants that must hold whenever the program waits for a key.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "fuzz/harness.h"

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
  static const size_t kWidths[9] = {22, 22, 18, 6, 8, 20, 20, 20, 40};
  std::string out = Pad(typeCard, 16);
  for (size_t i = 0; i < 9; ++i) out += Pad(i < others.size() ? others[i] : "", kWidths[i]);
  return out + Pad(registerName, 8);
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

// The year before month and day, as registers order their dates.
inline std::string DateOrderKey(const std::string& date) {
  return date.substr(6, 2) + date.substr(0, 5);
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
    if (name == "Pennyrol.Dex" || (name.size() > 4 && name.substr(name.size() - 4) == ".Dat" &&
                                   name.rfind("Temp.", 0) != 0))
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

}  // namespace reliability
