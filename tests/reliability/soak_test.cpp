// The soak test: the whole program, headless, driven by a long stream of
// random keys (a million by default) from a fixed seed. Whenever the
// program waits for a key, that is between two operations, every data file
// must keep its invariants, nothing may have been written outside the
// working folder, and no temporary file of a rewrite may be left. A quit
// starts the program again on the same folder.
//
// PENNYROL_SOAK_KEYS and PENNYROL_SOAK_SEED choose another length or seed.
#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "files/files.h"
#include "fuzz/harness.h"
#include "platform/memory_platform.h"
#include "platform/platform.h"
#include "reliability_fixture.h"
#include "screen/screen.h"
#include "session/session.h"
#include "shell/shell.h"
#include "support/write_faults.h"

namespace {

using namespace reliability;

// Keys with their weights: mostly the keys the screens act on, digits and
// letters for the entry fields, and a little of everything else.
struct WeightedKey {
  int weight;
  bool extended;
  int code;  // -1: a random letter, -2: a random digit, -3: any other byte,
             // -4: a whole date typed, -5: a whole year typed
};
const WeightedKey kKeyMix[] = {
    {140, false, KeyEnter}, {40, false, KeyEsc},       {55, true, KeyUp},     {55, true, KeyDown},
    {15, true, KeyLeft},    {15, true, KeyRight},      {15, true, KeyHome},   {15, true, KeyEnd},
    {15, true, KeyPgUp},    {15, true, KeyPgDn},       {50, true, KeyIns},    {40, true, KeyDel},
    {40, true, KeyF4},      {45, true, KeyF10},        {20, true, KeyF2},     {25, true, KeyF6},
    {15, true, KeyF8},      {12, true, KeyF1},         {10, true, KeyF3},     {40, false, 'y'},
    {20, false, 'n'},       {20, false, KeyBackspace}, {20, false, KeySpace}, {100, false, -2},
    {15, false, '/'},       {10, false, '-'},          {80, false, -1},       {12, false, -3},
    {5, true, -3},          {25, false, -4},           {12, false, -5},
};

// A MemoryPlatform whose keys come from the random stream once the scripted
// ones are used up; every key it hands out is a point between operations,
// where `check` runs first.
class SoakPlatform : public MemoryPlatform {
 public:
  SoakPlatform(uint64_t seed, uint64_t keys) : random_(seed), keysLeft_(keys) {
    for (const WeightedKey& k : kKeyMix) totalWeight_ += k.weight;
  }
  std::function<void()> check;
  // The session of the run under way, whose help line tells the screen.
  const Session* session = nullptr;
  uint64_t keysDriven = 0;
  bool stopped = false;

  Key ReadKey() override {
    if (PendingKeys() > 0) return MemoryPlatform::ReadKey();
    if (keysLeft_ == 0 || stopped) throw ScriptEnded();
    check();
    if (stopped) throw ScriptEnded();
    --keysLeft_;
    ++keysDriven;
    sounds.clear();
    printed.clear();
    uint64_t second = keysDriven;
    clock.second = static_cast<int>(second % 60);
    clock.minute = static_cast<int>(second / 60 % 60);
    clock.hour = static_cast<int>(second / 3600 % 24);
    return NextKey();
  }

 private:
  // One key of the mix. A random user would soon have hundreds of accounts
  // and none with many transactions: on the account index most Ins keys
  // become Enter (the register), and the questions before a deletion are
  // mostly answered n, so that registers live long enough to grow.
  Key NextKey() {
    constexpr int16_t kBrowsingIndex = 147, kDeleteAccountQuestion = 192,
                      kDeleteTransactionQuestion = 295;  // their help lines
    Key key = MixedKey();
    if (session->HelpLine == kBrowsingIndex && key == Key{true, KeyIns} && Below(4) > 0)
      return Key{false, KeyEnter};
    if ((session->HelpLine == kDeleteAccountQuestion || session->HelpLine == kDeleteTransactionQuestion) &&
        Below(3) > 0)
      return Key{false, 'n'};
    return key;
  }

  // One key drawn from the weighted mix.
  Key MixedKey() {
    int pick = std::uniform_int_distribution<int>(0, totalWeight_ - 1)(random_);
    for (const WeightedKey& k : kKeyMix) {
      if (pick >= k.weight) {
        pick -= k.weight;
        continue;
      }
      int code = k.code;
      if (code == -1) code = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"[Below(52)];
      if (code == -2) code = '0' + Below(10);
      if (code == -3) code = 1 + Below(255);
      if (code == -4) return HomeThenType(RandomDate());
      if (code == -5) return HomeThenType(std::to_string(1989 + Below(3)));
      return Key{k.extended, static_cast<uint8_t>(code)};
    }
    return Key{false, KeyEnter};
  }
  // A valid date of the years 89 to 91, now and then of 99 or 00.
  std::string RandomDate() {
    static const char* const kYears[] = {"89", "90", "90", "91", "99", "00"};
    char text[32];
    std::snprintf(text, sizeof text, "%02d-%02d-%s", 1 + Below(12), 1 + Below(28), kYears[Below(6)]);
    return text;
  }
  // Hands out Home, which takes an entry field to its start, and queues the
  // characters of a text after it.
  Key HomeThenType(const std::string& text) {
    Type(text);
    return Key{true, KeyHome};
  }
  int Below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }

