// The command-line mode that sends the printouts gathered in the printer
// file to the printer command, one job each, and empties the file once the
// command has taken them all.
#pragma once

#include <string>

// Why --print-file cannot run with this PENNYROL_PRINTER, or nothing.
std::string PrintFileUsageProblem(const std::string& printerCommand);

// What the mode says for the user, each line ending in a newline.
struct PrintFileOutput {
  std::string err;
};

// Sends every printout of `file` (empty: Pennyrol.Prn of the current
// folder, which the caller has locked) to `printerCommand`, split into
// words as a shell would split them, as one UTF-8 job a printout, named in
// PENNYROL_JOB_TITLE. The printouts a failing command did not take stay in
// the file, so a second run prints only those. Returns the exit status: 0
// done (or nothing to print), 1 a file or printer error. A Ctrl-C or a
// termination signal stops the command and then ends the process as that
// signal would, the printouts not yet taken left in the file.
int RunPrintFile(const std::string& file, const std::string& printerCommand, PrintFileOutput& output);
