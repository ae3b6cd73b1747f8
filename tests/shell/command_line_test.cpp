// The command line: options, the end of the options, the shortcut text, and
// the usage text built from the option table.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "exchange/exchange_modes.h"
#include "shell/command_line.h"

namespace {

// What one parse gives back: whether it succeeded, the options and shortcut it filled in, and the
// message when it failed. Keeping them together lets a test check a whole command line in one
// expression.
struct Parsed {
  bool ok;
  CommandLine line;
  std::string error;
};

Parsed Parse(std::vector<std::string> args) {
  // Every call starts with a fresh CommandLine, so no option can carry over from one case to the
  // next.
  Parsed parsed;
  parsed.ok = ParseCommandLine(args, parsed.line, parsed.error);
  return parsed;
}

}  // namespace

TEST(CommandLine, ShortcutWordsAndOptions) {
  // Words that are not options are joined with one blank, and an empty word still counts: "" and
  // "x" give " x". The first "--" ends the options, and what follows is text even if it looks like
  // an option, a second "--" included.
  const struct {
    std::vector<std::string> args;
    bool help, version;
    const char* shortcut;
  } cases[] = {
      {{}, false, false, ""},
      {{"visa"}, false, false, "visa"},
      {{"my", "visa", "card"}, false, false, "my visa card"},
      {{"--help"}, true, false, ""},
      {{"--version"}, false, true, ""},
      {{"visa", "--help"}, true, false, "visa"},
      {{"-v"}, false, false, "-v"},  // one dash is text
      {{"--", "--help"}, false, false, "--help"},
      {{"--", "--secret", "word"}, false, false, "--secret word"},
      {{"--version", "--", "--"}, false, true, "--"},
      {{"", "x"}, false, false, " x"},
  };
  for (const auto& c : cases) {
    Parsed parsed = Parse(c.args);
    // The first argument names the case in failure messages. The row without arguments needs its
    // own name, since front() on an empty vector is undefined.
    std::string name = c.args.empty() ? "(none)" : c.args.front();
    ASSERT_TRUE(parsed.ok) << name << ": " << parsed.error;
    EXPECT_EQ(parsed.line.showHelp, c.help) << name;
    EXPECT_EQ(parsed.line.showVersion, c.version) << name;
    EXPECT_EQ(parsed.line.shortcut, c.shortcut) << name;
  }
}

TEST(CommandLine, UnknownOptionsAndStrayValuesAreErrors) {
  // An unknown option is reported without the value behind its "=", so "--verbose=3" is named as
  // --verbose. "---" does not count as the end of the options. An option given twice is an error
  // even when the two are written differently, as with "--export csv" and "--export=ledger".
  const struct {
    std::vector<std::string> args;
    const char* error;
  } cases[] = {
      {{"--colour"}, "unknown option --colour"},
      {{"visa", "--secret"}, "unknown option --secret"},
      {{"--help=yes"}, "option --help takes no value"},
      {{"--verbose=3"}, "unknown option --verbose"},
      {{"---"}, "unknown option ---"},
      {{"--export", "csv", "--export=ledger"}, "option --export given twice"},
  };
  for (const auto& c : cases) {
    Parsed parsed = Parse(c.args);
    EXPECT_FALSE(parsed.ok) << c.args.front();
    EXPECT_EQ(parsed.error, c.error);
  }
}

TEST(CommandLine, UsageListsEveryOptionTheEnvironmentAndTheStatuses) {
  std::string usage = UsageText();
  // With the position 0, rfind can only match at the very beginning, so this checks how the text
  // starts.
  EXPECT_EQ(usage.rfind("Usage: pennyrol ", 0), 0u);
  // The names and help texts come from the option table itself, so an option added there is
  // checked without a change here. The help text is looked for from the option's own line onward,
  // so an earlier line cannot stand in for it.
  for (const CommandOption& option : CommandOptions()) {
    std::string line = std::string("\n  ") + option.name;
    size_t at = usage.find(line);
    ASSERT_NE(at, std::string::npos) << option.name;
    EXPECT_NE(usage.find(option.help, at), std::string::npos) << option.name;
  }
  // The leading newline and the blank after each number tie the match to a status line, so "1" is
  // not found inside "130".
  for (const char* text : {"PENNYROL_PRINTER", "\n  0 ", "\n  1 ", "\n  2 ", "\n  130 "})
    EXPECT_NE(usage.find(text), std::string::npos) << text;
  // Every line fits an 80-column terminal.
  size_t start = 0;
  // The walk relies on the usage text ending with a newline, as each step begins one past the
  // newline just found.
  while (start < usage.size()) {
    size_t end = usage.find('\n', start);
    EXPECT_LE(end - start, 79u) << usage.substr(start, end - start);
    start = end + 1;
  }
}

