// Failing writes: every change of the files, with the file layer's writes
// failing as on a full disk, a disk gone read-only, a device error or a
// file grown past its allowed size. The run must end with the one-line
// fatal error report naming the error and the file, and every data file
// must be as before the change.
#include <cerrno>
#include <string>

#include <gtest/gtest.h>

#include "fuzz/harness.h"
#include "reliability_fixture.h"
#include "support/write_faults.h"

namespace {

using namespace reliability;

using FullDisk = HeadlessRun;

// A failing write and the error number its report must give.
struct Failure {
  int err;
  const char* report;
};
const Failure kFailures[] = {
    {ENOSPC, "Pennyrol: error 61: "},
    {EFBIG, "Pennyrol: error 61: "},
    {EROFS, "Pennyrol: error 70: "},
    {EIO, "Pennyrol: error 57: "},
};

}  // namespace

TEST_F(FullDisk, EveryChangeWhoseWriteFailsEndsTheRunAndChangesNothing) {
  const Files before = PreparedFiles();
  for (const Change& change : Changes()) {
    for (const Failure& failure : kFailures) {
      std::string where = std::string(change.name) + ", errno " + std::to_string(failure.err);
      LayDown(sandbox.Work(), before);
      std::string failedOn;
      int err = failure.err;
      const std::string keys = change.keys;
      int status = RunProgram("x" + keys + "\x1bn", "", [&failedOn, err](const std::string& name) {
        failedOn = name;
        return err;
      });
      SetWriteFailureHook(nullptr);
      EXPECT_EQ(status, 1) << where;
      EXPECT_EQ(exitMessage.rfind(failure.report, 0), 0u) << where << ": " << exitMessage;
      EXPECT_NE(exitMessage.find(failedOn), std::string::npos) << where << ": " << exitMessage;
      EXPECT_EQ(exitMessage.find('\n'), std::string::npos) << where << ": more than one line";
      EXPECT_EQ(DataNow(sandbox.Work()), before) << where;
      // The next start takes up the folder as it stands; opening each
      // register there clears what the failed rewrite left.
      EXPECT_EQ(RunProgram("x\r\x1b{Down}\r\x1b{Down}\r\x1b\x1by"), 0) << where;
      EXPECT_EQ(DataNow(sandbox.Work()), before) << where << ": after the next start";
      EXPECT_FALSE(Listing(sandbox.Work()).count("Temp.Dat") || Listing(sandbox.Work()).count("Temp.Dex"))
          << where << ": a temporary file stayed after the next start";
    }
  }
}
