// The account index screen: its frame, the counter, browsing with clicks,
// the no-accounts state, the delete and quit confirmations.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "accounts_fixture.h"
#include "platform/platform.h"
#include "screen/screen.h"
#include "shell/shell.h"
#include "storage/index_file.h"
#include "support/headless.h"

namespace {
// Drives the account index screen with queued keys and compares what is left on the text screen,
// in the session, among the sounds and in the test folder. A test lays down an index, queues keys
// with Keys and calls RunIndex, which is expected to give -1 when the keys run out before a quit
// and 0 after one. Since a run stops where its keys end, a question can be inspected while it is
// still open. The session carries over between the runs of one test, so CurrentAccount persists
// and the order of the steps matters.
const std::string kShade(1, '\xB1');
}  // namespace

class AccountsScreen : public AccountsTest {
 protected:
  // An index of n accounts "CARD1".. with their own comments.
  void MakeAccounts(int n) {
    // Rec takes the card name, the register name and then nine details in the order of the labels
    // on screen, so eight blanks come before the Comment.
    std::vector<std::string> records;
    for (int i = 1; i <= n; ++i)
      records.push_back(Rec("CARD" + std::to_string(i), "0000000" + std::to_string(i),
                            {"", "", "", "", "", "", "", "", "comment " + std::to_string(i)}));
    MakeIndex(records);
  }

  // Ten columns hold the whole counter: three for the number, four for " of " and three for the
  // total, as in "  3 of  12".
  std::string Counter() const { return TextAt(9, 61, 10); }

  bool SameScreen(const TextScreen& a) {
    // Compares 2000 cells, 25 rows of 80, in one run over the array. The cursor is kept outside
    // the cells, so a moved cursor does not count as a difference.
    return std::equal(&a.cells[0][0], &a.cells[0][0] + 2000, &tk().Console().cells[0][0]);
  }
};

TEST_F(AccountsScreen, FrameLadderCounterCellAndLabels) {
  MakeIndex(
      {Rec("VISA", "00000001",
           {"TrustMe Bank", "Ann", "4000", "05/90", "2500", "555-0101", "555-0199", "pw", "blue card"})});
  EXPECT_EQ(RunIndex(), -1);
  EXPECT_EQ(TextAt(2, 35, 13), "Account Index");
  EXPECT_EQ(tk().CellAttr(2, 35), Attr(LightCyan, Magenta));
  EXPECT_EQ(TextAt(7, 8, 3), "\xC9\xCD\xCD");
  EXPECT_EQ(tk().CellAttr(7, 8), Attr(Cyan, Blue));
  for (int row = 8; row <= 19; ++row) {
    EXPECT_EQ(TextAt(row, 8, 2), "\xC7\xC4") << row;
    EXPECT_EQ(TextAt(row, 73, 3), "\xC4\xC4\xB6") << row;
    EXPECT_EQ(tk().CellAttr(row, 75), Attr(Cyan, Blue)) << row;
  }
  EXPECT_EQ(TextAt(20, 75, 1), "\xBC");
  EXPECT_EQ(tk().CellChar(8, 10), 0xC9);
  EXPECT_EQ(tk().CellAttr(8, 10), Attr(Cyan, Brown));
  EXPECT_EQ(tk().CellChar(8, 59), 0xCB);
  EXPECT_EQ(tk().CellChar(9, 59), 0xBA);
  const std::string rule(12, '\xCD');
  // The counter cell hangs in the corner of the inner box: 1 + 12 + 1 columns from 59 put the
  // right-hand joint at column 72, just before the rung that starts at 73.
  EXPECT_EQ(TextAt(10, 59, 14), "\xC8" + rule + "\xB9");
  EXPECT_EQ(tk().CellAttr(10, 65), Attr(Cyan, Brown));
  EXPECT_EQ(tk().CellAttr(20, 73), Attr(Gray, Black));  // the inner box's shadow over the ladder

  // clang-format off
  const char* labels[10] = {"       Type Card:", "Issuing Bank/Co.:", "      CardHolder:",
                            "  Account Number:", " Expiration Date:", "    Credit Limit:",
                            "Customer Service:", "Lost/Stolen Card:", "    DOS Password:",
                            "         Comment:"};
  // clang-format on
  const char* values[10] = {"VISA            ",
                            "TrustMe Bank          ",
                            "Ann                   ",
                            "4000              ",
                            "05/90 ",
                            "2500    ",
                            "555-0101            ",
                            "555-0199            ",
                            "pw                  ",
                            "blue card                               "};
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(TextAt(9 + i, 12, 17), labels[i]) << i;
    EXPECT_EQ(tk().CellAttr(9 + i, 12), Attr(Black, Brown)) << i;
    std::string value = values[i];
    // The expected values carry their padding, so the comparison covers the full width of the
    // field: VISA is followed by 12 blanks up to 16 columns.
    EXPECT_EQ(TextAt(9 + i, 30, static_cast<int>(value.size())), value) << i;
    EXPECT_EQ(tk().CellAttr(9 + i, 30), Attr(Blue, Brown)) << i;
  }
  EXPECT_EQ(Counter(), "  1 of   1");
  EXPECT_EQ(tk().CellAttr(9, 61), Attr(Black, Brown));
  EXPECT_EQ(session.HelpLine, 147);

  // clang-format off
  const struct { int col; std::string key, text; } keyLabels[] = {
      {2, "\x18\x19", "Browse"}, {16, "\x11\xD9", "Select"}, {30, "Ins", "Add"},
      {41, "F4", "Modify"},      {54, "Del", "Delete"},      {68, "Esc", "Quit"},
  };
  // clang-format on
  for (const auto& label : keyLabels) {
    // Each label is a key box and a text box with two bars apiece, hence the 4: for Esc and Quit 3
    // + 4 + 4 = 11 columns, from 68 to 78.
    EXPECT_EQ(TextAt(23, label.col, static_cast<int>(label.key.size() + label.text.size()) + 4),
              "\xBA" + label.key + "\xBA\xBA" + label.text + "\xBA")
        << label.text;
  }
}

