// The program shell: settings, text forms, the start-up sequence, the title
// page and the two ways a run ends.
#include "shell/shell.h"

#include <cstdio>
#include <cstdlib>

#include "accounts/accounts.h"
#include "help/help.h"
#include "help/topics.h"
#include "register/register.h"
#include "platform/files.h"
#include "screen/screen.h"


namespace {
// The start-up steps in their fixed order, then the account index, which
// never returns.
[[noreturn]] void RunProgram(const std::string& commandLine) {
  // The console starts cleared; the terminal shows nothing until the title
  // page is drawn, so start-up sends one frame, not two.
  InitConsole();
  DateTime now = ThePlatform().Now();
  TheSession().TodayText = TwoDigits(now.month) + "-" + TwoDigits(now.day) + "-" + TwoDigits(now.year);
  SetHelpHandler(HelpHandler);
  EnableHelpKey(false);
  RefuseUnwritableFolder();
  LoadHelpText();
  EnableHelpKey(true);
  TitlePage();
  OpenIndexFile(TheSession());
  size_t start = commandLine.find_first_not_of(' ');
  std::string text = start == std::string::npos ? std::string() : commandLine.substr(start);
  if (TheSession().Index.Count() > 0 && !text.empty()) OpenAccountFromCommandLine(TheToolkit(), TheSession(), text);
  RunAccountIndex();
}
}  // namespace

// The whole run; a failure thrown anywhere below ends it with its report.
void StartupSequence(const std::string& commandLine) {
  try {
    RunProgram(commandLine);
  } catch (const FatalFailure& failure) {
    FatalError(failure);
  }
}

// The index screen returns only to end the run.
void RunAccountIndex() {
  AccountIndexScreen(TheToolkit(), TheSession());
  QuitProgram();
}

// The title page with its credits; waits for one key.
void TitlePage() {
  TheSession().HelpLine = TopicLine(Topic::Introduction);
  DrawScreenFrame("Title Page");
  DrawShadowBox(8, 27, 19, 53, Blue, Brown);
  struct Credit { int row; int colour; const char* text; };
  static const Credit kCredits[] = {
      {10, Blue, "Released 12-22-2026"}, {12, Black, "By the Pennyrol team"},
      {14, Cyan, "Pennyrol Project"},    {15, Cyan, "Card records kept in"},
      {16, Cyan, "the current folder"},  {17, Cyan, "of your own machine"},
  };
  for (const Credit& credit : kCredits) {
    SetForeground(credit.colour);
    WriteAt(credit.row, 32, credit.text);
  }
  DrawShadowBox(22, 59, 24, 78, Black, Blue);
  SetForeground(Cyan);
  WriteAt(23, 61, "Press any key...");
  WaitForKey();
}

// Closes the files, drops an index without records, and hands back a plain
// White on Black screen.
void QuitProgram() {
  TheSession().Register.Close();
  CloseIndexFile(TheSession());
  if (TheSession().Index.Count() == 0) RemoveEmptyFile(IndexFileName);
  ShowCursor(true);
  SetCursorShape(6, 7);
  SetColor(White, Black);
  SetBorder(Black);
  ClearScreen();
  PresentScreen();
  ThePlatform().Exit(0, "");
  std::abort();
}

// The one-line report of a file or device error; the run ends at once.
void FatalError(int number, const std::string& what, const std::string& file) {
  FatalError(FatalFailure(number, what, file));
}

// The report of a failure that a lower layer threw.
void FatalError(const FatalFailure& failure) {
  ThePlatform().Exit(1, failure.Report());
  std::abort();
}
