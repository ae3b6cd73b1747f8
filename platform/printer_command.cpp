// The printer command: splitting it, converting the printout, running it.
#include "platform/printer_command.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "base/cp437.h"
#include "platform/platform.h"

extern char** environ;

bool SplitCommandLine(const std::string& text, std::vector<std::string>& words, std::string& error) {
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
    bool control = i < printout.size() && (printout[i] == '\r' || printout[i] == '\n' || printout[i] == '\f');
    if (i < printout.size() && !control) continue;
    out += Cp437ToUtf8(printout.substr(start, i - start));
    if (control) out += printout[i];
    start = i + 1;
  }
  return out;
}

namespace {

using Clock = std::chrono::steady_clock;

// How often a running command is looked at: whether it has taken its job,
// has ended, or its caller wants it stopped.
constexpr int kSliceMs = 10;
// How much of the command's error output is kept: its first line is what
// the report shows, and a command that writes without end must not fill
// the memory.
constexpr size_t kErrorOutputKept = 4096;
// The longest first line of the error output a report quotes.
constexpr size_t kQuotedLine = 160;

// Milliseconds left until the deadline, 0 once it has passed.
int MillisecondsLeft(Clock::time_point deadline) {
  auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
  return left > 0 ? static_cast<int>(left) : 0;
}

// Bytes written to the pipe and not yet read from it.
int Unread(int fd) {
  int n = 0;
  return ::ioctl(fd, FIONREAD, &n) == 0 ? n : 0;
}

// Reads what the command has written on its error output so far, keeping
// the first bytes and dropping the rest; false once the output has ended.
bool DrainErrors(int fd, std::string& kept) {
  char buffer[4096];
  for (;;) {
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno == EAGAIN;
    if (n == 0) return false;
    size_t room = kErrorOutputKept - kept.size();
    kept.append(buffer, static_cast<size_t>(n) < room ? static_cast<size_t>(n) : room);
  }
}

// The first line of the error output, cut to a short line.
std::string FirstLine(const std::string& kept) {
  std::string line = kept.substr(0, kept.find('\n'));
  if (line.size() > kQuotedLine) line.resize(kQuotedLine);
  return line;
}

// The program's environment with the job's title added, for a command
// that names its jobs (lp -t "$PENNYROL_JOB_TITLE" through sh -c).
std::vector<std::string> JobEnvironment(const std::string& title) {
  const std::string name = "PENNYROL_JOB_TITLE=";
  std::vector<std::string> entries;
  for (char** entry = environ; *entry != nullptr; ++entry)
    if (std::strncmp(*entry, name.c_str(), name.size()) != 0) entries.push_back(*entry);
  entries.push_back(name + title);
  return entries;
}

// How the running of a command ended.
enum class JobEnd { kEnded, kLate, kInterrupted };

// What the command did with its job while it ran.
struct Progress {
  int status = 0;       // its wait status once it ended
  bool unread = false;  // it ended, or closed its input, before taking it all
  std::string errors;   // the first of its error output
};

// Feeds the job to the command through the non-blocking pipe `in` and keeps
// its error output, until it ends, the deadline passes or the caller wants
// it stopped. The input is closed once the command has taken every byte,
// so that a command reading to the end of its input goes on. A command
// that stops reading early raises SIGPIPE, held back meanwhile and dropped.
JobEnd Run(pid_t pid, int in, int errors, const std::string& input, Clock::time_point deadline,
           const std::function<bool()>& interrupted, Progress& progress) {
  sigset_t pipeSignal, before;
  sigemptyset(&pipeSignal);
  sigaddset(&pipeSignal, SIGPIPE);
  ::pthread_sigmask(SIG_BLOCK, &pipeSignal, &before);
  JobEnd end = JobEnd::kEnded;
  size_t done = 0;
  for (;;) {
    // An output that has ended is looked at no more: it would wake every
    // wait at once.
    if (errors >= 0 && !DrainErrors(errors, progress.errors)) errors = -1;
    while (in >= 0 && done < input.size()) {
      ssize_t n = ::write(in, input.data() + done, input.size() - done);
      if (n > 0) {
        done += static_cast<size_t>(n);
      } else if (!(n < 0 && errno == EINTR)) {
        if (n < 0 && errno == EAGAIN) break;
        progress.unread = true;  // no one reads the pipe any more
        ::close(in);
        in = -1;
      }
    }
    if (in >= 0 && done == input.size() && Unread(in) == 0) {
      ::close(in);
      in = -1;
    }
    pid_t waited = ::waitpid(pid, &progress.status, WNOHANG);
    if (waited == pid || (waited < 0 && errno != EINTR)) {
      if (waited < 0) progress.status = -1;
      if (in >= 0 && (done < input.size() || Unread(in) > 0)) progress.unread = true;
      break;
    }
    int left = MillisecondsLeft(deadline);
    if (left == 0 || (interrupted && interrupted())) {
      end = left == 0 ? JobEnd::kLate : JobEnd::kInterrupted;
      break;
    }
    bool writing = in >= 0 && done < input.size();
    pollfd fds[2] = {{errors, POLLIN, 0}, {writing ? in : -1, POLLOUT, 0}};
    ::poll(fds, 2, left < kSliceMs ? left : kSliceMs);
  }
  if (in >= 0) ::close(in);
  if (errors >= 0) DrainErrors(errors, progress.errors);
  const timespec now{};
  while (::sigtimedwait(&pipeSignal, nullptr, &now) == SIGPIPE) {}
  ::pthread_sigmask(SIG_SETMASK, &before, nullptr);
  return end;
}

}  // namespace

