// The register file: record bytes, counting, date keys and stored dates,
// placement of new records, the re-sort, amount changes, deletion, the
// rewrite through "Temp.Dat" and the refusal of balances out of range.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "register/register_fixture.h"
#include "screen/screen.h"
#include "storage/register_file.h"

using RegisterFile = RegisterTest;

TEST_F(RegisterFile, RecordsEncodeToTheirExactBytesAndBack) {
  // A record is 64 bytes: date 8, type 4, description 36, then amount and balance as 8-byte two's
  // complement numbers, lowest byte first. -12550 is ...FFCEFA in hex, so it is stored as FA CE
  // and six FF bytes.
  TransactionRecord record;
  record.date = "12-25-90";
  record.type = "PURC";
  record.description = "Gas";
  record.amount = -12550;
  record.balance = INT64_MIN;
  // The balance literal needs its explicit length of 8, since its first zero byte would otherwise
  // end the string. The amount holds no zero byte and needs none.
  const std::string expected = std::string("12-25-90PURCGas") + std::string(33, ' ') +
                               "\xFA\xCE\xFF\xFF\xFF\xFF\xFF\xFF" +
                               std::string("\x00\x00\x00\x00\x00\x00\x00\x80", 8);
  ASSERT_EQ(record.Encode(), expected);
  TransactionRecord back = TransactionRecord::Decode(expected);
  // Decode keeps the padding: the description comes back 36 characters long, not as "Gas".
  EXPECT_EQ(back.description, Pad("Gas", 36));
  EXPECT_EQ(back.amount, -12550);
  EXPECT_EQ(back.balance, INT64_MIN);
  EXPECT_EQ(back.Encode(), expected);

  // Any byte is data: a record of 0xFF bytes reads as -1 amounts and
  // keeps its text bytes.
  TransactionRecord odd = TransactionRecord::Decode(std::string(64, '\xFF'));
  EXPECT_EQ(odd.amount, -1);
  EXPECT_EQ(odd.date, std::string(8, '\xFF'));
  EXPECT_EQ(odd.Encode(), std::string(64, '\xFF'));
}

TEST_F(RegisterFile, OpeningCountsWholeRecordsAndCreatesAMissingFileOwnerOnly) {
  session.Register.Open(session.RegisterFileName);
  EXPECT_EQ(session.Register.Count(), 0);
  ASSERT_TRUE(Exists(kFile));
  EXPECT_EQ(File(), "");
  struct stat st;
  ASSERT_EQ(::stat(kFile, &st), 0);
  EXPECT_EQ(st.st_mode & 077, 0u) << "a register holds card data: owner only";

  // 130 bytes are two records of 64 and 2 bytes left over, which are not counted.
  MakeRegister(Numbered(2) + std::string(2, 'x'));  // 130 bytes
  WriteFileBytes("Temp.Dat", "left by a killed rewrite");
  session.Register.Open(session.RegisterFileName);
  EXPECT_EQ(session.Register.Count(), 2);
  EXPECT_FALSE(Exists("Temp.Dat"));
  EXPECT_EQ(session.Register.Read(2).description, Pad("Item 2", 36));
}

TEST_F(RegisterFile, ReadingPastTheLastRecordEndsTheRunWithError62) {
  MakeRegister(Numbered(3));
  session.Register.Open(session.RegisterFileName);
  // Records are numbered from 1, so 0 is refused just as 4 is in a file of three. After Close even
  // record 1, which exists, can't be read.
  EXPECT_EQ(Run([&] { session.Register.Read(4); }), 1);
  EXPECT_EQ(Run([&] { session.Register.Read(0); }), 1);
  session.Register.Close();
  EXPECT_EQ(Run([&] { session.Register.Read(1); }), 1);
}