TEST_F(AccountsScreen, FirstStartShowsTheNoAccountsBoxAndEscQuitsAtOnce) {
  EXPECT_EQ(RunIndex(), -1);
  EXPECT_EQ(TextAt(9, 12, 17), "       Type Card:");
  EXPECT_EQ(TextAt(11, 20, 2), "\xC9\xCD");
  EXPECT_EQ(tk().CellAttr(11, 20), Attr(Black, Red));
  EXPECT_EQ(TextAt(12, 22, 32), "There are no accounts on file...");
  EXPECT_EQ(tk().CellAttr(12, 22), Attr(Yellow, Red));
  EXPECT_EQ(tk().CellAttr(14, 25), Attr(Gray, Black));
  // The literals are split because a hex escape takes in the hex digits that follow it: \xBA
  // directly before the A of Add or the E of Esc would be read as one longer code.
  EXPECT_EQ(TextAt(23, 2, 26),
            "\xBAIns\xBA\xBA"
            "Add Account to File\xBA");
  EXPECT_EQ(TextAt(23, 60, 19),
            "\xBA"
            "Esc\xBA\xBA"
            "Quit Program\xBA");
  EXPECT_EQ(TextAt(23, 30, 5), kShade + kShade + kShade + kShade + kShade);  // no other labels
  EXPECT_EQ(TextAt(9, 61, 10), std::string(10, ' '));
  EXPECT_EQ(SoundsWithoutTicks(), std::vector<std::string>{"click"});
  EXPECT_EQ(session.HelpLine, 1);  // the state leaves the title page's topic

  // Without accounts neither a letter nor a browsing key does anything, and Esc ends the run
  // without asking for a Y.
  Keys({'x', Ext(KeyDown), 27});
  EXPECT_EQ(RunIndex(), 0);  // no quit question
  EXPECT_FALSE(Exists("Pennyrol.Dex"));
}

TEST_F(AccountsScreen, OneAccountOnlyClicksAtEveryBrowsingKey) {
  MakeAccounts(1);
  Keys({Ext(KeyDown), Ext(KeyUp), Ext(KeyHome), Ext(KeyEnd), ' '});
  EXPECT_EQ(RunIndex(), -1);
  EXPECT_EQ(SoundsWithoutTicks(), std::vector<std::string>(5, "click"));
  EXPECT_EQ(Counter(), "  1 of   1");
}