  std::mt19937_64 random_;
  uint64_t keysLeft_;
  int totalWeight_ = 0;
};

// A number from the environment, or the default.
uint64_t Setting(const char* name, uint64_t fallback) {
  const char* text = std::getenv(name);
  return text != nullptr && *text != '\0' ? std::strtoull(text, nullptr, 10) : fallback;
}

// What the soak saw, for the report.
struct SoakFigures {
  uint64_t starts = 0, writes = 0, checks = 0, fullChecks = 0;
  size_t mostAccounts = 0, mostRecords = 0, mostRegisters = 0;
  // Changes seen between two checks: records added and removed, files
  // changed with the same number of records.
  uint64_t accountsAdded = 0, accountsRemoved = 0, recordsAdded = 0, recordsRemoved = 0, changedInPlace = 0;
};

// What the soak knows of the working folder: every data file as last read,
// and what the file layer wrote since. A file is read again when it was
// written, replaced (a temporary file was written), or its inode or size
// differs; when nothing was written and no name came or went, the files
// are as they were. Every so often every file is read again regardless.
struct FolderView {
  struct Seen {
    ino_t inode;
    off_t size;
    std::string bytes;
  };
  std::map<std::string, Seen> files;
  std::set<std::string> written;
  bool replaced = false;

  // Notes one write of the file layer.
  void Wrote(const std::string& name) {
    if (name.rfind("Temp.", 0) == 0) replaced = true;
    else written.insert(name);
  }
};

// Counts one data file's change from `before` (empty when it is new or gone)
// to `after`.
void CountChange(SoakFigures& figures, const std::string& name, const std::string& before,
                 const std::string& after, bool existed) {
  bool index = name == "Pennyrol.Dex";
  size_t unit = index ? 200 : 64;
  size_t oldCount = before.size() / unit, newCount = after.size() / unit;
  if (newCount > oldCount) (index ? figures.accountsAdded : figures.recordsAdded) += newCount - oldCount;
  if (newCount < oldCount) (index ? figures.accountsRemoved : figures.recordsRemoved) += oldCount - newCount;
  if (newCount == oldCount && existed) ++figures.changedInPlace;
}

// Every register is named by an account; the first one that is not, or empty.
std::string OrphanFault(const FolderView& view, SoakFigures& figures) {
  auto index = view.files.find("Pennyrol.Dex");
  std::string bytes = index == view.files.end() ? std::string() : index->second.bytes;
  std::set<std::string> named;
  for (size_t r = 0; r < bytes.size() / 200; ++r) named.insert(bytes.substr(r * 200 + 192, 8) + ".Dat");
  size_t registers = 0;
  for (const auto& [name, seen] : view.files) {
    if (name == "Pennyrol.Dex") continue;
    ++registers;
    if (!named.count(name)) return "a register no account names: " + name;
    figures.mostRecords = std::max(figures.mostRecords, seen.bytes.size() / 64);
  }
  figures.mostAccounts = std::max(figures.mostAccounts, bytes.size() / 200);
  figures.mostRegisters = std::max(figures.mostRegisters, registers);
  return "";
}

