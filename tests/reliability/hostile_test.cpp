// Hostile content in the data files: register names that would lead out of
// the working folder, and amounts at the ends of the 64-bit range. Neither
// may reach the file system or cause undefined behaviour (the sanitizer
// build runs these tests with UBSan).
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "files/files.h"
#include "fuzz/harness.h"
#include "reliability_fixture.h"

namespace {

using namespace reliability;

using Hostile = HeadlessRun;

// Register names that are not plain names of the working folder.
// clang-format off
const char* const kHostileNames[] = {
    "../xxxxx", "/tmp/Qz7", "..      ", "a/b     ",
    "        ", "\x01" "abcdefg", "\x1b[2J   ",
};
// clang-format on

}  // namespace

TEST_F(Hostile, ARegisterNameOutsideTheFolderIsRefusedAndDeletionKeepsEverythingElse) {
  // A bait file beside the working folder; the absolute name is only
  // watched, never made, so that test runs side by side cannot disturb it.
  const std::string bait = "a file a hostile register name points at\n";
  const std::string besideBait = sandbox.Root() + "/xxxxx.Dat";
  const std::string absoluteName = "/tmp/Qz7.Dat";
  const bool absoluteThere = FileExists(absoluteName);
  Spit(besideBait, bait);
  std::vector<std::string> written;
  auto watchWrites = [&written](const std::string& name) {
    written.push_back(name);
    return 0;
  };
  for (const char* name : kHostileNames) {
    std::string where = "register name \"" + std::string(name) + "\"";
    const std::string index = Account("HOSTILE", name, {"", "", "", "", "", "", "", "pass"});
    LayDown(sandbox.Work(), {{"Pennyrol.Dex", index}});
    // Enter on the account, then the start-up shortcut to it.
    EXPECT_EQ(RunProgram("x\r", "", watchWrites), -1) << where;
    EXPECT_EQ(Alarms(), 1) << where << ": opening was not refused with the alarm";
    EXPECT_NE(RowText(2).find("Account Index"), std::string::npos) << where;
    EXPECT_EQ(RunProgram("x", "pass", watchWrites), -1) << where;
    EXPECT_EQ(Alarms(), 1) << where << ": the shortcut was not refused with the alarm";
    EXPECT_EQ(Listing(sandbox.Work()), std::set<std::string>{"Pennyrol.Dex"}) << where;
    // Deleting the account removes its record and nothing else.
    EXPECT_EQ(RunProgram("x{Del}y", "", watchWrites), -1) << where;
    EXPECT_EQ(Slurp("Pennyrol.Dex"), "") << where;
    EXPECT_EQ(Listing(sandbox.Work()), std::set<std::string>{"Pennyrol.Dex"}) << where;
    EXPECT_EQ(Listing(sandbox.Root()), (std::set<std::string>{"work", kSentinelName, "xxxxx.Dat"})) << where;
    EXPECT_EQ(Slurp(besideBait), bait) << where;
    EXPECT_EQ(FileExists(absoluteName), absoluteThere) << where;
    for (const std::string& name : written) EXPECT_TRUE(IsPlainFileName(name)) << where << ": wrote " << name;
    written.clear();
  }
}

TEST_F(Hostile, AmountsAtTheEndsOfTheRangeAreShownSearchedAndPrinted) {
  const std::string reg = Start("01-01-90", INT64_MIN) +
                          Transaction("01-02-90", "PAYM", "most", INT64_MAX, -1) +
                          Transaction("01-03-90", "PAYM", "most again", INT64_MAX, INT64_MAX - 1) +
                          Transaction("01-04-90", "PURC", "least", INT64_MIN, -2);
  LayDown(sandbox.Work(), {{"Pennyrol.Dex", Account("EDGE", "00000001")}, {"00000001.Dat", reg}});
  // The window shows every record (the widest figures cut within their
  // columns, "%" kept).
  EXPECT_EQ(RunProgram("x\r"), -1);
  EXPECT_NE(RowText(9).find("$%-92,233,7\xB3$%-92,233,7\xBA"), std::string::npos) << ScreenText();
  EXPECT_NE(RowText(10).find("$%92,233,72\xB3$     -0.01\xBA"), std::string::npos) << ScreenText();
  // Every record found by an empty description, the matches printed: the
  // debit total stays at the end of the range instead of wrapping round.
  EXPECT_EQ(RunProgram("x\r{F6}{Up}{Up}\r\r{F2}\r"), -1);
  EXPECT_NE(platform.printed.find("$%-92,233,720,368,547,758.08"), std::string::npos) << platform.printed;
  EXPECT_NE(platform.printed.find("$%92,233,720,368,547,758.07"), std::string::npos) << platform.printed;
  // The whole register printed.
  EXPECT_EQ(RunProgram("x\r{F2}\r\r"), -1);
  EXPECT_NE(platform.printed.find("$%-92,233,720,368,547,758.08"), std::string::npos) << platform.printed;
  EXPECT_EQ(Slurp("00000001.Dat"), reg);
}

TEST_F(Hostile, AChangeThatWouldCarryABalanceOutOfRangeEndsTheRunAndWritesNothing) {
  const std::string reg =
      Start("01-01-90", 0) + Transaction("01-02-90", "PURC", "least", INT64_MIN, INT64_MIN);
  const Files before = {{"Pennyrol.Dex", Account("EDGE", "00000001")}, {"00000001.Dat", reg}};
  const char* const kChanges[] = {
      "\r{Ins}\r\rone more\r100\r",           // a purchase after the lowest balance
      "\r{Home}{Down}{F4}{Down}{Down}\r5\r",  // a new amount keeps its sign
  };
  LayDown(sandbox.Work(), before);
  EXPECT_EQ(RunProgram(std::string("x") + kChanges[0]), 1);
  EXPECT_EQ(exitMessage.rfind("Pennyrol: error 6: ", 0), 0u) << exitMessage;
  EXPECT_EQ(DataNow(sandbox.Work()), before);
  // A changed amount that brings the balance back into range is written.
  EXPECT_EQ(RunProgram(std::string("x") + kChanges[1]), -1);
  EXPECT_EQ(Slurp("00000001.Dat"), Start("01-01-90", 0) + Transaction("01-02-90", "PURC", "least", -5, -5));
}
