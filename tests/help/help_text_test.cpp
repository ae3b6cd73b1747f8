// Loading the manual at start-up: where it is looked for, the empty and the
// short file, and the two kinds of line end.

#include <filesystem>

#include "help_fixture.h"

using LoadManual = HelpTest;

TEST_F(LoadManual, ReadsCrLfAndLfLinesAlikeAndIgnoresLinesPast356) {
  for (const char* end : {"\r\n", "\n"}) {
    WriteFileBytes("Pennyrol.Hlp", NumberedManual(360, end));
    LoadHelpText();
    EXPECT_FALSE(TheSession().HelpMissing) << end;
    ASSERT_EQ(TheSession().HelpText.size(), 356u) << end;
    EXPECT_EQ(TheSession().HelpText[0], NumberedLine(1)) << end;
    EXPECT_EQ(TheSession().HelpText[355], NumberedLine(356)) << end;
  }
  // A last line without a line end still counts; a CR inside a line is data.
  std::string manual = NumberedManual(355) + "last";
  manual.replace(0, 3, "a\rb");
  WriteFileBytes("Pennyrol.Hlp", manual);
  LoadHelpText();
  ASSERT_EQ(TheSession().HelpText.size(), 356u);
  EXPECT_EQ(TheSession().HelpText[0].substr(0, 3), "a\rb");
  EXPECT_EQ(TheSession().HelpText[355], "last");
}

TEST_F(LoadManual, AZeroLengthManualIsRemovedAndCountsAsMissing) {
  WriteFileBytes("Pennyrol.Hlp", "");
  LoadHelpText();
  EXPECT_TRUE(TheSession().HelpMissing);
  EXPECT_TRUE(TheSession().HelpText.empty());
  EXPECT_FALSE(Exists("Pennyrol.Hlp"));
}

TEST_F(LoadManual, NoManualAnywhereCountsAsMissing) {
  SetHelpSearchPath({Folder() + "/nowhere", ""});
  LoadHelpText();
  EXPECT_TRUE(TheSession().HelpMissing);
  EXPECT_TRUE(FolderListing().empty());
}

TEST_F(LoadManual, AShortManualEndsTheRunWithError62NamingFileAndLineCount) {
  WriteFileBytes("Pennyrol.Hlp", NumberedManual(355));
  try {
    LoadHelpText();
    FAIL() << "the run went on";
  } catch (const FatalFailure& failure) {
    ProgramExit exit = EndedBy(failure);
    EXPECT_NE(exit.status, 0);
    EXPECT_NE(exit.message.find("error 62"), std::string::npos) << exit.message;
    EXPECT_NE(exit.message.find("Pennyrol.Hlp"), std::string::npos) << exit.message;
    EXPECT_NE(exit.message.find("355"), std::string::npos) << exit.message;
  }
  EXPECT_EQ(ReadFileBytes("Pennyrol.Hlp"), NumberedManual(355));  // never written
}

TEST_F(LoadManual, WithoutACopyHereTheFirstFolderOfTheSearchPathThatHasOneServes) {
  namespace fs = std::filesystem;
  fs::create_directories("exe");
  fs::create_directories("share");
  WriteFileBytes("exe/Pennyrol.Hlp", "");  // an empty copy there is passed over
  std::string shared = NumberedManual(356);
  shared.replace(0, 3, "SHR");
  WriteFileBytes("share/Pennyrol.Hlp", shared);
  SetHelpSearchPath({Folder() + "/missing", Folder() + "/exe", Folder() + "/share"});
  LoadHelpText();
  ASSERT_FALSE(TheSession().HelpMissing);
  EXPECT_EQ(TheSession().HelpText[0].substr(0, 3), "SHR");
  EXPECT_TRUE(Exists("exe/Pennyrol.Hlp"));  // only the current folder's is removed

  // A copy in the current folder comes first.
  WriteFileBytes("Pennyrol.Hlp", NumberedManual(356));
  LoadHelpText();
  EXPECT_EQ(TheSession().HelpText[0], NumberedLine(1));
}

TEST_F(LoadManual, TheShippedManualLoadsWhole) {
  SetHelpSearchPath({std::string(PENNYROL_SOURCE_DIR) + "/share"});
  LoadHelpText();
  ASSERT_FALSE(TheSession().HelpMissing);
  ASSERT_EQ(TheSession().HelpText.size(), 356u);
  EXPECT_EQ(TheSession().HelpText[146], "The Account Index Screen");
}
