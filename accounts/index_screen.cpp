// The account index screen, the home of the program: one account at a time
// in a framed box, browsed with the arrow keys, with the commands to open its
// register, add, modify, delete and quit; and the entry form that edits the
// ten fields in place on it.
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "accounts/accounts.h"
#include "accounts/accounts_internal.h"
#include "base/text.h"
#include "help/topics.h"
#include "screen/colours.h"
#include "screen/screen.h"
#include "session/session.h"
#include "storage/index_file.h"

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
constexpr int16_t kBrowseHelp = TopicLine(Topic::AccountIndex), kAddHelp = TopicLine(Topic::AddingAccount),
                  kModifyHelp = TopicLine(Topic::EditingAccount),
                  kDeleteHelp = TopicLine(Topic::DeletingAccount), kQuitHelp = TopicLine(Topic::Quitting);

// ---- Drawing --------------------------------------------------------------

// The frame, the ladder joining the outer box to the inner one, the counter
// cell and the ten labels.
void DrawIndexFrame(Toolkit& tk) {
  tk.DrawScreenFrame("Account Index");
  tk.DrawBox(7, 8, 20, 75, ColorIndexBox);
  for (int row = 8; row <= 19; ++row) {
    tk.WriteAt(row, 8, "\xC7\xC4");
    tk.WriteAt(row, 73, "\xC4\xC4\xB6");
  }
  tk.DrawShadowBox(8, 10, 19, 72, ColorCardBox);
  tk.WriteAt(8, 59, "\xCB");
  tk.WriteAt(9, 59, "\xBA");
  const std::string rule(12, '\xCD');
  tk.WriteAt(10, 59, "\xC8" + rule + "\xB9");
  tk.SetColor(ColorCardLabel);
  for (const FormRow& field : kFormRows) tk.WriteAt(field.row, 12, field.label);
}

// The key labels of the browsing state.
void DrawIndexKeyLabels(Toolkit& tk) {
  tk.DrawKeyLabel(23, 2, kArrowsKey, "Browse");
  tk.DrawKeyLabel(23, 16, kEnterKey, "Select");
  tk.DrawKeyLabel(23, 30, "Ins", "Add");
  tk.DrawKeyLabel(23, 41, "F4", "Modify");
  tk.DrawKeyLabel(23, 54, "Del", "Delete");
  tk.DrawKeyLabel(23, 68, "Esc", "Quit");
}

// A number right-aligned in three places.
std::string ThreePlaces(int n) {
  char text[16];
  std::snprintf(text, sizeof text, "%3d", n);
  return text;
}

// "### of ###", kept inside the counter cell even for wider numbers.
void DrawCounter(Toolkit& tk, Session& s) {
  tk.SetColor(ColorCardLabel);
  tk.WriteAt(9, 61, (ThreePlaces(s.CurrentAccount) + " of " + ThreePlaces(s.Index.Count())).substr(0, 11));
}

// The stored fields of CurrentRecord, full width, so a shorter value covers
// a longer one shown before.
void DrawAccountValues(Toolkit& tk, Session& s) {
  tk.SetColor(ColorCardValue);
  for (int field = 0; field < kFormFields; ++field)
    tk.WriteAt(kFormRows[field].row, kValueColumn, s.CurrentRecord.Field(field));
}

// ---- Commands -------------------------------------------------------------

// Runs the entry form in one mode over the index, which comes back after it.
void RunAccountForm(Toolkit& tk, Session& s, FormMode mode) {
  tk.SaveScreen(Slot::UnderDialog);
  EditAccountForm(tk, s, mode);
  tk.RestoreScreen(Slot::UnderDialog);
}

// Ins: a new account, refused when the index is full.
void AddCommand(Toolkit& tk, Session& s) {
  s.HelpLine = kAddHelp;
  if (s.Index.Count() >= kMaxAccounts) {
    tk.AlarmSound();
    return;
  }
  RunAccountForm(tk, s, FormMode::Adding);
}

// F4: the shown account in the form.
void ModifyCommand(Toolkit& tk, Session& s) {
  s.HelpLine = kModifyHelp;
  RunAccountForm(tk, s, FormMode::Modifying);
}

// What the home screen does after a command: browse on, draw itself anew,
// or end with an outcome.
struct IndexNext {
  bool redraw = false;
  std::optional<Outcome> outcome;
};

// Enter: the shown account's register, which the shell opens; after a
// refused register name the index is drawn anew.
IndexNext SelectCommand(Toolkit& tk, Session& s) {
  if (ChooseCurrentRegister(tk, s)) return {true, Outcome::OpenRegister};
  return {true, std::nullopt};
}

// F3: the cards overview, after which the index is drawn anew at the card
// the overview left highlighted.
IndexNext OverviewCommand(Toolkit& tk, Session& s) {
  CardsOverviewScreen(tk, s);
  return {true, std::nullopt};
}

