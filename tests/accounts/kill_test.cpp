// A run killed in the middle of rewriting the index: a child process rewrites
// the file in a loop and is killed at scattered moments; the index must
// always be whole, in its old or its new order, and whatever "Temp.Dex" is
// left must not disturb the next start.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "accounts/accounts.h"
#include "accounts_fixture.h"
#include "session/session.h"

using AccountsKill = AccountsTest;

namespace {
// Rewrites the index into the reverse order again and again until killed.
[[noreturn]] void RewriteForever(Session& s, int records) {
  std::vector<int> reverse;
  for (int n = records; n >= 1; --n) reverse.push_back(n);
  try {
    for (;;) {
      s.Index.Rewrite(reverse);
      InsertAccount(s, {"ZZZZ"}, "99999999");  // an insertion goes the same way
      std::vector<int> dropLast;
      for (int n = 1; n < s.Index.Count(); ++n) dropLast.push_back(n);
      s.Index.Rewrite(dropLast);
    }
  } catch (...) { _exit(3); }
}
}  // namespace

TEST_F(AccountsKill, AKilledRewriteLeavesTheOldOrTheNewIndex) {
  constexpr int kRecords = 150;
  std::vector<std::string> records;
  for (int n = 1; n <= kRecords; ++n) {
    char name[9];
    std::snprintf(name, sizeof name, "%08d", n);
    records.push_back(Rec("CARD" + std::to_string(n), name));
  }
  std::string forward, backward;
  for (int n = 0; n < kRecords; ++n) {
    forward += records[n];
    backward += records[kRecords - 1 - n];
  }
  const std::string extra = Rec("ZZZZ", "99999999");

  std::mt19937 random(20261222);
  std::uniform_int_distribution<int> pause(0, 6000);
  int tempLeft = 0;
  for (int round = 0; round < 40; ++round) {
    WriteFileBytes("Pennyrol.Dex", forward);
    OpenIndexFile(session);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) RewriteForever(session, kRecords);
    std::this_thread::sleep_for(std::chrono::microseconds(pause(random)));
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child stopped by itself, status " << status;

    std::string index = Index();
    EXPECT_TRUE(index == forward || index == backward || index == forward + extra ||
                index == backward + extra)
        << "round " << round << ": a mixed index of " << index.size() << " bytes";
    if (Exists("Temp.Dex")) ++tempLeft;
    OpenIndexFile(session);  // the next start
    EXPECT_EQ(Index(), index) << round;
    EXPECT_EQ(session.Index.Count(), static_cast<int>(index.size() / 200)) << round;
    EXPECT_FALSE(Exists("Temp.Dex")) << round;
  }
  RecordProperty("TempLeftBehind", tempLeft);
}
