// The session: everything one run of the program keeps while it goes on,
// owned in one object that the shell makes at start-up (and every test and
// fuzz input makes afresh): the open index and register, the record buffer
// the screens share, and the remembered entries of the run, which are never
// stored.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/date_time.h"
#include "storage/index_file.h"
#include "storage/register_file.h"

// Choices kept for the whole run, across searches and accounts.
// Indexes follow the highlight; texts are taken when a value is accepted.
struct SearchMemoryData {
  int criterionIndex = 0;      // 0 is taken as 1
  std::string criterionLabel;  // named by the printout's note line
  int monthIndex = 0;          // 0 is replaced by the current month
  int typeIndex = 0;           // 0 is taken as 1
  int debitCreditIndex = 0;    // 0 is taken as 1 (Debit)
  std::string dateText;        // stored form mm-dd-yy; empty: none yet
  std::string yearText;        // as typed; empty: none yet
  std::string descriptionText;
};

struct Session {
  // ---- The files.
  AccountIndex Index;        // open from start-up to the end of the run
  AccountRegister Register;  // open while the register screen runs

  // ---- The account index and its hand-over to the register screen.
  AccountRecord CurrentRecord;
  int16_t CurrentAccount = 0;
  std::string RegisterFileName;

  // ---- The register screen.
  int16_t HighlightRow = 17;

  // ---- Entry defaults remembered for the whole run, across accounts.
  std::string LastAddDate;  // stored form; empty means today
  std::string LastAddDescription;
  int16_t LastAddType = 0;      // 1..7; 0 is taken as 1
  int16_t LastModifyField = 0;  // 1..3; 0 is taken as 1
  SearchMemoryData SearchMemory;
  // The option last highlighted in the print dialog: 1 "Whole Account",
  // 2 "From Date to Date"; 0 is taken as 1.
  int16_t PrintChoice = 0;
  // The topic last chosen in the help index; 0 is taken as 1.
  int16_t HelpIndexSel = 0;

  // ---- The printout under way.
  int16_t PageNo = 0;
  int PrinterColumn = 0;

  // ---- The manual and context help.
  std::vector<std::string> HelpText;  // lines 1..356 at [0..355]
  // The lines after 356, which hold the topics of the screens added later:
  // line 357 at [0]. Empty for a manual of only 356 lines.
  std::vector<std::string> HelpLaterText;
  bool HelpMissing = false;
  // Where the manual is looked for after the current folder.
  std::vector<std::string> HelpSearchPath;
  // The manual line that F1 opens; every screen sets it before it waits.
  int16_t HelpLine = 1;

  // mm-dd-yy, taken once at start-up.
  std::string TodayText;
  // Takes the day of `now` as the day of the whole run.
  void StartDay(const DateTime& now);
};
