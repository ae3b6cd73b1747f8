// Hostile folders: a folder that cannot be written, files that are not
// plain files of the folder, files too big to count, and files of another
// owner. Each run starts the whole program headless on a prepared folder.
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "reliability_fixture.h"

using namespace reliability;

namespace {

// Makes `folder` read-only for this process, root included: a read-only
// bind mount of it onto itself in a mount namespace of the process's own,
// which goes away with the process. Where mounting is not allowed (no root)
// the folder's write permission is taken away instead, which binds every
// other user. False when neither can be done.
class ReadOnlyFolder {
 public:
  explicit ReadOnlyFolder(const std::string& folder) : folder_(folder) {
    if (::unshare(CLONE_NEWNS) == 0 &&
        ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
        ::mount(folder.c_str(), folder.c_str(), nullptr, MS_BIND, nullptr) == 0) {
      mounted_ = true;
      made_ = ::mount(nullptr, folder.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) == 0;
    } else if (::geteuid() != 0) {
      made_ = ::chmod(folder.c_str(), 0500) == 0;
      chmodded_ = made_;
    }
    // The working folder is entered again, now through the mount.
    if (::chdir(folder.c_str()) != 0) made_ = false;
  }
  ~ReadOnlyFolder() {
    if (mounted_) ::umount2(folder_.c_str(), MNT_DETACH);
    if (chmodded_) ::chmod(folder_.c_str(), 0700);
    if (::chdir(folder_.c_str()) != 0) std::abort();
  }
  bool Made() const { return made_; }
  // The reason the program should give.
  int Reason() const { return mounted_ ? EROFS : EACCES; }

 private:
  std::string folder_;
  bool mounted_ = false, chmodded_ = false, made_ = false;
};

}  // namespace

class HostileFolder : public HeadlessRun {};

// A read-only folder, with or without an index, is refused before the title
// page with one line naming the folder, and nothing in it changes.
TEST_F(HostileFolder, AFolderThatCannotBeWrittenIsRefusedBeforeTheTitlePage) {
  const Files kFolders[] = {
      {},
      {{"Pennyrol.Dex", Account("VISA", "01010101")},
       {"01010101.Dat", Start("01-01-90", 0)},
       {"Pennyrol.Hlp", ""}},
  };
  for (const Files& files : kFolders) {
    SCOPED_TRACE(files.size());
    LayDown(sandbox.Work(), files);
    ReadOnlyFolder readOnly(sandbox.Work());
    if (!readOnly.Made()) GTEST_SKIP() << "no way to make a read-only folder here";
    ASSERT_NE(::access("x", F_OK), 0);
    EXPECT_EQ(RunProgram("x\x1by"), 1);
    EXPECT_EQ(exitMessage, "Pennyrol: error 70: this folder cannot be written: Pennyrol.Dex cannot be "
                           "opened for writing (" + std::string(std::strerror(readOnly.Reason())) + ") in " +
                               sandbox.Work())
        << "one line naming the folder";
    EXPECT_EQ(RowText(2).find("Title Page"), std::string::npos) << "refused before the title page";
    EXPECT_EQ(platform.PendingKeys(), 3u) << "no key was read";
    Files now;
    for (const std::string& name : Listing(sandbox.Work())) now[name] = Slurp(name);
    EXPECT_EQ(now, files);
  }
}
