// The file layer's crash-safe replace: a failed rewrite leaves the old file
// and no temporary file behind.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cerrno>

#include "base/fatal_error.h"
#include "platform/files.h"
#include "support/headless.h"

using Files = Headless;

// Comparing the whole folder listing, not just looking for Temp.Dat, also catches a leftover under
// some other name.
TEST_F(Files, ReplaceWritesTheNewBytesAndLeavesNoTemporaryFile) {
  WriteFileBytes("Data.Dat", "old");
  ReplaceFile("Data.Dat", "Temp.Dat", "new bytes");
  EXPECT_EQ(ReadFileBytes("Data.Dat"), "new bytes");
  EXPECT_EQ(FolderListing(), std::vector<std::string>{"Data.Dat"});
}

TEST_F(Files, AFailedReplaceKeepsTheOldFileAndRemovesItsTemporaryFile) {
  // Each round writes the old bytes afresh, so one error code's outcome cannot hide the next
  // one's.
  for (int err : {ENOSPC, EIO, EFBIG}) {
    WriteFileBytes("Data.Dat", "old");
    SetWriteFailureHook([err](const std::string&) { return err; });
    EXPECT_THROW(ReplaceFile("Data.Dat", "Temp.Dat", "new bytes"), FatalFailure) << err;
    // Clears the hook before the next round sets up its file. EXPECT_THROW does not leave the loop
    // when it fails, so this line is still reached.
    SetWriteFailureHook(nullptr);
    EXPECT_EQ(ReadFileBytes("Data.Dat"), "old") << err;
    EXPECT_EQ(FolderListing(), std::vector<std::string>{"Data.Dat"}) << err;
  }
}

TEST_F(Files, ALinkPlantedAsTheTemporaryFileIsNeverWrittenThrough) {
  WriteFileBytes("Target", "keep");
  // An ASSERT, because without the link in place the checks below would pass and prove nothing.
  // Writing through it would replace "keep" in Target.
  ASSERT_EQ(::symlink("Target", "Temp.Dat"), 0);
  WriteFileBytes("Data.Dat", "old");
  ReplaceFile("Data.Dat", "Temp.Dat", "new");
  EXPECT_EQ(ReadFileBytes("Target"), "keep");
  EXPECT_EQ(ReadFileBytes("Data.Dat"), "new");
}

// Refused are empty names, either kind of slash, two dots in a row anywhere and control
// characters. Bytes above 0x7F are accepted, as code page 437 names need them.
TEST_F(Files, PlainFileNames) {
  for (const char* bad : {"", ".", "..", "../x", "/tmp/x", "a\\b", "a..b", "x\x01", "x\x7f"})
    EXPECT_FALSE(IsPlainFileName(bad)) << bad;
  for (const char* good : {"21121345.Dat", "Pennyrol.Dex", "a.b", "\x8A\x82.Dat"})
    EXPECT_TRUE(IsPlainFileName(good)) << good;
}
