// The match-list printout byte for byte: one page, a full page followed by
// the totals page, a second page of one line, and a cancellation.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "screen/screen.h"
#include "search_fixture.h"

namespace {
const std::string kCrLf = "\r\n";
const std::string kStars(65, '*');

// The six header lines of page `page` for the VISA #4000 account at the
// in-memory clock (12-21-1990, 11:13:45).
std::string Header(int page) {
  std::string rule(78, '\xC4');
  return rule + kCrLf + "Pennyrol, v1.2" + std::string(14, ' ') + "Credit Card Account" +
         std::string(24, ' ') + "Page " + std::to_string(page) + " " + kCrLf + rule + kCrLf + "VISA" +
         std::string(12, ' ') + " #" + "4000" + std::string(14, ' ') + kCrLf + "Date: 12-21-1990" + kCrLf +
         "Time: 11:13 hrs." + kCrLf;
}

// Header, note on its own line, the rule, the heads and the rule again.
std::string PageTop(int page, const std::string& label) {
  return Header(page) + "NOTE: This is a matched list, searching by " + label + kCrLf + kStars + kCrLf +
         "Date" + std::string(6, ' ') + "Type" + "  " + "Description" + std::string(27, ' ') + "Amount" +
         kCrLf + kStars + kCrLf;
}

// The line of transaction "hit i": dated as the fixture dates it, -i.00.
std::string HitLine(const std::string& date, int i) {
  std::string description = "hit " + std::to_string(i);
  std::string money = "-" + std::to_string(i) + ".00";
  return date + "  PURC  " + description + std::string(36 - description.size(), ' ') + "  $" +
         std::string(10 - money.size(), ' ') + money + kCrLf;
}
}  // namespace

class MatchPrint : public SearchTest {
 protected:
  // Searches n hits, prints them with F2 and Enter, and ends in the list.
  void PrintHits(int n) {
    OpenHits(n);
    SearchDescription("hit");
    Keys({Ext(KeyF2), KeyEnter});
    ASSERT_EQ(RunSearch(), -1);
  }

  // Lines for hits first..last.
  std::string Hits(int first, int last) const {
    std::string lines;
    for (int i = first; i <= last; ++i) lines += HitLine(Date(i), i);
    return lines;
  }

  // The closing rule and totals for hits 1..n, whose debit total is written
  // out by the caller.
  static std::string Totals(int n, const std::string& debit) {
    return kStars + kCrLf + "Total Matches: " + std::to_string(n) + " of " + std::to_string(n + 1) + " " +
           kCrLf + "Total   Debit: " + debit + kCrLf + "Total  Credit: $      0.00\f";
  }
};

TEST_F(MatchPrint, OneMatchPrintsOnePageWithTheCriterion) {
  OpenRegister({{"03-04-90", "PURC", "Books", -1250}, {"03-05-90", "PAYM", "Thanks", 1250}});
  Keys({Ext(KeyUp), KeyEnter});
  platform.Type("1250");
  Keys({KeyEnter, KeyEnter, Ext(KeyF2), KeyEnter});
  ASSERT_EQ(RunSearch(), -1);
  std::string expected = PageTop(1, "Amount") + "03-04-90  PURC  Books" + std::string(31, ' ') +
                         "  $    -12.50" + kCrLf + kStars + kCrLf + "Total Matches: 1 of 3 " + kCrLf +
                         "Total   Debit: $    -12.50" + kCrLf + "Total  Credit: $      0.00\f";
  EXPECT_EQ(platform.printed, expected);
  // One job for the printer, ending with the printout's last byte.
  EXPECT_EQ(platform.jobEnds, std::vector<size_t>{platform.printed.size()});
  EXPECT_EQ(TextAt(9, 18, 5), "Books");  // back in the list
  EXPECT_EQ(TextAt(23, 58, 20), "Abort Search Display");
}

TEST_F(MatchPrint, FortyFiveMatchesLeaveTheTotalsToPageTwo) {
  PrintHits(45);
  EXPECT_EQ(platform.printed, PageTop(1, "Description") + Hits(1, 45) + kStars + kCrLf + "\f" +
                                  PageTop(2, "Description") + Totals(45, "$ -1,035.00"));
}

TEST_F(MatchPrint, FortySixMatchesPutOneLineOnPageTwo) {
  PrintHits(46);
  EXPECT_EQ(platform.printed, PageTop(1, "Description") + Hits(1, 45) + kStars + kCrLf + "\f" +
                                  PageTop(2, "Description") + Hits(46, 46) + Totals(46, "$ -1,081.00"));
}

TEST_F(MatchPrint, PrintingLeavesTheListAsBeforeF2) {
  OpenHits(20);
  SearchDescription("hit");
  Keys({Ext(KeyPgDn)});
  ASSERT_EQ(RunSearch(), -1);
  TextScreen listed = tk().Console();
  SearchDescription("hit");
  Keys({Ext(KeyPgDn), Ext(KeyF2), KeyEnter});
  ASSERT_EQ(RunSearch(), -1);
  EXPECT_TRUE(SameScreen(listed)) << Dump();
  EXPECT_NE(platform.printed, "");
}

TEST_F(MatchPrint, EscOnPageThreeCancelsAfterTheCurrentLine) {
  OpenHits(100);
  SearchDescription("hit");
  Keys({Ext(KeyF2), KeyEnter});
  platform.PressDuringBusy(Key{false, 'x'}, 10);          // dropped, printing goes on
  platform.PressDuringBusy(Key{false, KeyEsc}, 92 - 11);  // seen before the 93rd line
  ASSERT_EQ(RunSearch(), -1);
  EXPECT_EQ(platform.printed, PageTop(1, "Description") + Hits(1, 45) + kStars + kCrLf + "\f" +
                                  PageTop(2, "Description") + Hits(46, 90) + kStars + kCrLf + "\f" +
                                  PageTop(3, "Description") + Hits(91, 92) + kCrLf +
                                  "***  Printing Cancelled  ***" + kCrLf + "\f");
  // One job for the printer, ending with the printout's last byte.
  EXPECT_EQ(platform.jobEnds, std::vector<size_t>{platform.printed.size()});
  EXPECT_EQ(TextAt(23, 58, 20), "Abort Search Display");  // the list is still open
}
