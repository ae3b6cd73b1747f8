// F1 on the program's own screens: each opens the manual at its topic, and
// the interrupted screen, field or amount goes on exactly as it was.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "accounts/accounts.h"
#include "help_fixture.h"
#include "register/register.h"
#include "screen/screen.h"
#include "shell/shell.h"
#include "storage/index_file.h"
#include "support/headless.h"

// Feeds scripted keys to the real account index, register and title page and checks what the
// console shows when the keys run out. A screen puts the manual line of its current step in
// session.HelpLine, and F1 opens the viewer there. Run gives -1 when the script ends while
// something still waits for a key, so a script ending in F1 leaves the viewer open for
// WindowShowsShipped, and one that goes on after Esc leaves the interrupted screen to be checked.
// The index and register files are written before a screen needs them.
class ScreensHelp : public HelpTest {
 protected:
  void SetUp() override {
    HelpTest::SetUp();
    LoadShippedManual();
  }

  // An index of one VISA account, opened.
  void OneAccount() {
    AccountRecord record;
    record.SetField(TypeCardField, "VISA");
    record.SetField(RegisterNameField, "21121345");
    // The index file is the bare record with nothing before it. Its register name, 21121345, is
    // the stem of the .Dat file that the register tests write.
    WriteFileBytes("Pennyrol.Dex", record.bytes);
    OpenIndexFile(session);
  }
};

TEST_F(ScreensHelp, TheAccountIndexOpensItsTopicAndEveryF1StartsThereAgain) {
  OneAccount();
  Keys({Ext(KeyF1)});
  EXPECT_EQ(Run([&] { RunAccountIndex(tk(), session); }), -1);
  EXPECT_TRUE(WindowShowsShipped(147));
  EXPECT_EQ(TextAt(6, 12, 24), "The Account Index Screen");

  // The run above stopped inside the viewer, so the console is cleared and the help key switched
  // on again before the next script.
  tk().InitConsole();
  tk().EnableHelpKey(true);
  Keys({Ext(KeyF1), Ext(KeyEnd), 27, Ext(KeyF1)});
  EXPECT_EQ(Run([&] { RunAccountIndex(tk(), session); }), -1);
  EXPECT_TRUE(WindowShowsShipped(147));
}

TEST_F(ScreensHelp, TheQuitConfirmationOpensTheQuitTopic) {
  OneAccount();
  // Esc on the index brings up the quit confirmation, and F1 is pressed there.
  Keys({27, Ext(KeyF1)});
  EXPECT_EQ(Run([&] { RunAccountIndex(tk(), session); }), -1);
  EXPECT_TRUE(WindowShowsShipped(341));
  EXPECT_EQ(TextAt(6, 12, 20), "Quitting the Program");
}

TEST_F(ScreensHelp, TheAccountFormGoesOnInTheSameFieldWithCursorAndColour) {
  OneAccount();
  Keys({Ext(KeyIns), 'V', 'I', Ext(KeyF1)});
  EXPECT_EQ(Run([&] { RunAccountIndex(tk(), session); }), -1);
  EXPECT_TRUE(WindowShowsShipped(162));
  EXPECT_FALSE(tk().Console().cursorVisible);

  tk().InitConsole();
  tk().EnableHelpKey(true);
  // PgDn moves the viewer off the topic before Esc, then S and A must complete the VI typed before
  // F1.
  Keys({Ext(KeyIns), 'V', 'I', Ext(KeyF1), Ext(KeyPgDn), 27, 'S', 'A'});
  EXPECT_EQ(Run([&] { RunAccountIndex(tk(), session); }), -1);
  EXPECT_EQ(TextAt(9, 30, 16), "VISA            ");
  for (int col = 30; col < 46; ++col) EXPECT_EQ(tk().CellAttr(9, col), Attr(Blue, Cyan)) << col;
  EXPECT_EQ(tk().Console().cursorRow, 9);
  // The field starts at column 30, so four letters put the cursor at 34.
  EXPECT_EQ(tk().Console().cursorCol, 34);
  EXPECT_TRUE(tk().Console().cursorVisible);
  EXPECT_EQ(TextAt(5, 20, 40), "VISA, Gasoline, Department Store, etc.  ");
  // Browsing moved the window, but the form's own topic line must stay as it was.
  EXPECT_EQ(session.HelpLine, 162);
}

namespace {

// A register of a start record and one purchase, written byte by byte.
std::string SmallRegister() {
  auto record = [](const std::string& date, const std::string& type, const std::string& description,
                   int64_t amount, int64_t balance) {
    std::string bytes = date + type + description;
    // Date (8), type (4) and description fill 48 bytes: "Gas" ends at byte 15 and gets 33 blanks.
    // The two amounts make the record 64 bytes.
    bytes.resize(48, ' ');
    for (int64_t value : {amount, balance})
      for (int i = 0; i < 8; ++i)
        bytes += static_cast<char>((static_cast<uint64_t>(value) >> (8 * i)) & 0xFF);
    return bytes;
  };
  return record("12-01-90", "\xFA\xFA\xFA\xFA", "*** Start of Electronic Register ***", 0, 0) +
         record("12-05-90", "PURC", "Gas", -1234, -1234);
}

}  // namespace

