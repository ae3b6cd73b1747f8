// Hostile folders: a folder that cannot be written, files that are not
// plain files of the folder, files too big to count, and files of another
// owner. Each run starts the whole program headless on a prepared folder.
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "fuzz/harness.h"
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
    if (::unshare(CLONE_NEWNS) == 0 && ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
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

// What stands in place of a data file in a case of the tests below.
enum class Thing { kLinkOut, kFifo, kFolder, kDevice };

// Puts `thing` at `name` of the working folder: a link to the sentinel file
// beside the folder, a FIFO, a folder or a character device (the null
// device's numbers; root only). False when it cannot be made here.
bool Make(Thing thing, const std::string& name) {
  switch (thing) {
    case Thing::kLinkOut: return ::symlink(("../" + kSentinelName).c_str(), name.c_str()) == 0;
    case Thing::kFifo: return ::mkfifo(name.c_str(), 0600) == 0;
    case Thing::kFolder: return ::mkdir(name.c_str(), 0700) == 0;
    case Thing::kDevice: return ::mknod(name.c_str(), S_IFCHR | 0600, makedev(1, 3)) == 0;
  }
  return false;
}

// The words the report uses for `thing`.
std::string Words(Thing thing) {
  switch (thing) {
    case Thing::kLinkOut: return "a symbolic link";
    case Thing::kFifo: return "a FIFO";
    case Thing::kFolder: return "a folder";
    case Thing::kDevice: return "a device";
  }
  return "";
}

// The entries of the working folder with what each is and, for a regular
// file, its bytes: a snapshot that shows any change to a FIFO or a link.
std::map<std::string, std::string> Snapshot(const std::string& folder) {
  std::map<std::string, std::string> entries;
  for (const std::string& name : Listing(folder)) {
    struct stat st;
    std::string path = folder + "/" + name;
    if (::lstat(path.c_str(), &st) != 0) continue;
    entries[name] = S_ISREG(st.st_mode) ? "file:" + Slurp(path) : "mode:" + std::to_string(st.st_mode);
  }
  return entries;
}

}  // namespace

class HostileFolder : public HeadlessRun {
 protected:
  // A FIFO that a fault would block on must not hang the suite: the test
  // is killed (and so fails) when it runs past this limit.
  void SetUp() override {
    HeadlessRun::SetUp();
    ::alarm(60);
  }
  void TearDown() override {
    ::alarm(0);
    HeadlessRun::TearDown();
  }
};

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
    EXPECT_EQ(exitMessage,
              "Pennyrol: error 70: this folder cannot be written: Pennyrol.Dex cannot be "
              "opened for writing (" +
                  std::string(std::strerror(readOnly.Reason())) + ") in " + sandbox.Work())
        << "one line naming the folder";
    EXPECT_EQ(RowText(2).find("Title Page"), std::string::npos) << "refused before the title page";
    EXPECT_EQ(platform.PendingKeys(), 3u) << "no key was read";
    Files now;
    for (const std::string& name : Listing(sandbox.Work())) now[name] = Slurp(name);
    EXPECT_EQ(now, files);
  }
}

// A link out of the folder, a FIFO, a folder or a device in place of a data
// file ends the run with the one-line report naming the file and what it
// is, before any file is read or changed: the file beside the folder keeps
// its bytes, every entry of the folder stays what it was.
TEST_F(HostileFolder, AnythingButAPlainFileInPlaceOfADataFileEndsTheRunBeforeAnyChange) {
  const std::string index = Account("VISA", "01010101");
  const std::string reg = Start("01-01-90", 0) + Transaction("01-02-90", "PURC", "old words", -100, -100);
  struct Case {
    const char* name;  // the file that is not a plain file
    const char* keys;  // after the title page's key
  };
  const Case cases[] = {
      {"Pennyrol.Dex", ""},
      {"Pennyrol.Dex", "{Ins}BANK{F10}"},  // the first change, which read a FIFO for ever
      {"Temp.Dex", ""},
      {"01010101.Dat", "\r{F4}{Down}\rnew words\r"},  // a changed description, written in place
      {"01010101.Dat", "\r{Ins}\r\rmore\r100\r"},     // an addition, a rewrite
      {"Temp.Dat", "\r{Ins}\r\rmore\r100\r"},
      {"01010101.Dat", "{Del}y"},  // the account and its register deleted
  };
  for (Thing thing : {Thing::kLinkOut, Thing::kFifo, Thing::kFolder, Thing::kDevice}) {
    for (const Case& c : cases) {
      std::string where = std::string(c.name) + " as " + Words(thing) + ", keys " + c.keys;
      Files files = {{"Pennyrol.Dex", index}, {"01010101.Dat", reg}};
      files.erase(c.name);
      LayDown(sandbox.Work(), files);
      if (!Make(thing, c.name)) {
        ADD_FAILURE() << where << ": cannot be made here";
        continue;
      }
      auto before = Snapshot(sandbox.Work());
      EXPECT_EQ(RunProgram("x" + std::string(c.keys) + "\x1b\x1by"), 1) << where;
      EXPECT_EQ(exitMessage, "Pennyrol: error 75: not a plain file, but " + Words(thing) + ": " + c.name)
          << where;
      EXPECT_EQ(Snapshot(sandbox.Work()), before) << where;
      EXPECT_EQ(sandbox.OutsideFault(), "") << where;
      ::rmdir(c.name);
    }
  }
}

