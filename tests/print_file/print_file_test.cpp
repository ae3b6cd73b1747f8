// --print-file: the printouts of the printer file to a printer command, one
// job each, and what stays in the file when the command fails.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>
#include <string>
#include <vector>

#include "platform/printer_command.h"
#include "print_file/print_file.h"
#include "support/headless.h"

namespace {

const std::string kRule78(78, '\xC4');

// A page of a register listing of VISA, one line dated `date`.
std::string ListingPage(int number, const std::string& date) {
  return kRule78 + "\r\nPennyrol, v1.2              Credit Card Account" + std::string(24, ' ') + "Page " +
         std::to_string(number) + " \r\n" + kRule78 +
         "\r\nVISA             #4000\r\nDate: 12-21-1990\r\nTime: 11:13 hrs.\r\n" + std::string(78, '*') +
         "\r\n" + date + "  PURC  Caf\x82\r\n" + std::string(78, '*') + "\r\n\f";
}

// A cancelled manual.
std::string CancelledManual() {
  return std::string(57, '\xC4') + "\r\nPennyrol, v1.2\r\n" + std::string(57, '\xC4') +
         "\r\n\r\n***  Printing Cancelled  ***\r\n\f";
}

// A command that keeps each job it takes as jobN and its title as titleN
// (N counting from 0), and fails with "out of toner" once it holds `most`.
std::string Recorder(int most = 99) {
  return "sh -c 'n=$(ls | grep -c \"^job\"); if [ $n -ge " + std::to_string(most) +
         " ]; then echo \"out of toner\" >&2; exit 1; fi; cat >job$n; "
         "printf %s \"$PENNYROL_JOB_TITLE\" >title$n'";
}

}  // namespace

class PrintFile : public Headless {
 protected:
  const std::string first = ListingPage(1, "01-01-90") + ListingPage(2, "02-03-90");
  const std::string second = CancelledManual();
  const std::string third = ListingPage(1, "05-06-90");

  int Print(const std::string& command, const std::string& file = "") {
    PrintFileOutput output;
    int status = RunPrintFile(file, command, output);
    said = output.err;
    return status;
  }
  std::string said;
};

