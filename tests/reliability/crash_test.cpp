// Crash consistency: every change the program makes to its files, run in a
// child process that is killed with SIGKILL at many moments: at each write
// of the file layer in turn, and at scattered times through the change.
// After every kill each data file must be as it was before the change or
// as the change leaves it, no account may have lost its register, and the
// next start must find the files whole and leave no temporary file.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <random>
#include <set>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "fuzz/harness.h"
#include "platform/memory_platform.h"
#include "reliability_fixture.h"
#include "shell/shell.h"
#include "support/write_faults.h"

namespace {

using namespace reliability;

class CrashTest : public ::testing::Test {
 protected:
  void SetUp() override { before_ = PreparedFiles(); }

  // Puts the folder back to the state before the change.
  void LayDown() { reliability::LayDown(sandbox_.Work(), before_); }

  // What a child that ran to its end tells: its writes, and when the
  // first and the last of them came, in microseconds after its start.
  struct Report {
    int writes = 0;
    int64_t firstWrite = 0, lastWrite = 0;
  };

  // Starts the program in a child on `keys`; the child kills itself just
  // before its `killAt`-th write (0: never) and otherwise sends its Report
  // through the pipe when the keys are used up.
  pid_t StartChild(const std::string& keys, int killAt, int reportFd) {
    auto started = started_ = std::chrono::steady_clock::now();
    pid_t child = ::fork();
    if (child != 0) return child;
    harness::FreshProgram program;
    program.Start(platform_);
    Report report;
    SetWriteFailureHook([&report, killAt, started](const std::string&) {
      if (++report.writes == killAt) ::raise(SIGKILL);
      auto now =
          std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - started)
              .count();
      if (report.writes == 1) report.firstWrite = now;
      report.lastWrite = now;
      return 0;
    });
    harness::PressScript(platform_, "x" + keys);
    try {
      StartupSequence(program.Tk(), program.S(), "");
    } catch (...) {}
    if (::write(reportFd, &report, sizeof report) != sizeof report) _exit(2);
    _exit(0);
  }

  // Runs the change to its end: the files after it and the child's report.
  Files RunWhole(const std::string& keys, Report& report) {
    LayDown();
    int pipeFds[2];
    EXPECT_EQ(::pipe(pipeFds), 0);
    pid_t child = StartChild(keys, 0, pipeFds[1]);
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    EXPECT_EQ(::read(pipeFds[0], &report, sizeof report), static_cast<ssize_t>(sizeof report));
    ::close(pipeFds[0]);
    ::close(pipeFds[1]);
    return DataNow(sandbox_.Work());
  }

  // Waits for a child that must have been killed.
  static void ReapKilled(pid_t child, const std::string& where) {
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << where << ": the child was not killed (status " << status << ")";
  }

  // The checks after a kill; true when the folder is as before or after.
  bool CheckAfterKill(const Files& after, const std::string& where) {
    Files now = DataNow(sandbox_.Work());
    ++(now == before_ ? keptOld_ : now == after ? tookNew_ : between_);
    std::set<std::string> names;
    for (const Files* files : std::initializer_list<const Files*>{&before_, &after, &now})
      for (const auto& entry : *files) names.insert(entry.first);
    bool sound = true;
    for (const std::string& name : names) {
      auto in = [&name](const Files& files) {
        auto found = files.find(name);
        return found == files.end() ? std::string("(none)") : found->second;
      };
      if (in(now) != in(before_) && in(now) != in(after)) {
        ADD_FAILURE() << where << ": " << name << " is neither as before nor as after";
        sound = false;
      }
    }
    std::string index = now.count("Pennyrol.Dex") ? now["Pennyrol.Dex"] : "";
    for (size_t r = 0; r < index.size() / 200; ++r) {
      std::string reg = index.substr(r * 200 + 192, 8) + ".Dat";
      if (before_.count(reg) && !now.count(reg)) {
        ADD_FAILURE() << where << ": the account " << index.substr(r * 200, 16)
                      << " is still listed but its register is gone";
        sound = false;
      }
    }
    return sound;
  }

