// The account module over the index file: deletion with the register,
// register names and the start-up shortcut.
#include <sys/stat.h>
#include <cstddef>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "accounts/accounts.h"
#include "accounts_fixture.h"
#include "screen/screen.h"
#include "shell/shell.h"

using AccountsFile = AccountsTest;

// ---- Deletion.

TEST_F(AccountsFile, DeletingTheThirdOfFiveKeepsTheOthersAndShowsTheOneBefore) {
  std::vector<std::string> r;
  for (int i = 1; i <= 5; ++i)
    r.push_back(Rec(std::string(1, char('A' + i - 1)), "0000000" + std::to_string(i)));
  MakeIndex(r);
  // Only registers 3 and 4 exist on disk: the first has to go with its account, the second has to
  // stay.
  WriteFileBytes("00000003.Dat", "register");
  WriteFileBytes("00000004.Dat", "register");
  session.CurrentAccount = 3;
  // DeleteAccount gets nothing but the session, so the current number and the loaded record are
  // both set to account 3 before the call.
  ReadAccount(session, 3);
  EXPECT_FALSE(DeleteAccount(session));  // no redraw
  EXPECT_EQ(Index(), r[0] + r[1] + r[3] + r[4]);
  EXPECT_EQ(session.Index.Count(), 4);
  EXPECT_EQ(session.CurrentAccount, 2);
  EXPECT_EQ(FolderListing(), (std::vector<std::string>{"00000004.Dat", "Pennyrol.Dex"}));
}

TEST_F(AccountsFile, DeletingTheFirstOfThreeShowsTheFollowingOne) {
  MakeIndex({Rec("A", "00000001"), Rec("B", "00000002"), Rec("C", "00000003")});
  // With no account before the first one, the number stays at 1 and then stands for B.
  session.CurrentAccount = 1;
  ReadAccount(session, 1);
  DeleteAccount(session);  // its register was never opened
  EXPECT_EQ(Index(), Rec("B", "00000002") + Rec("C", "00000003"));
  EXPECT_EQ(session.CurrentAccount, 1);
  EXPECT_EQ(FolderListing(), std::vector<std::string>{"Pennyrol.Dex"});
}

TEST_F(AccountsFile, DeletingTheOnlyAccountLeavesAnEmptyFileAndAsksForARedraw) {
  MakeIndex({Rec("A", "00000001")});
  WriteFileBytes("00000001.Dat", "register");
  session.CurrentAccount = 1;
  ReadAccount(session, 1);
  EXPECT_TRUE(DeleteAccount(session));  // drawn anew
  EXPECT_EQ(session.Index.Count(), 0);
  EXPECT_TRUE(Exists("Pennyrol.Dex"));
  EXPECT_EQ(Index(), "");
  EXPECT_EQ(FolderListing(), std::vector<std::string>{"Pennyrol.Dex"});
}

TEST_F(AccountsFile, ATypeCardBeginningWithKilledIsKept) {
  // Filled with blanks, Killed begins with the same eight characters as the deletion marker of the
  // register file, so a deletion that picked records by such a text would take record 1 along with
  // VISA.
  MakeIndex({Rec("Killed", "00000001"), Rec("Killed cards", "00000002"), Rec("VISA", "00000003")});
  session.CurrentAccount = 3;
  ReadAccount(session, 3);
  DeleteAccount(session);
  EXPECT_EQ(Index(), Rec("Killed", "00000001") + Rec("Killed cards", "00000002"));
}

