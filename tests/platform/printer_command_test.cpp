// The printer command: its words split as a shell splits them, the printout
// in UTF-8, and the command run with the job on its standard input.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/printer_command.h"

TEST(PrinterCommandWords, SplitLikeAShellWithoutExpansions) {
  const struct {
    const char* text;
    std::vector<std::string> words;
  } cases[] = {
      {"lp", {"lp"}},
      {"  lp   -d\toffice\n", {"lp", "-d", "office"}},
      {"lp -d 'the office'", {"lp", "-d", "the office"}},
      {"lp -t \"Pat's \\\"cards\\\"\"", {"lp", "-t", "Pat's \"cards\""}},
      {"lp -t \"$HOME `x` \\$ \\a\"", {"lp", "-t", "$HOME `x` $ \\a"}},
      {"lp -t a\\ b\\'c", {"lp", "-t", "a b'c"}},
      {"lp -o 'a'\"b\"c ''", {"lp", "-o", "abc", ""}},
      {"lp *.prn ~ ; | >x", {"lp", "*.prn", "~", ";", "|", ">x"}},
      {"lp -t \"two\\\nlines\" one\\\ntwo", {"lp", "-t", "twolines", "onetwo"}},
      {"", {}},
  };
  for (const auto& c : cases) {
    std::vector<std::string> words{"left over"};
    std::string error;
    EXPECT_TRUE(SplitCommandLine(c.text, words, error)) << c.text << ": " << error;
    EXPECT_EQ(words, c.words) << c.text;
  }
  for (const char* text : {"lp -t 'open", "lp -t \"open", "lp -t \"open\\\""}) {
    std::vector<std::string> words;
    std::string error;
    EXPECT_FALSE(SplitCommandLine(text, words, error)) << text;
    EXPECT_NE(error.find("quote is not closed"), std::string::npos) << error;
  }
}

TEST(PrinterCommandText, BoxAndLineCharactersBecomeTheirGlyphsLineEndsStay) {
  EXPECT_EQ(PrintoutAsUtf8("Caf\x82 \xC4\xC4\xCD\xBA\r\n\f*"), "Caf\u00e9 \u2500\u2500\u2550\u2551\r\n\f*");
  EXPECT_EQ(PrintoutAsUtf8(std::string("\x01\x1B[2J\x7F\xB1", 7)), "\u263a\u2190[2J\u2302\u2592");
  EXPECT_EQ(PrintoutAsUtf8(""), "");
}

namespace {

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string Repeated(const std::string& text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

// A scratch file name for what a command wrote.
std::string Scratch(const char* name) { return "printer_command_" + std::to_string(::getpid()) + "_" + name; }

}  // namespace

TEST(PrinterCommandRun, TheJobReachesTheCommandWhole) {
  std::string out = Scratch("job");
  std::string job(200000, 'x');  // more than a pipe holds at once
  job += "\xe2\x95\x90\r\n\f";
  std::string failure;
  EXPECT_EQ(RunPrinterCommand({"sh", "-c", "cat >\"$0\"; echo chatter", out}, job, "", 10000, failure),
            kPrinterOk)
      << failure;
  EXPECT_EQ(ReadAll(out), job);
  std::remove(out.c_str());
}

TEST(PrinterCommandRun, FailuresNameTheCommandAndWhatItSaid) {
  const struct {
    std::vector<std::string> words;
    std::string failure;
  } cases[] = {
      {{"sh", "-c", "echo 'no such printer' >&2; echo more >&2; exit 3"},
       "sh exited with status 3 (no such printer)"},
      {{"sh", "-c", "exec 0<&-; exit 1"}, "sh exited with status 1"},
      // Ending with status 0 does not make a job printed that was not read.
      {{"true"}, "true ended before reading its whole job"},
      {{"dd", "bs=1", "count=50", "of=/dev/null", "status=none"}, "dd ended before reading its whole job"},
      {{"sh", "-c", "exec 0<&-; echo 'closed it' >&2; sleep 0.2"},
       "sh ended before reading its whole job (closed it)"},
      // The error output is read as it comes, the first line kept short.
      {{"sh", "-c", "cat >/dev/null; yes 0123456789 | tr -d '\\n' | head -c 30000000 >&2; exit 4"},
       "sh exited with status 4 (" + Repeated("0123456789", 16) + ")"},
      {{"sh", "-c", "kill -TERM $$"}, "sh was ended by signal 15"},
      {{"sh", "-c", "exec 2>&-; cat >/dev/null; sleep 0.1; exit 3"}, "sh exited with status 3"},
      {{"/nonexistent/lp", "-d", "office"}, "cannot start /nonexistent/lp: No such file or directory"},
      {{"pennyrol-no-such-printer-command"},
       "cannot start pennyrol-no-such-printer-command: No such file or directory"},
      {{}, "no command"},
  };
  for (const auto& c : cases) {
    for (size_t size : {100, 100000}) {  // within what a pipe holds, and beyond
      std::string failure;
      EXPECT_EQ(RunPrinterCommand(c.words, std::string(size, 'y'), "", 10000, failure), kPrinterIoError)
          << c.failure;
      EXPECT_EQ(failure, c.failure);
    }
  }
}

// A command that never reads, or reads and never ends, is stopped when its
// time is up.
TEST(PrinterCommandRun, AHungCommandIsStoppedAsATimeOut) {
  for (const char* script : {"exec sleep 30", "cat >/dev/null; exec sleep 30"}) {
    std::string failure;
    EXPECT_EQ(RunPrinterCommand({"sh", "-c", script}, std::string(300000, 'z'), "", 300, failure),
              kPrinterTimeOut)
        << script;
    EXPECT_EQ(failure, "sh did not finish in time");
  }
}

// The job's title reaches the command in its environment, in place of any
// title the program itself was started with.
TEST(PrinterCommandRun, TheCommandFindsTheJobTitleInItsEnvironment) {
  std::string out = Scratch("title");
  ::setenv("PENNYROL_JOB_TITLE", "left over", 1);
  std::string failure;
  EXPECT_EQ(RunPrinterCommand({"sh", "-c",
                               "cat >/dev/null; env | grep -c '^PENNYROL_JOB_TITLE=' >\"$0\"; "
                               "printf '%s' \"$PENNYROL_JOB_TITLE\" >>\"$0\"",
                               out},
                              "job", "Pennyrol: VISA register 11-01-26 to 12-31-26", 10000, failure),
            kPrinterOk)
      << failure;
  ::unsetenv("PENNYROL_JOB_TITLE");
  EXPECT_EQ(ReadAll(out), "1\nPennyrol: VISA register 11-01-26 to 12-31-26");
  std::remove(out.c_str());
}

// What a hung command started is stopped with it: its whole process group.
TEST(PrinterCommandRun, AHungCommandIsStoppedWithWhatItStarted) {
  std::string out = Scratch("child");
  std::string failure;
  EXPECT_EQ(RunPrinterCommand({"sh", "-c", "sleep 30 & echo $! >\"$0\"; cat >/dev/null; wait", out}, "job",
                              "", 300, failure),
            kPrinterTimeOut);
  pid_t child = static_cast<pid_t>(std::stol(ReadAll(out)));
  std::remove(out.c_str());
  // Gone, or only waiting to be reaped by whoever inherited it.
  auto running = [child] {
    std::ifstream stat("/proc/" + std::to_string(child) + "/stat");
    std::string pid, name, state;
    return static_cast<bool>(stat >> pid >> name >> state) && state != "Z";
  };
  for (int i = 0; i < 200 && running(); ++i) ::usleep(10000);
  EXPECT_FALSE(running()) << "the command's child " << child << " still runs";
}
