// The account index screen, the home of the program: one account at a time
// in a framed box, browsed with the arrow keys, with the commands to open its
// register, add, modify, delete and quit; and the entry form that edits the
// ten fields in place on it.
#include <cstdio>

#include "accounts/accounts.h"
#include "accounts/accounts_internal.h"
#include "help/topics.h"
#include "screen/screen.h"
#include "base/fatal_error.h"
#include "base/settings.h"
#include "base/text.h"

namespace {

// One editable field of the form: where it stands, its label and hint.
struct FormRow {
  int row;
  const char* label;  // 17 characters, shown at column 12
  const char* hint;   // 40 characters, shown in the hint box
};

const FormRow kFormRows[10] = {
    {9, "       Type Card:", "VISA, Gasoline, Department Store, etc.  "},
    {10, "Issuing Bank/Co.:", "TrustMe Bank, Exxon, Sears, K-Mart, etc."},
    {11, "      CardHolder:", "The customer name on front of the card  "},
    {12, "  Account Number:", "The account number of the card          "},
    {13, " Expiration Date:", "Enter the month/year, such as `05/90'   "},
    {14, "    Credit Limit:", "What is the credit limit for this card? "},
    {15, "Customer Service:", "Customer service phone number           "},
    {16, "Lost/Stolen Card:", "Number to call if card is lost/stolen   "},
    {17, "    DOS Password:", "The Optional Program Start-Up Password  "},
    {18, "         Comment:", "Enter any comments, codes, etc., here..."},
};
constexpr int kFormFields = 10;
constexpr int kValueColumn = 30;

// Help lines of the commands.
constexpr int16_t kBrowseHelp = TopicLine(Topic::AccountIndex),
                  kAddHelp = TopicLine(Topic::AddingAccount),
                  kModifyHelp = TopicLine(Topic::EditingAccount),
                  kDeleteHelp = TopicLine(Topic::DeletingAccount),
                  kQuitHelp = TopicLine(Topic::Quitting);

// ---- Drawing --------------------------------------------------------------

// The frame, the ladder joining the outer box to the inner one, the counter
// cell and the ten labels.
void DrawIndexFrame() {
  DrawScreenFrame("Account Index");
  DrawBox(7, 8, 20, 75, Cyan, Blue);
  for (int row = 8; row <= 19; ++row) {
    WriteAt(row, 8, "\xC7\xC4");
    WriteAt(row, 73, "\xC4\xC4\xB6");
  }
  DrawShadowBox(8, 10, 19, 72, Cyan, Brown);
  WriteAt(8, 59, "\xCB");
  WriteAt(9, 59, "\xBA");
  WriteAt(10, 59, "\xC8" + std::string(12, '\xCD') + "\xB9");
  SetForeground(Black);
  for (const FormRow& field : kFormRows) WriteAt(field.row, 12, field.label);
}

// The key labels of the browsing state.
void DrawIndexKeyLabels() {
  DrawKeyLabel(23, 2, kArrowsKey, "Browse");
  DrawKeyLabel(23, 16, kEnterKey, "Select");
  DrawKeyLabel(23, 30, "Ins", "Add");
  DrawKeyLabel(23, 41, "F4", "Modify");
  DrawKeyLabel(23, 54, "Del", "Delete");
  DrawKeyLabel(23, 68, "Esc", "Quit");
}

// A number right-aligned in three places.
std::string ThreePlaces(int n) {
  char text[16];
  std::snprintf(text, sizeof text, "%3d", n);
  return text;
}

// "### of ###", kept inside the counter cell even for wider numbers.
void DrawCounter() {
  SetColor(Black, Brown);
  WriteAt(9, 61, (ThreePlaces(TheSession().CurrentAccount) + " of " + ThreePlaces(TheSession().Index.Count())).substr(0, 11));
}

// The stored fields of CurrentRecord, full width, so a shorter value covers
// a longer one shown before.
void DrawAccountValues() {
  SetColor(Blue, Brown);
  for (int field = 0; field < kFormFields; ++field)
    WriteAt(kFormRows[field].row, kValueColumn, TheSession().CurrentRecord.Field(field));
}

// ---- Commands -------------------------------------------------------------

// Runs the entry form in one mode over the saved screen.
void RunAccountForm(bool adding) {
  TheSession().AddingAccount = adding;
  TheSession().ModifyingAccount = !adding;
  EditAccountForm(TheSession().CurrentAccount);
  RestoreScreen(Slot::UnderDialog);
}

// Ins: a new account, refused when the index is full.
void AddCommand() {
  TheSession().HelpLine = kAddHelp;
  if (TheSession().Index.Count() >= kMaxAccounts) {
    AlarmSound();
    return;
  }
  SaveScreen(Slot::UnderDialog);
  RunAccountForm(true);
}

// F4: the shown account in the form.
void ModifyCommand() {
  TheSession().HelpLine = kModifyHelp;
  SaveScreen(Slot::UnderDialog);
  RunAccountForm(false);
}

// Enter: the shown account's register; the index is drawn anew afterwards.
void SelectCommand() {
  TheSession().RedrawIndex = true;
  OpenCurrentRegister();
}

// A yes/no question in a shadowed box: three texts in their own colours
// after one another, "y/n" last.
struct Question {
  int top, left, bottom, right, bg;
  int fg[3];
  const char* text[3];
  bool cursorOnSlash;
};

// Saves the screen into slot 1, asks the question and reads keys until y or
// n (either case); true for y.
bool AskYesNo(const Question& q) {
  SaveScreen(Slot::UnderDialog);
  ClearBottomBand();
  DrawShadowBox(q.top, q.left, q.bottom, q.right, Black, q.bg);
  WritePieces(q.top + 1, q.left + 2,
              {{q.fg[0], q.text[0]}, {q.fg[1], q.text[1]}, {q.fg[2], q.text[2]}});
  if (q.cursorOnSlash) Locate(q.top + 1, Console().cursorCol - 2);
  return AnswerYesNo();
}

// Del: y deletes the shown account; the screen comes back unless the index
// is to be drawn anew.
void DeleteCommand() {
  TheSession().HelpLine = kDeleteHelp;
  static const Question kDelete = {19, 14, 21, 67, Red, {Cyan, Yellow, Black},
                                   {"Delete this account forever--  ", "Are you SURE?   ", "y/n"}, true};
  TheSession().RedrawIndex = false;
  if (AskYesNo(kDelete)) DeleteAccount(TheSession().CurrentAccount);
  if (!TheSession().RedrawIndex) RestoreScreen(Slot::UnderDialog);
}

// Esc: true when y confirms that the run is to end.
bool QuitCommand() {
  TheSession().HelpLine = kQuitHelp;
  static const Question kQuit = {12, 20, 14, 58, White, {Black, Red, Brown},
                                 {"Quit Program-   ", "Are you sure?   ", "y/n"}, false};
  ClickSound();
  if (AskYesNo(kQuit)) return true;
  RestoreScreen(Slot::UnderDialog);
  return false;
}

// Moves to another account, or clicks when the move cannot happen.
void MoveTo(int position) {
  if (position < 1 || position > TheSession().Index.Count() || position == TheSession().CurrentAccount) {
    ClickSound();
    return;
  }
  TheSession().CurrentAccount = static_cast<int16_t>(position);
}

// Acts on the key read while an account is shown; true when the user chose
// to quit.
bool IndexCommand() {
  switch (TheToolkit().KeyCode) {
    case KeyDown: case KeySpace: MoveTo(TheSession().CurrentAccount + 1); break;
    case KeyUp: MoveTo(TheSession().CurrentAccount - 1); break;
    case KeyHome: MoveTo(1); break;
    case KeyEnd: MoveTo(TheSession().Index.Count()); break;
    case KeyEnter: SelectCommand(); break;
    case KeyIns: AddCommand(); break;
    case KeyF4: ModifyCommand(); break;
    case KeyDel: DeleteCommand(); break;
    case KeyEsc: return QuitCommand();
    default: break;
  }
  return false;
}

// The red "no accounts" box with only Ins and Esc, until an account exists;
// true when Esc here quits at once.
bool NoAccountsState() {
  while (TheSession().Index.Count() == 0) {
    ClickSound();
    SaveScreen(Slot::UnderDialog);
    DrawShadowBox(11, 20, 13, 55, Black, Red);
    SetForeground(Yellow);
    WriteAt(12, 22, "There are no accounts on file...");
    DrawKeyLabel(23, 2, "Ins", "Add Account to File");
    DrawKeyLabel(23, 60, "Esc", "Quit Program");
    for (;;) {
      GetKey();
      if (TheToolkit().KeyCode == KeyEsc) return true;
      if (TheToolkit().KeyCode == KeyIns) break;
    }
    RestoreScreen(Slot::UnderDialog);
    int16_t waitingHelp = TheSession().HelpLine;
    TheSession().HelpLine = kAddHelp;
    RunAccountForm(true);
    TheSession().HelpLine = waitingHelp;
  }
  return false;
}

// The whole screen: frame, then either the empty state or the key labels;
// true when the user quit from the empty state.
bool DrawWholeIndex() {
  DrawIndexFrame();
  if (TheSession().Index.Count() == 0 && NoAccountsState()) return true;
  DrawIndexKeyLabels();
  TheSession().RedrawIndex = false;
  return false;
}

// ---- The entry form -------------------------------------------------------

// The refusal of a blank Type Card: two boxes until a key is pressed.
void RefuseBlankTypeCard() {
  AlarmSound();
  SavedScreen saved(TheToolkit(), Slot::UnderPopUp);
  ClearBottomBand();
  DrawShadowBox(5, 17, 7, 60, Black, Red);
  SetForeground(Yellow);
  WriteAt(6, 19, "`Type Card' MUST have some sort of entry");
  DrawShadowBox(10, 19, 12, 38, Black, Cyan);
  SetForeground(Blue);
  WriteAt(11, 21, "Press any key...");
  WaitForKey();
}

// Writes the typed values: a new account at its sorted place, or the shown
// one back in place, re-sorting only when its Type Card changed. A blank
// Type Card is refused and sends the form back to field 1; false then.
bool SaveAccountEntry(const std::vector<std::string>& values, const std::string& oldTypeCard,
                      int16_t& currentAccount, int& field) {
  if (TrimRight(values[TypeCardField]).empty()) {
    RefuseBlankTypeCard();
    field = 0;
    return false;
  }
  if (TheSession().AddingAccount) {
    std::string registerName = NewRegisterName();
    currentAccount = static_cast<int16_t>(InsertAccount(values, registerName));
    return true;
  }
  for (int n = 0; n < kFormFields; ++n) TheSession().CurrentRecord.SetField(n, values[n]);
  if (TrimRight(values[TypeCardField]) != oldTypeCard && TheSession().Index.Count() > 1)
    WriteAccountResorted(currentAccount);
  else
    WriteAccount(currentAccount);
  return true;
}

// The form's key labels, the working values and the hint box.
std::vector<std::string> OpenAccountForm() {
  ClearBottomBand();
  DrawKeyLabel(23, 2, kArrowsKey, "Select Field");
  DrawKeyLabel(23, 32, "F10", "Save Entry");
  DrawKeyLabel(23, 61, "Esc", "Abort Entry");
  SetBackground(Brown);
  std::vector<std::string> values(kFormFields);
  for (int field = 0; field < kFormFields; ++field) {
    if (TheSession().ModifyingAccount) values[field] = TrimRight(TheSession().CurrentRecord.Field(field));
    else WriteAt(kFormRows[field].row, kValueColumn, std::string(kAccountFields[field].width, ' '));
  }
  if (TheSession().AddingAccount) WriteAt(9, 61, std::string(10, ' '));
  DrawShadowBox(4, 18, 6, 61, Red, White);
  return values;
}

}  // namespace

