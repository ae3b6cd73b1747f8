// The pwrite that the test programs link in front of the C library's: it
// asks the test's hook first, then hands the write on to the next pwrite
// in line (the sanitizer's or the C library's).
#include "support/write_faults.h"

#include <dlfcn.h>
#include <limits.h>
#include <unistd.h>

#include <cerrno>
#include <functional>
#include <string>
#include <utility>

namespace {
// The one stand-in disk of the test process; only tests set it.
std::function<int(const std::string&)>& Hook() {
  static std::function<int(const std::string&)> hook;
  return hook;
}

// The name the program knows a descriptor's file by.
std::string NameOf(int fd) {
  char path[PATH_MAX];
  ssize_t n = ::readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), path, sizeof path - 1);
  if (n < 0) return "";
  std::string file(path, static_cast<size_t>(n));
  char cwd[PATH_MAX];
  std::string folder = ::getcwd(cwd, sizeof cwd) ? std::string(cwd) + "/" : "";
  if (!folder.empty() && file.compare(0, folder.size(), folder) == 0 &&
      file.find('/', folder.size()) == std::string::npos)
    return file.substr(folder.size());
  return file;
}

using PwriteFunction = ssize_t (*)(int, const void*, size_t, off_t);
}  // namespace

void SetWriteFailureHook(std::function<int(const std::string&)> hook) { Hook() = std::move(hook); }

extern "C" ssize_t pwrite(int fd, const void* bytes, size_t count, off_t offset) {
  static const auto next = reinterpret_cast<PwriteFunction>(::dlsym(RTLD_NEXT, "pwrite"));
  if (Hook()) {
    int err = Hook()(NameOf(fd));
    if (err != 0) {
      errno = err;
      return -1;
    }
  }
  return next(fd, bytes, count, offset);
}
