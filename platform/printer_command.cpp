// The printer command: splitting it, converting the printout, running it.
#include "platform/printer_command.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>

#include "base/cp437.h"
#include "platform/platform.h"

extern char** environ;

bool SplitCommandLine(const std::string& text, std::vector<std::string>& words,
                      std::string& error) {
  words.clear();
  std::string word;
  bool inWord = false;
  size_t i = 0;
  auto end = [&] {
    if (inWord) words.push_back(word);
    word.clear();
    inWord = false;
  };
  while (i < text.size()) {
    char c = text[i++];
    if (c == ' ' || c == '\t' || c == '\n') {
      end();
    } else if (c == '\\') {
      inWord = true;
      if (i == text.size()) {
        word += '\\';
      } else if (text[i] == '\n') {
        ++i;  // a line continuation
      } else {
        word += text[i++];
      }
    } else if (c == '\'') {
      inWord = true;
      size_t close = text.find('\'', i);
      if (close == std::string::npos) {
        error = "a single quote is not closed";
        return false;
      }
      word += text.substr(i, close - i);
      i = close + 1;
    } else if (c == '"') {
      inWord = true;
      for (;;) {
        if (i == text.size()) {
          error = "a double quote is not closed";
          return false;
        }
        char d = text[i++];
        if (d == '"') break;
        if (d == '\\' && i < text.size() && std::strchr("\"\\$`\n", text[i]) != nullptr) {
          if (text[i] != '\n') word += text[i];
          ++i;
        } else {
          word += d;
        }
      }
    } else {
      inWord = true;
      word += c;
    }
  }
  end();
  return true;
}

std::string PrintoutAsUtf8(const std::string& printout) {
  std::string out;
  out.reserve(printout.size() * 2);
  size_t start = 0;
  for (size_t i = 0; i <= printout.size(); ++i) {
    bool control = i < printout.size() &&
                   (printout[i] == '\r' || printout[i] == '\n' || printout[i] == '\f');
    if (i < printout.size() && !control) continue;
    out += Cp437ToUtf8(printout.substr(start, i - start));
    if (control) out += printout[i];
    start = i + 1;
  }
  return out;
}

namespace {

// The first line of what the command wrote on its error output, at most a
// short line of it.
std::string FirstLine(int fd) {
  char text[161];
  ssize_t n = ::pread(fd, text, sizeof text - 1, 0);
  if (n <= 0) return std::string();
  std::string line(text, static_cast<size_t>(n));
  size_t eol = line.find('\n');
  if (eol != std::string::npos) line.resize(eol);
  return line;
}

using Clock = std::chrono::steady_clock;

// How often a running command's caller is asked whether to stop it.
constexpr int kInterruptSliceMs = 10;

// Milliseconds left until the deadline, 0 once it has passed.
int MillisecondsLeft(Clock::time_point deadline) {
  auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
  return left > 0 ? static_cast<int>(left) : 0;
}

// How the writing or the waiting for a command ended.
enum class JobEnd { kDone, kLate, kInterrupted };

// True when the caller wants the command stopped.
bool Asked(const std::function<bool()>& interrupted) { return interrupted && interrupted(); }

// Writes the bytes to the non-blocking pipe as the command takes them. A
// command that stops reading early raises SIGPIPE, held back meanwhile and
// dropped: its exit status tells what went wrong.
JobEnd WriteJob(int fd, const std::string& bytes, Clock::time_point deadline,
                const std::function<bool()>& interrupted) {
  sigset_t pipeSignal, before;
  sigemptyset(&pipeSignal);
  sigaddset(&pipeSignal, SIGPIPE);
  ::pthread_sigmask(SIG_BLOCK, &pipeSignal, &before);
  JobEnd end = JobEnd::kDone;
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n > 0) {
      done += static_cast<size_t>(n);
    } else if (n < 0 && errno == EAGAIN) {
      int left = MillisecondsLeft(deadline);
      if (left == 0) {
        end = JobEnd::kLate;
        break;
      }
      if (Asked(interrupted)) {
        end = JobEnd::kInterrupted;
        break;
      }
      pollfd writable{fd, POLLOUT, 0};
      ::poll(&writable, 1, left < kInterruptSliceMs ? left : kInterruptSliceMs);
    } else if (!(n < 0 && errno == EINTR)) {
      break;  // the command stopped reading
    }
  }
  const timespec now{};
  while (::sigtimedwait(&pipeSignal, nullptr, &now) == SIGPIPE) {
  }
  ::pthread_sigmask(SIG_SETMASK, &before, nullptr);
  return end;
}

