// An import killed at scattered moments: the register is always whole, as
// it was before the import or as the import made it, and the next import
// finds it so.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "exchange/exchange_modes.h"
#include "exchange_fixture.h"
#include "support/headless.h"
#include "support/register_files.h"

using ImportKill = Headless;

TEST_F(ImportKill, AKilledImportLeavesTheRegisterAsBeforeOrAsAfter) {
  WriteFileBytes("Pennyrol.Dex", AccountBytes("VISA", "4000", "21121345"));
  const std::string before = RegisterBytes("12-31-23", -100000, {{"01-02-24", "PURC", "OLD", -500}});
  std::string csv = "Date,Description,Amount\n";
  for (int k = 0; k < 900; ++k)
    csv += "2024-" + std::string(k % 12 < 9 ? "0" : "") + std::to_string(k % 12 + 1) + "-" +
           std::to_string(10 + k % 18) + ",SHOP " + std::to_string(k) + ",-" + std::to_string(k + 1) +
           ".00\n";
  WriteFileBytes("big.csv", csv);
  ExchangeCommand command;
  command.importFile = "big.csv";
  command.accountGiven = true;
  command.account = "VISA";
  // What the import makes of the register, found by running it once.
  WriteFileBytes("21121345.Dat", before);
  ExchangeOutput output;
  ASSERT_EQ(RunExchange(command, output), 0) << output.err;
  const std::string after = ReadFileBytes("21121345.Dat");
  ASSERT_EQ(after.size(), before.size() + 900 * 64);

  std::mt19937 random(20261224);
  std::uniform_int_distribution<int> pause(0, 20000);
  int asBefore = 0, asAfter = 0;
  for (int round = 0; round < 40; ++round) {
    WriteFileBytes("21121345.Dat", before);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      for (;;) {  // imports until killed; from the second on nothing is new
        ExchangeOutput ignored;
        RunExchange(command, ignored);
      }
    }
    std::this_thread::sleep_for(std::chrono::microseconds(pause(random)));
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << round;
    std::string bytes = ReadFileBytes("21121345.Dat");
    EXPECT_TRUE(bytes == before || bytes == after) << "round " << round << ": " << bytes.size() << " bytes";
    asBefore += bytes == before;
    asAfter += bytes == after;
    // The next import finds a whole register and ends as after.
    ExchangeOutput next;
    ASSERT_EQ(RunExchange(command, next), 0) << next.err;
    EXPECT_EQ(ReadFileBytes("21121345.Dat"), after) << round;
  }
  RecordProperty("RoundsAsBefore", asBefore);
  RecordProperty("RoundsAsAfter", asAfter);
}
