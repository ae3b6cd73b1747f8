// The printer command: its words split as a shell splits them, the printout
// in UTF-8, and the command run with the job on its standard input.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>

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

// A scratch file name for what a command wrote.
std::string Scratch(const char* name) {
  return "printer_command_" + std::to_string(::getpid()) + "_" + name;
}

}  // namespace

TEST(PrinterCommandRun, TheJobReachesTheCommandWhole) {
  std::string out = Scratch("job");
  std::string job(200000, 'x');  // more than a pipe holds at once
  job += "\xe2\x95\x90\r\n\f";
  std::string failure;
  EXPECT_EQ(RunPrinterCommand({"sh", "-c", "cat >\"$0\"; echo chatter", out}, job, 10000, failure),
            kPrinterOk)
      << failure;
  EXPECT_EQ(ReadAll(out), job);
  std::remove(out.c_str());
}

TEST(PrinterCommandRun, FailuresNameTheCommandAndWhatItSaid) {
  const struct {
    std::vector<std::string> words;
    const char* failure;
  } cases[] = {
      {{"sh", "-c", "echo 'no such printer' >&2; echo more >&2; exit 3"},
       "sh exited with status 3 (no such printer)"},
      {{"sh", "-c", "exec 0<&-; exit 1"}, "sh exited with status 1"},
      {{"sh", "-c", "kill -TERM $$"}, "sh was ended by signal 15"},
      {{"/nonexistent/lp", "-d", "office"},
       "cannot start /nonexistent/lp: No such file or directory"},
      {{"pennyrol-no-such-printer-command"},
       "cannot start pennyrol-no-such-printer-command: No such file or directory"},
      {{}, "no command"},
  };
  for (const auto& c : cases) {
    std::string failure;
    EXPECT_EQ(RunPrinterCommand(c.words, std::string(100000, 'y'), 10000, failure), kPrinterIoError)
        << c.failure;
    EXPECT_EQ(failure, c.failure);
  }
}

// A command that never reads, or reads and never ends, is stopped when its
// time is up.
TEST(PrinterCommandRun, AHungCommandIsStoppedAsATimeOut) {
  for (const char* script : {"exec sleep 30", "cat >/dev/null; exec sleep 30"}) {
    std::string failure;
    EXPECT_EQ(RunPrinterCommand({"sh", "-c", script}, std::string(300000, 'z'), 300, failure),
              kPrinterTimeOut)
        << script;
    EXPECT_EQ(failure, "sh did not finish in time");
  }
}
