// The shell's text forms, the title page and the end of the run.
#include <gtest/gtest.h>

#include <cstdint>

#include "base/fatal_error.h"
#include "base/text.h"
#include "platform/memory_platform.h"
#include "screen/screen.h"
#include "shell/shell.h"
#include "support/headless.h"

// Ten places follow the "$": -9999999 gives "-99,999.99", which just fits. One hundredth more
// gives eleven characters, so "%" and the unshortened figure are written instead. INT64_MIN is
// included because its magnitude does not fit in an int64_t.
TEST(MoneyFormat, RightAlignsInTenPlacesOrWritesTheFullFigure) {
  // clang-format off
  const struct { int64_t hundredths; const char* text; } cases[] = {
      {5, "$      0.05"},          {-1234, "$    -12.34"},
      {99999999, "$999,999.99"},   {100000000, "$%1,000,000.00"},
      {-9999999, "$-99,999.99"},   {-10000000, "$%-100,000.00"},
      {0, "$      0.00"},          {123456, "$  1,234.56"},
      {INT64_MIN, "$%-92,233,720,368,547,758.08"},
      {INT64_MAX, "$%92,233,720,368,547,758.07"},
  };
  // clang-format on
  for (const auto& c : cases) EXPECT_EQ(FormatMoney(c.hundredths), c.text) << c.hundredths;
}

// The sign has a place of its own, left blank for zero and positive numbers, so 7 becomes " 7 "
// and -4 becomes "-4 ".
TEST(NumberForm, IsSignDigitsAndOneBlank) {
  EXPECT_EQ(NumberForm(7), " 7 ");
  EXPECT_EQ(NumberForm(123), " 123 ");
  EXPECT_EQ(NumberForm(-4), "-4 ");
  EXPECT_EQ(NumberForm(0), " 0 ");
}

TEST(UpperCase, RaisesAsciiAndTheSevenCodePageLetters) {
  EXPECT_EQ(UpperCase("gASoline 12!"), "GASOLINE 12!");
  EXPECT_EQ(UpperCase("\x84\x94\x81\x82\xA4\x86\x87"), "\x8E\x99\x9A\x90\xA5\x8F\x80");
  // "{" comes directly after "z" in ASCII, so it checks the upper end of the range that is raised.
  EXPECT_EQ(UpperCase("\xE1\xA0{"), "\xE1\xA0{");  // other letters stay
}

TEST(TextForms, PadAndTrim) {
  EXPECT_EQ(PadTo("VISA", 6), "VISA  ");
  // PadTo gives exactly the width asked for: it cuts a longer text as well as filling a shorter
  // one.
  EXPECT_EQ(PadTo("ABCDEFGH", 4), "ABCD");
  EXPECT_EQ(TrimRight("VISA   "), "VISA");
  EXPECT_EQ(TrimRight("   "), "");
}

using Shell = Headless;

TEST_F(Shell, TitlePageShowsItsBoxesAndCredits) {
  // The key is queued beforehand because the title page waits for one. The last check, that no
  // keys are pending, shows it was used up.
  platform.PressChar('x');
  TitlePage(tk(), session);
  EXPECT_EQ(session.HelpLine, 1);
  EXPECT_EQ(TextAt(2, 36, 10), "Title Page");
  EXPECT_EQ(tk().CellChar(8, 27), 0xC9);
  EXPECT_EQ(tk().CellChar(19, 53), 0xBC);
  EXPECT_EQ(FgAt(8, 27), Blue);
  EXPECT_EQ(BgAt(8, 27), Brown);
  EXPECT_EQ(FgAt(20, 54), Gray);  // the credit box's shadow
  // Column 32 is sampled on each credit row: a character other than a blank proves that text is
  // there, and its colours are then checked.
  const struct {
    int row;
    int fg;
  } credits[] = {{10, Blue}, {12, Black}, {14, Cyan}, {15, Cyan}, {16, Cyan}, {17, Cyan}};
  for (const auto& credit : credits) {
    EXPECT_NE(tk().CellChar(credit.row, 32), ' ') << credit.row;
    EXPECT_EQ(FgAt(credit.row, 32), credit.fg) << credit.row;
    EXPECT_EQ(BgAt(credit.row, 32), Brown) << credit.row;
  }
  EXPECT_EQ(TextAt(23, 61, 16), "Press any key...");
  EXPECT_EQ(FgAt(23, 61), Cyan);
  EXPECT_EQ(BgAt(23, 61), Blue);
  EXPECT_EQ(tk().CellChar(22, 59), 0xC9);
  EXPECT_EQ(platform.PendingKeys(), 0u);
}

TEST_F(Shell, FatalErrorEndsTheRunWithItsNumberAndFile) {
  try {
    // FatalError ends the run by throwing ProgramExit, so FAIL() is reached only if it returns
    // normally.
    FatalError(platform, FatalFailure(57, "cannot write", "Pennyrol.Dex"));
    FAIL();
  } catch (const ProgramExit& exit) {
    EXPECT_EQ(exit.status, 1);
    EXPECT_EQ(exit.message, "Pennyrol: error 57: cannot write Pennyrol.Dex");
  }
}

TEST_F(Shell, FatalErrorShowsBytesOfANameAsEscapesNeverAsControlCodes) {
  try {
    // The name holds two control codes and a byte above ASCII. Each must come out as a backslash,
    // x and two capital hex digits, while printable characters such as "]0;x" stay, so a terminal
    // showing the message does not act on the name.
    FatalError(platform, FatalFailure(53, "cannot open", "\x1b]0;x\x07\x8A.Dat"));
    FAIL();
  } catch (const ProgramExit& exit) {
    EXPECT_EQ(exit.message, "Pennyrol: error 53: cannot open \\x1B]0;x\\x07\\x8A.Dat");
  }
}