// Waits for the command to end until the deadline or the caller's word.
JobEnd WaitForEnd(pid_t pid, int& status, Clock::time_point deadline,
                  const std::function<bool()>& interrupted) {
  for (;;) {
    pid_t waited = ::waitpid(pid, &status, WNOHANG);
    if (waited == pid) return JobEnd::kDone;
    if (waited < 0 && errno != EINTR) {
      status = -1;
      return JobEnd::kDone;
    }
    int left = MillisecondsLeft(deadline);
    if (left == 0) return JobEnd::kLate;
    if (Asked(interrupted)) return JobEnd::kInterrupted;
    ::poll(nullptr, 0, left < kInterruptSliceMs ? left : kInterruptSliceMs);
  }
}

}  // namespace

int RunPrinterCommand(const std::vector<std::string>& words, const std::string& input,
                      int timeLimitMs, std::string& failure,
                      const std::function<bool()>& interrupted) {
  if (words.empty()) {
    failure = "no command";
    return kPrinterIoError;
  }
  Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeLimitMs);
  int in[2];
  if (::pipe2(in, O_CLOEXEC) != 0) {
    failure = "cannot start " + words[0] + ": " + std::strerror(errno);
    return kPrinterIoError;
  }
  int errors = ::memfd_create("printer-errors", MFD_CLOEXEC);
  int nothing = ::open("/dev/null", O_WRONLY | O_CLOEXEC);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
  if (nothing >= 0) posix_spawn_file_actions_adddup2(&actions, nothing, STDOUT_FILENO);
  if (errors >= 0) posix_spawn_file_actions_adddup2(&actions, errors, STDERR_FILENO);
  // The command starts with the signals as a shell would give them, not as
  // this program has set them up for the terminal.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t defaults, none;
  sigemptyset(&defaults);
  for (int sig : {SIGPIPE, SIGXFSZ, SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGWINCH})
    sigaddset(&defaults, sig);
  sigemptyset(&none);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);

  std::vector<char*> argv;
  for (const std::string& word : words) argv.push_back(const_cast<char*>(word.c_str()));
  argv.push_back(nullptr);
  pid_t pid = -1;
  int started = posix_spawnp(&pid, argv[0], &actions, &attributes, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  ::close(in[0]);
  if (nothing >= 0) ::close(nothing);

  int result = kPrinterIoError;
  if (started != 0) {
    failure = "cannot start " + words[0] + ": " + std::strerror(started);
  } else {
    int status = 0;
    ::fcntl(in[1], F_SETFL, O_NONBLOCK);
    JobEnd end = WriteJob(in[1], input, deadline, interrupted);
    ::close(in[1]);
    in[1] = -1;
    if (end == JobEnd::kDone) end = WaitForEnd(pid, status, deadline, interrupted);
    if (end != JobEnd::kDone) {
      // A command that hangs would hold the whole program: it is stopped.
      ::kill(pid, SIGKILL);
      while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
      }
      failure = words[0] + (end == JobEnd::kLate ? " did not finish in time" : " was stopped");
      result = end == JobEnd::kLate ? kPrinterTimeOut : kPrinterCommandInterrupted;
    } else if (status == -1) {
      failure = "cannot learn how " + words[0] + " ended";
    } else if (WIFEXITED(status) && WEXITSTATUS(status) == 0) {
      result = kPrinterOk;
    } else {
      failure = words[0] + (WIFEXITED(status)
                                ? " exited with status " + std::to_string(WEXITSTATUS(status))
                                : " was ended by signal " + std::to_string(WTERMSIG(status)));
      std::string said = errors >= 0 ? FirstLine(errors) : std::string();
      if (!said.empty()) failure += " (" + said + ")";
    }
  }
  if (in[1] >= 0) ::close(in[1]);
  if (errors >= 0) ::close(errors);
  return result;
}
