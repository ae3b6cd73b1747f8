// F1 on the program's own screens: each opens the manual at its topic, and
// the interrupted screen, field or amount goes on exactly as it was.
#include "help_fixture.h"
#include "screen/screen.h"

class ScreensHelp : public HelpTest {
 protected:
  void SetUp() override {
    HelpTest::SetUp();
    CurrentRecord = AccountRecord{};
    NumAccounts = 0;
    CurrentAccount = 0;
    LoadShippedManual();
  }

  // An index of one VISA account, opened.
  void OneAccount() {
    AccountRecord record;
    record.SetField(TypeCardField, "VISA");
    record.SetField(RegisterNameField, "21121345");
    WriteFileBytes("Pennyrol.Dex", record.bytes);
    OpenIndexFile();
  }
};

TEST_F(ScreensHelp, TheAccountIndexOpensItsTopicAndEveryF1StartsThereAgain) {
  OneAccount();
  Keys({Ext(KeyF1)});
  EXPECT_EQ(Run(AccountIndexScreen), -1);
  EXPECT_TRUE(WindowShowsShipped(147));
  EXPECT_EQ(TextAt(6, 12, 24), "The Account Index Screen");

  InitConsole();
  EnableHelpKey(true);
  Keys({Ext(KeyF1), Ext(KeyEnd), 27, Ext(KeyF1)});
  EXPECT_EQ(Run(AccountIndexScreen), -1);
  EXPECT_TRUE(WindowShowsShipped(147));
}

TEST_F(ScreensHelp, TheQuitConfirmationOpensTheQuitTopic) {
  OneAccount();
  Keys({27, Ext(KeyF1)});
  EXPECT_EQ(Run(AccountIndexScreen), -1);
  EXPECT_TRUE(WindowShowsShipped(341));
  EXPECT_EQ(TextAt(6, 12, 20), "Quitting the Program");
}

TEST_F(ScreensHelp, TheAccountFormGoesOnInTheSameFieldWithCursorAndColour) {
  OneAccount();
  Keys({Ext(KeyIns), 'V', 'I', Ext(KeyF1)});
  EXPECT_EQ(Run(AccountIndexScreen), -1);
  EXPECT_TRUE(WindowShowsShipped(162));
  EXPECT_FALSE(Console().cursorVisible);

  InitConsole();
  EnableHelpKey(true);
  Keys({Ext(KeyIns), 'V', 'I', Ext(KeyF1), Ext(KeyPgDn), 27, 'S', 'A'});
  EXPECT_EQ(Run(AccountIndexScreen), -1);
  EXPECT_EQ(TextAt(9, 30, 16), "VISA            ");
  for (int col = 30; col < 46; ++col) EXPECT_EQ(CellAttr(9, col), Attr(Blue, Cyan)) << col;
  EXPECT_EQ(Console().cursorRow, 9);
  EXPECT_EQ(Console().cursorCol, 34);
  EXPECT_TRUE(Console().cursorVisible);
  EXPECT_EQ(TextAt(5, 20, 40), "VISA, Gasoline, Department Store, etc.  ");
  EXPECT_EQ(HelpLine, 162);
}

TEST_F(ScreensHelp, AnAmountEntryGoesOnWithItsDigitsCursorAndColour) {
  HelpLine = 265;
  int64_t amount = 0;
  SetColor(Brown, Blue);
  Keys({'1', '2', Ext(KeyF1), Ext(KeyDown), 27, '5'});
  EXPECT_EQ(Run([&] { EnterNumber(18, 25, amount); }), -1);
  EXPECT_EQ(TextAt(18, 15, 11), "$      1.25");
  for (int col = 15; col <= 25; ++col) EXPECT_EQ(CellAttr(18, col), Attr(Black, Cyan)) << col;
  EXPECT_EQ(Console().cursorRow, 18);
  EXPECT_EQ(Console().cursorCol, 25);
  EXPECT_TRUE(Console().cursorVisible);
  EXPECT_EQ(HelpLine, 265);
}
