// The command-line reports: the cards overview (--summary) and the monthly
// picture of each chosen card (--report monthly), as text or CSV on the
// standard output, without the screens.
#pragma once

#include <string>

struct ReportCommand {
  bool summary = false;  // --summary
  std::string report;    // --report: "monthly"; empty when not given
  std::string format;    // --format: "text" or "csv"; empty: text
  bool accountGiven = false;
  std::string account;  // the text that picks the cards of --report
  bool Reporting() const { return summary || !report.empty(); }
};

// What a report says: the report itself and the lines for the user, each
// ending in a newline.
struct ReportOutput {
  std::string out;
  std::string err;
};

// Why the options of a report do not go together, or nothing.
std::string ReportUsageProblem(const ReportCommand& command);

// Writes the report of the current folder, which the caller has locked.
// Every card is reported, a register that cannot be read by a line that
// says so. Returns the exit status: 0 done, 1 when no card matches
// --account or a register could not be read (one line each on `err`),
// 2 a usage error.
int RunReport(const ReportCommand& command, ReportOutput& output);