TEST_F(PrintFile, EachPrintoutIsAJobOfItsOwnAndTheFileIsEmptiedAfterwards) {
  WriteFileBytes("Pennyrol.Prn", first + second + third);
  ::chmod("Pennyrol.Prn", 0640);
  EXPECT_EQ(Print(Recorder()), 0);
  EXPECT_EQ(said,
            "Pennyrol: sent 3 printouts of Pennyrol.Prn to sh, one job each; "
            "Pennyrol.Prn is empty now\n");
  EXPECT_EQ(ReadFileBytes("job0"), PrintoutAsUtf8(first));
  EXPECT_EQ(ReadFileBytes("job1"), PrintoutAsUtf8(second));
  EXPECT_EQ(ReadFileBytes("job2"), PrintoutAsUtf8(third));
  EXPECT_EQ(ReadFileBytes("title0"), "Pennyrol: VISA register 01-01-90 to 02-03-90");
  EXPECT_EQ(ReadFileBytes("title1"), "Pennyrol: manual");
  EXPECT_EQ(ReadFileBytes("title2"), "Pennyrol: VISA register 05-06-90 to 05-06-90");
  EXPECT_EQ(ReadFileBytes("Pennyrol.Prn"), "");
  struct stat st {};
  ASSERT_EQ(::stat("Pennyrol.Prn", &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);  // the emptied file is the user's as before
  EXPECT_EQ(FolderListing(),
            (std::vector<std::string>{"Pennyrol.Prn", "job0", "job1", "job2", "title0", "title1", "title2"}));
  // A second run finds nothing to print.
  EXPECT_EQ(Print(Recorder()), 0);
  EXPECT_EQ(said, "Pennyrol: no printouts in Pennyrol.Prn\n");
  EXPECT_FALSE(Exists("job3"));
}

// Only the printouts the command took leave the file, so a second run
// prints the rest and nothing twice.
TEST_F(PrintFile, WhatTheCommandDidNotTakeStaysInTheFile) {
  const struct {
    std::string command;
    std::string said;
    std::string left;
  } cases[] = {
      {Recorder(1),
       "Pennyrol: error 57: printer command failed: sh exited with status 1 (out of toner)\n"
       "Pennyrol: 1 of 3 printouts sent; the other 2 stay in Pennyrol.Prn\n",
       second + third},
      {"true",
       "Pennyrol: error 57: printer command failed: true ended before reading its whole job\n"
       "Pennyrol: 0 of 3 printouts sent; the other 3 stay in Pennyrol.Prn\n",
       first + second + third},
      {"no-such-printer-command -d office",
       "Pennyrol: error 57: printer command failed: cannot start no-such-printer-command: No such "
       "file or directory\n"
       "Pennyrol: 0 of 3 printouts sent; the other 3 stay in Pennyrol.Prn\n",
       first + second + third},
      {"lp -t 'open",
       "Pennyrol: error 57: printer command failed: PENNYROL_PRINTER: a single quote is not closed\n",
       first + second + third},
  };
  for (const auto& c : cases) {
    WriteFileBytes("Pennyrol.Prn", first + second + third);
    EXPECT_EQ(Print(c.command), 1) << c.command;
    EXPECT_EQ(said, c.said);
    EXPECT_EQ(ReadFileBytes("Pennyrol.Prn"), c.left) << c.command;
    EXPECT_FALSE(Exists("Temp.Prn"));
  }
  ::unlink("job0");
  ::unlink("title0");
  EXPECT_EQ(Print(Recorder()), 0);
  EXPECT_EQ(ReadFileBytes("job0"), PrintoutAsUtf8(first));
  EXPECT_EQ(ReadFileBytes("job2"), PrintoutAsUtf8(third));
}

TEST_F(PrintFile, ANamedFileIsPrintedAndEmptiedWhereItIs) {
  ASSERT_EQ(::mkdir("old", 0700), 0);
  WriteFileBytes("old/Printouts", third);
  EXPECT_EQ(Print(Recorder(), "old/Printouts"), 0);
  EXPECT_EQ(said,
            "Pennyrol: sent 1 printout of old/Printouts to sh, one job each; "
            "old/Printouts is empty now\n");
  EXPECT_EQ(ReadFileBytes("job0"), PrintoutAsUtf8(third));
  EXPECT_EQ(ReadFileBytes("old/Printouts"), "");
  EXPECT_FALSE(Exists("old/Temp.Prn"));

  EXPECT_EQ(Print(Recorder(), "old/none"), 1);
  EXPECT_EQ(said, "Pennyrol: error 53: file not found old/none\n");
}

// The printer file is only ever a plain file of the folder: a link in its
// place is neither followed nor printed.
TEST_F(PrintFile, ALinkInPlaceOfThePrinterFileIsRefused) {
  WriteFileBytes("elsewhere", third);
  ASSERT_EQ(::symlink("elsewhere", "Pennyrol.Prn"), 0);
  EXPECT_EQ(Print(Recorder()), 1);
  EXPECT_NE(said.find("Pennyrol: error "), std::string::npos) << said;
  EXPECT_NE(said.find("Pennyrol.Prn"), std::string::npos) << said;
  EXPECT_FALSE(Exists("job0"));
  EXPECT_EQ(ReadFileBytes("elsewhere"), third);
}

TEST(PrintFileUsage, APrinterCommandIsNeeded) {
  EXPECT_NE(PrintFileUsageProblem(""), "");
  EXPECT_NE(PrintFileUsageProblem(" \t"), "");
  EXPECT_EQ(PrintFileUsageProblem("lp"), "");
}