// A yes/no question in a shadowed box: three texts in their own colours
// after one another, "y/n" last.
struct Question {
  int top, left, bottom, right;
  ColorRole box;
  ColorRole role[3];
  const char* text[3];
  bool cursorOnSlash;
};

// Asks the question over the screen and reads keys until y or n (either
// case); true for y.
bool AskYesNo(Toolkit& tk, const Question& q) {
  tk.ClearBottomBand();
  tk.DrawShadowBox(q.top, q.left, q.bottom, q.right, q.box);
  tk.WritePieces(q.top + 1, q.left + 2,
                 {{q.role[0], q.text[0]}, {q.role[1], q.text[1]}, {q.role[2], q.text[2]}});
  if (q.cursorOnSlash) tk.Locate(q.top + 1, tk.Console().cursorCol - 2);
  return tk.AnswerYesNo();
}

// Del: y deletes the shown account; the screen comes back unless the index
// is to be drawn anew, which is returned.
bool DeleteCommand(Toolkit& tk, Session& s) {
  s.HelpLine = kDeleteHelp;
  static const Question kDelete = {19,
                                   14,
                                   21,
                                   67,
                                   ColorAlertBox,
                                   {ColorAlertText, ColorAlertStress, ColorAlertPlain},
                                   {"Delete this account forever--  ", "Are you SURE?   ", "y/n"},
                                   true};
  tk.SaveScreen(Slot::UnderDialog);
  bool redraw = AskYesNo(tk, kDelete) && DeleteAccount(s);
  if (!redraw) tk.RestoreScreen(Slot::UnderDialog);
  return redraw;
}

// Esc: true when y confirms that the run is to end.
bool QuitCommand(Toolkit& tk, Session& s) {
  s.HelpLine = kQuitHelp;
  static const Question kQuit = {12,
                                 20,
                                 14,
                                 58,
                                 ColorQuitBox,
                                 {ColorQuitText, ColorQuitStress, ColorQuitPlain},
                                 {"Quit Program-   ", "Are you sure?   ", "y/n"},
                                 false};
  tk.ClickSound();
  tk.SaveScreen(Slot::UnderDialog);
  if (AskYesNo(tk, kQuit)) return true;
  tk.RestoreScreen(Slot::UnderDialog);
  return false;
}

// Moves to another account, or clicks when the move cannot happen.
void MoveTo(Toolkit& tk, Session& s, int position) {
  if (position < 1 || position > s.Index.Count() || position == s.CurrentAccount) {
    tk.ClickSound();
    return;
  }
  s.CurrentAccount = static_cast<int16_t>(position);
}

// Acts on the key read while an account is shown.
IndexNext IndexCommand(Toolkit& tk, Session& s, int16_t key) {
  switch (key) {
    case KeyDown:
    case KeySpace: MoveTo(tk, s, s.CurrentAccount + 1); break;
    case KeyUp: MoveTo(tk, s, s.CurrentAccount - 1); break;
    case KeyHome: MoveTo(tk, s, 1); break;
    case KeyEnd: MoveTo(tk, s, s.Index.Count()); break;
    case KeyEnter: return SelectCommand(tk, s);
    case KeyF3: return OverviewCommand(tk, s);
    case KeyIns: AddCommand(tk, s); break;
    case KeyF4: ModifyCommand(tk, s); break;
    case KeyDel: return {DeleteCommand(tk, s), std::nullopt};
    case KeyEsc:
      if (QuitCommand(tk, s)) return {false, Outcome::Quit};
      break;
    default: break;
  }
  return {};
}

// The red "no accounts" box with only Ins and Esc, until an account exists;
// true when Esc here quits at once.
bool NoAccountsState(Toolkit& tk, Session& s) {
  while (s.Index.Count() == 0) {
    tk.ClickSound();
    tk.SaveScreen(Slot::UnderDialog);
    tk.DrawShadowBox(11, 20, 13, 55, ColorAlertBox);
    tk.SetColor(ColorAlertStress);
    tk.WriteAt(12, 22, "There are no accounts on file...");
    tk.DrawKeyLabel(23, 2, "Ins", "Add Account to File");
    tk.DrawKeyLabel(23, 60, "Esc", "Quit Program");
    for (;;) {
      int16_t key = tk.GetKey();
      if (key == KeyEsc) return true;
      if (key == KeyIns) break;
    }
    tk.RestoreScreen(Slot::UnderDialog);
    int16_t waitingHelp = s.HelpLine;
    s.HelpLine = kAddHelp;
    RunAccountForm(tk, s, FormMode::Adding);
    s.HelpLine = waitingHelp;
  }
  return false;
}

// The whole screen: frame, then either the empty state or the key labels;
// true when the user quit from the empty state.
bool DrawWholeIndex(Toolkit& tk, Session& s) {
  DrawIndexFrame(tk);
  if (s.Index.Count() == 0 && NoAccountsState(tk, s)) return true;
  DrawIndexKeyLabels(tk);
  return false;
}

// ---- The entry form -------------------------------------------------------