TEST_F(RegisterFile, EnteredDatesAreStoredAsEightCharactersFromTheirNumericParts) {
  struct Case {
    const char* typed;
    const char* stored;
  };
  // Leading zeros, a leading blank, a trailing separator and trailing letters all drop out, and
  // '.' and ',' separate as well as '/'. A four-digit year keeps its last two digits, a one-digit
  // year gains a zero, and "1/5" without a year ends up in 90. "2/30/2000" is accepted: the day
  // isn't checked against its month.
  const Case cases[] = {
      {"12/25/90", "12-25-90"},  {"12/25/1990", "12-25-90"}, {"12/25/5", "12-25-05"},
      {"12/25/90/", "12-25-90"}, {"003/5/90", "03-05-90"},   {"1/5", "01-05-90"},
      {"12.25.90", "12-25-90"},  {" 3/5/90", "03-05-90"},    {"2/30/2000", "02-30-00"},
      {"7,4,90abc", "07-04-90"},
  };
  for (const Case& c : cases) {
    // A typed date passes through two steps: ParseDate yields a string or nothing, and StoredDate
    // turns that string into the eight stored characters. The assertion must come before *entered,
    // which is undefined on an empty optional.
    std::optional<std::string> entered = tk().ParseDate(c.typed);
    ASSERT_TRUE(entered) << c.typed;
    EXPECT_EQ(StoredDate(*entered), c.stored) << c.typed << " entered as " << *entered;
  }
  // The key puts the four-digit year in front of month and day, so plain string comparison orders
  // by date. Stored dates begin with the month and would not sort that way across years.
  EXPECT_EQ(DateKey("12-25-90"), "199012-25");
  EXPECT_EQ(DateKey("12-25-00"), "200012-25");
  // The two-digit years are those of 1950 to 2049, in that order.
  const char* const ordered[] = {"01-01-50", "12-31-89", "01-01-90", "12-31-99", "01-01-00",
                                 "02-29-00", "12-25-00", "06-30-25", "12-31-49"};
  // Each neighbouring pair must be strictly increasing, which proves the order of the whole list,
  // including the step from 1999 to 2000 and the end at 2049.
  for (size_t i = 1; i < std::size(ordered); ++i)
    EXPECT_LT(DateKey(ordered[i - 1]), DateKey(ordered[i])) << ordered[i - 1] << " before " << ordered[i];
}

TEST_F(RegisterFile, ANewTransactionFollowsEveryRecordOfItsDate) {
  MakeRegister(Build("01-01-90", 10000,
                     {{"01-05-90", "PURC", "A", -100},
                      {"01-05-90", "PURC", "B", -200},
                      {"01-05-90", "PAYM", "C", 300},
                      {"01-09-90", "PURC", "D", -400}}) +
               "torn");
  session.Register.Open(session.RegisterFileName);
  // The balance is left unset because Insert works it out from the record before: 10000 - 5000
  // gives 5000. D, behind it, moves down by the same 5000 to 4600.
  TransactionRecord added;
  added.date = "01-05-90";
  added.type = "CASH";
  added.description = "New";
  added.amount = -5000;
  EXPECT_EQ(session.Register.Insert(added), 5);
  EXPECT_EQ(session.Register.Count(), 6);
  EXPECT_EQ(File(), Start("01-01-90", 10000) + Rec("01-05-90", "PURC", "A", -100, 9900) +
                        Rec("01-05-90", "PURC", "B", -200, 9700) + Rec("01-05-90", "PAYM", "C", 300, 10000) +
                        Rec("01-05-90", "CASH", "New", -5000, 5000) +
                        Rec("01-09-90", "PURC", "D", -400, 4600))
      << "placed after the three of its date, later balances moved, the torn tail dropped";
  EXPECT_FALSE(Exists("Temp.Dat"));

  // A register holding only its start record gets the new one as record 2,
  // also when it is dated like the start record.
  MakeRegister(Start("01-05-90", -2500));
  session.Register.Open(session.RegisterFileName);
  EXPECT_EQ(session.Register.Insert(added), 2);
  EXPECT_EQ(File(), Start("01-05-90", -2500) + Rec("01-05-90", "CASH", "New", -5000, -7500));
}