// Only a regular file is read as the manual, though it may be reached
// through a link, and only a regular empty manual or index is ever
// deleted.
TEST_F(HostileFolder, OnlyARegularEmptyManualOrIndexIsDeleted) {
  Spit(sandbox.Root() + "/empty", "");
  struct Case {
    const char* what;
    std::function<void()> make;
    bool deleted;
  };
  const Case cases[] = {
      {"a FIFO as the manual", [] { ASSERT_EQ(::mkfifo("Pennyrol.Hlp", 0600), 0); }, false},
      {"a link to an empty file as the manual", [] { ASSERT_EQ(::symlink("../empty", "Pennyrol.Hlp"), 0); },
       false},
      {"an empty manual", [] { Spit("Pennyrol.Hlp", ""); }, true},
      {"a 199-byte index", [] { Spit("Pennyrol.Dex", std::string(199, 'x')); }, false},
      {"an empty index", [] { Spit("Pennyrol.Dex", ""); }, true},
  };
  for (const Case& c : cases) {
    LayDown(sandbox.Work(), {});
    c.make();
    auto before = Snapshot(sandbox.Work());
    EXPECT_EQ(RunProgram("x\x1by"), 0) << c.what;
    auto after = Snapshot(sandbox.Work());
    after.erase(std::string(c.what).find("manual") != std::string::npos ? "Pennyrol.Dex" : "");
    EXPECT_EQ(after, c.deleted ? decltype(before){} : before) << c.what;
    EXPECT_EQ(Slurp(sandbox.Root() + "/empty"), "") << c.what;
  }
  // The manual through a link is read.
  LayDown(sandbox.Work(), {});
  Spit(sandbox.Root() + "/manual", Slurp(std::string(PENNYROL_SOURCE_DIR) + "/share/Pennyrol.Hlp"));
  ASSERT_EQ(::symlink("../manual", "Pennyrol.Hlp"), 0);
  EXPECT_EQ(RunProgram("x{F1}"), -1);
  EXPECT_EQ(RowText(2).find("Title Page"), std::string::npos) << ScreenText();
  EXPECT_FALSE(Program().HelpMissing);
}

// Files of more records than the program keeps are never rewritten: the
// index is refused at start-up, such a register when it is opened, each
// with one line naming the file and its count, and the file stays byte for
// byte as it was.
TEST_F(HostileFolder, AFileOfMoreThan999RecordsIsRefusedAndKeptByteForByte) {
  std::string bigIndex;
  bigIndex.reserve(40000 * 200);
  for (int n = 0; n < 40000; ++n) bigIndex += Account("VISA", "01010101");
  LayDown(sandbox.Work(), {{"Pennyrol.Dex", bigIndex}});
  EXPECT_EQ(RunProgram("x{Del}y\x1by"), 1);
  EXPECT_EQ(exitMessage, "Pennyrol: error 6: more accounts than the 999 kept: 40000 records in Pennyrol.Dex");
  EXPECT_TRUE(Slurp("Pennyrol.Dex") == bigIndex) << "the index changed";
  EXPECT_EQ(Listing(sandbox.Work()), std::set<std::string>{"Pennyrol.Dex"});

  for (int records : {40000, 1000, 999}) {
    std::vector<Entry> entries;
    for (int n = 2; n <= records; ++n) entries.push_back({"01-02-90", "PURC", "item", -1});
    const Files files = {{"Pennyrol.Dex", Account("VISA", "01010101")},
                         {"01010101.Dat", Register("01-01-90", 0, entries)}};
    LayDown(sandbox.Work(), files);
    int status = RunProgram("x\r{Del}y\x1b\x1by");
    if (records > 999) {
      EXPECT_EQ(status, 1) << records;
      EXPECT_EQ(exitMessage, "Pennyrol: error 6: more transactions than the 999 kept: " +
                                 std::to_string(records) + " records in 01010101.Dat");
      EXPECT_TRUE(DataNow(sandbox.Work()) == files) << records << ": a file changed";
    } else {
      EXPECT_EQ(status, 0) << "999 records are kept";
      EXPECT_EQ(Slurp("01010101.Dat").size(), 998u * 64) << "one deleted";
    }
  }
}

// Files of another user, group-writable, rewritten by root keep their owner,
// group and mode, so that their owner is not locked out afterwards.
TEST_F(HostileFolder, FilesOfAnotherOwnerKeepOwnerGroupAndModeThroughARewrite) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root may give files away";
  LayDown(sandbox.Work(),
          {{"Pennyrol.Dex", Account("VISA", "01010101")}, {"01010101.Dat", Start("01-01-90", 0)}});
  for (const char* name : {"Pennyrol.Dex", "01010101.Dat"}) {
    ASSERT_EQ(::chown(name, 65534, 65534), 0);
    ASSERT_EQ(::chmod(name, 0664), 0);
  }
  // A transaction added (a register rewrite), then an account (an index
  // rewrite).
  EXPECT_EQ(RunProgram("x\r{Ins}\r\rtea\r350\r\x1b{Ins}AMEX{F10}"), -1);
  EXPECT_EQ(Slurp("01010101.Dat").size(), 128u);
  EXPECT_EQ(Slurp("Pennyrol.Dex").size(), 400u);
  for (const char* name : {"Pennyrol.Dex", "01010101.Dat"}) {
    struct stat st;
    ASSERT_EQ(::stat(name, &st), 0);
    EXPECT_EQ(st.st_uid, 65534u) << name;
    EXPECT_EQ(st.st_gid, 65534u) << name;
    EXPECT_EQ(st.st_mode & 07777, 0664u) << name;
  }
}
