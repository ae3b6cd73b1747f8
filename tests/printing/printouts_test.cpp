// Printouts read back from the printer file: every printout the screens
// print, one after another in the file, comes back as the job it was, with
// the title its job is named by.
#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "printing_fixture.h"
#include "screen/screen.h"
#include "storage/index_file.h"

#include "help/help.h"
#include "help/viewer_parts.h"
#include "platform/printouts.h"
#include "search/matching.h"

class PrintoutsReadBack : public PrintingTest {
 protected:
  // The printouts as the screens ended them, one a job.
  std::vector<std::string> Jobs() const {
    std::vector<std::string> jobs;
    size_t start = 0;
    for (size_t end : platform.jobEnds) {
      jobs.push_back(platform.printed.substr(start, end - start));
      start = end;
    }
    return jobs;
  }

  void PrintListing(int escAfterPolls = 0) {
    Keys({KeyEnter, KeyEnter});
    if (escAfterPolls > 0) platform.PressDuringBusy(Key{false, KeyEsc}, escAfterPolls);
    ASSERT_EQ(RunPrint(), -2);
  }

  void PrintMatches(const std::string& label, int escAfterPolls = 0) {
    session.SearchMemory.criterionLabel = label;
    MatchList matches;
    for (int n = 2; n <= 60; n += 2) matches.records.push_back(n);
    matches.count = static_cast<int>(matches.records.size());
    Keys({KeyEnter});
    if (escAfterPolls > 0) platform.PressDuringBusy(Key{false, KeyEsc}, escAfterPolls);
    ASSERT_EQ(Run([&] { PrintMatchList(tk(), session, matches); }), -2);
  }

  void PrintTheManual(int escAfterPolls = 0) {
    Keys({KeyEnter});
    if (escAfterPolls > 0) platform.PressDuringBusy(Key{false, KeyEsc}, escAfterPolls);
    ASSERT_EQ(Run([&] { PrintManual(tk(), session); }), -2);
  }
};

TEST_F(PrintoutsReadBack, EachPrintoutIsOneJobNamedForWhatItHolds) {
  OpenItems(60);  // two pages of listing, a match list of two pages
  SetHelpSearchPath(session, {std::string(PENNYROL_SOURCE_DIR) + "/share"});
  LoadHelpText(session);
  session.CurrentRecord.SetField(TypeCardField, "Caf\x82 Card");

  const std::string card = "Pennyrol: Caf\u00e9 Card ";
  const std::string register60 = card + "register 01-01-90 to 04-04-90";
  const struct {
    std::function<void()> print;
    std::string title;
  } printouts[] = {
      {[&] { PrintTheManual(); }, "Pennyrol: manual"},
      {[&] { PrintListing(); }, register60},
      {[&] { PrintListing(); }, register60},  // the same again: a register at its page 1
      {[&] { PrintListing(55); }, card + "register 01-01-90 to 03-26-90"},  // cancelled on page 2
      {[&] { PrintMatches("Description"); }, card + "matches by Description"},
      {[&] { PrintMatches("Amount", 20); }, card + "matches by Amount"},   // cancelled
      {[&] { PrintTheManual(60); }, "Pennyrol: manual"},                   // cancelled on page 2
      {[&] { PrintTheManual(); }, "Pennyrol: manual"},                     // after a cancelled one
      {[&] { PrintListing(1); }, card + "register 01-01-90 to 01-01-90"},  // cancelled at once
      {[&] { PrintMatches("Type"); }, card + "matches by Type"},
  };
  for (const auto& printout : printouts) {
    printout.print();
    ASSERT_EQ(platform.PendingKeys(), 0u) << printout.title;
  }
  std::vector<std::string> jobs = Jobs();
  ASSERT_EQ(jobs.size(), std::size(printouts));
  std::vector<Printout> read = SplitPrintouts(platform.printed);
  ASSERT_EQ(read.size(), jobs.size());
  for (size_t i = 0; i < jobs.size(); ++i) {
    SCOPED_TRACE("printout " + std::to_string(i + 1));
    EXPECT_EQ(read[i].bytes, jobs[i]);
    EXPECT_EQ(read[i].title, printouts[i].title);
    // The screens' own printer command names the job the same way.
    EXPECT_EQ(PrintoutTitle(jobs[i]), printouts[i].title);
  }
}

// Whatever the file holds, every byte goes to exactly one job, in order.
TEST(PrintoutsSplit, AnyBytesAreKeptWholeInOrder) {
  const std::string rule78(78, '\xC4');
  const std::vector<std::string> files = {
      "",
      "\f\f\f",
      "no printout of ours\r\nat all",
      rule78 + "\r\nPennyrol, v1.2 Credit Card Account Page 1 \r\n",  // a run stopped mid-page
      rule78 + "\r\nPennyrol, v1.2 Credit Card Account Page 99999999999999999999\r\n\f" + rule78 +
          "\r\nPennyrol, Credit Card Account Page\r\n\r\n\x01\x02\x00\f\r\r\n\n",
      std::string(57, '\xC4') + "\r\nPennyrol, v1.2\r\n\f" + std::string(1, '\0') + "\f",
  };
  for (const std::string& file : files) {
    std::string joined;
    for (const Printout& printout : SplitPrintouts(file)) {
      EXPECT_FALSE(printout.bytes.empty());
      EXPECT_FALSE(printout.title.empty());
      joined += printout.bytes;
    }
    EXPECT_EQ(joined, file);
  }
  EXPECT_EQ(SplitPrintouts("no printout of ours\f\fat all").size(), 1u);
  EXPECT_EQ(PrintoutTitle("no printout of ours"), "Pennyrol: printout");
}