// The home screen, until the user quits.
Outcome AccountIndexScreen() {
  if (TheSession().CurrentAccount < 1) TheSession().CurrentAccount = 1;
  for (;;) {
    if (DrawWholeIndex()) return Outcome::Quit;
    do {
      if (TheSession().CurrentAccount > TheSession().Index.Count()) TheSession().CurrentAccount = TheSession().Index.Count();
      if (TheSession().CurrentAccount < 1) TheSession().CurrentAccount = 1;
      TheSession().HelpLine = kBrowseHelp;
      ReadAccount(TheSession().CurrentAccount);
      DrawCounter();
      DrawAccountValues();
      GetKey();
      if (IndexCommand()) return Outcome::Quit;
    } while (!TheSession().RedrawIndex);
  }
}

// Edits the ten fields in place on the index screen: Up, Down and Enter move
// between them, F10 saves, Esc drops everything typed.
void EditAccountForm(int16_t& currentAccount) {
  std::string oldTypeCard = TrimRight(TheSession().CurrentRecord.Field(TypeCardField));
  std::vector<std::string> values = OpenAccountForm();
  int field = 0;
  bool done = false;
  while (!done) {
    SetColor(Black, White);
    WriteAt(5, 20, kFormRows[field].hint);
    int row = kFormRows[field].row, width = kAccountFields[field].width;
    TheToolkit().EditField(row, kValueColumn, width, Blue, Cyan, values[field], FieldKeys::WithNavigation);
    SetColor(Blue, Brown);
    WriteAt(row, kValueColumn, PadTo(values[field], static_cast<size_t>(width)));
    switch (TheToolkit().ExitKey) {
      case KeyDown: case KeyEnter: field = (field + 1) % kFormFields; break;
      case KeyUp: field = (field + kFormFields - 1) % kFormFields; break;
      case KeyEsc: done = true; break;
      case KeyF10: done = SaveAccountEntry(values, oldTypeCard, currentAccount, field); break;
      default: break;
    }
  }
  TheSession().AddingAccount = false;
  TheSession().ModifyingAccount = false;
}