TEST(CommandLine, TheExportAndImportOptionsFillTheirCommand) {
  // Values may follow "=" or come as the next argument, and both forms are mixed here. Only the
  // first "=" separates name and value, so the columns keep theirs: "date=1,amount=3".
  Parsed import = Parse({"--import", "jan.ofx", "--account=visa", "--dry-run", "--invert", "--date-format",
                         "DD/MM/YYYY", "--columns=date=1,amount=3", "--folder", "cards"});
  ASSERT_TRUE(import.ok) << import.error;
  // This is a reference into the parsed result, valid as long as import is.
  const ExchangeCommand& command = import.line.exchange;
  EXPECT_TRUE(import.line.Exchanging());
  EXPECT_EQ(command.importFile, "jan.ofx");
  EXPECT_TRUE(command.accountGiven);
  EXPECT_EQ(command.account, "visa");
  EXPECT_TRUE(command.dryRun);
  EXPECT_TRUE(command.statement.invert);
  EXPECT_EQ(command.statement.dateFormat, "DD/MM/YYYY");
  EXPECT_EQ(command.statement.columns, "date=1,amount=3");
  EXPECT_EQ(import.line.folder, "cards");

  // The empty account is a given value and not a missing one. The separate flag accountGiven keeps
  // the two apart, as the text is empty either way.
  Parsed exported = Parse({"--export", "ledger", "--output", "all.journal", "--account", ""});
  ASSERT_TRUE(exported.ok) << exported.error;
  EXPECT_EQ(exported.line.exchange.exportFormat, "ledger");
  EXPECT_EQ(exported.line.exchange.output, "all.journal");
  EXPECT_TRUE(exported.line.exchange.accountGiven);  // an empty text picks every account

  // A folder applies to the screens too, so it does not by itself turn the run into an export or
  // import.
  Parsed screens = Parse({"--folder=cards", "visa"});
  ASSERT_TRUE(screens.ok);
  EXPECT_FALSE(screens.line.Exchanging());
  EXPECT_EQ(screens.line.shortcut, "visa");

  // The option is the last argument, so there is nothing to take as its value. The message names
  // the kind of value expected.
  EXPECT_EQ(Parse({"--import"}).error, "option --import needs a value FILE");
}

TEST(CommandLine, TheReportOptionsFillTheirCommand) {
  // Either --summary or --report makes Reporting() true, and neither counts as an export or
  // import. The two are stored apart: --summary sets a flag, --report keeps the kind as text.
  Parsed summary = Parse({"--summary", "--format=csv", "--folder", "cards"});
  ASSERT_TRUE(summary.ok) << summary.error;
  EXPECT_TRUE(summary.line.report.Reporting());
  EXPECT_TRUE(summary.line.report.summary);
  EXPECT_EQ(summary.line.report.format, "csv");
  EXPECT_FALSE(summary.line.Exchanging());

  Parsed monthly = Parse({"--report", "monthly", "--account", "visa"});
  ASSERT_TRUE(monthly.ok) << monthly.error;
  EXPECT_EQ(monthly.line.report.report, "monthly");
  EXPECT_FALSE(monthly.line.report.summary);
  EXPECT_EQ(monthly.line.exchange.account, "visa");  // the program hands it to the report

  EXPECT_FALSE(Parse({}).line.report.Reporting());
  EXPECT_EQ(Parse({"--summary=yes"}).error, "option --summary takes no value");
  EXPECT_EQ(Parse({"--report"}).error, "option --report needs a value KIND");
}

// --print-file takes its file after "=" or as the next argument, or none.
TEST(CommandLine, ThePrintFileMayNameItsFile) {
  // The next argument is taken as the file only if it is neither an option nor "--". So
  // "--print-file --folder cards" leaves the file name empty and still sets the folder, and after
  // "--" the word "visa" becomes the shortcut.
  const struct {
    std::vector<std::string> args;
    const char* file;
    const char* folder;
    const char* shortcut;
  } cases[] = {
      {{"--print-file"}, "", "", ""},
      {{"--print-file", "old.Prn"}, "old.Prn", "", ""},
      {{"--print-file=old.Prn"}, "old.Prn", "", ""},
      {{"--print-file", "--folder", "cards"}, "", "cards", ""},
      {{"--folder", "cards", "--print-file", "a b"}, "a b", "cards", ""},
      {{"--print-file", "--", "visa"}, "", "", "visa"},
  };
  for (const auto& c : cases) {
    Parsed parsed = Parse(c.args);
    ASSERT_TRUE(parsed.ok) << parsed.error;
    // The flag is needed beside the name, because an empty name also belongs to a valid
    // --print-file.
    EXPECT_TRUE(parsed.line.printFile) << c.file;
    EXPECT_EQ(parsed.line.printFileName, c.file);
    EXPECT_EQ(parsed.line.folder, c.folder);
    EXPECT_EQ(parsed.line.shortcut, c.shortcut);
  }
  EXPECT_FALSE(Parse({"visa"}).line.printFile);
  EXPECT_EQ(Parse({"--print-file", "a", "--print-file"}).error, "option --print-file given twice");
}
