// The index file: exact record bytes, counting, appending over a torn tail,
// sorted insertion, re-sorting, rewriting, deletion, register names and the
// start-up shortcut.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include "accounts_fixture.h"
#include "base/fatal_error.h"
#include "screen/screen.h"
#include "shell/shell.h"

using AccountsFile = AccountsTest;

TEST_F(AccountsFile, InsertIntoAnEmptyIndexWritesOneExactRecord) {
  OpenIndexFile(session);
  EXPECT_EQ(session.Index.Count(), 0);
  EXPECT_EQ(Index(), "");
  std::vector<std::string> values = {"VISA", "TrustMe Bank", "Ann Smith", "4000 1234",
                                     "05/90", "2500", "800-555-0101", "800-555-0199",
                                     "open", "blue card"};
  EXPECT_EQ(InsertAccount(session, values, "21121345"), 1);
  EXPECT_EQ(session.Index.Count(), 1);
  const std::string expected =
      "VISA            "                          // Type Card, 16
      "TrustMe Bank          "                    // Issuing Bank, 22
      "Ann Smith             "                    // CardHolder, 22
      "4000 1234         "                        // Account Number, 18
      "05/90 "                                    // Expiration Date, 6
      "2500    "                                  // Credit Limit, 8
      "800-555-0101        "                      // Customer Service, 20
      "800-555-0199        "                      // Lost/Stolen, 20
      "open                "                      // DOS Password, 20
      "blue card                               "  // Comment, 40
      "21121345";                                 // Register name, 8
  ASSERT_EQ(expected.size(), 200u);
  EXPECT_EQ(Index(), expected);
  EXPECT_FALSE(Exists("Temp.Dex"));
  struct stat st;
  ASSERT_EQ(::stat("Pennyrol.Dex", &st), 0);
  EXPECT_EQ(st.st_mode & 077, 0u) << "the index holds card numbers: owner only";
}

TEST_F(AccountsFile, LongValuesAreCutToTheirFieldWidth) {
  AccountRecord record;
  record.SetField(ExpirationDateField, "05/1990");
  record.SetField(CreditLimitField, "unlimited!");
  EXPECT_EQ(record.bytes.substr(78, 14), "05/199unlimite");
  EXPECT_EQ(record.Field(CreditLimitField), "unlimite");
  EXPECT_EQ(record.bytes.size(), 200u);
}

TEST_F(AccountsFile, AnIncompleteTailIsNotCountedAndTheNextAppendOverwritesIt) {
  MakeIndex({Rec("AMEX", "00000001"), Rec("VISA", "00000002")}, std::string(50, 'x'));
  EXPECT_EQ(session.Index.Count(), 2);  // 450 bytes
  session.CurrentRecord.bytes = Rec("ZZZ", "00000003");
  WriteAccount(session, 3);
  EXPECT_EQ(Index(), Rec("AMEX", "00000001") + Rec("VISA", "00000002") + Rec("ZZZ", "00000003"));

  MakeIndex({Rec("AMEX", "00000001")}, std::string(120, 'x'));
  InsertAccount(session, {"BANK"}, "00000004");
  EXPECT_EQ(Index(), Rec("AMEX", "00000001") + Rec("BANK", "00000004"));
  EXPECT_EQ(session.Index.Count(), 2);
}

TEST_F(AccountsFile, WriteAccountChangesOnlyItsRecord) {
  MakeIndex({Rec("AMEX", "00000001"), Rec("VISA", "00000002")});
  ReadAccount(session, 2);
  EXPECT_EQ(session.CurrentRecord.bytes, Rec("VISA", "00000002"));
  session.CurrentRecord.SetField(CommentField, "new");
  WriteAccount(session, 2);
  EXPECT_EQ(Index(), Rec("AMEX", "00000001") + Rec("VISA", "00000002", {"", "", "", "", "", "", "", "", "new"}));
  EXPECT_EQ(session.Index.Count(), 2);
}

