// Amount entry key by key, the checking of typed dates, and the numeric
// value of a text.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/text.h"
#include "screen/screen.h"
#include "entry_replay.h"

using NumberEntry = EntryReplay;

namespace {
constexpr int kRow = 12;
// The field is placed by its right edge, so its first cell is kLastCol - 10 and the cells just
// outside it are kLastCol - 11 and kLastCol + 1.
constexpr int kLastCol = 40;  // the field is columns 30 to 40

// One key and the 11 cells of the display right after it.
struct AmountStep {
  int key;  // a character code, or Ext(scan) for an extended key
  std::string display;
  std::string sound;  // "" or the one sound this key makes
};

// A start amount and the keys typed after it. Start and result are in hundredths, so 1250 shows as
// $     12.50.
struct AmountCase {
  std::string name;
  int64_t start;
  std::vector<AmountStep> steps;  // the last one ends the entry
  int64_t result;
  int exitKey;
};

// clang-format off
const std::vector<AmountCase> kAmountCases = {
    {"DigitsComeInFromTheRight", 0,
     {{'1', "$      0.01", ""}, {'2', "$      0.12", ""}, {'5', "$      1.25", ""},
      {'0', "$     12.50", ""}, {13, "$     12.50", ""}}, 1250, 13},
    {"SevenNinesThenTheEighthDigitClicks", 0,
     {{'9', "$      0.09", ""}, {'9', "$      0.99", ""}, {'9', "$      9.99", ""},
      {'9', "$     99.99", ""}, {'9', "$    999.99", ""}, {'9', "$  9,999.99", ""},
      {'9', "$ 99,999.99", ""}, {'9', "$ 99,999.99", "click"}, {'0', "$ 99,999.99", "click"},
      {13, "$ 99,999.99", ""}}, 9999999, 13},
    {"BackspaceDropsTheLastDigit", 0,
     {{'1', "$      0.01", ""}, {'2', "$      0.12", ""}, {'5', "$      1.25", ""},
      {8, "$      0.12", ""}, {8, "$      0.01", ""}, {8, "$      0.00", ""},
      {8, "$      0.00", "click"}, {13, "$      0.00", ""}}, 0, 13},
    {"EscKeepsTheTypedAmount", 0, {{'5', "$      0.05", ""}, {27, "$      0.05", ""}}, 5, 27},
    {"OtherKeysAreSilent", 0,
     {{'a', "$      0.00", ""}, {'.', "$      0.00", ""}, {' ', "$      0.00", ""},
      {Ext(KeyLeft), "$      0.00", ""}, {Ext(KeyUp), "$      0.00", ""},
      {Ext(KeyF2), "$      0.00", ""}, {'3', "$      0.03", ""},
      {Ext(KeyDel), "$      0.03", ""}, {Ext(KeyHome), "$      0.03", ""},
      {Ext(0x0D), "$      0.03", ""}, {13, "$      0.03", ""}}, 3, 13},
    {"APositiveStartAmountIsTheStartingDigits", 1250,
     {{'3', "$    125.03", ""}, {8, "$     12.50", ""}, {8, "$      1.25", ""},
      {13, "$      1.25", ""}}, 125, 13},
    {"ANegativeStartAmountStartsEmpty", -500,
     {{'7', "$      0.07", ""}, {13, "$      0.07", ""}}, 7, 13},
};
// clang-format on
}  // namespace