// The invariants of the working folder; the first fault found, or empty.
std::string FolderFault(const Sandbox& sandbox, FolderView& view, SoakFigures& figures, bool full) {
  std::string outside = sandbox.OutsideFault();
  if (!outside.empty()) return outside;
  std::set<std::string> names = Listing(sandbox.Work());
  names.erase("Pennyrol.Hlp");
  if (!full && !view.replaced && view.written.empty() && names.size() == view.files.size() &&
      std::equal(names.begin(), names.end(), view.files.begin(),
                 [](const std::string& name, const auto& seen) { return name == seen.first; }))
    return "";
  bool changed = false;
  for (const std::string& name : names) {
    if (name != "Pennyrol.Dex" && !IsRegisterName(name)) return "an unexpected file: " + name;
    struct stat st;
    if (::stat(name.c_str(), &st) != 0) return "cannot look at " + name;
    auto seen = view.files.find(name);
    bool known = seen != view.files.end();
    if (!full && !view.replaced && !view.written.count(name) && known && seen->second.inode == st.st_ino &&
        seen->second.size == st.st_size)
      continue;
    std::string bytes = Slurp(name);
    if (known && seen->second.bytes == bytes) {
      seen->second.inode = st.st_ino;
      continue;
    }
    std::string fault = name == "Pennyrol.Dex" ? IndexFault(bytes) : RegisterFault(bytes);
    if (!fault.empty()) return name + ": " + fault;
    CountChange(figures, name, known ? seen->second.bytes : std::string(), bytes, known);
    view.files[name] = {st.st_ino, st.st_size, std::move(bytes)};
    changed = true;
  }
  for (auto it = view.files.begin(); it != view.files.end();) {
    if (names.count(it->first)) {
      ++it;
      continue;
    }
    CountChange(figures, it->first, it->second.bytes, std::string(), false);
    it = view.files.erase(it);
    changed = true;
  }
  view.written.clear();
  view.replaced = false;
  return changed ? OrphanFault(view, figures) : "";
}

// The folder the soak starts from: three accounts, one with a register of
// a few dozen transactions, one with a start record only, and the manual.
void PrepareFolder() {
  std::vector<Entry> entries;
  for (int i = 0; i < 40; ++i) {
    char date[9];
    std::snprintf(date, sizeof date, "%02d-%02d-90", 1 + i / 4, 1 + i % 28);
    entries.push_back(
        {date, i % 3 ? "PURC" : "PAYM", "entry " + std::to_string(i), i % 3 ? -(100 + i) : 2000});
  }
  Spit("Pennyrol.Dex",
       Account("AMEX", "01010101") + Account("Gas", "02020202") + Account("VISA", "03030303"));
  Spit("01010101.Dat", Register("01-01-90", -5000, entries));
  Spit("03030303.Dat", Start("06-15-89", 0));
  Spit("Pennyrol.Hlp", Slurp(PENNYROL_SOURCE_DIR "/share/Pennyrol.Hlp"));
}

}  // namespace

TEST(Soak, RandomKeysKeepEveryFileWhole) {
#if defined(__SANITIZE_ADDRESS__)
  const uint64_t kDefaultKeys = 200000;  // the sanitizer build runs several times slower
#else
  const uint64_t kDefaultKeys = 1000000;
#endif
  const uint64_t seed = Setting("PENNYROL_SOAK_SEED", 19901221);
  const uint64_t keys = Setting("PENNYROL_SOAK_KEYS", kDefaultKeys);
  Sandbox sandbox;
  PrepareFolder();
  SoakPlatform platform(seed, keys);
  SoakFigures figures;
  FolderView view;
  std::string fault;
  platform.check = [&] {
    bool full = figures.checks++ % 4096 == 0;
    figures.fullChecks += full;
    if (fault.empty()) fault = FolderFault(sandbox, view, figures, full);
    if (!fault.empty()) platform.stopped = true;
  };
  bool ended = false;
  harness::FreshProgram program;
  while (!ended && !platform.stopped) {
    program.Start(platform);
    platform.session = &program.S();
    SetWriteFailureHook([&](const std::string& name) {
      ++figures.writes;
      view.Wrote(name);
      if (!IsPlainFileName(name) && fault.empty()) fault = "a write to " + name;
      return 0;
    });
    ++figures.starts;
    try {
      StartupSequence(program.Tk(), program.S(), "");
    } catch (const ScriptEnded&) { ended = true; } catch (const ProgramExit& exit) {
      if (exit.status != 0 && fault.empty()) fault = "the run ended with \"" + exit.message + "\"";
      if (exit.status != 0) break;
    }
  }
  SetWriteFailureHook(nullptr);
  EXPECT_EQ(fault, "") << "after " << platform.keysDriven << " keys (seed " << seed << ")";
  EXPECT_EQ(platform.keysDriven, keys);
  auto n = [](uint64_t value) { return static_cast<unsigned long long>(value); };
  std::printf(
      "soak: seed %llu, %llu keys, %llu starts, %llu checks (%llu reading every file), "
      "%llu file writes; "
      "accounts %llu added, %llu removed; transactions %llu added, %llu removed; "
      "%llu files changed in place; at most %zu accounts, %zu registers, %zu records "
      "in one register\n",
      n(seed), n(platform.keysDriven), n(figures.starts), n(figures.checks), n(figures.fullChecks),
      n(figures.writes), n(figures.accountsAdded), n(figures.accountsRemoved), n(figures.recordsAdded),
      n(figures.recordsRemoved), n(figures.changedInPlace), figures.mostAccounts, figures.mostRegisters,
      figures.mostRecords);
  ::testing::Test::RecordProperty("KeysDriven", std::to_string(platform.keysDriven));
}