TEST_F(AccountsFile, InsertionLandsAfterEqualTypeCardsAndBeforeGreaterOnes) {
  const struct { const char* typed; int position; } cases[] = {
      {"AMEX", 2}, {"amex", 3}, {"VIS", 2}, {"ACE", 1}, {"VISA", 3}, {"VISA ", 3}, {"Visa", 3},
  };
  for (const auto& c : cases) {
    MakeIndex({Rec("AMEX", "00000001"), Rec("VISA", "00000002")});
    EXPECT_EQ(InsertAccount(session, {c.typed}, "00000009"), c.position) << c.typed;
    std::vector<std::string> order = {Rec("AMEX", "00000001"), Rec("VISA", "00000002")};
    order.insert(order.begin() + (c.position - 1), Rec(c.typed, "00000009"));
    EXPECT_EQ(Index(), order[0] + order[1] + order[2]) << c.typed;
    EXPECT_EQ(session.CurrentRecord.bytes, Rec(c.typed, "00000009")) << c.typed;
  }
}

TEST_F(AccountsFile, RewriteCopiesTheListedRecordsInOrderAndLeavesNoTemp) {
  MakeIndex({Rec("A", "00000001"), Rec("B", "00000002"), Rec("C", "00000003")});
  RewriteIndex(session, {2, 3, 1});
  EXPECT_EQ(Index(), Rec("B", "00000002") + Rec("C", "00000003") + Rec("A", "00000001"));
  EXPECT_EQ(session.Index.Count(), 3);
  EXPECT_EQ(FolderListing(), std::vector<std::string>{"Pennyrol.Dex"});
}

TEST_F(AccountsFile, ResortOrdersByStoredTypeCardKeepingEqualOnesInFileOrder) {
  MakeIndex({Rec("VISA", "00000001"), Rec("Visa", "00000002"), Rec("AMEX", "00000003"),
             Rec("VIS", "00000004"), Rec("AMEX", "00000005"), Rec("\x80uro", "00000006")});
  ResortIndex(session);
  EXPECT_EQ(Index(), Rec("AMEX", "00000003") + Rec("AMEX", "00000005") + Rec("VIS", "00000004") +
                         Rec("VISA", "00000001") + Rec("Visa", "00000002") +
                         Rec("\x80uro", "00000006"));
  EXPECT_FALSE(Exists("Temp.Dex"));
}

TEST_F(AccountsFile, ALeftOverTempFileIsHarmlessAtTheNextStart) {
  WriteFileBytes("Pennyrol.Dex", Rec("AMEX", "00000001"));
  WriteFileBytes("Temp.Dex", "half a rewri");
  OpenIndexFile(session);
  EXPECT_EQ(session.Index.Count(), 1);
  EXPECT_EQ(Index(), Rec("AMEX", "00000001"));
  EXPECT_FALSE(Exists("Temp.Dex"));
}

TEST_F(AccountsFile, ReadingPastTheEndEndsTheRunWithError62) {
  MakeIndex({Rec("AMEX", "00000001")});
  int status = Run([&] { ReadAccount(session, 2); });
  EXPECT_EQ(status, 1);
  WriteFileBytes("Pennyrol.Dex", "");  // shortened behind the program's back
  try {
    ReadAccount(session, 1);
    FAIL() << "a vanished record must end the run";
  } catch (const FatalFailure& failure) {
    EXPECT_NE(failure.Report().find("62"), std::string::npos) << failure.Report();
  }
}

// ---- Deletion.

TEST_F(AccountsFile, DeletingTheThirdOfFiveKeepsTheOthersAndShowsTheOneBefore) {
  std::vector<std::string> r;
  for (int i = 1; i <= 5; ++i) r.push_back(Rec(std::string(1, char('A' + i - 1)), "0000000" + std::to_string(i)));
  MakeIndex(r);
  WriteFileBytes("00000003.Dat", "register");
  WriteFileBytes("00000004.Dat", "register");
  session.CurrentAccount = 3;
  ReadAccount(session, 3);
  EXPECT_FALSE(DeleteAccount(session));  // no redraw
  EXPECT_EQ(Index(), r[0] + r[1] + r[3] + r[4]);
  EXPECT_EQ(session.Index.Count(), 4);
  EXPECT_EQ(session.CurrentAccount, 2);
  EXPECT_EQ(FolderListing(), (std::vector<std::string>{"00000004.Dat", "Pennyrol.Dex"}));
}