// Each case is replayed once per key prefix, so the display is seen after
// every key; the last replay runs to the end of the call.
TEST_F(NumberEntry, KeyByKey) {
  for (const AmountCase& c : kAmountCases) {
    SCOPED_TRACE(c.name);
    // Starts at one key, so the display before any key is not seen here; the next test covers
    // that.
    for (size_t n = 1; n <= c.steps.size(); ++n) {
      const AmountStep& step = c.steps[n - 1];
      SCOPED_TRACE("after key " + std::to_string(n));
      tk().SetColor(White, Black);
      const std::string field(11, '.');
      // The # marks land in columns 29 and 41 and show any drawing outside the field. The dots
      // between them show any cell that the entry fails to overwrite.
      tk().WriteAt(kRow, kLastCol - 11, "#" + field + "#");
      EnteredAmount entered;
      // The lambda assigns entered only if EnterNumber returns. When the keys run out first it
      // keeps its initial value, which is why the result is checked only after an ended call.
      bool ended = ReplayFirstKeys(c.steps, n, [&] { entered = tk().EnterNumber(kRow, kLastCol, c.start); });

      EXPECT_EQ(TextAt(kRow, kLastCol - 10, 11), step.display);
      EXPECT_EQ(TextAt(kRow, kLastCol - 11, 1), "#");
      EXPECT_EQ(TextAt(kRow, kLastCol + 1, 1), "#");
      for (int col = kLastCol - 10; col <= kLastCol; ++col) {
        EXPECT_EQ(FgAt(kRow, col), Black) << col;
        EXPECT_EQ(BgAt(kRow, col), Cyan) << col;
      }
      if (!ended) {
        EXPECT_EQ(tk().Console().cursorRow, kRow);
        // The cursor stays on the last cell however many digits are typed, because digits come in
        // from the right.
        EXPECT_EQ(tk().Console().cursorCol, kLastCol);
        EXPECT_TRUE(tk().Console().cursorVisible);
        continue;
      }
      EXPECT_EQ(entered.amount, c.result);
      EXPECT_EQ(entered.key, c.exitKey);
      EXPECT_FALSE(tk().Console().cursorVisible);
      // The entry leaves black on black as the current colours, so a caller has to set its own
      // before it writes again.
      EXPECT_EQ(tk().CurrentForeground(), Black);
      EXPECT_EQ(tk().CurrentBackground(), Black);
    }
  }
}

// Keys waiting before the call are dropped. Had the 7 been taken, the display would read 0.07, and
// the Enter would have ended the entry.
TEST_F(NumberEntry, ShowsTheStartAmountAndDiscardsKeysTypedAhead) {
  platform.TypeAhead({false, '7'});
  platform.TypeAhead({false, 13});
  // No key is left for the entry once the waiting ones are dropped, so it goes through Run, which
  // comes back when the keys run out.
  Run([&] { tk().EnterNumber(kRow, kLastCol, 0); });
  EXPECT_EQ(TextAt(kRow, kLastCol - 10, 11), "$      0.00");
  EXPECT_EQ(platform.PendingKeys(), 0u);

  platform.PressChar(27);
  // Esc as the first key hands back the start amount unchanged.
  EnteredAmount entered = tk().EnterNumber(kRow, kLastCol, 123456);
  EXPECT_EQ(TextAt(kRow, kLastCol - 10, 11), "$  1,234.56");
  EXPECT_EQ(entered.amount, 123456);
}

TEST_F(NumberEntry, F1ShowsHelpAndEntryGoesOn) {
  // The viewer draws over the entry's own row, so the display checked at the end also depends on
  // the screen being put back.
  viewerRow = kRow;
  InstallDrawingViewer();
  tk().EnableHelpKey(true);
  platform.PressChar('4');
  platform.PressExtended(KeyF1);
  // The viewer takes this Esc. Had it reached the entry, the call would have ended with amount 4
  // and key 27.
  platform.PressChar(27);  // closes the stand-in viewer
  platform.PressChar('2');
  platform.PressChar(13);
  EnteredAmount entered = tk().EnterNumber(kRow, kLastCol, 0);
  EXPECT_EQ(viewerRuns, 1);
  // The 4 typed before the help is kept and the 2 is added after it: 4 * 10 + 2 = 42.
  EXPECT_EQ(entered.amount, 42);
  EXPECT_EQ(entered.key, 13);
  EXPECT_EQ(TextAt(kRow, kLastCol - 10, 11), "$      0.42");
  EXPECT_EQ(BgAt(kRow, kLastCol), Cyan);
  tk().EnableHelpKey(false);
}