TEST_F(AccountsScreen, BrowsingMovesWithinTheIndexAndShowsEachAccountFullWidth) {
  MakeIndex({Rec("AMEX", "00000001", {"", "", "", "", "", "", "", "", std::string(40, 'L')}),
             Rec("BANK", "00000002", {"", "", "", "", "", "", "", "", "short"}), Rec("CARD3", "00000003"),
             Rec("CARD4", "00000004"), Rec("CARD5", "00000005")});
  Keys({Ext(KeyDown)});
  EXPECT_EQ(RunIndex(), -1);
  EXPECT_EQ(Counter(), "  2 of   5");
  EXPECT_EQ(TextAt(18, 30, 40), "short" + std::string(35, ' '));  // covers the longer one
  EXPECT_EQ(TextAt(9, 30, 16), "BANK            ");

  ClearSounds();
  // From account 2 the first blank moves on and End goes to 5; the second blank and the second End
  // find nothing further, which makes the two clicks.
  Keys({' ', Ext(KeyEnd), ' ', Ext(KeyEnd)});
  EXPECT_EQ(RunIndex(), -1);  // CurrentAccount is kept across the redraw
  EXPECT_EQ(Counter(), "  5 of   5");
  EXPECT_EQ(SoundsWithoutTicks(), (std::vector<std::string>{"click", "click"}));

  ClearSounds();
  // Home goes from 5 to 1, Up and the second Home click there, and two Downs end at 3.
  Keys({Ext(KeyHome), Ext(KeyUp), Ext(KeyHome), Ext(KeyDown), Ext(KeyDown)});
  EXPECT_EQ(RunIndex(), -1);
  EXPECT_EQ(Counter(), "  3 of   5");
  EXPECT_EQ(TextAt(9, 30, 16), "CARD3           ");
  EXPECT_EQ(SoundsWithoutTicks(), (std::vector<std::string>{"click", "click"}));
}

TEST_F(AccountsScreen, CounterRightAlignsBothNumbersInThreePlaces) {
  MakeAccounts(12);
  session.CurrentAccount = 3;
  EXPECT_EQ(RunIndex(), -1);
  EXPECT_EQ(Counter(), "  3 of  12");
}

TEST_F(AccountsScreen, DeleteQuestionReadsUntilYOrNInEitherCase) {
  MakeAccounts(3);
  session.CurrentAccount = 2;
  EXPECT_EQ(RunIndex(), -1);
  TextScreen before = tk().Console();

  Keys({Ext(KeyDel)});
  EXPECT_EQ(RunIndex(), -1);
  EXPECT_EQ(session.HelpLine, 192);
  EXPECT_EQ(TextAt(20, 16, 50), "Delete this account forever--  Are you SURE?   y/n");
  EXPECT_EQ(tk().CellAttr(20, 16), Attr(Cyan, Red));
  // The colours are checked where the parts of the question start: column 16 for the sentence, 16
  // + 31 = 47 for "Are you SURE?" and 16 + 47 = 63 for "y/n".
  EXPECT_EQ(tk().CellAttr(20, 47), Attr(Yellow, Red));
  EXPECT_EQ(tk().CellAttr(20, 63), Attr(Black, Red));
  EXPECT_EQ(TextAt(19, 14, 1), "\xC9");
  EXPECT_EQ(TextAt(21, 67, 1), "\xBC");
  EXPECT_EQ(tk().CellAttr(22, 20), Attr(Gray, Black));
  EXPECT_EQ(TextAt(23, 2, 4), kShade + kShade + kShade + kShade);  // labels gone
  EXPECT_EQ(tk().Console().cursorRow, 20);
  EXPECT_EQ(tk().Console().cursorCol, 64);

  // The x is passed over and the question stays open until N. After that the earlier screen must
  // be back cell for cell, the key labels included.
  Keys({Ext(KeyDel), 'x', 'N'});
  EXPECT_EQ(RunIndex(), -1);
  EXPECT_TRUE(SameScreen(before));
  EXPECT_EQ(session.Index.Count(), 3);

  Keys({Ext(KeyDel), 'x', 'Y'});
  EXPECT_EQ(RunIndex(), -1);
  EXPECT_EQ(session.Index.Count(), 2);
  EXPECT_EQ(Counter(), "  1 of   2");
  EXPECT_EQ(TextAt(9, 30, 5), "CARD1");
  EXPECT_EQ(TextAt(23, 54, 5),
            "\xBA"
            "Del\xBA");
  // CARD3 moves up in the file but keeps its register name 00000003. Names are not renumbered,
  // since they tie an account to its register file.
  EXPECT_EQ(Index(), Rec("CARD1", "00000001", {"", "", "", "", "", "", "", "", "comment 1"}) +
                         Rec("CARD3", "00000003", {"", "", "", "", "", "", "", "", "comment 3"}));
}

TEST_F(AccountsScreen, DeletingTheOnlyAccountReturnsToTheNoAccountsState) {
  MakeAccounts(1);
  WriteFileBytes("00000001.Dat", "register");
  Keys({Ext(KeyDel), 'y'});
  EXPECT_EQ(RunIndex(), -1);
  EXPECT_EQ(TextAt(12, 22, 32), "There are no accounts on file...");
  EXPECT_EQ(TextAt(23, 60, 19),
            "\xBA"
            "Esc\xBA\xBA"
            "Quit Program\xBA");
  EXPECT_EQ(TextAt(9, 30, 5), "     ");  // the deleted account is not shown
  // The register file went with its account, while the index, now without records, stays on disk
  // until the program is quit.
  EXPECT_EQ(FolderListing(), std::vector<std::string>{"Pennyrol.Dex"});
  Keys({27});
  EXPECT_EQ(Run([&] { RunAccountIndex(tk(), session); }), 0);
  EXPECT_FALSE(Exists("Pennyrol.Dex"));
}