TEST_F(AccountsFile, DeletionTouchesNoFileOutsideThePlainNamesOfTheFolder) {
  ASSERT_EQ(::mkdir("sub", 0700), 0);
  WriteFileBytes("sub/x.Dat", "keep");
  // An empty register name plus the extension gives just .Dat, so account B would hit this file.
  WriteFileBytes(".Dat", "keep");
  MakeIndex({Rec("A", "sub/x"), Rec("B", ""), Rec("C", std::string("ab\x01", 3)), Rec("D", "..")});
  // The accounts behind a deleted one move up, so deleting number 1 four times goes through all
  // four names: a path, an empty one, one with a control character and two dots. The accounts
  // leave the index while both files stay.
  for (int i = 0; i < 4; ++i) {
    session.CurrentAccount = 1;
    ReadAccount(session, 1);
    DeleteAccount(session);
  }
  EXPECT_EQ(session.Index.Count(), 0);
  EXPECT_EQ(ReadFileBytes("sub/x.Dat"), "keep");
  EXPECT_EQ(ReadFileBytes(".Dat"), "keep");
}

TEST_F(AccountsFile, ARegisterThatAnotherAccountAlsoNamesIsKept) {
  MakeIndex({Rec("A", "00000001"), Rec("B", "00000001")});
  WriteFileBytes("00000001.Dat", "shared register");
  // B still names the file after the first deletion, so it stays; the second deletion leaves no
  // account that uses it and takes the file too.
  session.CurrentAccount = 1;
  ReadAccount(session, 1);
  DeleteAccount(session);
  EXPECT_EQ(ReadFileBytes("00000001.Dat"), "shared register");
  session.CurrentAccount = 1;
  ReadAccount(session, 1);
  DeleteAccount(session);
  EXPECT_FALSE(Exists("00000001.Dat"));
}

// ---- Register names.

TEST_F(AccountsFile, RegisterNameIsDayMonthMinuteSecondSteppedPastUsedNames) {
  platform.clock = {1990, 12, 21, 11, 13, 45};
  OpenIndexFile(session);
  EXPECT_EQ(NewRegisterName(tk(), session), "21121345");
  // An existing file blocks its name even when empty, and a name in the index blocks it without a
  // file: with 45 taken on disk and 46 and 47 in the index, the next free ending is 48.
  WriteFileBytes("21121345.Dat", "");
  EXPECT_EQ(NewRegisterName(tk(), session), "21121346");
  MakeIndex({Rec("A", "21121346"), Rec("B", "21121347")});
  EXPECT_EQ(NewRegisterName(tk(), session), "21121348");
  platform.clock = {1991, 3, 5, 0, 7, 9};
  EXPECT_EQ(NewRegisterName(tk(), session), "05030709");
}

TEST_F(AccountsFile, RegisterNameWrapsFromTheLastEightDigitNumberToZero) {
  // These values spell 99999999, which the index already uses; the next number would need nine
  // digits, so the stepping goes on at zero.
  platform.clock = {1990, 99, 99, 0, 99, 99};  // only the stepping is shown here
  MakeIndex({Rec("A", "99999999")});
  EXPECT_EQ(NewRegisterName(tk(), session), "00000000");
}

// ---- The start-up shortcut.

TEST_F(AccountsFile, ShortcutOpensTheFirstAccountWhosePasswordFieldHoldsTheText) {
  auto withPassword = [&](const std::string& type, const std::string& reg, const std::string& pw) {
    return Rec(type, reg, {"", "", "", "", "", "", "", pw});
  };
  // clang-format off
  const struct { std::vector<std::string> passwords; std::string text; std::string opened; } cases[] = {
      {{"Secret"}, "cre", "00000001.Dat"},                    // part, other case
      {{"Secret"}, "SECRET", "00000001.Dat"},
      {{"Secret"}, "secret ", "00000001.Dat"},                // the blank fill matches
      {{"Secret"}, "secretx", ""},                            // one more character
      {{std::string(20, 'k')}, "k ", ""},                     // no blank in a full field
      {{"Secret"}, std::string(21, ' '), ""},                 // blank-only counts as empty
      {{""}, std::string(20, ' '), ""},
      {{""}, std::string(21, 'a'), ""},                       // longer than the field
      {{"none", "main card", "card"}, "CARD", "00000002.Dat"},  // first in file order
      {{"\x84pfel"}, "\x8E" "PF", "00000001.Dat"},            // code page 437 letters
  };
  // clang-format on
  for (const auto& c : cases) {
    // Registers are numbered from 1 in file order, so the name opened tells which account matched:
    // CARD is part of both "main card" and "card", and 00000002 shows that the earlier one wins.
    std::vector<std::string> records;
    for (size_t i = 0; i < c.passwords.size(); ++i)
      records.push_back(withPassword("T", "0000000" + std::to_string(i + 1), c.passwords[i]));
    MakeIndex(records);
    // Cleared, or the name from an earlier case could pass for the result of this one.
    session.RegisterFileName.clear();
    ClearSounds();
    EXPECT_EQ(OpenAccountFromCommandLine(tk(), session, c.text),
              c.opened.empty() ? Outcome::Closed : Outcome::OpenRegister)
        << "text '" << c.text << "'";
    EXPECT_EQ(session.RegisterFileName, c.opened) << "text '" << c.text << "'";
    if (c.opened.empty()) { EXPECT_EQ(SoundNames(), std::vector<std::string>{}) << c.text; }
  }
}

