// The file layer's crash-safe replace: a failed rewrite leaves the old file
// and no temporary file behind.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

#include "base/fatal_error.h"
#include "files/files.h"
#include "support/headless.h"
#include "support/write_faults.h"

using Files = Headless;

TEST_F(Files, ReplaceWritesTheNewBytesAndLeavesNoTemporaryFile) {
  WriteFileBytes("Data.Dat", "old");
  ReplaceFile("Data.Dat", "Temp.Dat", "new bytes");
  EXPECT_EQ(ReadFileBytes("Data.Dat"), "new bytes");
  EXPECT_EQ(FolderListing(), std::vector<std::string>{"Data.Dat"});
}

TEST_F(Files, AFailedReplaceKeepsTheOldFileAndRemovesItsTemporaryFile) {
  // Each round writes the old file anew, so a round does not depend on what the one before left
  // behind.
  for (int err : {ENOSPC, EIO, EFBIG}) {
    WriteFileBytes("Data.Dat", "old");
    // The hook ignores its string argument, so it gives the same errno for whatever it is asked
    // about.
    SetWriteFailureHook([err](const std::string&) { return err; });
    EXPECT_THROW(ReplaceFile("Data.Dat", "Temp.Dat", "new bytes"), FatalFailure) << err;
    // The hook is set through a free function, not held by the fixture, so it is cleared before
    // the next round.
    SetWriteFailureHook(nullptr);
    EXPECT_EQ(ReadFileBytes("Data.Dat"), "old") << err;
    EXPECT_EQ(FolderListing(), std::vector<std::string>{"Data.Dat"}) << err;
  }
}

TEST_F(Files, ALinkPlantedAsTheTemporaryFileEndsTheRunBeforeAnythingChanges) {
  WriteFileBytes("Target", "keep");
  ASSERT_EQ(::symlink("Target", "Temp.Dat"), 0);
  WriteFileBytes("Data.Dat", "old");
  try {
    ReplaceFile("Data.Dat", "Temp.Dat", "new");
    FAIL();
  } catch (const FatalFailure& failure) {
    EXPECT_EQ(failure.Report(), "Pennyrol: error 75: not a plain file, but a symbolic link: Temp.Dat");
  }
  // An unchanged target shows that the write did not go through the link.
  EXPECT_EQ(ReadFileBytes("Target"), "keep");
  EXPECT_EQ(ReadFileBytes("Data.Dat"), "old");
  // Temp.Dat stays in the list: unlike the temporary file of a failed write, a link found under
  // that name is not removed.
  EXPECT_EQ(FolderListing(), (std::vector<std::string>{"Data.Dat", "Target", "Temp.Dat"}));
}

// A rewrite keeps the mode, owner and group of the file it replaces (the
// tests run as root, who may give a file away); a new file is owner-only.
TEST_F(Files, ARewriteKeepsModeOwnerAndGroupAndANewFileIsOwnerOnly) {
  WriteFileBytes("Data.Dat", "old");
  // 0664 differs from the 0600 of a new file, so a rewrite that kept the temporary file's own mode
  // would fail below.
  ASSERT_EQ(::chmod("Data.Dat", 0664), 0);
  bool root = ::geteuid() == 0;
  if (root) { ASSERT_EQ(::chown("Data.Dat", 65534, 65534), 0); }
  ReplaceFile("Data.Dat", "Temp.Dat", "new");
  struct stat st;
  ASSERT_EQ(::stat("Data.Dat", &st), 0);
  // The mask drops the file type bits that st_mode also carries.
  EXPECT_EQ(st.st_mode & 07777, 0664u);
  if (root) {
    EXPECT_EQ(st.st_uid, 65534u);
    EXPECT_EQ(st.st_gid, 65534u);
  }
  // New.Dat does not exist yet, so there is no mode or owner to take over.
  ReplaceFile("New.Dat", "Temp.Dat", "new");
  ASSERT_EQ(::stat("New.Dat", &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0600u);
  EXPECT_EQ(st.st_uid, ::geteuid());
}

TEST_F(Files, PlainFileNames) {
  // Two dots in a row are refused even inside a name, as are the control bytes 0x01 and 0x7F.
  for (const char* bad : {"", ".", "..", "../x", "/tmp/x", "a\\b", "a..b", "x\x01", "x\x7f"})
    EXPECT_FALSE(IsPlainFileName(bad)) << bad;
  // Single inner dots and bytes above 0x7F, such as 0x8A, are accepted.
  for (const char* good : {"21121345.Dat", "Pennyrol.Dex", "a.b", "\x8A\x82.Dat"})
    EXPECT_TRUE(IsPlainFileName(good)) << good;
}