// The refusal of a blank Type Card: two boxes until a key is pressed.
void RefuseBlankTypeCard(Toolkit& tk) {
  tk.AlarmSound();
  SavedScreen saved(tk, Slot::UnderPopUp);
  tk.ClearBottomBand();
  tk.DrawShadowBox(5, 17, 7, 60, ColorAlertBox);
  tk.SetColor(ColorAlertStress);
  tk.WriteAt(6, 19, "`Type Card' MUST have some sort of entry");
  tk.DrawShadowBox(10, 19, 12, 38, ColorNoteBox);
  tk.SetColor(ColorNote);
  tk.WriteAt(11, 21, "Press any key...");
  tk.WaitForKey();
}

// Writes the typed values: a new account at its sorted place, or the shown
// one back in place, re-sorting only when its Type Card changed. A blank
// Type Card is refused and sends the form back to field 1; false then.
bool SaveAccountEntry(Toolkit& tk, Session& s, FormMode mode, const std::vector<std::string>& values,
                      const std::string& oldTypeCard, int& field) {
  if (TrimRight(values[TypeCardField]).empty()) {
    RefuseBlankTypeCard(tk);
    field = 0;
    return false;
  }
  if (mode == FormMode::Adding) {
    std::string registerName = NewRegisterName(tk, s);
    s.CurrentAccount = static_cast<int16_t>(InsertAccount(s, values, registerName));
    return true;
  }
  for (int n = 0; n < kFormFields; ++n) s.CurrentRecord.SetField(n, values[n]);
  if (TrimRight(values[TypeCardField]) != oldTypeCard && s.Index.Count() > 1)
    WriteAccountResorted(s, s.CurrentAccount);
  else WriteAccount(s, s.CurrentAccount);
  return true;
}

// The form's key labels, the working values and the hint box.
std::vector<std::string> OpenAccountForm(Toolkit& tk, Session& s, FormMode mode) {
  tk.ClearBottomBand();
  tk.DrawKeyLabel(23, 2, kArrowsKey, "Select Field");
  tk.DrawKeyLabel(23, 32, "F10", "Save Entry");
  tk.DrawKeyLabel(23, 61, "Esc", "Abort Entry");
  tk.SetColor(ColorCardBox);  // blanked values look like the box's inside
  std::vector<std::string> values(kFormFields);
  for (int field = 0; field < kFormFields; ++field) {
    if (mode == FormMode::Modifying) values[field] = TrimRight(s.CurrentRecord.Field(field));
    else tk.WriteAt(kFormRows[field].row, kValueColumn, std::string(kAccountFields[field].width, ' '));
  }
  if (mode == FormMode::Adding) tk.WriteAt(9, 61, std::string(10, ' '));
  tk.DrawShadowBox(4, 18, 6, 61, ColorFormHintBox);
  return values;
}

}  // namespace

// The home screen, until the user quits or chooses a register.
Outcome AccountIndexScreen(Toolkit& tk, Session& s) {
  if (s.CurrentAccount < 1) s.CurrentAccount = 1;
  for (;;) {
    if (DrawWholeIndex(tk, s)) return Outcome::Quit;
    IndexNext next;
    do {
      if (s.CurrentAccount > s.Index.Count()) s.CurrentAccount = s.Index.Count();
      if (s.CurrentAccount < 1) s.CurrentAccount = 1;
      s.HelpLine = kBrowseHelp;
      ReadAccount(s, s.CurrentAccount);
      DrawCounter(tk, s);
      DrawAccountValues(tk, s);
      next = IndexCommand(tk, s, tk.GetKey());
      if (next.outcome) return *next.outcome;
    } while (!next.redraw);
  }
}

// Edits the ten fields in place on the index screen: Up, Down and Enter move
// between them, F10 saves, Esc drops everything typed.
FormEnd EditAccountForm(Toolkit& tk, Session& s, FormMode mode) {
  std::string oldTypeCard = TrimRight(s.CurrentRecord.Field(TypeCardField));
  std::vector<std::string> values = OpenAccountForm(tk, s, mode);
  int field = 0;
  for (;;) {
    tk.SetColor(ColorFormHint);
    tk.WriteAt(5, 20, kFormRows[field].hint);
    int row = kFormRows[field].row, width = kAccountFields[field].width;
    EditedText edit =
        tk.EditField(row, kValueColumn, width, ColorFormField, values[field], FieldKeys::WithNavigation);
    values[field] = edit.text;
    tk.SetColor(ColorCardValue);
    tk.WriteAt(row, kValueColumn, PadTo(values[field], static_cast<size_t>(width)));
    switch (edit.key) {
      case KeyDown:
      case KeyEnter: field = (field + 1) % kFormFields; break;
      case KeyUp: field = (field + kFormFields - 1) % kFormFields; break;
      case KeyEsc: return FormEnd::Abandoned;
      case KeyF10:
        if (SaveAccountEntry(tk, s, mode, values, oldTypeCard, field)) return FormEnd::Saved;
        break;
      default: break;
    }
  }
}
