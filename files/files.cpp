// The file layer over POSIX calls. Data files are small (at most 64 KB for a
// register, 200 KB for an index), so rewrites read and write whole files.
// Every data file is opened without following a link and without waiting,
// and only once it is known to be a regular file: a link would let a
// change land in a file outside the folder, a FIFO or a device would hang
// or feed the program without end.
#include "files/files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

#include "base/fatal_error.h"

namespace {

// The fatal error number for a failed file operation.
int ErrorNumberFor(int err) {
  switch (err) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return kErrDiskFull;
    case EACCES:
    case EPERM:
    case EROFS: return kErrPermission;
    case ENOENT: return kErrFileNotFound;
    case ENAMETOOLONG: return kErrBadFileName;
    default: return kErrDeviceIo;
  }
}

// Ends the run for a failed operation on `file`.
[[noreturn]] void Fail(const std::string& what, const std::string& file, int err) {
  ThrowFatal(ErrorNumberFor(err), what + " (" + std::strerror(err) + ")", file);
}

// Opens `name`, retrying on interrupts.
int OpenFile(const std::string& name, int flags) {
  int fd;
  do { fd = ::open(name.c_str(), flags | O_CLOEXEC, 0600); } while (fd < 0 && errno == EINTR);
  return fd;
}

// What stands where a plain file was looked for.
std::string KindOf(mode_t mode) {
  if (S_ISLNK(mode)) return "a symbolic link";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  if (S_ISSOCK(mode)) return "a socket";
  return "not a plain file";
}

// Ends the run: `name` is no plain file of the folder. Nothing has been
// read from it or written to it.
[[noreturn]] void NotPlain(const std::string& name, mode_t mode) {
  ThrowFatal(kErrPathAccess, "not a plain file, but " + KindOf(mode) + ":", name);
}

// The entry `name` itself (a link is not followed); false when there is
// none. Anything but a regular file ends the run.
bool LookAtPlain(const std::string& name, struct stat& st) {
  if (::lstat(name.c_str(), &st) != 0) {
    if (errno == ENOENT) return false;
    Fail("cannot look at", name, errno);
  }
  if (!S_ISREG(st.st_mode)) NotPlain(name, st.st_mode);
  return true;
}

// Opens a data file of the folder: never through a link, never waiting on
// a FIFO or a device, and only when it is a regular file, which is checked
// before the open (so no device is ever opened) and again on what was
// opened (so nothing can be swapped in between); `st` is what was opened.
// -1 with errno for a missing file and the ordinary failures.
int OpenPlain(const std::string& name, int flags, struct stat& st) {
  bool existed = LookAtPlain(name, st);
  int fd = OpenFile(name, flags | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) {
    int err = errno;
    if (err != ENOENT || existed) LookAtPlain(name, st);
    errno = err;
    return -1;
  }
  if (::fstat(fd, &st) != 0) {
    int err = errno;
    ::close(fd);
    Fail("cannot look at", name, err);
  }
  if (!S_ISREG(st.st_mode)) {
    ::close(fd);
    NotPlain(name, st.st_mode);
  }
  return fd;
}

int OpenPlain(const std::string& name, int flags) {
  struct stat st;
  return OpenPlain(name, flags, st);
}

// Gives the open file the owner and group in `st` where the process may
// (root may; an owner may give one of their own groups); false where it may
// not, and the file stays the process's, which is no fault: its mode is
// kept all the same.
bool GiveOwnerAndGroup(int fd, const struct stat& st) {
  return ::fchown(fd, st.st_uid, st.st_gid) == 0 || ::fchown(fd, static_cast<uid_t>(-1), st.st_gid) == 0;
}

// Writes all of `bytes` at `offset`, or ends the run.
void WriteAll(int fd, const std::string& name, int64_t offset, const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::pwrite(fd, bytes.data() + done, bytes.size() - done,
                         static_cast<off_t>(offset + static_cast<int64_t>(done)));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      int err = n < 0 ? errno : ENOSPC;
      ::close(fd);
      Fail("cannot write", name, err);
    }
    done += static_cast<size_t>(n);
  }
}

// Flushes a file to disk, or ends the run.
void SyncFile(int fd, const std::string& name) {
  if (::fsync(fd) != 0) {
    int err = errno;
    ::close(fd);
    Fail("cannot flush to disk", name, err);
  }
}

// Flushes the folder holding `name` (the current one for a plain name) so
// that a rename into it survives a power cut.
void SyncFolderOf(const std::string& name) {
  size_t slash = name.rfind('/');
  std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : name.substr(0, slash);
  int fd = OpenFile(folder, O_RDONLY | O_DIRECTORY);
  if (fd >= 0) {
    ::fsync(fd);
    ::close(fd);
  }
}

}  // namespace