  // The next start: opening every register and quitting leaves whole files,
  // unchanged, and no temporary file.
  void CheckNextStart(const std::string& where) {
    Files found = DataNow(sandbox_.Work());
    std::string keys;
    for (size_t r = 0; r < found["Pennyrol.Dex"].size() / 200; ++r) keys += "\r\x1b{Down}";
    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    pid_t child = StartChild(keys + "\x1by", 0, pipeFds[1]);
    int status = 0;
    ::waitpid(child, &status, 0);
    ::close(pipeFds[0]);
    ::close(pipeFds[1]);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << where << ": next start, status " << status;
    Files later = DataNow(sandbox_.Work());
    if (found.count("Pennyrol.Dex") && found["Pennyrol.Dex"].empty()) found.erase("Pennyrol.Dex");
    EXPECT_EQ(later, found) << where << ": the next start changed the files";
    for (const auto& [name, bytes] : later) {
      std::string fault = name == "Pennyrol.Dex" ? IndexFault(bytes) : RegisterFault(bytes);
      EXPECT_EQ(fault, "") << where << ": " << name;
    }
    std::set<std::string> listing = Listing(sandbox_.Work());
    EXPECT_FALSE(listing.count("Temp.Dex") || listing.count("Temp.Dat"))
        << where << ": a temporary file stayed";
  }

  int keptOld_ = 0, tookNew_ = 0, between_ = 0;    // how the kills left the folder
  std::chrono::steady_clock::time_point started_;  // of the last child
  Sandbox sandbox_{true};                          // on disk: the flushes open wide windows to kill in
  MemoryPlatform platform_;
  Files before_;
};

}  // namespace

TEST_F(CrashTest, EveryChangeKilledAnywhereLeavesTheOldOrTheNewFiles) {
  const int kRounds = 100;  // timed kills per change
  std::mt19937 random(19901222);
  int kills = 0;
  for (const Change& change : Changes()) {
    Report whole;
    Files after = RunWhole(change.keys, whole);
    ASSERT_NE(after, before_) << change.name << ": the change changed nothing";
    ASSERT_GT(whole.writes, 0) << change.name;

    // At each write of the file layer in turn.
    for (int k = 1; k <= whole.writes; ++k) {
      std::string where = std::string(change.name) + ", killed at write " + std::to_string(k);
      LayDown();
      int pipeFds[2];
      ASSERT_EQ(::pipe(pipeFds), 0);
      ReapKilled(StartChild(change.keys, k, pipeFds[1]), where);
      ::close(pipeFds[0]);
      ::close(pipeFds[1]);
      ++kills;
      if (CheckAfterKill(after, where)) CheckNextStart(where);
    }

    // At scattered moments from a little before the first write to well
    // after the last (the flush and the rename follow it).
    std::uniform_int_distribution<int64_t> pause(std::max<int64_t>(0, whole.firstWrite - 200),
                                                 whole.lastWrite + 800);
    for (int round = 0; round < kRounds; ++round) {
      std::string where = std::string(change.name) + ", killed in round " + std::to_string(round);
      LayDown();
      int pipeFds[2];
      ASSERT_EQ(::pipe(pipeFds), 0);
      pid_t child = StartChild(change.keys, 0, pipeFds[1]);
      std::this_thread::sleep_until(started_ + std::chrono::microseconds(pause(random)));
      ::kill(child, SIGKILL);
      int status = 0;
      ::waitpid(child, &status, 0);
      ::close(pipeFds[0]);
      ::close(pipeFds[1]);
      if (!WIFSIGNALED(status)) continue;  // it was done before the kill came
      ++kills;
      if (CheckAfterKill(after, where)) CheckNextStart(where);
    }
  }
  std::printf(
      "crash: %zu changes, %d kills survived: %d left the files as before, %d as after, "
      "%d some as before and some as after\n",
      Changes().size(), kills, keptOld_, tookNew_, between_);
  RecordProperty("Kills", kills);
}
