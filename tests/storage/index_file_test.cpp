// The index file: exact record bytes, counting, appending over a torn
// tail, sorted insertion, re-sorting, rewriting and reading past the end.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/fatal_error.h"
#include "storage/index_file.h"
#include "support/index_folder.h"

using IndexFile = IndexFolder;

// The values follow record order with Type Card first, and the register name is passed apart from
// them although it is stored last. Insert returns the new record's position counted from 1, so the
// first record of an empty index gives 1.
TEST_F(IndexFile, InsertIntoAnEmptyIndexWritesOneExactRecord) {
  session.Index.Open();
  EXPECT_EQ(session.Index.Count(), 0);
  EXPECT_EQ(Index(), "");
  std::vector<std::string> values = {"VISA", "TrustMe Bank", "Ann Smith",    "4000 1234", "05/90",
                                     "2500", "800-555-0101", "800-555-0199", "open",      "blue card"};
  EXPECT_EQ(session.Index.Insert(values, "21121345", session.CurrentRecord), 1);
  EXPECT_EQ(session.Index.Count(), 1);
  // Each literal is blank-padded by hand to its field's width, and 16+22+22+18+6+8+20+20+20+40+8
  // makes 200. There are no separators or line ends between fields.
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
  // A miscounted blank in the literal stops the test here, before it could pass for a fault in the
  // written record.
  ASSERT_EQ(expected.size(), 200u);
  EXPECT_EQ(Index(), expected);
  EXPECT_FALSE(Exists("Temp.Dex"));
  // The mask 077 keeps the group and other permission bits, so a single one of them set fails the
  // check.
  struct stat st;
  ASSERT_EQ(::stat("Pennyrol.Dex", &st), 0);
  EXPECT_EQ(st.st_mode & 077, 0u) << "the index holds card numbers: owner only";
}

TEST_F(IndexFile, LongValuesAreCutToTheirFieldWidth) {
  AccountRecord record;
  record.SetField(ExpirationDateField, "05/1990");
  record.SetField(CreditLimitField, "unlimited!");
  // Expiration Date starts at byte 78, after 16+22+22+18, and is 6 wide; Credit Limit takes the
  // next 8. "05/1990" loses its last digit and "unlimited!" its last two characters, so neither
  // spills into its neighbour.
  EXPECT_EQ(record.bytes.substr(78, 14), "05/199unlimite");
  EXPECT_EQ(record.Field(CreditLimitField), "unlimite");
  EXPECT_EQ(record.bytes.size(), 200u);
}

TEST_F(IndexFile, AnIncompleteTailIsNotCountedAndTheNextAppendOverwritesIt) {
  MakeIndex({Rec("AMEX", "00000001"), Rec("VISA", "00000002")}, std::string(50, 'x'));
  EXPECT_EQ(session.Index.Count(), 2);  // 450 bytes
  // Record 3 begins at byte 400, where the 50 stray bytes lie. Its 200 bytes cover them all, which
  // leaves exactly 600 bytes.
  session.CurrentRecord.bytes = Rec("ZZZ", "00000003");
  session.Index.Write(3, session.CurrentRecord);
  EXPECT_EQ(Index(), Rec("AMEX", "00000001") + Rec("VISA", "00000002") + Rec("ZZZ", "00000003"));

  // Insert must place by the whole-record count too: BANK sorts after AMEX and goes to byte 200,
  // over the 120 stray bytes.
  MakeIndex({Rec("AMEX", "00000001")}, std::string(120, 'x'));
  session.Index.Insert({"BANK"}, "00000004", session.CurrentRecord);
  EXPECT_EQ(Index(), Rec("AMEX", "00000001") + Rec("BANK", "00000004"));
  EXPECT_EQ(session.Index.Count(), 2);
}

TEST_F(IndexFile, WriteAccountChangesOnlyItsRecord) {
  MakeIndex({Rec("AMEX", "00000001"), Rec("VISA", "00000002")});
  session.CurrentRecord = session.Index.Read(2);
  EXPECT_EQ(session.CurrentRecord.bytes, Rec("VISA", "00000002"));
  // Comment is the ninth of the other fields, hence the eight empty strings before "new" in the
  // expected record.
  session.CurrentRecord.SetField(CommentField, "new");
  session.Index.Write(2, session.CurrentRecord);
  EXPECT_EQ(Index(),
            Rec("AMEX", "00000001") + Rec("VISA", "00000002", {"", "", "", "", "", "", "", "", "new"}));
  EXPECT_EQ(session.Index.Count(), 2);
}