TEST_F(AccountsFile, ShortcutAtStartUpShowsTheRegisterFirstAndThenTheIndexAtItsFirstAccount) {
  MakeIndex({Rec("AMEX", "00000001", {"", "", "1111", "", "", "", "", "plain"}),
             Rec("VISA", "00000002", {"", "", "4000", "", "", "", "", "secret"})});
  auto rowsHold = [&](const std::string& text) {
    for (int row = 1; row <= 25; ++row)
      if (RowText(row).find(text) != std::string::npos) return true;
    return false;
  };
  Keys({' '});  // past the title page
  // The script ends while the register is shown, so this run catches the screen before the index;
  // the second run adds Esc to get past it.
  EXPECT_EQ(Run([&] { StartupSequence(tk(), session, "SECRET"); }), -1);
  EXPECT_TRUE(rowsHold("VISA Account, #4000"));
  EXPECT_NE(TextAt(2, 35, 13), "Account Index");

  Keys({' ', 27});  // Esc leaves the new register's first question
  EXPECT_EQ(Run([&] { StartupSequence(tk(), session, "SECRET"); }), -1);
  EXPECT_EQ(session.RegisterFileName, "00000002.Dat");
  EXPECT_EQ(TextAt(2, 35, 13), "Account Index");
  EXPECT_EQ(TextAt(9, 61, 10), "  1 of   2");
  EXPECT_EQ(TextAt(9, 30, 4), "AMEX");
}

TEST_F(AccountsFile, ShortcutIsIgnoredWithoutAccounts) {
  OpenIndexFile(session);
  EXPECT_EQ(OpenAccountFromCommandLine(tk(), session, "anything"), Outcome::Closed);
  EXPECT_EQ(session.RegisterFileName, "");
  EXPECT_EQ(Index(), "");
}

TEST_F(AccountsFile, ARegisterNameThatIsNotAPlainFileNameIsRefused) {
  // The explicit length keeps the zero byte in the last name, at which a plain literal would end.
  // \x1b stands apart from c because c is a hex digit and would be read into the escape.
  for (const std::string& name : {std::string("../x"), std::string("a\\b"), std::string("        "),
                                  std::string("ab\x1b"
                                              "c",
                                              4),
                                  std::string("a\0b", 3)}) {
    // The password matches, so only the register name can cause the refusal.
    MakeIndex({Rec("T", name, {"", "", "", "", "", "", "", "pw"})});
    ClearSounds();
    session.RegisterFileName = "before";
    EXPECT_EQ(OpenAccountFromCommandLine(tk(), session, "pw"), Outcome::Closed) << name;
    EXPECT_EQ(session.RegisterFileName, "before") << name;
    // The alarm sets this refusal apart from a text that finds no account, which makes no sound.
    EXPECT_EQ(SoundNames(), std::vector<std::string>{"alarm"}) << name;
  }
}
