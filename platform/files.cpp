// The file layer over POSIX calls. Data files are small (at most 64 KB for a
// register, 200 KB for an index), so rewrites read and write whole files.
#include "platform/files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "base/fatal_error.h"

namespace {

std::function<int(const std::string&)> g_writeHook;
// The temporary file of the rewrite under way, removed if the rewrite fails
// so that a failed change leaves only the files as they were.
std::string g_pendingTemp;

// The fatal error number for a failed file operation.
int ErrorNumberFor(int err) {
  switch (err) {
    case ENOSPC: case EDQUOT: case EFBIG: return kErrDiskFull;
    case EACCES: case EPERM: case EROFS: return kErrPermission;
    case ENOENT: return kErrFileNotFound;
    case ENAMETOOLONG: return kErrBadFileName;
    default: return kErrDeviceIo;
  }
}

// Ends the run for a failed operation on `file`.
[[noreturn]] void Fail(const std::string& what, const std::string& file, int err) {
  if (!g_pendingTemp.empty()) {
    ::unlink(g_pendingTemp.c_str());
    g_pendingTemp.clear();
  }
  ThrowFatal(ErrorNumberFor(err), what + " (" + std::strerror(err) + ")", file);
}

// Opens `name`, retrying on interrupts.
int OpenFile(const std::string& name, int flags) {
  int fd;
  do {
    fd = ::open(name.c_str(), flags | O_CLOEXEC, 0600);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

// Writes all of `bytes` at `offset`, or ends the run.
void WriteAll(int fd, const std::string& name, int64_t offset, const std::string& bytes) {
  if (g_writeHook) {
    int err = g_writeHook(name);
    if (err != 0) {
      ::close(fd);
      Fail("cannot write", name, err);
    }
  }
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

// Flushes the current folder so that a rename survives a power cut.
void SyncFolder() {
  int fd = OpenFile(".", O_RDONLY | O_DIRECTORY);
  if (fd >= 0) {
    ::fsync(fd);
    ::close(fd);
  }
}

}  // namespace

// True when `name` names an existing file.
bool FileExists(const std::string& name) {
  struct stat st;
  return ::stat(name.c_str(), &st) == 0;
}

// Length of a file, -1 when missing.
int64_t FileLength(const std::string& name) {
  struct stat st;
  if (::stat(name.c_str(), &st) != 0) {
    if (errno == ENOENT) return -1;
    Fail("cannot look at", name, errno);
  }
  return static_cast<int64_t>(st.st_size);
}

// Reads a whole file straight into one buffer of the file's size, so a
// 200 KB index costs one allocation rather than a chain of growing copies
// (each of whose fresh pages the kernel must fault in and clear). A file
// that grows meanwhile is read to its end all the same.
std::optional<std::string> ReadWholeFile(const std::string& name) {
  int fd = OpenFile(name, O_RDONLY);
  if (fd < 0) {
    if (errno == ENOENT) return std::nullopt;
    Fail("cannot open", name, errno);
  }
  struct stat st;
  size_t expected = ::fstat(fd, &st) == 0 && st.st_size > 0 ? static_cast<size_t>(st.st_size) : 0;
  std::string content(expected + 1, '\0');
  size_t done = 0;
  for (;;) {
    if (done == content.size()) content.resize(content.size() * 2);
    ssize_t n = ::read(fd, content.data() + done, content.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      int err = errno;
      ::close(fd);
      Fail("cannot read", name, err);
    }
    if (n == 0) break;
    done += static_cast<size_t>(n);
  }
  ::close(fd);
  content.resize(done);
  return content;
}

// Creates an empty owner-only file when none exists.
void CreateIfMissing(const std::string& name) {
  int fd = OpenFile(name, O_RDWR | O_CREAT);
  if (fd < 0) Fail("cannot create", name, errno);
  ::close(fd);
}

// Writes bytes in place and flushes them.
void WriteAtOffset(const std::string& name, int64_t offset, const std::string& bytes) {
  int fd = OpenFile(name, O_RDWR | O_CREAT);
  if (fd < 0) Fail("cannot open", name, errno);
  WriteAll(fd, name, offset, bytes);
  SyncFile(fd, name);
  ::close(fd);
}

// Reads bytes at an offset.
std::string ReadAtOffset(const std::string& name, int64_t offset, int64_t length) {
  int fd = OpenFile(name, O_RDONLY);
  if (fd < 0) Fail("cannot open", name, errno);
  std::string bytes(static_cast<size_t>(length > 0 ? length : 0), '\0');
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::pread(fd, bytes.data() + done, bytes.size() - done,
                        static_cast<off_t>(offset + static_cast<int64_t>(done)));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      int err = errno;
      ::close(fd);
      Fail("cannot read", name, err);
    }
    if (n == 0) break;
    done += static_cast<size_t>(n);
  }
  ::close(fd);
  bytes.resize(done);
  return bytes;
}

// The crash-safe rewrite: temporary file, flush, atomic rename, folder flush.
void ReplaceFile(const std::string& name, const std::string& tempName,
                 const std::string& bytes) {
  // A temporary file left by a killed run (or planted as a link) is removed
  // first, and the new one is created exclusively, so no write ever lands
  // anywhere but in a fresh file of this folder.
  if (::unlink(tempName.c_str()) != 0 && errno != ENOENT) Fail("cannot delete", tempName, errno);
  int fd = OpenFile(tempName, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW);
  if (fd < 0) Fail("cannot create", tempName, errno);
  g_pendingTemp = tempName;
  WriteAll(fd, tempName, 0, bytes);
  SyncFile(fd, tempName);
  ::close(fd);
  if (::rename(tempName.c_str(), name.c_str()) != 0) {
    int err = errno;
    Fail("cannot rename " + tempName + " to", name, err);
  }
  g_pendingTemp.clear();
  SyncFolder();
}

// Asks the system, without changing anything, whether the file may be
// written; root passes every permission check but not a read-only mount.
int WriteRefusal(const std::string& name) {
  int fd = OpenFile(name, O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY);
  if (fd >= 0) {
    ::close(fd);
    return 0;
  }
  int err = errno;
  if (err == ENOENT) return ::faccessat(AT_FDCWD, ".", W_OK, AT_EACCESS) == 0 ? 0 : errno;
  return err == EROFS || err == EACCES || err == EPERM ? err : 0;
}

// Removes a file if it is there.
void RemoveFile(const std::string& name) {
  if (::unlink(name.c_str()) != 0 && errno != ENOENT) Fail("cannot delete", name, errno);
}

// True for a bare name of the current folder.
bool IsPlainFileName(const std::string& name) {
  if (name.empty() || name == "." || name.find("..") != std::string::npos) return false;
  for (unsigned char c : name) {
    if (c < 32 || c == 127 || c == '/' || c == '\\') return false;
  }
  return true;
}

// Sets the test hook for failing writes.
void SetWriteFailureHook(std::function<int(const std::string&)> hook) {
  g_writeHook = std::move(hook);
}

// Takes the exclusive lock of the current folder for the rest of the run;
// the descriptor stays open until the process ends.
bool LockFolder() {
  int fd = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return true;  // nothing to lock against; the files will tell
  return ::flock(fd, LOCK_EX | LOCK_NB) == 0;
}