TEST_F(IndexFile, InsertionLandsAfterEqualTypeCardsAndBeforeGreaterOnes) {
  // Positions count from 1. Type Cards compare byte by byte as stored, so lower case sorts after
  // upper: "amex" lands behind VISA at 3, and "Visa" follows "VISA". "VIS" comes before "VISA"
  // because its padding blank is below 'A', and "VISA " equals "VISA" once padded.
  const struct {
    const char* typed;
    int position;
  } cases[] = {
      {"AMEX", 2}, {"amex", 3}, {"VIS", 2}, {"ACE", 1}, {"VISA", 3}, {"VISA ", 3}, {"Visa", 3},
  };
  for (const auto& c : cases) {
    MakeIndex({Rec("AMEX", "00000001"), Rec("VISA", "00000002")});
    EXPECT_EQ(session.Index.Insert({c.typed}, "00000009", session.CurrentRecord), c.position) << c.typed;
    std::vector<std::string> order = {Rec("AMEX", "00000001"), Rec("VISA", "00000002")};
    // The position counts from 1 and the iterator from 0. For "VIS" at 2 the record goes in at
    // begin() + 1, between AMEX and VISA.
    order.insert(order.begin() + (c.position - 1), Rec(c.typed, "00000009"));
    EXPECT_EQ(Index(), order[0] + order[1] + order[2]) << c.typed;
    // Insert also leaves the new record in the caller's record argument.
    EXPECT_EQ(session.CurrentRecord.bytes, Rec(c.typed, "00000009")) << c.typed;
  }
}

TEST_F(IndexFile, RewriteCopiesTheListedRecordsInOrderAndLeavesNoTemp) {
  MakeIndex({Rec("A", "00000001"), Rec("B", "00000002"), Rec("C", "00000003")});
  // The list gives record numbers from 1 in their new order, so old record 2 becomes the first.
  session.Index.Rewrite({2, 3, 1});
  EXPECT_EQ(Index(), Rec("B", "00000002") + Rec("C", "00000003") + Rec("A", "00000001"));
  EXPECT_EQ(session.Index.Count(), 3);
  EXPECT_EQ(FolderListing(), std::vector<std::string>{"Pennyrol.Dex"});
}

TEST_F(IndexFile, ResortOrdersByStoredTypeCardKeepingEqualOnesInFileOrder) {
  // The byte 0x80 must sort after the letters, which holds only when bytes compare as unsigned; as
  // a signed char it would be negative and come first. The differing register names show that the
  // two AMEX records keep their order.
  MakeIndex({Rec("VISA", "00000001"), Rec("Visa", "00000002"), Rec("AMEX", "00000003"),
             Rec("VIS", "00000004"), Rec("AMEX", "00000005"), Rec("\x80uro", "00000006")});
  session.Index.Resort();
  EXPECT_EQ(Index(), Rec("AMEX", "00000003") + Rec("AMEX", "00000005") + Rec("VIS", "00000004") +
                         Rec("VISA", "00000001") + Rec("Visa", "00000002") + Rec("\x80uro", "00000006"));
  EXPECT_FALSE(Exists("Temp.Dex"));
}

TEST_F(IndexFile, ALeftOverTempFileIsHarmlessAtTheNextStart) {
  WriteFileBytes("Pennyrol.Dex", Rec("AMEX", "00000001"));
  WriteFileBytes("Temp.Dex", "half a rewri");
  session.Index.Open();
  EXPECT_EQ(session.Index.Count(), 1);
  EXPECT_EQ(Index(), Rec("AMEX", "00000001"));
  EXPECT_FALSE(Exists("Temp.Dex"));
}

TEST_F(IndexFile, ReadingPastTheEndEndsTheRunWithError62) {
  MakeIndex({Rec("AMEX", "00000001")});
  int status = Run([&] { session.CurrentRecord = session.Index.Read(2); });
  EXPECT_EQ(status, 1);
  // The index was opened with one record and is not opened again, so Read(1) asks for a record
  // that was there at opening but has no bytes now.
  WriteFileBytes("Pennyrol.Dex", "");  // shortened behind the program's back
  // Run would turn the failure into an exit status alone. Catching it here gives access to the
  // report, which must contain the error number.
  try {
    session.CurrentRecord = session.Index.Read(1);
    FAIL() << "a vanished session.CurrentRecord must end the run";
  } catch (const FatalFailure& failure) {
    EXPECT_NE(failure.Report().find("62"), std::string::npos) << failure.Report();
  }
}
