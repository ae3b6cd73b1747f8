// The manual printout from the viewer, byte for byte: nine pages of the
// manual's lines 4 to 354 under the title block, the footers, the closing
// block, Esc at the prompt and a cancellation part-way.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "help_fixture.h"
#include "screen/screen.h"
#include "support/headless.h"

namespace {

const std::string kCrLf = "\r\n";
const std::string kRule = std::string(57, '\xC4') + kCrLf;
const std::string kStars = std::string(57, '*') + kCrLf;

// `text` at printer column `column`, as a line.
std::string At(int column, const std::string& text) { return std::string(column - 1, ' ') + text + kCrLf; }

// The eleven lines at the top of every page.
std::string TitleBlock() {
  return kRule + "Pennyrol, v1.2" + kCrLf + kRule + kStars + kStars + At(22, "P e n n y r o l") +
         At(22, "On-Line  Manual") + kStars + kStars + kCrLf + kCrLf;
}

// The seven footer lines of page `page`.
std::string FooterLines(int page) {
  return kCrLf + kCrLf + kStars + kStars + At(26, "Page " + std::to_string(page) + " ") + kStars + kStars;
}

// Manual lines first..last as printed lines.
std::string ManualLines(const std::vector<std::string>& manual, int first, int last) {
  std::string out;
  for (int n = first; n <= last; ++n) out += manual.at(n - 1) + kCrLf;
  return out;
}

// The whole printout of the shipped manual.
std::string WholePrintout(const std::vector<std::string>& manual) {
  std::string out;
  for (int page = 1; page <= 8; ++page) {
    int first = 4 + (page - 1) * 43;
    out += TitleBlock() + ManualLines(manual, first, first + 42) + FooterLines(page) + "\f";
  }
  out += TitleBlock() + ManualLines(manual, 348, 354);
  out += FooterLines(9) + At(26, "End  of") + At(22, "P e n n y r o l") + At(22, "On-Line  Manual") + "\f";
  return out;
}

}  // namespace

class PrintManualTest : public HelpTest {
 protected:
  void SetUp() override {
    HelpTest::SetUp();
    LoadShippedManual();
  }
};

TEST_F(PrintManualTest, AWholeRunPrintsNinePagesAndTheViewerShowsItsPageAgain) {
  ViewerAfter(147, {Ext(KeyF2), 'x', Ext(KeyDown), 13});
  std::vector<std::string> manual = ShippedLines();
  ASSERT_GT(manual.size(), 356u);
  EXPECT_EQ(platform.printed, WholePrintout(manual));
  // One job for the printer, ending with the printout's last byte.
  EXPECT_EQ(platform.jobEnds, std::vector<size_t>{platform.printed.size()});
  EXPECT_TRUE(WindowShowsShipped(147));
  EXPECT_EQ(tk().CellAttr(6, 12), Attr(Cyan, Black));
  EXPECT_EQ(TextAt(22, 12, 10), "\x18\x19 Browse ");
  EXPECT_EQ(session.PageNo, 9);
  int progressBoxes = 0;
  for (const std::string& sound : SoundsWithoutTicks()) progressBoxes += sound == "tones";
  EXPECT_EQ(progressBoxes, 9);  // the progress box comes back on every page
}

TEST_F(PrintManualTest, ThePromptWaitsForEnterAndEscLeavesTheViewerOpen) {
  ViewerAfter(200, {Ext(KeyF2)});
  EXPECT_EQ(TextAt(23, 5, 36), "Ready your printer and press  ENTER ");
  EXPECT_EQ(TextAt(23, 60, 19),
            "Esc\xBA\xBA"
            "Abort Printing");
  EXPECT_EQ(TextAt(22, 43, 16), std::string(16, ' '));  // the viewer's key line

  tk().InitConsole();
  tk().EnableHelpKey(true);
  ViewerAfter(200, {'<', 'q', Ext(KeyPgDn), 27});  // '<' is F2 here
  EXPECT_EQ(platform.printed, "");
  EXPECT_EQ(platform.jobEnds, std::vector<size_t>{});
  EXPECT_TRUE(WindowShowsShipped(200));
  EXPECT_EQ(TextAt(22, 12, 10), "\x18\x19 Browse ");
  EXPECT_EQ(TextAt(4, 12, 12), "Help Screen ");
}

TEST_F(PrintManualTest, EscDuringPageTwoEndsWithTheCancellationLinesAndOtherKeysAreDropped) {
  // Checked before every manual line: a stray key during page 1, then Esc
  // before the sixth line of page 2.
  Keys({Ext(KeyF2), 13});
  platform.PressDuringBusy({false, 'z'}, 10);
  platform.PressDuringBusy({false, 27}, 48 - 11);
  ViewerAfter(147, {});
  std::vector<std::string> manual = ShippedLines();
  std::string expected = TitleBlock() + ManualLines(manual, 4, 46) + FooterLines(1) + "\f" + TitleBlock() +
                         ManualLines(manual, 47, 51) + kCrLf + "***  Printing Cancelled  ***" + kCrLf + "\f";
  EXPECT_EQ(platform.printed, expected);
  // One job for the printer, ending with the printout's last byte.
  EXPECT_EQ(platform.jobEnds, std::vector<size_t>{platform.printed.size()});
  EXPECT_TRUE(WindowShowsShipped(147));
  EXPECT_EQ(TextAt(4, 12, 12), "Help Screen ");
  EXPECT_EQ(platform.PendingKeys(), 0u);
}
