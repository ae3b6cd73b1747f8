// The program shell: the start-up sequence, the title page, the hub that
// the account index is, and the two ways a run ends.
#include "shell/shell.h"

#include <cstdlib>

#include <string>

#include "accounts/accounts.h"
#include "base/fatal_error.h"
#include "base/settings.h"
#include "files/files.h"
#include "help/help.h"
#include "help/topics.h"
#include "platform/platform.h"
#include "register/register.h"
#include "screen/colours.h"
#include "screen/screen.h"
#include "session/session.h"
#include "storage/index_file.h"

namespace {
// The title page with its credits.
void DrawTitlePage(Toolkit& tk, Session& s) {
  s.HelpLine = TopicLine(Topic::Introduction);
  tk.DrawScreenFrame("Title Page");
  tk.DrawShadowBox(8, 27, 19, 53, ColorCreditsBox);
  struct Credit {
    int row;
    ColorRole role;
    const char* text;
  };
  static const Credit kCredits[] = {
      {10, ColorCreditsDate, "Released 12-22-2026"}, {12, ColorCreditsAuthor, "By the Pennyrol team"},
      {14, ColorCreditsNote, "Pennyrol Project"},    {15, ColorCreditsNote, "Card records kept in"},
      {16, ColorCreditsNote, "the current folder"},  {17, ColorCreditsNote, "of your own machine"},
  };
  for (const Credit& credit : kCredits) {
    tk.SetColor(credit.role);
    tk.WriteAt(credit.row, 32, credit.text);
  }
  tk.DrawShadowBox(22, 59, 24, 78, ColorKeyLabelBox);
  tk.SetColor(ColorKeyMeaning);
  tk.WriteAt(23, 61, "Press any key...");
}

// The start-up steps in their fixed order, then the account index, which
// never returns.
[[noreturn]] void RunProgram(Toolkit& tk, Session& s, const std::string& commandLine) {
  // The console starts cleared; the terminal shows nothing until the title
  // page is drawn, so start-up sends one frame, not two.
  tk.InitConsole();
  s.StartDay(tk.Device().Now());
  tk.SetHelpHandler([&tk, &s] { HelpHandler(tk, s); });
  tk.EnableHelpKey(false);
  RefuseUnwritableFolder();
  // The title page needs nothing from the manual, so it is shown first and
  // the manual read while it stands, before any key is taken.
  DrawTitlePage(tk, s);
  tk.PresentScreen();
  LoadHelpText(s);
  tk.EnableHelpKey(true);
  tk.WaitForKey();
  OpenIndexFile(s);
  size_t start = commandLine.find_first_not_of(' ');
  std::string text = start == std::string::npos ? std::string() : commandLine.substr(start);
  if (s.Index.Count() > 0 && !text.empty() &&
      OpenAccountFromCommandLine(tk, s, text) == Outcome::OpenRegister)
    RegisterScreen(tk, s);
  RunAccountIndex(tk, s);
}
}  // namespace

// The whole run; a failure thrown anywhere below ends it with its report.
void StartupSequence(Toolkit& tk, Session& s, const std::string& commandLine) {
  try {
    RunProgram(tk, s, commandLine);
  } catch (const FatalFailure& failure) { FatalError(tk.Device(), failure); }
}

// The index screen ends to open a register, after which it is shown again,
// or to end the run.
void RunAccountIndex(Toolkit& tk, Session& s) {
  for (;;) {
    Outcome outcome = AccountIndexScreen(tk, s);
    if (outcome == Outcome::Quit) QuitProgram(tk, s);
    if (outcome == Outcome::OpenRegister) RegisterScreen(tk, s);
  }
}

// The title page with its credits; waits for one key.
void TitlePage(Toolkit& tk, Session& s) {
  DrawTitlePage(tk, s);
  tk.WaitForKey();
}

// Closes the files, drops an index without records, and hands back a plain
// White on Black screen.
void QuitProgram(Toolkit& tk, Session& s) {
  s.Register.Close();
  s.Index.Close();
  if (s.Index.Count() == 0) RemoveEmptyFile(IndexFileName);
  tk.ShowCursor(true);
  tk.SetCursorShape(6, 7);
  tk.SetColor(ColorPlain);
  tk.SetBorder(ColoursOf(ColorPlain).bg);
  tk.ClearScreen();
  tk.PresentScreen();
  tk.Device().Exit(0, "");
  std::abort();
}

// The report of a failure that a lower layer threw; the run ends at once.
void FatalError(Platform& device, const FatalFailure& failure) {
  device.Exit(1, failure.Report());
  std::abort();
}
