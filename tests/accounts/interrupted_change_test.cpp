// Changes of the index that fail part-way (a full disk on the write of the
// new index) must leave the files as they were: the changed account still
// in its old place and old form, a deleted account still with its register.
#include <cerrno>
#include <string>

#include <gtest/gtest.h>

#include "accounts_fixture.h"
#include "screen/screen.h"
#include "support/write_faults.h"

namespace {

class AccountsInterrupted : public AccountsTest {
 protected:
  void TearDown() override {
    SetWriteFailureHook(nullptr);
    AccountsTest::TearDown();
  }
  // Every write to the index's temporary file fails as on a full disk.
  void FailIndexRewrites() {
    SetWriteFailureHook([](const std::string& name) { return name == "Temp.Dex" ? ENOSPC : 0; });
  }
};

}  // namespace

TEST_F(AccountsInterrupted, AFailedResortLeavesTheChangedAccountUnwritten) {
  const std::string before = Rec("AMEX", "00000001") + Rec("BANK", "00000002");
  WriteFileBytes("Pennyrol.Dex", before);
  FailIndexRewrites();
  Keys({Ext(KeyF4), 'V', 'I', 'S', 'A', Ext(KeyF10)});
  EXPECT_EQ(RunIndex(), 1);
  EXPECT_EQ(Index(), before) << "the changed Type Card was written in place before the re-sort";
}

TEST_F(AccountsInterrupted, AFailedDeletionKeepsTheAccountAndItsRegister) {
  const std::string before = Rec("AMEX", "00000001") + Rec("BANK", "00000002");
  const std::string reg(64, 'r');
  WriteFileBytes("Pennyrol.Dex", before);
  WriteFileBytes("00000001.Dat", reg);
  FailIndexRewrites();
  Keys({Ext(KeyDel), 'y'});
  EXPECT_EQ(RunIndex(), 1);
  EXPECT_EQ(Index(), before);
  EXPECT_EQ(ReadFileBytes("00000001.Dat"), reg) << "the register went before the account";
}