int RunPrinterCommand(const std::vector<std::string>& words, const std::string& input,
                      const std::string& title, int timeLimitMs, std::string& failure,
                      const std::function<bool()>& interrupted) {
  if (words.empty()) {
    failure = "no command";
    return kPrinterIoError;
  }
  Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeLimitMs);
  int in[2], errors[2];
  if (::pipe2(in, O_CLOEXEC) != 0) {
    failure = "cannot start " + words[0] + ": " + std::strerror(errno);
    return kPrinterIoError;
  }
  if (::pipe2(errors, O_CLOEXEC) != 0) {
    failure = "cannot start " + words[0] + ": " + std::strerror(errno);
    ::close(in[0]);
    ::close(in[1]);
    return kPrinterIoError;
  }
  int nothing = ::open("/dev/null", O_WRONLY | O_CLOEXEC);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
  if (nothing >= 0) posix_spawn_file_actions_adddup2(&actions, nothing, STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, errors[1], STDERR_FILENO);
  // The command starts with the signals as a shell would give them, not as
  // this program has set them up for the terminal, and in a process group
  // of its own, so that one that hangs is stopped with all it started.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t defaults, none;
  sigemptyset(&defaults);
  for (int sig : {SIGPIPE, SIGXFSZ, SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGWINCH}) sigaddset(&defaults, sig);
  sigemptyset(&none);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setpgroup(&attributes, 0);
  posix_spawnattr_setflags(&attributes,
                           POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETPGROUP);

  std::vector<char*> argv;
  for (const std::string& word : words) argv.push_back(const_cast<char*>(word.c_str()));
  argv.push_back(nullptr);
  std::vector<std::string> environment = JobEnvironment(title);
  std::vector<char*> envp;
  for (std::string& entry : environment) envp.push_back(entry.data());
  envp.push_back(nullptr);
  pid_t pid = -1;
  int started = posix_spawnp(&pid, argv[0], &actions, &attributes, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  ::close(in[0]);
  ::close(errors[1]);
  if (nothing >= 0) ::close(nothing);

  int result = kPrinterIoError;
  if (started != 0) {
    failure = "cannot start " + words[0] + ": " + std::strerror(started);
    ::close(in[1]);
  } else {
    ::fcntl(in[1], F_SETFL, O_NONBLOCK);
    ::fcntl(errors[0], F_SETFL, O_NONBLOCK);
    Progress progress;
    JobEnd end = Run(pid, in[1], errors[0], input, deadline, interrupted, progress);
    int status = progress.status;
    if (end != JobEnd::kEnded) {
      // A command that hangs would hold the whole program: it is stopped,
      // and whatever it started with it.
      ::kill(-pid, SIGKILL);
      while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
      failure = words[0] + (end == JobEnd::kLate ? " did not finish in time" : " was stopped");
      result = end == JobEnd::kLate ? kPrinterTimeOut : kPrinterCommandInterrupted;
    } else if (status == -1) {
      failure = "cannot learn how " + words[0] + " ended";
    } else if (WIFEXITED(status) && WEXITSTATUS(status) == 0) {
      // A command that leaves its job unread would lose the printout
      // without a word.
      if (progress.unread) failure = words[0] + " ended before reading its whole job";
      else result = kPrinterOk;
    } else {
      failure = words[0] + (WIFEXITED(status) ? " exited with status " + std::to_string(WEXITSTATUS(status))
                                              : " was ended by signal " + std::to_string(WTERMSIG(status)));
    }
    std::string said = FirstLine(progress.errors);
    if (result != kPrinterOk && end == JobEnd::kEnded && !said.empty()) failure += " (" + said + ")";
  }
  ::close(errors[0]);
  return result;
}
