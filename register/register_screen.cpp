// The register screen: a window of nine transactions with a highlighted
// line, the browsing keys, the actions behind the function keys, and the
// dialog that starts the register of a newly established account.
#include <algorithm>
#include <vector>

#include "accounts/accounts.h"
#include "printing/printing.h"
#include "register/register.h"
#include "register/register_internal.h"
#include "platform/files.h"
#include "screen/screen.h"
#include "search/search.h"
#include "base/fatal_error.h"
#include "base/settings.h"
#include "base/text.h"


namespace {
constexpr int kWindowTop = 9;
constexpr int kWindowBottom = 17;
constexpr int kPageStep = 8;
// Blanked window cells take the colours the frame's box cleared them with,
// so a blanked line looks exactly like an untouched one.
constexpr int kWindowInk = Red;

// Columns of the five fields on a window line.
constexpr int kDateCol = 4, kTypeCol = 13, kDescriptionCol = 18, kAmountCol = 55, kBalanceCol = 67;
constexpr int kMoneyCells = 11;

// The two kinds of a starting balance.
const std::string kBalanceKinds[2] = {"Debit", "Credit"};

// Where the window stands: the record on its first line and the record on
// the highlighted line (HighlightRow is the shared screen row).
struct RegisterWindow {
  int firstShown = 1;
  int highlighted = 1;
};

// The last record highlighted, on the window's last line or, for a short
// register, on the line of its last record.
void PlaceWindowAtEnd(RegisterWindow& w) {
  w.firstShown = TheSession().Register.Count() - kPageStep;
  TheSession().HighlightRow = kWindowBottom;
  if (w.firstShown < 1) {
    w.firstShown = 1;
    TheSession().HighlightRow = static_cast<int16_t>(kWindowTop - 1 + TheSession().Register.Count());
  }
}

// After deletions at the end of a scrolled register the highlight could lie
// off the window or on an empty line; the window then goes to the end again.
void KeepHighlightOnRecord(RegisterWindow& w) {
  if (TheSession().HighlightRow < kWindowTop || TheSession().HighlightRow > kWindowBottom || w.firstShown < 1 ||
      w.firstShown + TheSession().HighlightRow - kWindowTop > TheSession().Register.Count())
    PlaceWindowAtEnd(w);
}

// Column titles, separator lines and column rules of the window.
void DrawWindowFrame() {
  DrawBox(6, 3, 20, 78, Red, Black);
  SetBackground(Black);
  WritePieces(7, 4, {{Magenta, "Date     "}, {Blue, "Type "},
                     {Brown, "Description                          "}, {Red, "Amount      "},
                     {Cyan, "Balance    "}});
  SetColor(Red, Black);
  for (int row : {8, 18}) WriteAt(row, 3, "\xC7" + std::string(74, '\xC4') + "\xB6");
  for (int col : {12, 17, 54, 66}) {
    for (int row = 6; row <= 17; ++row) WriteAt(row, col, "\xB3");
    WriteAt(6, col, "\xD1");
    WriteAt(8, col, "\xC5");
    WriteAt(18, col, "\xC1");
  }
}

// The screen without its browsing labels: frame, title, window and Esc.
void DrawRegisterFrame() {
  DrawScreenFrame(TrimRight(TheSession().CurrentRecord.Field(TypeCardField)) + " Account, #" +
                  TrimRight(TheSession().CurrentRecord.Field(AccountNumberField)));
  DrawWindowFrame();
  DrawKeyLabel(23, 59, "Esc", "Account Index");
}

// The action labels and the function-key band of row 19.
void DrawRegisterKeys() {
  DrawKeyLabel(23, 2, kArrowsKey, "Browse");
  DrawKeyLabel(23, 16, "Ins", "Add");
  DrawKeyLabel(23, 28, "F4", "Modify");
  DrawKeyLabel(23, 42, "Del", "Delete");
  struct Part { int fg, bg; const char* text; };
  static const Part kBand[] = {
      {Black, Cyan, " F2 "}, {Brown, Black, " Print Options        "},
      {Black, Cyan, " F6 "}, {Brown, Black, " Search Options       "},
      {Black, Cyan, " F8 "}, {Brown, Black, " `Type' Glossary"}};
  Locate(19, 5);
  for (const Part& part : kBand) {
    SetColor(part.fg, part.bg);
    WriteText(part.text);
  }
}

// Draws the nine window lines and returns the highlighted record.
int DrawWindow(const RegisterWindow& w) {
  int highlighted = w.firstShown;
  int last = std::min<int>(TheSession().Register.Count(), w.firstShown + kWindowBottom - kWindowTop);
  std::vector<TransactionRecord> shown;
  if (w.firstShown <= last) shown = TheSession().Register.Read(w.firstShown, last);
  for (int row = kWindowTop; row <= kWindowBottom; ++row) {
    int k = w.firstShown + row - kWindowTop;
    if (k > last) {
      BlankRegisterLine(row);
      continue;
    }
    if (row == TheSession().HighlightRow) highlighted = k;
    DrawRegisterLine(row, shown[static_cast<size_t>(k - w.firstShown)], row == TheSession().HighlightRow, true);
  }
  return highlighted;
}

// The start date of a new account; false when abandoned with Esc.
bool EnterStartDate() {
  std::string text = TheSession().TodayText;
  do {
    EditField(13, 37, 8, Black, Cyan, text);
    if (TheToolkit().ExitKey == KeyEsc) return false;
  } while (!ParseDate(text));
  return true;
}

// "Debit" and "Credit" beside the balance, `selected` (1 or 2) highlighted.
void DrawBalanceKinds(int16_t selected) {
  for (int k = 1; k <= 2; ++k) {
    if (k == selected) SetColor(Black, Cyan);
    else SetColor(Blue, Brown);
    WriteAt(16 + k, 56, kBalanceKinds[k - 1]);
  }
}

// Lets the user call a starting balance a debit or a credit, starting on
// "Debit" every time; false when abandoned with Esc.
bool ChooseDebit(bool& debit) {
  DrawBox(16, 54, 19, 66, Black, Brown);
  SetForeground(Blue);
  WriteAt(17, 61, ", or");
  DrawKeyLabel(23, 13, kArrowsKey, "Browse");
  DrawKeyLabel(23, 27, kEnterKey, "Select");
  int16_t chosen = 1;
  if (!ChooseFromList(chosen, 2, DrawBalanceKinds)) return false;
  debit = chosen == 1;
  return true;
}

// Asks the starting date and balance of a newly established account and
// writes its start record; false when the user abandons it.
bool NewAccountDialog() {
  ClickSound();
  SaveScreen(Slot::UnderDialog);
  DrawBox(9, 15, 17, 56, Black, Red);
  SetForeground(Yellow);
  WriteAt(10, 18, "This is a newly established account-");
  SetColor(Brown, Black);
  WriteAt(12, 18, "  Enter the Starting Date    ");
  WriteAt(13, 18, "  of this account:           ");
  if (!EnterStartDate()) return false;
  SetColor(Brown, Black);
  WriteAt(15, 18, "  Enter the balance as of the     ");
  WriteAt(16, 18, "  above listed date:              ");
  int64_t balance = 0;
  EnterNumber(16, 49, balance);
  if (TheToolkit().ExitKey == KeyEsc) return false;
  bool debit = false;
  if (balance != 0 && !ChooseDebit(debit)) return false;
  if (debit) balance = -balance;
  RestoreScreen(Slot::UnderDialog);
  TransactionRecord start;
  start.date = StoredDate(TheToolkit().EnteredDate);
  start.type = kStartType;
  start.description = kStartDescription;
  start.amount = start.balance = balance;
  TheSession().Register.Write(1, start);
  return true;
}

// An account left without a start record keeps no register file; one that
// holds bytes all the same (less than a record) is left as it is.
void AbandonRegister() {
  TheSession().Register.Close();
  RemoveEmptyFile(TheSession().RegisterFileName);
}

// The message shown instead of adding to a full register.
void LimitMessage() {
  ClearForDialog(Slot::UnderPopUp);
  DrawShadowBox(10, 16, 14, 64, Black, Red);
  SetForeground(Cyan);
  WriteAt(11, 18, "Each account is limited to 999 transactions.");
  WriteAt(12, 18, "You might wish to establish two or more files");
  WriteAt(13, 18, "for this account, perhaps separated annually.");
  AlarmSound();
  DrawShadowBox(14, 50, 16, 69, Black, White);
  SetForeground(Brown);
  WriteAt(15, 52, "Press any key...");
  WaitForKey();
  RestoreScreen(Slot::UnderPopUp);
}

// Down or Space: one record further.
void StepDown(RegisterWindow& w) {
  if (w.highlighted == TheSession().Register.Count()) ClickSound();
  else if (TheSession().HighlightRow < kWindowBottom) ++TheSession().HighlightRow;
  else ++w.firstShown;
}

// Up: one record back.
void StepUp(RegisterWindow& w) {
  if (w.highlighted == 1) ClickSound();
  else if (TheSession().HighlightRow > kWindowTop) --TheSession().HighlightRow;
  else --w.firstShown;
}

// PgDn: eight records further, the highlight staying on its row, clamped
// to the window at the end.
void PageDown(RegisterWindow& w) {
  if (w.highlighted == TheSession().Register.Count()) {
    ClickSound();
    return;
  }
  w.firstShown += kPageStep;
  if (w.firstShown > TheSession().Register.Count() - kPageStep) PlaceWindowAtEnd(w);
}

// PgUp: eight records back, clamped to the first record.
void PageUp(RegisterWindow& w) {
  if (w.highlighted == 1) {
    ClickSound();
    return;
  }
  w.firstShown -= kPageStep;
  if (w.firstShown < 1) {
    w.firstShown = 1;
    TheSession().HighlightRow = kWindowTop;
  }
}

// Home: the start record on the first line.
void GoHome(RegisterWindow& w) {
  if (w.highlighted == 1) {
    ClickSound();
    return;
  }
  w.firstShown = 1;
  TheSession().HighlightRow = kWindowTop;
}

// End: the window at the end of the register.
void GoEnd(RegisterWindow& w) {
  if (w.highlighted == TheSession().Register.Count()) ClickSound();
  else PlaceWindowAtEnd(w);
}

// Ins: a new transaction, unless the register is full.
void AddOrRefuse() {
  if (TheSession().Register.Count() >= kMaxRecords) {
    LimitMessage();
    return;
  }
  TheSession().HelpLine = kAddHelpLine;
  AddTransaction();
}

// F4: the highlighted transaction changed; the start record never is.
void ModifyOrRefuse(int highlighted) {
  TheSession().HelpLine = kModifyHelpLine;
  if (highlighted <= 1 || highlighted > TheSession().Register.Count()) AlarmSound();
  else ModifyTransaction(highlighted);
}

// Del: the highlighted transaction deleted; the start record never is.
void DeleteOrRefuse(int highlighted) {
  TheSession().HelpLine = kDeleteHelpLine;
  if (highlighted <= 1 || highlighted > TheSession().Register.Count()) AlarmSound();
  else DeleteTransaction(highlighted);
}

// F2: the printout of the register.
void PrintOptions() {
  TheSession().HelpLine = kPrintHelpLine;
  PrintRegister();
}

// F6: the register search.
void SearchOptions() {
  TheSession().HelpLine = kSearchHelpLine;
  SearchRegister(TheToolkit(), TheSession());
}

// F8: the glossary on its own, waiting for a key.
void ShowGlossary() {
  TheSession().GlossaryStandAlone = true;
  TypeGlossary();
}

// Acts on the key just read; false when the screen is left.
bool ActOnKey(RegisterWindow& w) {
  switch (TheToolkit().KeyCode) {
    case KeyDown: case KeySpace: StepDown(w); break;
    case KeyUp: StepUp(w); break;
    case KeyPgDn: PageDown(w); break;
    case KeyPgUp: PageUp(w); break;
    case KeyHome: GoHome(w); break;
    case KeyEnd: GoEnd(w); break;
    case KeyF2: PrintOptions(); break;
    case KeyF6: SearchOptions(); break;
    case KeyF8: ShowGlossary(); break;
    case KeyIns: AddOrRefuse(); break;
    case KeyF4: ModifyOrRefuse(w.highlighted); break;
    case KeyDel: DeleteOrRefuse(w.highlighted); break;
    case KeyEsc: return false;
    default: break;
  }
  return true;
}
}  // namespace

