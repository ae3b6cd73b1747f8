// The register screen: a window of nine transactions with a highlighted
// line, the browsing keys, the actions behind the function keys, and the
// dialog that starts the register of a newly established account.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "lines/register_lines.h"
#include "printing/printing.h"
#include "register/register.h"
#include "register/register_internal.h"
#include "files/files.h"
#include "screen/colours.h"
#include "screen/screen.h"
#include "search/search.h"
#include "base/text.h"
#include "session/session.h"
#include "storage/index_file.h"
#include "storage/register_file.h"

namespace {
constexpr int kWindowTop = 9;
constexpr int kWindowRows = 9;

// The two kinds of a starting balance.
const std::string kBalanceKinds[2] = {"Debit", "Credit"};

// Column titles, separator lines and column rules of the window.
void DrawWindowFrame(Toolkit& tk) {
  tk.DrawBox(6, 3, 20, 78, ColorWindowBox);
  tk.WritePieces(7, 4,
                 {{ColorHeadDate, "Date     "},
                  {ColorHeadType, "Type "},
                  {ColorHeadDescription, "Description                          "},
                  {ColorHeadAmount, "Amount      "},
                  {ColorHeadBalance, "Balance    "}});
  tk.SetColor(ColorWindowBox);
  for (int row : {8, 18}) tk.WriteAt(row, 3, "\xC7" + std::string(74, '\xC4') + "\xB6");
  for (int col : {12, 17, 54, 66}) {
    for (int row = 6; row <= 17; ++row) tk.WriteAt(row, col, "\xB3");
    tk.WriteAt(6, col, "\xD1");
    tk.WriteAt(8, col, "\xC5");
    tk.WriteAt(18, col, "\xC1");
  }
}

// The screen without its browsing labels: frame, title, window and Esc.
void DrawRegisterFrame(Toolkit& tk, Session& s) {
  tk.DrawScreenFrame(TrimRight(s.CurrentRecord.Field(TypeCardField)) + " Account, #" +
                     TrimRight(s.CurrentRecord.Field(AccountNumberField)));
  DrawWindowFrame(tk);
  tk.DrawKeyLabel(23, 59, "Esc", "Account Index");
}

// The action labels and the function-key band of row 19.
void DrawRegisterKeys(Toolkit& tk) {
  tk.DrawKeyLabel(23, 2, kArrowsKey, "Browse");
  tk.DrawKeyLabel(23, 16, "Ins", "Add");
  tk.DrawKeyLabel(23, 28, "F4", "Modify");
  tk.DrawKeyLabel(23, 42, "Del", "Delete");
  tk.WritePieces(19, 5,
                 {{ColorBandKey, " F2 "},
                  {ColorBandMeaning, " Print Options        "},
                  {ColorBandKey, " F6 "},
                  {ColorBandMeaning, " Search Options       "},
                  {ColorBandKey, " F8 "},
                  {ColorBandMeaning, " `Type' Glossary"}});
}

// Draws the nine window lines, the records shown read in one go.
void DrawWindow(Toolkit& tk, Session& s, const ScrolledWindow& w) {
  int count = s.Register.Count();
  int last = w.LastShown(count);
  std::vector<TransactionRecord> shown;
  if (w.First() <= last) shown = s.Register.Read(w.First(), last);
  w.Draw(count, [&](int row, int k, bool highlighted) {
    if (k == 0) BlankRegisterLine(tk, row);
    else DrawRegisterLine(tk, row, shown[static_cast<size_t>(k - w.First())], highlighted, true);
  });
}

// The start date of a new account, as typed; nothing when abandoned with Esc.
std::optional<std::string> EnterStartDate(Toolkit& tk, Session& s) {
  EditedText edit{0, s.TodayText};
  for (;;) {
    edit = tk.EditField(13, 37, 8, ColorEntryField, edit.text);
    if (edit.key == KeyEsc) return std::nullopt;
    if (std::optional<std::string> date = tk.ParseDate(edit.text)) return date;
  }
}

// "Debit" and "Credit" beside the balance, `selected` (1 or 2) highlighted.
void DrawBalanceKinds(Toolkit& tk, int16_t selected) {
  for (int k = 1; k <= 2; ++k) tk.DrawChoiceEntry(16 + k, 56, kBalanceKinds[k - 1], k == selected);
}

// Lets the user call a starting balance a debit or a credit, starting on
// "Debit" every time; false when abandoned with Esc.
bool ChooseDebit(Toolkit& tk, bool& debit) {
  tk.DrawBox(16, 54, 19, 66, ColorListBox);
  tk.SetColor(ColorListNote);
  tk.WriteAt(17, 61, ", or");
  tk.DrawKeyLabel(23, 13, kArrowsKey, "Browse");
  tk.DrawKeyLabel(23, 27, kEnterKey, "Select");
  int16_t chosen = 1;
  if (!tk.ChooseFromList(chosen, 2, [&tk](int16_t k) { DrawBalanceKinds(tk, k); })) return false;
  debit = chosen == 1;
  return true;
}

// Asks the starting date and balance of a newly established account and
// writes its start record; false when the user abandons it.
bool NewAccountDialog(Toolkit& tk, Session& s) {
  tk.ClickSound();
  tk.SaveScreen(Slot::UnderDialog);
  tk.DrawBox(9, 15, 17, 56, ColorAlertBox);
  tk.SetColor(ColorAlertStress);
  tk.WriteAt(10, 18, "This is a newly established account-");
  tk.SetColor(ColorStartPrompt);
  tk.WriteAt(12, 18, "  Enter the Starting Date    ");
  tk.WriteAt(13, 18, "  of this account:           ");
  std::optional<std::string> startDate = EnterStartDate(tk, s);
  if (!startDate) return false;
  tk.SetColor(ColorStartPrompt);
  tk.WriteAt(15, 18, "  Enter the balance as of the     ");
  tk.WriteAt(16, 18, "  above listed date:              ");
  EnteredAmount entry = tk.EnterNumber(16, 49, 0);
  if (entry.key == KeyEsc) return false;
  int64_t balance = entry.amount;
  bool debit = false;
  if (balance != 0 && !ChooseDebit(tk, debit)) return false;
  if (debit) balance = -balance;
  tk.RestoreScreen(Slot::UnderDialog);
  TransactionRecord start;
  start.date = StoredDate(*startDate);
  start.type = kStartType;
  start.description = kStartDescription;
  start.amount = start.balance = balance;
  s.Register.Write(1, start);
  return true;
}

// An account left without a start record keeps no register file; one that
// holds bytes all the same (less than a record) is left as it is.
void AbandonRegister(Session& s) {
  s.Register.Close();
  RemoveEmptyFile(s.RegisterFileName);
}

// The message shown instead of adding to a full register.
void LimitMessage(Toolkit& tk) {
  ClearForDialog(tk, Slot::UnderPopUp);
  tk.DrawShadowBox(10, 16, 14, 64, ColorAlertBox);
  tk.SetColor(ColorAlertText);
  tk.WriteAt(11, 18, "Each account is limited to 999 transactions.");
  tk.WriteAt(12, 18, "You might wish to establish two or more files");
  tk.WriteAt(13, 18, "for this account, perhaps separated annually.");
  tk.AlarmSound();
  tk.DrawShadowBox(14, 50, 16, 69, ColorHeadingBox);
  tk.SetColor(ColorPressKeyNote);
  tk.WriteAt(15, 52, "Press any key...");
  tk.WaitForKey();
  tk.RestoreScreen(Slot::UnderPopUp);
}

// Ins: a new transaction, unless the register is full.
void AddOrRefuse(Toolkit& tk, Session& s) {
  if (s.Register.Count() >= kMaxRecords) {
    LimitMessage(tk);
    return;
  }
  s.HelpLine = kAddHelpLine;
  AddTransaction(tk, s);
}

// F4: the highlighted transaction changed; the start record never is.
void ModifyOrRefuse(Toolkit& tk, Session& s, int highlighted) {
  s.HelpLine = kModifyHelpLine;
  if (highlighted <= 1 || highlighted > s.Register.Count()) tk.AlarmSound();
  else ModifyTransaction(tk, s, highlighted);
}

// Del: the highlighted transaction deleted; the start record never is.
void DeleteOrRefuse(Toolkit& tk, Session& s, int highlighted) {
  s.HelpLine = kDeleteHelpLine;
  if (highlighted <= 1 || highlighted > s.Register.Count()) tk.AlarmSound();
  else DeleteTransaction(tk, s, highlighted);
}

// F2: the printout of the register.
void PrintOptions(Toolkit& tk, Session& s) {
  s.HelpLine = kPrintHelpLine;
  PrintRegister(tk, s);
}

// F6: the register search.
void SearchOptions(Toolkit& tk, Session& s) {
  s.HelpLine = kSearchHelpLine;
  SearchRegister(tk, s);
}

// F8: the glossary on its own, waiting for a key.
void ShowGlossary(Toolkit& tk) { TypeGlossary(tk, GlossaryForm::StandAlone); }

// Acts on the key just read; false when the screen is left.
bool ActOnKey(Toolkit& tk, Session& s, ScrolledWindow& w, int16_t key) {
  if (w.Browse(tk, key, s.Register.Count())) return true;
  switch (key) {
    case KeyF2: PrintOptions(tk, s); break;
    case KeyF3: MonthlyPicture(tk, s); break;
    case KeyF6: SearchOptions(tk, s); break;
    case KeyF8: ShowGlossary(tk); break;
    case KeyIns: AddOrRefuse(tk, s); break;
    case KeyF4: ModifyOrRefuse(tk, s, w.Highlighted()); break;
    case KeyDel: DeleteOrRefuse(tk, s, w.Highlighted()); break;
    case KeyEsc: return false;
    default: break;
  }
  return true;
}
}  // namespace

// The account's register until Esc: opened on entry, closed on leaving.
Outcome RegisterScreen(Toolkit& tk, Session& s) {
  s.HelpLine = kRegisterHelpLine;
  s.Register.Open(s.RegisterFileName);
  DrawRegisterFrame(tk, s);
  if (s.Register.Count() == 0 && !NewAccountDialog(tk, s)) {
    AbandonRegister(s);
    return Outcome::Closed;
  }
  DrawRegisterKeys(tk);
  // The highlight row is the session's: deleting the last record moves it.
  ScrolledWindow w(kWindowTop, kWindowRows, s.HighlightRow);
  w.PlaceAtEnd(s.Register.Count());
  do {
    s.HelpLine = kRegisterHelpLine;
    w.KeepHighlightOnEntry(s.Register.Count());
    DrawWindow(tk, s, w);
  } while (ActOnKey(tk, s, w, tk.GetKey()));
  s.Register.Close();
  return Outcome::Closed;
}
