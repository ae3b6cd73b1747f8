// The command line: the options the program knows, each with what it does
// and its line of the usage text, and the start-up shortcut text.
#pragma once

#include <string>
#include <vector>

#include "exchange/exchange_modes.h"
#include "reports/report_modes.h"

// What the command line asks for.
struct CommandLine {
  bool showHelp = false;
  bool showVersion = false;
  // The arguments that are not options, joined by single blanks.
  std::string shortcut;
  // The folder to work in; empty: the current one.
  std::string folder;
  // An export or an import instead of the screens.
  ExchangeCommand exchange;
  bool Exchanging() const { return !exchange.exportFormat.empty() || !exchange.importFile.empty(); }
  // The overview or the monthly report instead of the screens; its
  // --account is the one of `exchange`.
  ReportCommand report;
  // The printer file to the printer command instead of the screens; the
  // file named, or empty for Pennyrol.Prn of the folder.
  bool printFile = false;
  std::string printFileName;
  // Whether any option but --folder was given: without one, every option
  // of the command-line modes keeps its default, which their checks take.
  bool modeOptionGiven = false;
};

// One option: its name with the two dashes, the name of its value (empty
// for an option without one; the value follows as the next argument or
// after "="; a name in brackets is a value that may be left out, taken
// after "=" or from the next argument unless that starts with "--"), its
// line of the usage text, and how it changes the command line.
struct CommandOption {
  const char* name;
  const char* value;
  const char* help;
  void (*apply)(CommandLine& line, const std::string& value);
};

// Every option of the program, in the order the usage text lists them.
const std::vector<CommandOption>& CommandOptions();

// Reads the arguments after the program name. An argument starting with
// "--" is an option until a lone "--", after which every argument is
// shortcut text. False, with `error` set, for an unknown option or a
// missing or unexpected value.
bool ParseCommandLine(const std::vector<std::string>& args, CommandLine& line, std::string& error);

// The synopsis and where to find more, for a usage error.
std::string ShortUsage();
// The usage text of --help: synopsis, options, environment, exit statuses.
std::string UsageText();
