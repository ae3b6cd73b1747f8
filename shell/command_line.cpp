// The option table and the parsing of the command line.
#include "shell/command_line.h"

#include <cstddef>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Turns the program's arguments into a CommandLine and writes its usage text, both driven by one
// table. Each row carries an option's name, the form of its value, its help line and a function
// that stores the value, so the parser needs no branch per option. ParseCommandLine finds the row,
// settles the value by the row's value form and then calls that function; UsageText walks the same
// rows for its option list. Whether options go together, or a value makes sense, is not judged
// here: main does that after parsing.
const std::vector<CommandOption> kOptions = {
    {"--help", "", "show this text and exit",
     [](CommandLine& line, const std::string&) { line.showHelp = true; }},
    {"--version", "", "show the version and exit",
     [](CommandLine& line, const std::string&) { line.showVersion = true; }},
    {"--folder", "DIR", "work on the files of DIR, not the current folder",
     [](CommandLine& line, const std::string& value) { line.folder = value; }},
    {"--export", "FORMAT", "write the registers as csv or ledger, then exit",
     [](CommandLine& line, const std::string& value) { line.exchange.exportFormat = value; }},
    {"--output", "FILE", "write the export to FILE, not standard output",
     [](CommandLine& line, const std::string& value) { line.exchange.output = value; }},
    {"--payments-from", "ACCOUNT", "where payments come from (assets:bank:payments)",
     [](CommandLine& line, const std::string& value) { line.exchange.paymentsFrom = value; }},
    {"--commodity", "TEXT", "the journal's commodity, a sign or a name ($, EUR)",
     [](CommandLine& line, const std::string& value) { line.exchange.commodity = value; }},
    {"--import", "FILE", "add a bank statement (OFX, CSV) to a register",
     [](CommandLine& line, const std::string& value) { line.exchange.importFile = value; }},
    {"--account", "TEXT", "TEXT in the card, bank, holder, number or register name",
     [](CommandLine& line, const std::string& value) {
       // Kept apart from the text, so that an empty value, as in --account=, still counts as
       // given. For a report, main moves both fields over to the report's command.
       line.exchange.accountGiven = true;
       line.exchange.account = value;
     }},
    {"--summary", "", "write the overview of every card, then exit",
     [](CommandLine& line, const std::string&) { line.report.summary = true; }},
    {"--report", "KIND", "write the monthly picture of each card (monthly)",
     [](CommandLine& line, const std::string& value) { line.report.report = value; }},
    {"--format", "FORMAT", "the form of --summary and --report: text or csv",
     [](CommandLine& line, const std::string& value) { line.report.format = value; }},
    {"--dry-run", "", "show what the import would add and skip, write nothing",
     [](CommandLine& line, const std::string&) { line.exchange.dryRun = true; }},
    {"--invert", "", "the statement writes charges as positive amounts",
     [](CommandLine& line, const std::string&) { line.exchange.statement.invert = true; }},
    {"--keep-signs", "", "import a statement of mostly credits as it stands",
     [](CommandLine& line, const std::string&) { line.exchange.keepSigns = true; }},
    {"--undo", "", "take the statement's lines out of the register again",
     [](CommandLine& line, const std::string&) { line.exchange.undo = true; }},
    {"--no-description", "", "take statement lines that have no description",
     [](CommandLine& line, const std::string&) { line.exchange.statement.noDescription = true; }},
    {"--date-format", "FMT", "the form of the statement's dates, e.g. DD/MM/YYYY",
     [](CommandLine& line, const std::string& value) { line.exchange.statement.dateFormat = value; }},
    {"--columns", "MAP", "columns by name or number: date=Posted,amount=3",
     [](CommandLine& line, const std::string& value) { line.exchange.statement.columns = value; }},
    {"--print-file", "[FILE]", "print Pennyrol.Prn (or FILE) with PENNYROL_PRINTER",
     [](CommandLine& line, const std::string& value) {
       // The flag is needed beside the name because the value may be left out: an empty name alone
       // could not tell a bare --print-file from no option at all.
       line.printFile = true;
       line.printFileName = value;
     }},
};

// Matches the whole name exactly; abbreviations are not accepted. The pointer leads into kOptions,
// which never changes, so it stays valid and can stand for the option's identity. Null means an
// unknown name.
const CommandOption* FindOption(const std::string& name) {
  for (const CommandOption& option : kOptions)
    if (name == option.name) return &option;
  return nullptr;
}

}  // namespace

// The table is built during static initialization, so another file's static initializer must not
// count on it being filled.
const std::vector<CommandOption>& CommandOptions() { return kOptions; }