// One window line: date, type, description, amount and (unless left out)
// balance, on blue with a yellow description when highlighted.
void DrawRegisterLine(int row, const TransactionRecord& record, bool highlighted, bool showBalance) {
  int background = highlighted ? Blue : Black;
  SetColor(LightMagenta, background);
  WriteAt(row, kDateCol, PadTo(record.date, 8));
  SetForeground(LightBlue);
  WriteAt(row, kTypeCol, PadTo(record.type, 4));
  SetForeground(highlighted ? Yellow : Brown);
  WriteAt(row, kDescriptionCol, PadTo(record.description, 36));
  SetForeground(record.amount < 0 ? LightRed : LightGreen);
  WriteAt(row, kAmountCol, MoneyInCells(record.amount, kMoneyCells));
  SetForeground(LightCyan);
  WriteAt(row, kBalanceCol, showBalance ? MoneyInCells(record.balance, kMoneyCells) : std::string(kMoneyCells, ' '));
  SetBackground(Black);
}

// The five field areas of a window line, blank.
void BlankRegisterLine(int row) {
  SetColor(kWindowInk, Black);
  WriteAt(row, kDateCol, std::string(8, ' '));
  WriteAt(row, kTypeCol, std::string(4, ' '));
  WriteAt(row, kDescriptionCol, std::string(36, ' '));
  WriteAt(row, kAmountCol, std::string(kMoneyCells, ' '));
  WriteAt(row, kBalanceCol, std::string(kMoneyCells, ' '));
}

// Row 19 without the function-key band.
void BlankFunctionKeyBand() {
  SetColor(kWindowInk, Black);
  WriteAt(19, 5, std::string(72, ' '));
}

// The account's register until Esc: opened on entry, closed on leaving.
void RegisterScreen() {
  TheSession().HelpLine = kRegisterHelpLine;
  TheSession().Register.Open(TheSession().RegisterFileName);
  DrawRegisterFrame();
  if (TheSession().Register.Count() == 0 && !NewAccountDialog()) {
    AbandonRegister();
    return;
  }
  DrawRegisterKeys();
  RegisterWindow w;
  PlaceWindowAtEnd(w);
  do {
    TheSession().HelpLine = kRegisterHelpLine;
    KeepHighlightOnRecord(w);
    w.highlighted = DrawWindow(w);
    GetKey();
  } while (ActOnKey(w));
  TheSession().Register.Close();
}