// True when `name` names anything in the folder, a dangling link included.
bool FileExists(const std::string& name) {
  struct stat st;
  return ::lstat(name.c_str(), &st) == 0;
}

// Length of a data file, -1 when missing.
int64_t FileLength(const std::string& name) {
  struct stat st;
  if (!LookAtPlain(name, st)) return -1;
  return static_cast<int64_t>(st.st_size);
}

namespace {

// Reads up to `size` bytes from `offset` on into `buffer`, fewer at the end
// of the file; returns how many came. A failure closes `fd` and ends the run.
size_t ReadSpan(int fd, const std::string& name, char* buffer, size_t size, int64_t offset) {
  size_t done = 0;
  while (done < size) {
    ssize_t n =
        ::pread(fd, buffer + done, size - done, static_cast<off_t>(offset + static_cast<int64_t>(done)));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      int err = errno;
      ::close(fd);
      Fail("cannot read", name, err);
    }
    if (n == 0) break;
    done += static_cast<size_t>(n);
  }
  return done;
}

// Reads from `fd` to the end of the file into one buffer of the file's
// size, so a 200 KB index costs one allocation rather than a chain of
// growing copies (each of whose fresh pages the kernel must fault in and
// clear). A file that grows meanwhile is read to its end all the same.
std::string ReadToEnd(int fd, const std::string& name) {
  struct stat st;
  size_t expected = ::fstat(fd, &st) == 0 && st.st_size > 0 ? static_cast<size_t>(st.st_size) : 0;
  std::string content(expected + 1, '\0');
  size_t done = 0;
  for (;;) {
    size_t wanted = content.size() - done;
    size_t got = ReadSpan(fd, name, content.data() + done, wanted, static_cast<int64_t>(done));
    done += got;
    if (got < wanted) break;
    content.resize(content.size() * 2);
  }
  ::close(fd);
  content.resize(done);
  return content;
}

}  // namespace

// The whole data file.
std::optional<std::string> ReadWholeFile(const std::string& name) {
  int fd = OpenPlain(name, O_RDONLY);
  if (fd < 0) {
    if (errno == ENOENT) return std::nullopt;
    Fail("cannot open", name, errno);
  }
  return ReadToEnd(fd, name);
}

// Length of a text file reached through any links; -1 when there is no
// regular file there.
int64_t TextFileLength(const std::string& path) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return -1;
  return static_cast<int64_t>(st.st_size);
}

// The whole text file, through any links, when a regular file is there.
std::optional<std::string> ReadTextFile(const std::string& path) {
  if (TextFileLength(path) < 0) return std::nullopt;
  int fd = OpenFile(path, O_RDONLY | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) {
    if (errno == ENOENT) return std::nullopt;
    Fail("cannot open", path, errno);
  }
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return std::nullopt;
  }
  return ReadToEnd(fd, path);
}

// Creates an empty owner-only file when none exists.
void CreateIfMissing(const std::string& name) {
  int fd = OpenPlain(name, O_RDWR | O_CREAT);
  if (fd < 0) Fail("cannot create", name, errno);
  ::close(fd);
}

// Writes bytes in place and flushes them.
void WriteAtOffset(const std::string& name, int64_t offset, const std::string& bytes) {
  int fd = OpenPlain(name, O_RDWR | O_CREAT);
  if (fd < 0) Fail("cannot open", name, errno);
  WriteAll(fd, name, offset, bytes);
  SyncFile(fd, name);
  ::close(fd);
}

// Reads bytes at an offset.
std::string ReadAtOffset(const std::string& name, int64_t offset, int64_t length) {
  int fd = OpenPlain(name, O_RDONLY);
  if (fd < 0) Fail("cannot open", name, errno);
  std::string bytes(static_cast<size_t>(length > 0 ? length : 0), '\0');
  bytes.resize(ReadSpan(fd, name, bytes.data(), bytes.size(), offset));
  ::close(fd);
  return bytes;
}

// The crash-safe rewrite: temporary file, flush, atomic rename, folder flush.
namespace {
// The new file's bytes, permissions and owner, flushed and closed.
void WriteTemporary(int fd, const std::string& tempName, const struct stat* old, const std::string& bytes) {
  if (old != nullptr) {
    if (old->st_uid != ::geteuid() || old->st_gid != ::getegid()) GiveOwnerAndGroup(fd, *old);
    if (::fchmod(fd, old->st_mode & 0777) != 0) {
      int err = errno;
      ::close(fd);
      Fail("cannot set the permissions of", tempName, err);
    }
  }
  WriteAll(fd, tempName, 0, bytes);
  SyncFile(fd, tempName);
  ::close(fd);
}
}  // namespace

