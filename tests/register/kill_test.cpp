// A run killed in the middle of changing a register: a child process adds,
// re-sorts, changes amounts and deletes in a loop and is killed at scattered
// moments; the register must always be whole and valid, as before or after
// one change, and a leftover "Temp.Dat" must not disturb the next opening.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <thread>

#include "register_fixture.h"
#include "session/session.h"
#include "storage/register_file.h"

using RegisterKill = RegisterTest;

namespace {
// A January 90 date of the given day.
std::string JanuaryDate(int day) {
  char text[16];
  std::snprintf(text, sizeof text, "01-%02d-90", day);
  return text;
}

// Changes the open register in every way that rewrites it, until killed.
[[noreturn]] void ChangeForever(Session& s, unsigned seed) {
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> day(1, 28);
  try {
    for (;;) {
      TransactionRecord record;
      record.date = JanuaryDate(day(random));
      record.type = "PURC";
      record.description = "Added";
      record.amount = -static_cast<int64_t>(day(random));
      s.Register.Insert(record);
      std::uniform_int_distribution<int> pick(2, s.Register.Count());
      s.Register.ChangeDate(pick(random), JanuaryDate(day(random)));
      s.Register.ChangeAmount(pick(random), day(random));
      if (s.Register.Count() > 40) s.Register.Delete(pick(random));
    }
  } catch (...) { _exit(3); }
}

// The ordering key of a stored date, formed here from the bytes.
std::string KeyOf(const std::string& record) { return record.substr(6, 2) + record.substr(0, 5); }

// Little-endian money at an offset.
int64_t MoneyAt(const std::string& record, size_t offset) {
  uint64_t bits = 0;
  for (int i = 7; i >= 0; --i) bits = (bits << 8) | static_cast<unsigned char>(record[offset + i]);
  return static_cast<int64_t>(bits);
}

// Why a register's bytes break its invariants, or "" when they hold.
std::string Fault(const std::string& bytes, const std::string& start) {
  if (bytes.size() % 64 != 0) return "length " + std::to_string(bytes.size());
  size_t count = bytes.size() / 64;
  if (count < 1 || count > 999) return "count " + std::to_string(count);
  if (bytes.substr(0, 64) != start) return "record 1 is not the start record";
  for (size_t i = 2; i <= count; ++i) {
    std::string previous = bytes.substr((i - 2) * 64, 64), record = bytes.substr((i - 1) * 64, 64);
    if (i > 2 && KeyOf(record) < KeyOf(previous)) return "out of date order at " + std::to_string(i);
    if (KeyOf(record) < KeyOf(start)) return "before the start date at " + std::to_string(i);
    if (MoneyAt(previous, 56) + MoneyAt(record, 48) != MoneyAt(record, 56))
      return "balance broken at " + std::to_string(i);
  }
  return "";
}
}  // namespace

TEST_F(RegisterKill, AKilledChangeLeavesAWholeValidRegister) {
  const std::string start = Start("01-01-90", 10000);
  std::mt19937 random(20261222);
  std::uniform_int_distribution<int> pause(0, 8000);
  int tempLeft = 0, changed = 0;
  for (int round = 0; round < 40; ++round) {
    MakeRegister(Numbered(20));
    session.Register.Open(session.RegisterFileName);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) ChangeForever(session, static_cast<unsigned>(round));
    std::this_thread::sleep_for(std::chrono::microseconds(pause(random)));
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child stopped by itself, status " << status;

    const std::string bytes = File();
    EXPECT_EQ(Fault(bytes, start), "") << "round " << round << ", " << bytes.size() << " bytes";
    if (Exists("Temp.Dat")) ++tempLeft;
    if (bytes != Numbered(20)) ++changed;
    session.Register.Open(session.RegisterFileName);  // the next visit
    EXPECT_EQ(File(), bytes) << round;
    EXPECT_EQ(session.Register.Count(), static_cast<int>(bytes.size() / 64)) << round;
    EXPECT_FALSE(Exists("Temp.Dat")) << round;
  }
  RecordProperty("TempLeftBehind", tempLeft);
  RecordProperty("RoundsWithChanges", changed);
}