TEST_F(RegisterFile, AChangedDateReSortsByTheRegistersShellSort) {
  // Changing D to 01-03-90 gives the keys 01-01, 01-05, 01-05, 01-03: the
  // sort's first pass (gap 2) swaps D with A, so B ends up before A.
  MakeRegister(Build("01-01-90", 0,
                     {{"01-05-90", "PURC", "A", -100},
                      {"01-05-90", "PURC", "B", -200},
                      {"01-08-90", "PAYM", "D", 1000}}) +
               "torn");
  session.Register.Open(session.RegisterFileName);
  session.Register.ChangeDate(4, "01-03-90");
  // After the gap 2 pass the order is start, D, B, A, which the gap 1 pass finds sorted and leaves
  // alone. A stable sort would keep A before B and fail here. Balances are then summed afresh in
  // the new order: 0 + 1000, then 800, then 700. The torn tail is gone.
  EXPECT_EQ(File(), Start("01-01-90", 0) + Rec("01-03-90", "PAYM", "D", 1000, 1000) +
                        Rec("01-05-90", "PURC", "B", -200, 800) + Rec("01-05-90", "PURC", "A", -100, 700));
  EXPECT_EQ(session.Register.Count(), 4);
}

TEST_F(RegisterFile, TheReSortPutsTheYear2000After1999) {
  MakeRegister(Build(
      "06-01-98", 0,
      {{"07-04-99", "PURC", "A", -100}, {"12-31-99", "PURC", "B", -200}, {"03-01-00", "PAYM", "C", 1000}}));
  session.Register.Open(session.RegisterFileName);
  // A moves from July 1999 to January 2000. Its key 200001-02 sorts after 199912-31, while the
  // stored text "01-02-00" would sort before "12-31-99".
  session.Register.ChangeDate(2, "01-02-00");
  EXPECT_EQ(File(), Build("06-01-98", 0,
                          {{"12-31-99", "PURC", "B", -200},
                           {"01-02-00", "PURC", "A", -100},
                           {"03-01-00", "PAYM", "C", 1000}}));
}

TEST_F(RegisterFile, TheStartRecordStaysFirstThroughAReSort) {
  MakeRegister(
      Build("01-05-90", 500, {{"01-05-90", "PURC", "Same day", -100}, {"01-09-90", "PURC", "Later", -200}}));
  session.Register.Open(session.RegisterFileName);
  // All three records now share one date, so every key is equal and the file order, with the start
  // record in front, must hold.
  session.Register.ChangeDate(3, "01-05-90");
  EXPECT_EQ(File(), Start("01-05-90", 500) + Rec("01-05-90", "PURC", "Same day", -100, 400) +
                        Rec("01-05-90", "PURC", "Later", -200, 200));

  // Even a file holding a date below its start date keeps record 1 first.
  MakeRegister(Build("01-05-90", 0, {{"01-07-90", "PURC", "A", -1}, {"01-02-90", "PURC", "Early", -2}}));
  // The changed keys are 01-05, 01-08 and 01-02. Sorting all three would put Early first; with
  // record 1 held in place it becomes record 2, with balance 0 - 2 = -2.
  session.Register.Open(session.RegisterFileName);
  session.Register.ChangeDate(2, "01-08-90");
  EXPECT_EQ(FileRecord(1), Start("01-05-90", 0));
  EXPECT_EQ(FileRecord(2), Rec("01-02-90", "PURC", "Early", -2, -2));
}

TEST_F(RegisterFile, TheSameDateAgainWritesNothing) {
  // The file is deliberately out of date order and ends in stray bytes, so a needless re-sort
  // would show as swapped records and a rewrite as a lost tail.
  const std::string before =
      Build("01-01-90", 0, {{"01-09-90", "PURC", "A", -100}, {"01-05-90", "PURC", "Unsorted", -1}}) + "torn";
  MakeRegister(before);
  session.Register.Open(session.RegisterFileName);
  session.Register.ChangeDate(2, "01-09-90");
  EXPECT_EQ(File(), before) << "no re-sort, and the torn tail is still there";
}