// The new file keeps the replaced one's permissions and, where the process
// may give it away (root may), its owner and group: a rewrite by another
// user must not lock the owner out of their own data.
void ReplaceFile(const std::string& name, const std::string& tempName, const std::string& bytes) {
  struct stat old;
  bool replacing = LookAtPlain(name, old);
  // A temporary file left by a killed run is removed first, and the new one
  // is created exclusively, so no write ever lands anywhere but in a fresh
  // file of this folder; anything but a plain file in its place ends the
  // run before anything is changed.
  RemoveFile(tempName);
  int fd = OpenFile(tempName, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW);
  if (fd < 0) Fail("cannot create", tempName, errno);
  // From here on a failure removes the temporary file on its way out, so
  // that a failed change leaves only the files as they were.
  try {
    WriteTemporary(fd, tempName, replacing ? &old : nullptr, bytes);
  } catch (const FatalFailure&) {
    ::unlink(tempName.c_str());
    throw;
  }
  if (::rename(tempName.c_str(), name.c_str()) != 0) {
    int err = errno;
    ::unlink(tempName.c_str());
    Fail("cannot rename " + tempName + " to", name, err);
  }
  SyncFolderOf(name);
}

// Removes a data file if it is there; anything but a plain file in its
// place ends the run instead.
void RemoveFile(const std::string& name) {
  struct stat st;
  if (!LookAtPlain(name, st)) return;
  if (::unlink(name.c_str()) != 0 && errno != ENOENT) Fail("cannot delete", name, errno);
}

// Removes `name` only when it is a regular file without a byte.
void RemoveEmptyFile(const std::string& name) {
  struct stat st;
  if (::lstat(name.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size != 0) return;
  if (::unlink(name.c_str()) != 0 && errno != ENOENT) Fail("cannot delete", name, errno);
}

// Counts the whole records, refusing a file of too many.
int CountRecords(const std::string& name, int recordSize, int most, const std::string& noun) {
  int64_t records = std::max<int64_t>(FileLength(name), 0) / recordSize;
  if (records > most)
    ThrowFatal(kErrNumberRange,
               "more " + noun + " than the " + std::to_string(most) + " kept: " + std::to_string(records) +
                   " records in",
               name);
  return static_cast<int>(records);
}

// Ends the run when anything but a plain file stands at `name`.
void CheckPlainFile(const std::string& name) {
  struct stat st;
  LookAtPlain(name, st);
}

std::optional<LastRecord> ReadLastRecord(const std::string& name, int recordSize) {
  struct stat st;
  int fd = OpenPlain(name, O_RDONLY, st);
  if (fd < 0) {
    if (errno == ENOENT) return std::nullopt;
    Fail("cannot open", name, errno);
  }
  LastRecord last;
  last.count = static_cast<int64_t>(st.st_size) / recordSize;
  if (last.count > 0) {
    last.bytes.resize(static_cast<size_t>(recordSize));
    const int64_t offset = (last.count - 1) * recordSize;
    if (ReadSpan(fd, name, last.bytes.data(), last.bytes.size(), offset) != last.bytes.size()) {
      ::close(fd);
      ThrowFatal(kErrReadPastEnd, "cannot read record " + std::to_string(last.count), name);
    }
  }
  ::close(fd);
  return last;
}

// Opens `name` as a data file for the caller to keep; see OpenPlain.
int OpenPlainFile(const std::string& name, int flags) { return OpenPlain(name, flags); }

// Asks the system, without changing anything, whether the file may be
// written; root passes every permission check but not a read-only mount.
int WriteRefusal(const std::string& name) {
  struct stat st;
  if (::lstat(name.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) return 0;
  int fd = OpenFile(name, O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY);
  if (fd >= 0) {
    ::close(fd);
    return 0;
  }
  int err = errno;
  if (err == ENOENT) return ::faccessat(AT_FDCWD, ".", W_OK, AT_EACCESS) == 0 ? 0 : errno;
  return err == EROFS || err == EACCES || err == EPERM ? err : 0;
}

// True for a bare name of the current folder.
bool IsPlainFileName(const std::string& name) {
  if (name.empty() || name == "." || name.find("..") != std::string::npos) return false;
  for (unsigned char c : name) {
    if (c < 32 || c == 127 || c == '/' || c == '\\') return false;
  }
  return true;
}

// Takes the exclusive lock of the current folder for the rest of the run;
// the descriptor stays open until the process ends.
bool LockFolder() {
  int fd = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return true;  // nothing to lock against; the files will tell
  return ::flock(fd, LOCK_EX | LOCK_NB) == 0;
}