TEST_F(AccountsScreen, QuitQuestionClicksAndOnlyYEndsTheRun) {
  MakeAccounts(2);
  EXPECT_EQ(RunIndex(), -1);
  TextScreen before = tk().Console();
  ClearSounds();
  Keys({27});
  EXPECT_EQ(RunIndex(), -1);
  EXPECT_EQ(session.HelpLine, 341);
  EXPECT_EQ(SoundsWithoutTicks(), std::vector<std::string>{"click"});
  EXPECT_EQ(TextAt(13, 22, 35), "Quit Program-   Are you sure?   y/n");
  EXPECT_EQ(tk().CellAttr(13, 22), Attr(Black, White));
  EXPECT_EQ(tk().CellAttr(13, 38), Attr(Red, White));
  EXPECT_EQ(tk().CellAttr(13, 54), Attr(Brown, White));
  EXPECT_EQ(TextAt(12, 20, 1), "\xC9");
  EXPECT_EQ(TextAt(14, 58, 1), "\xBC");

  Keys({27, 'q', 27, 'n'});
  EXPECT_EQ(RunIndex(), -1);
  EXPECT_TRUE(SameScreen(before));

  Keys({27, 'Y'});
  EXPECT_EQ(RunIndex(), 0);
  EXPECT_TRUE(Exists("Pennyrol.Dex"));  // kept: it has accounts
  EXPECT_EQ(Index().size(), 400u);
}

TEST_F(AccountsScreen, EnterOpensTheShownRegisterAndTheIndexIsDrawnAgain) {
  MakeAccounts(3);
  session.CurrentAccount = 2;
  Keys({13, 27});  // Esc leaves the new register's first question
  EXPECT_EQ(RunIndex(), -1);
  EXPECT_EQ(session.RegisterFileName, "00000002.Dat");
  EXPECT_EQ(Counter(), "  2 of   3");
  EXPECT_EQ(TextAt(2, 35, 13), "Account Index");
}

TEST_F(AccountsScreen, EnterOnAnAccountWithAnUnsafeRegisterNameOnlyAlarms) {
  // The register name is used to build a file name, as 00000002 gives 00000002.Dat above. One with
  // dots and slashes must be turned down before RegisterFileName is set, so that stays empty.
  MakeIndex({Rec("A", "../../x")});
  Keys({13});
  EXPECT_EQ(RunIndex(), -1);
  EXPECT_EQ(session.RegisterFileName, "");
  EXPECT_EQ(SoundsWithoutTicks(), std::vector<std::string>{"alarm"});
}

TEST_F(AccountsScreen, AddingIsRefusedWhenTheIndexIsFull) {
  std::string bytes;
  // Just the number of records matters here, so all are alike. The counter below shows the limit
  // as 999, the most its three places can hold.
  for (int i = 0; i < kMaxAccounts; ++i) bytes += Rec("CARD", "00000001");
  WriteFileBytes("Pennyrol.Dex", bytes);
  Keys({Ext(KeyIns)});
  EXPECT_EQ(RunIndex(), -1);
  EXPECT_EQ(SoundsWithoutTicks(), std::vector<std::string>{"alarm"});
  EXPECT_EQ(Counter(), "  1 of 999");
  EXPECT_EQ(Index(), bytes);
}

TEST_F(AccountsScreen, F1InsideEachCommandOpensItsOwnTopic) {
  MakeAccounts(2);
  const struct {
    int key;
    int16_t line;
  } cases[] = {
      {0, 147}, {Ext(KeyIns), 162}, {Ext(KeyF4), 177}, {Ext(KeyDel), 192}, {27, 341},
  };
  int16_t helpLineSeen = 0;
  // A stand-in help viewer that only notes the topic it was opened at.
  tk().SetHelpHandler([&] { helpLineSeen = session.HelpLine; });
  tk().EnableHelpKey(true);
  for (const auto& c : cases) {
    // Cleared for each case, so a topic noted in the round before cannot pass for this one.
    helpLineSeen = 0;
    if (c.key != 0) Keys({c.key});
    Keys({Ext(KeyF1)});
    EXPECT_EQ(RunIndex(), -1);
    EXPECT_EQ(helpLineSeen, c.line) << c.key;
  }
  tk().EnableHelpKey(false);
  // The handler refers to the local helpLineSeen, so it is taken off before the test returns.
  tk().SetHelpHandler(nullptr);
}