TEST_F(RegisterFile, AChangedAmountKeepsTheStoredSignAndMovesLaterBalancesOnly) {
  struct Case {
    int64_t stored;
    int64_t typed;
    int64_t result;
  };
  // The typed amount is unsigned in effect: a stored negative makes it negative, while a stored
  // zero counts as positive, so 500 stays 500. In the first case the balance before is 9900, so
  // the changed record gets 7900 and the one after it 8200.
  const Case cases[] = {{-1234, 2000, -2000}, {1234, 2000, 2000}, {-1234, 0, 0}, {0, 500, 500}};
  for (const Case& c : cases) {
    MakeRegister(Build("01-01-90", 10000,
                       {{"01-02-90", "PURC", "Before", -100},
                        {"01-03-90", "OD", "Changed", c.stored},
                        {"01-04-90", "PAYM", "After", 300}}) +
                 "tail");
    session.Register.Open(session.RegisterFileName);
    session.Register.ChangeAmount(3, c.typed);
    // The "tail" bytes are still expected at the end, unlike after an insertion or a date change:
    // an amount change keeps what lies behind the last whole record.
    EXPECT_EQ(File(), Build("01-01-90", 10000,
                            {{"01-02-90", "PURC", "Before", -100},
                             {"01-03-90", "OD", "Changed", c.result},
                             {"01-04-90", "PAYM", "After", 300}}) +
                          "tail")
        << "stored " << c.stored << ", typed " << c.typed;
  }
}

TEST_F(RegisterFile, ADescriptionIsWrittenInPlacePaddedTo36) {
  const std::string rest = Rec("01-03-90", "PAYM", "After", 300, 10200);
  MakeRegister(Start("01-01-90", 10000) + Rec("01-02-90", "PURC", "Old text here", -100, 9900) + rest);
  session.Register.Open(session.RegisterFileName);
  session.Register.ChangeDescription(2, "New");
  EXPECT_EQ(File(), Start("01-01-90", 10000) + Rec("01-02-90", "PURC", "New", -100, 9900) + rest);
  // The description starts at byte 12, after the date's 8 and the type's 4. Padding to the full 36
  // matters because "New" is shorter than the old text, whose end would otherwise remain.
  EXPECT_EQ(FileRecord(2).substr(12, 36), "New" + std::string(33, ' '));
}

TEST_F(RegisterFile, DeletingKeepsBalancesEqualToTheSumOfAmounts) {
  const std::vector<Tx> txs = {{"01-02-90", "PURC", "Debit", -100},
                               {"01-03-90", "PAYM", "Credit", 300},
                               {"01-04-90", "PURC", "Last", -50}};
  MakeRegister(Build("01-01-90", 1000, txs));
  session.Register.Open(session.RegisterFileName);
  // The balances after the debit were 1200 and 1150. Without the -100 they become 1300 and 1250,
  // as if it had never been entered.
  session.Register.Delete(2);  // a deleted debit raises the later balances
  EXPECT_EQ(File(), Build("01-01-90", 1000, {txs[1], txs[2]}));
  EXPECT_EQ(session.Register.Count(), 3);

  // The last record goes without any balance being recomputed: a stale
  // balance before it stays as it was.
  MakeRegister(Start("01-01-90", 1000) + Rec("01-02-90", "PURC", "Stale", -100, 12345) +
               Rec("01-03-90", "PURC", "Last", -50, 12295));
  session.Register.Open(session.RegisterFileName);
  session.Register.Delete(3);
  EXPECT_EQ(File(), Start("01-01-90", 1000) + Rec("01-02-90", "PURC", "Stale", -100, 12345));

  // The only transaction: the start record alone remains.
  session.Register.Delete(2);
  EXPECT_EQ(File(), Start("01-01-90", 1000));
  EXPECT_EQ(session.Register.Count(), 1);
  // Deleting record 1 is ignored without an error, as it holds the opening balance that the others
  // build on.
  session.Register.Delete(1);
  EXPECT_EQ(File(), Start("01-01-90", 1000)) << "the start record is never deleted";
}