namespace {
// For a refused text the entered field stays empty and is not compared.
struct DateCase {
  std::string typed;
  bool accepted;
  std::string entered;  // the date handed back
};
}  // namespace

// The clock of the in-memory platform is in 1990.
TEST_F(NumberEntry, ParseDateForms) {
  const std::vector<DateCase> cases = {
      {"1/5", true, "01-05-90"},
      {"12.25.90", true, "12-25-90"},
      {"12-25-90", true, "12-25-90"},
      {"12\\25\\90", true, "12-25-90"},
      {"12,25,90", true, "12-25-90"},
      {"3.4/90", true, "03-04-90"},
      {"12/25/1990", true, "12-25-1990"},
      {"12/25/5", true, "12-25-5"},
      {"2/30/90", true, "02-30-90"},
      {"12/25", true, "12-25-90"},
      {"12/25/90/", true, "12-25-90/"},
      {"12/25/00", true, "12-25-00"},
      {"1/1/0", true, "01-01-0"},
      {"1/1/2000", true, "01-01-2000"},
      {"1/1/ 7", true, "01-01- 7"},
      {"12/31/99999999999999999999999", true, "12-31-99999999999999999999999"},
      {"1/1/ ", false, ""},
      {"13/1/90", false, ""},
      {"0/5/90", false, ""},
      {"12/32/90", false, ""},
      {"12/0/90", false, ""},
      {"12/25/", false, ""},
      {"/5/90", false, ""},
      {"12//90", false, ""},
      {"ab/cd", false, ""},
      {"99999999999999999999/1/90", false, ""},
      {"1225", false, ""},
      {"1/", false, ""},
      {"", false, ""},
  };
  for (const DateCase& c : cases) {
    SCOPED_TRACE(c.typed);
    // Without this, the alarm of an earlier refused date would still be listed when the next one
    // is checked.
    ClearSounds();
    std::optional<std::string> entered = tk().ParseDate(c.typed);
    EXPECT_EQ(entered.has_value(), c.accepted);
    // The word "none" stands for no date at all, so a refusal cannot be mistaken for an empty
    // string.
    EXPECT_EQ(entered.value_or("none"), c.accepted ? c.entered : "none");
    // A refusal sounds the alarm exactly once, and an accepted date makes no sound.
    EXPECT_EQ(SoundNames(), c.accepted ? std::vector<std::string>{} : std::vector<std::string>{"alarm"});
  }
}

// Only the last two digits of the clock's year are used, with a leading zero kept: 2005 gives
// "05". Changing the clock between the calls shows that the year is not remembered.
TEST_F(NumberEntry, ParseDateTakesTheYearFromTheClockAtTheCall) {
  platform.clock.year = 2005;
  EXPECT_EQ(tk().ParseDate("7/4"), "07-04-05");
  platform.clock.year = 2031;
  EXPECT_EQ(tk().ParseDate("7-4"), "07-04-31");
}

// Leading blanks are skipped and digits are read up to the first other character, so " 1 2" gives
// 1. With no digit there the value is 0, and a sign or a tab counts as such a character. Values
// beyond the largest int64_t stop at it: one more than kMax still gives kMax, as do forty nines.
TEST_F(NumberEntry, NumericValueOfTexts) {
  constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
  const std::vector<std::pair<std::string, int64_t>> cases = {
      {"", 0},
      {"   ", 0},
      {"42", 42},
      {"  42abc", 42},
      {"007", 7},
      {" 1 2", 1},
      {"abc", 0},
      {"-5", 0},
      {"+5", 0},
      {"\t5", 0},
      {"922337203685477580", 922337203685477580},
      {"9223372036854775807", kMax},
      {"9223372036854775808", kMax},
      {std::string(40, '9') + "x", kMax},
  };
  for (const auto& [text, value] : cases) EXPECT_EQ(NumericValue(text), value) << text;
}