TEST_F(ScreensHelp, EveryScreenAndStepOpensItsOwnTopic) {
  OneAccount();
  WriteFileBytes("21121345.Dat", SmallRegister());
  session.TodayText = "12-21-90";
  const int F1 = Ext(KeyF1);
  // clang-format off
  const struct { const char* where; bool onRegister; std::vector<int> keys; int top; } cases[] = {
      {"account index", false, {F1}, 147},
      {"adding an account", false, {Ext(KeyIns), F1}, 162},
      {"modifying an account", false, {Ext(KeyF4), F1}, 177},
      {"deleting an account", false, {Ext(KeyDel), F1}, 192},
      {"quit confirmation", false, {27, F1}, 341},
      {"register screen", true, {F1}, 207},
      {"type glossary", true, {Ext(KeyF8), F1}, 207},
      {"date of a new transaction", true, {Ext(KeyIns), F1}, 237},
      {"its type", true, {Ext(KeyIns), 13, F1}, 244},
      {"its description", true, {Ext(KeyIns), 13, 13, F1}, 251},
      {"its amount", true, {Ext(KeyIns), 13, 13, 13, F1}, 265},
      {"modifying a transaction", true, {Ext(KeyF4), F1}, 280},
      {"its new value", true, {Ext(KeyF4), 13, F1}, 280},
      {"deleting a transaction", true, {Ext(KeyDel), F1}, 295},
      {"print options", true, {Ext(KeyF2), F1}, 310},
      {"printer prompt", true, {Ext(KeyF2), 13, F1}, 310},
      {"search options", true, {Ext(KeyF6), F1}, 325},
      {"search value", true, {Ext(KeyF6), 13, F1}, 325},
      {"cards overview", false, {Ext(KeyF3), F1}, 357},
      {"its printer prompt", false, {Ext(KeyF3), Ext(KeyF2), F1}, 357},
      {"a register from the overview", false, {Ext(KeyF3), 13, F1}, 207},
      {"monthly picture", true, {Ext(KeyF3), F1}, 377},
      {"its printer prompt", true, {Ext(KeyF3), Ext(KeyF2), F1}, 377},
  };
  // clang-format on
  for (const auto& c : cases) {
    // Each case starts afresh, because the one before it ended inside the viewer, perhaps deep in
    // a form or prompt.
    tk().InitConsole();
    tk().EnableHelpKey(true);
    session.CurrentAccount = 0;
    OpenIndexFile(session);
    for (int key : c.keys) Keys({key});
    if (c.onRegister) {
      // Register cases skip the index screen, so the account and file name it would have chosen
      // are set by hand.
      ReadAccount(session, 1);
      session.RegisterFileName = "21121345.Dat";
      EXPECT_EQ(Run([&] { RegisterScreen(tk(), session); }), -1) << c.where;
    } else {
      EXPECT_EQ(Run([&] { RunAccountIndex(tk(), session); }), -1) << c.where;
    }
    EXPECT_TRUE(WindowShowsShipped(c.top)) << c.where << ": " << TextAt(6, 12, 40);
    EXPECT_EQ(platform.PendingKeys(), 0u) << c.where;
  }
  // The register runs were cut off inside RegisterScreen, so the test closes the file itself.
  session.Register.Close();
}

TEST_F(ScreensHelp, TheTitlePageOpensTheIntroduction) {
  Keys({Ext(KeyF1)});
  EXPECT_EQ(Run([&] { TitlePage(tk(), session); }), -1);
  EXPECT_TRUE(WindowShowsShipped(1));
}

TEST_F(ScreensHelp, TheAmountOfANewTransactionGoesOnWithItsDigitsCursorAndColour) {
  OneAccount();
  WriteFileBytes("21121345.Dat", SmallRegister());
  session.TodayText = "12-21-90";
  ReadAccount(session, 1);
  session.RegisterFileName = "21121345.Dat";
  // Two Enters pass the date and type, and Enter after Gas reaches the amount. Digits come in from
  // the right: 1 and 2 make 0.12, and the 5 typed after the viewer closes makes 1.25.
  Keys({Ext(KeyIns), 13, 13, 'G', 'a', 's', 13, '1', '2', Ext(KeyF1), Ext(KeyDown), 27, '5'});
  EXPECT_EQ(Run([&] { RegisterScreen(tk(), session); }), -1);
  EXPECT_EQ(TextAt(18, 15, 11), "$      1.25");
  for (int col = 15; col <= 25; ++col) EXPECT_EQ(tk().CellAttr(18, col), Attr(Black, Cyan)) << col;
  EXPECT_EQ(tk().Console().cursorRow, 18);
  EXPECT_EQ(tk().Console().cursorCol, 25);
  EXPECT_TRUE(tk().Console().cursorVisible);
  EXPECT_EQ(session.HelpLine, 265);
  EXPECT_EQ(TextAt(15, 15, 3), "Gas");
  session.Register.Close();
}