// Works in one pass from left to right and stops at the first error. Options before the error have
// already been applied to `line` by then, so after false only `error` is of use. `line` should
// come in fresh, since the shortcut is appended to what it holds.
bool ParseCommandLine(const std::vector<std::string>& args, CommandLine& line, std::string& error) {
  bool optionsEnded = false;
  // Holds table rows, not spellings, so --folder=a followed by --folder b counts as the same
  // option twice.
  std::set<const CommandOption*> seen;
  std::vector<std::string> words;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // The search from position 0 is a prefix test. A single dash does not make an option: -x is
    // shortcut text.
    if (optionsEnded || arg.rfind("--", 0) != 0) {
      words.push_back(arg);
      continue;
    }
    // The lone -- is dropped itself. A second one is caught by the test above and becomes shortcut
    // text.
    if (arg == "--") {
      optionsEnded = true;
      continue;
    }
    size_t equals = arg.find('=');
    // Only the first = splits, so --columns=date=Posted,amount=3 gives the name --columns and the
    // value date=Posted,amount=3. Without an = the position is npos and substr takes the whole
    // argument.
    std::string name = arg.substr(0, equals);
    const CommandOption* option = FindOption(name);
    if (option == nullptr) {
      error = "unknown option " + name;
      return false;
    }
    // A second value would silently win over the first.
    if (!seen.insert(option).second) {
      error = "option " + name + " given twice";
      return false;
    }
    std::string value;
    bool optional = *option->value == '[';
    if (*option->value == '\0') {
      // Tests for the = itself, so --help= is refused even though nothing follows it.
      if (equals != std::string::npos) {
        error = "option " + name + " takes no value";
        return false;
      }
    } else if (equals != std::string::npos) {
      // May be empty: --folder= passes here and leaves the folder empty, which means the current
      // one.
      value = arg.substr(equals + 1);
    } else if (optional) {
      // The next argument is consumed only if it cannot be an option: --print-file --folder X
      // leaves the file name empty and --folder is parsed as usual. A lone -- is left for the loop
      // too.
      if (i + 1 < args.size() && args[i + 1].rfind("--", 0) != 0) value = args[++i];
    } else if (i + 1 < args.size()) {
      // A required value takes the next argument whatever it starts with; stepping `i` keeps the
      // loop from reading it again.
      value = args[++i];
    } else {
      error = "option " + name + " needs a value " + option->value;
      return false;
    }
    option->apply(line, value);
    // Compared as a string_view because == on two char pointers would compare addresses. --folder
    // is left out since it also goes with the screens; main skips the checks of the modes while
    // this flag is false.
    if (std::string_view(option->name) != "--folder") line.modeOptionGiven = true;
  }
  // Blanks go only between words, so the arguments My and Card become "My Card", just as one
  // quoted argument would.
  for (size_t i = 0; i < words.size(); ++i) {
    if (i > 0) line.shortcut += ' ';
    line.shortcut += words[i];
  }
  return true;
}

namespace {
// Shared by the short and the full usage text. It ends with a newline, so both can append to it
// directly.
const char kSynopsis[] =
    "Usage: pennyrol [--folder DIR] [--] [TEXT]\n"
    "       pennyrol --export csv|ledger [--account TEXT] [--output FILE]\n"
    "                [--payments-from ACCOUNT] [--commodity TEXT]\n"
    "       pennyrol --import FILE --account TEXT [--dry-run] [--invert]\n"
    "                [--keep-signs] [--undo] [--date-format FMT] [--columns MAP]\n"
    "                [--no-description]\n"
    "       pennyrol --summary [--format text|csv]\n"
    "       pennyrol --report monthly [--account TEXT] [--format text|csv]\n"
    "       pennyrol --print-file [FILE]\n";
}

std::string ShortUsage() { return std::string(kSynopsis) + "Try 'pennyrol --help' for the options.\n"; }

std::string UsageText() {
  std::string text = std::string(kSynopsis) +
                     "Keeps the records of your credit-card accounts in the current folder:\n"
                     "the index Pennyrol.Dex, one .Dat register per card, printouts appended\n"
                     "to Pennyrol.Prn. TEXT opens the register of the first account whose\n"
                     "start-up password field contains it; after -- it may itself start\n"
                     "with --.\n"
                     "\n"
                     "--export writes every register (or those of --account) as CSV or as a\n"
                     "journal for hledger and ledger. --import adds the transactions of a\n"
                     "bank statement to the register of the one account --account picks,\n"
                     "skipping those the register already holds; a statement that cannot be\n"
                     "read changes nothing. --print-file sends each printout gathered in\n"
                     "Pennyrol.Prn to the command in PENNYROL_PRINTER as a job of its own and\n"
                     "empties the file once every job was taken. All three refuse while a\n"
                     "copy works in the folder.\n"
                     "\n"
                     "--summary writes every card's balance, credit limit, credit available\n"
                     "and the share of the limit used, with their totals; --report monthly\n"
                     "writes each card's charges, credits, net change and balance a month,\n"
                     "newest first, with the totals of each transaction type. Text with\n"
                     "aligned columns, or CSV with --format csv.\n"
                     "\n"
                     "Options:\n";
  for (const CommandOption& option : kOptions) {
    std::string head = std::string("  ") + option.name;
    if (*option.value != '\0') head += std::string(" ") + option.value;
    // Pads the head to 24 characters so the help texts line up, with at least one blank after it.
    // "  --help" grows from 8 to 24, while "  --payments-from ACCOUNT" has 25 already and grows to
    // 26, which pushes its help one step past the column.
    head.resize(head.size() < 24 ? 24 : head.size() + 1, ' ');
    text += head + option.help + "\n";
  }
  // Written by hand, unlike the option rows: a change to the statuses main returns, such as 2 for
  // a usage error or 1 for a locked folder, has to be repeated here.
  text +=
      "\n"
      "Environment:\n"
      "  PENNYROL_PRINTER      a command that takes each printout as one job\n"
      "                        on its standard input, in UTF-8 (for example\n"
      "                        \"lp -d office\"); split into words as a shell\n"
      "                        would, run without a shell. Unset or blank:\n"
      "                        printouts are appended to Pennyrol.Prn.\n"
      "  PENNYROL_JOB_TITLE    set for that command to the printout's title,\n"
      "                        such as \"Pennyrol: manual\"\n"
      "\n"
      "Exit status:\n"
      "  0    the run ended through the quit command; --help, --version;\n"
      "       an export, import, report or --print-file done\n"
      "  1    a file, device or printer error (one line on standard error),\n"
      "       another copy working in the folder, or no usable terminal;\n"
      "       a statement or register refused by an export or import; a\n"
      "       register a report cannot read\n"
      "  2    a usage error on the command line\n"
      "  130  ended by Ctrl-C (128 + the signal's number for the others)\n";
  return text;
}
