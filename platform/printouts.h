// The printouts in the printer file, told apart by their page tops and
// closing lines (the file holds nothing between them but their own bytes),
// and the title of each one's print job.
#pragma once

#include <string>
#include <vector>

// One printout: its bytes in code page 437 and the title of its job.
struct Printout {
  std::string bytes;
  std::string title;
};

// The printouts of a printer file, in order, every byte in one of them. A
// printout begins the file, follows a printout's closing page (cancelled,
// the match totals, the manual's end), changes the kind of page, or is a
// register or match list at its page 1; bytes that are no printout's of
// this program go along as one job.
std::vector<Printout> SplitPrintouts(const std::string& file);

// The title of a printout's job, in UTF-8, for a printer command to name
// it by: "Pennyrol: VISA register 11-01-26 to 12-31-26" (the first and last
// dates listed), "Pennyrol: VISA matches by Description", "Pennyrol:
// manual", or "Pennyrol: printout" for anything else.
std::string PrintoutTitle(const std::string& printout);
