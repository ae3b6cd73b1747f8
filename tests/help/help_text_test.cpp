// Loading the manual at start-up: where it is looked for, the empty and the
// short file, and the two kinds of line end.

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "base/fatal_error.h"
#include "help/help.h"
#include "help_fixture.h"
#include "platform/memory_platform.h"

using LoadManual = HelpTest;

TEST_F(LoadManual, ReadsCrLfAndLfLinesAlikeAndIgnoresLinesPast356) {
  for (const char* end : {"\r\n", "\n"}) {
    WriteFileBytes("Pennyrol.Hlp", NumberedManual(360, end));
    LoadHelpText(session);
    EXPECT_FALSE(session.HelpMissing) << end;
    ASSERT_EQ(session.HelpText.size(), 356u) << end;
    EXPECT_EQ(session.HelpText[0], NumberedLine(1)) << end;
    EXPECT_EQ(session.HelpText[355], NumberedLine(356)) << end;
  }
  // A last line without a line end still counts; a CR inside a line is data.
  std::string manual = NumberedManual(355) + "last";
  manual.replace(0, 3, "a\rb");
  WriteFileBytes("Pennyrol.Hlp", manual);
  LoadHelpText(session);
  ASSERT_EQ(session.HelpText.size(), 356u);
  EXPECT_EQ(session.HelpText[0].substr(0, 3), "a\rb");
  EXPECT_EQ(session.HelpText[355], "last");
}

TEST_F(LoadManual, AZeroLengthManualIsRemovedAndCountsAsMissing) {
  WriteFileBytes("Pennyrol.Hlp", "");
  LoadHelpText(session);
  EXPECT_TRUE(session.HelpMissing);
  EXPECT_TRUE(session.HelpText.empty());
  EXPECT_FALSE(Exists("Pennyrol.Hlp"));
}

TEST_F(LoadManual, NoManualAnywhereCountsAsMissing) {
  SetHelpSearchPath(session, {Folder() + "/nowhere", ""});
  LoadHelpText(session);
  EXPECT_TRUE(session.HelpMissing);
  EXPECT_TRUE(FolderListing().empty());
}

TEST_F(LoadManual, AShortManualEndsTheRunWithError62NamingFileAndLineCount) {
  WriteFileBytes("Pennyrol.Hlp", NumberedManual(355));
  try {
    LoadHelpText(session);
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
  SetHelpSearchPath(session, {Folder() + "/missing", Folder() + "/exe", Folder() + "/share"});
  LoadHelpText(session);
  ASSERT_FALSE(session.HelpMissing);
  EXPECT_EQ(session.HelpText[0].substr(0, 3), "SHR");
  EXPECT_TRUE(Exists("exe/Pennyrol.Hlp"));  // only the current folder's is removed

  // A copy in the current folder comes first.
  WriteFileBytes("Pennyrol.Hlp", NumberedManual(356));
  LoadHelpText(session);
  EXPECT_EQ(session.HelpText[0], NumberedLine(1));
}

TEST_F(LoadManual, TheShippedManualLoadsWhole) {
  SetHelpSearchPath(session, {std::string(PENNYROL_SOURCE_DIR) + "/share"});
  LoadHelpText(session);
  ASSERT_FALSE(session.HelpMissing);
  ASSERT_EQ(session.HelpText.size(), 356u);
  EXPECT_EQ(session.HelpText[146], "The Account Index Screen");
}