TEST_F(AccountsFile, DeletingTheFirstOfThreeShowsTheFollowingOne) {
  MakeIndex({Rec("A", "00000001"), Rec("B", "00000002"), Rec("C", "00000003")});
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
  MakeIndex({Rec("Killed", "00000001"), Rec("Killed cards", "00000002"), Rec("VISA", "00000003")});
  session.CurrentAccount = 3;
  ReadAccount(session, 3);
  DeleteAccount(session);
  EXPECT_EQ(Index(), Rec("Killed", "00000001") + Rec("Killed cards", "00000002"));
}

TEST_F(AccountsFile, DeletionTouchesNoFileOutsideThePlainNamesOfTheFolder) {
  ASSERT_EQ(::mkdir("sub", 0700), 0);
  WriteFileBytes("sub/x.Dat", "keep");
  WriteFileBytes(".Dat", "keep");
  MakeIndex({Rec("A", "sub/x"), Rec("B", ""), Rec("C", std::string("ab\x01", 3)), Rec("D", "..")});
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
  WriteFileBytes("21121345.Dat", "");
  EXPECT_EQ(NewRegisterName(tk(), session), "21121346");
  MakeIndex({Rec("A", "21121346"), Rec("B", "21121347")});
  EXPECT_EQ(NewRegisterName(tk(), session), "21121348");
  platform.clock = {1991, 3, 5, 0, 7, 9};
  EXPECT_EQ(NewRegisterName(tk(), session), "05030709");
}

TEST_F(AccountsFile, RegisterNameWrapsFromTheLastEightDigitNumberToZero) {
  platform.clock = {1990, 99, 99, 0, 99, 99};  // only the stepping is shown here
  MakeIndex({Rec("A", "99999999")});
  EXPECT_EQ(NewRegisterName(tk(), session), "00000000");
}

// ---- The start-up shortcut.

TEST_F(AccountsFile, ShortcutOpensTheFirstAccountWhosePasswordFieldHoldsTheText) {
  auto withPassword = [&](const std::string& type, const std::string& reg, const std::string& pw) {
    return Rec(type, reg, {"", "", "", "", "", "", "", pw});
  };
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
  for (const auto& c : cases) {
    std::vector<std::string> records;
    for (size_t i = 0; i < c.passwords.size(); ++i)
      records.push_back(withPassword("T", "0000000" + std::to_string(i + 1), c.passwords[i]));
    MakeIndex(records);
    session.RegisterFileName.clear();
    ClearSounds();
    EXPECT_EQ(OpenAccountFromCommandLine(tk(), session, c.text),
              c.opened.empty() ? Outcome::Closed : Outcome::OpenRegister)
        << "text '" << c.text << "'";
    EXPECT_EQ(session.RegisterFileName, c.opened) << "text '" << c.text << "'";
    if (c.opened.empty()) {
      EXPECT_EQ(SoundNames(), std::vector<std::string>{}) << c.text;
    }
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
  for (const std::string& name : {std::string("../x"), std::string("a\\b"), std::string("        "),
                                  std::string("ab\x1b" "c", 4), std::string("a\0b", 3)}) {
    MakeIndex({Rec("T", name, {"", "", "", "", "", "", "", "pw"})});
    ClearSounds();
    session.RegisterFileName = "before";
    EXPECT_EQ(OpenAccountFromCommandLine(tk(), session, "pw"), Outcome::Closed) << name;
    EXPECT_EQ(session.RegisterFileName, "before") << name;
    EXPECT_EQ(SoundNames(), std::vector<std::string>{"alarm"}) << name;
  }
}