TEST_F(RegisterFile, ARecordLeftMarkedKilledGoesWithTheNextDeletion) {
  // "Killed  " fills the 8-byte date field and marks the record as deleted. Deleting record 4
  // drops the marked record 2 as well, so Keep becomes record 2 and its balance rises from 400 to
  // 500, even though the record asked for was the last one.
  MakeRegister(Start("01-01-90", 0) + Rec("Killed  ", "PURC", "Half deleted", -100, -100) +
               Rec("01-03-90", "PAYM", "Keep", 500, 400) + Rec("01-04-90", "PURC", "Delete me", -7, 393));
  session.Register.Open(session.RegisterFileName);
  session.Register.Delete(4);
  EXPECT_EQ(File(), Start("01-01-90", 0) + Rec("01-03-90", "PAYM", "Keep", 500, 500));
}

TEST_F(RegisterFile, ARewriteReplacesALargerTempFileAndDropsATornTail) {
  MakeRegister(Numbered(4) + "xx");
  WriteFileBytes("Temp.Dat", std::string(64 * 20, 'T'));
  session.Register.Open(session.RegisterFileName);  // removes the stray file
  // The stray file is put back because Open has just removed it. At 1280 bytes it is longer than
  // the 192 of the rewritten register, so a rewrite that did not empty it first would leave T
  // bytes at the end.
  WriteFileBytes("Temp.Dat", std::string(64 * 20, 'T'));
  const std::string old = Numbered(4);
  // The list both orders and selects: record 4 is not named and disappears, along with the two
  // stray bytes.
  session.Register.Rewrite({1, 3, 2});
  EXPECT_EQ(File(), old.substr(0, 64) + old.substr(128, 64) + old.substr(64, 64));
  EXPECT_EQ(session.Register.Count(), 3);
  EXPECT_FALSE(Exists("Temp.Dat"));

  // Rewrite copies records with their old balances, so the swapped ones need this separate step.
  // It starts at record 2 from the balance of record 1: 10000 - 100 is 9900, then 9800.
  session.Register.RecomputeBalances(2);
  EXPECT_EQ(File(), Start("01-01-90", 10000) + Rec(old.substr(128, 8), "PURC", "Item 3", -100, 9900) +
                        Rec(old.substr(64, 8), "PURC", "Item 2", -100, 9800));
}

TEST_F(RegisterFile, ABalanceLeavingTheRangeEndsTheRunBeforeAnythingIsWritten) {
  // The start balance has room for 5 more and Near takes 4 of it. Inserting a credit of 10 between
  // them, or raising Near to 9999999, would pass INT64_MAX. Both must fail before the first write,
  // as the unchanged file shows.
  const std::string before =
      Start("01-01-90", INT64_MAX - 5) + Rec("01-03-90", "PAYM", "Near", 4, INT64_MAX - 1);
  MakeRegister(before);
  session.Register.Open(session.RegisterFileName);
  TransactionRecord credit;
  credit.date = "01-02-90";
  credit.type = "PAYM";
  credit.amount = 10;
  EXPECT_EQ(Run([&] { session.Register.Insert(credit); }), 1);
  EXPECT_EQ(File(), before);
  EXPECT_EQ(Run([&] { session.Register.ChangeAmount(2, 9999999); }), 1);
  EXPECT_EQ(File(), before);

  // The same at the lower end: INT64_MIN - 1 does not fit, so the stored balance is no true sum
  // and any recomputation fails. ChangeDate recomputes too, and the file must still hold the old
  // date afterwards.
  MakeRegister(Start("01-01-90", INT64_MIN) + Rec("01-03-90", "PURC", "Debit", -1, INT64_MIN));
  session.Register.Open(session.RegisterFileName);
  EXPECT_EQ(Run([&] { session.Register.RecomputeBalances(2); }), 1);
  EXPECT_EQ(Run([&] { session.Register.ChangeDate(2, "01-04-90"); }), 1);
  EXPECT_EQ(File(), Start("01-01-90", INT64_MIN) + Rec("01-03-90", "PURC", "Debit", -1, INT64_MIN));
}
