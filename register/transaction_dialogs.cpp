// The three dialogs that change a register: adding a transaction, modifying
// one field of a transaction, and deleting a transaction. Each saves the
// register screen in slot 1 and restores it when done; Esc leaves the file
// untouched.
#include <cstdint>
#include <optional>
#include <string>

#include "lines/register_lines.h"
#include "register/register.h"
#include "register/register_internal.h"
#include "screen/colours.h"
#include "screen/screen.h"
#include "base/text.h"
#include "session/session.h"
#include "storage/register_file.h"

namespace {
// The fields that can be modified: menu row, entry column on row 19, label.
struct ModifyChoice {
  int menuRow;
  int editCol;
  const char* label;
};
const ModifyChoice kModifyChoices[3] = {{20, 4, "Date"}, {21, 18, "Description"}, {22, 65, "Amount"}};
enum ModifyField : int16_t { kModifyDate = 1, kModifyDescription = 2, kModifyAmount = 3 };

// The date key of the start record, below which no transaction may lie.
std::string StartKey(Session& s) { return DateKey(s.Register.Read(1).date); }

// A typed date that parses and is not before the start date, in its stored
// form; a date before it sounds the alarm.
std::optional<std::string> DateFromStart(Toolkit& tk, const std::string& text, const std::string& startKey) {
  std::optional<std::string> date = tk.ParseDate(text);
  if (!date) return std::nullopt;
  if (DateKey(StoredDate(*date)) >= startKey) return StoredDate(*date);
  tk.AlarmSound();
  return std::nullopt;
}

// ---- Adding ---------------------------------------------------------------

// The add dialog's box and title over the register screen.
void DrawAddBox(Toolkit& tk) {
  tk.DrawKeyLabel(23, 61, "Esc", "Abort Entry");
  tk.DrawShadowBox(7, 13, 19, 52, ColorAddBox);
  tk.DrawShadowBox(4, 15, 6, 49, ColorHeadingBox);
  tk.SetColor(ColorHeading);
  tk.WriteAt(5, 17, "Add a transaction-");
}

// Writes a step's prompt.
void AddPrompt(Toolkit& tk, int row, const std::string& text) {
  tk.SetColor(ColorAddPrompt);
  tk.WriteAt(row, 15, text);
}

// Shows an accepted value in place of its field.
void ShowAccepted(Toolkit& tk, int row, const std::string& text) {
  tk.SetColor(ColorAddAccepted);
  tk.WriteAt(row, 15, text);
}

// The date of the new transaction, from the last one added; false on Esc.
// Esc counts only while the field holds a valid date; a date before the
// start date starts the field again from the remembered date.
bool EnterAddDate(Toolkit& tk, Session& s, const std::string& startKey) {
  s.HelpLine = kAddDateHelpLine;
  if (s.LastAddDate.empty()) s.LastAddDate = s.TodayText;
  AddPrompt(tk, 8, "Transaction date-");
  std::string stored;
  for (;;) {
    EditedText edit{0, s.LastAddDate};
    std::optional<std::string> date;
    do {
      edit = tk.EditField(9, 15, 8, ColorEntryField, edit.text);
      date = tk.ParseDate(edit.text);
    } while (!date);
    if (edit.key == KeyEsc) return false;
    stored = StoredDate(*date);
    if (DateKey(stored) >= startKey) break;
    tk.AlarmSound();
  }
  s.LastAddDate = stored;
  ShowAccepted(tk, 9, s.LastAddDate);
  return true;
}

// Redraws the embedded type list with `selected` highlighted and its code
// in the dialog's type field.
void DrawAddTypeList(Toolkit& tk, int16_t selected) {
  for (int index = 1; index <= 7; ++index) DrawTypeListLine(tk, index, index == selected);
  tk.SetColor(ColorEntryField);
  tk.WriteAt(12, 15, TransactionTypeTable[selected - 1].code);
}

// The type picked from the embedded glossary; false on Esc. The highlight
// is remembered even when the entry is abandoned.
bool ChooseAddType(Toolkit& tk, Session& s, std::string& code) {
  s.HelpLine = kAddTypeHelpLine;
  if (s.LastAddType < 1 || s.LastAddType > 7) s.LastAddType = 1;
  AddPrompt(tk, 11, "Type transaction-");
  tk.SaveScreen(Slot::UnderPopUp);
  TypeGlossary(tk, GlossaryForm::Embedded);
  tk.DrawKeyLabel(23, 33, kArrowsKey, "Browse");
  tk.DrawKeyLabel(23, 47, kEnterKey, "Select");
  if (!tk.ChooseFromList(s.LastAddType, 7, [&tk](int16_t k) { DrawAddTypeList(tk, k); })) return false;
  tk.RestoreScreen(Slot::UnderPopUp);
  code = TransactionTypeTable[s.LastAddType - 1].code;
  ShowAccepted(tk, 12, code);
  return true;
}

// Any description, the empty one included; false on Esc.
bool EnterAddDescription(Toolkit& tk, Session& s) {
  s.HelpLine = kAddDescriptionHelpLine;
  AddPrompt(tk, 14, "Description-");
  EditedText edit = tk.EditField(15, 15, 36, ColorEntryField, s.LastAddDescription);
  if (edit.key == KeyEsc) return false;
  s.LastAddDescription = edit.text;
  ShowAccepted(tk, 15, PadTo(edit.text, 36));
  return true;
}

// A non-zero amount, signed by the kind of the chosen type; false on Esc.
bool EnterAddAmount(Toolkit& tk, Session& s, int64_t& signedAmount) {
  s.HelpLine = kAddAmountHelpLine;
  AddPrompt(tk, 17, "Amount");
  EnteredAmount entry;
  for (;;) {
    entry = tk.EnterNumber(18, 25, entry.amount);
    if (entry.key == KeyEsc) return false;
    if (entry.amount != 0) break;
    tk.AlarmSound();
  }
  int64_t amount = entry.amount;
  bool debit = TransactionTypeTable[s.LastAddType - 1].debit;
  signedAmount = debit ? -amount : amount;
  tk.SetColor(debit ? ColorAddDebit : ColorAddCredit);
  tk.WriteAt(18, 15, FormatMoney(amount));
  return true;
}

// ---- Modifying ------------------------------------------------------------

// The three field labels with `selected` highlighted.
void DrawModifyMenu(Toolkit& tk, int16_t selected) {
  for (int16_t k = 1; k <= 3; ++k)
    tk.DrawChoiceEntry(kModifyChoices[k - 1].menuRow, 37, kModifyChoices[k - 1].label, k == selected);
}

// The field menu; false on Esc. The highlight is remembered for the run.
bool ChooseModifyField(Toolkit& tk, Session& s) {
  tk.SaveScreen(Slot::UnderPopUp);
  tk.DrawKeyLabel(23, 2, kArrowsKey, "Browse");
  tk.DrawKeyLabel(23, 16, kEnterKey, "Select");
  tk.DrawShadowBox(19, 32, 23, 49, ColorListBox);
  tk.DrawShadowBox(18, 20, 20, 34, ColorHeadingBox);
  tk.SetColor(ColorHeading);
  tk.WriteAt(19, 22, "Modify the-");
  if (s.LastModifyField < 1 || s.LastModifyField > 3) s.LastModifyField = 1;
  if (!tk.ChooseFromList(s.LastModifyField, 3, [&tk](int16_t k) { DrawModifyMenu(tk, k); })) return false;
  tk.RestoreScreen(Slot::UnderPopUp);
  tk.DrawShadowBox(22, 10, 24, 41, ColorAlertBox);
  tk.SetColor(ColorAlertPlain);
  tk.WriteAt(23, 12, "Enter the modification above");
  return true;
}

// A new date not before the start date in its stored form, each try
// starting again from the stored one; nothing on Esc (which counts only with
// a valid date).
std::optional<std::string> EnterModifiedDate(Toolkit& tk, Session& s, const TransactionRecord& record) {
  std::string startKey = StartKey(s);
  EditedText edit;
  std::optional<std::string> stored;
  do {
    edit = tk.EditField(19, kModifyChoices[0].editCol, 8, ColorEntryField, record.date);
    stored = DateFromStart(tk, edit.text, startKey);
  } while (!stored);
  if (edit.key == KeyEsc) return std::nullopt;
  return stored;
}

// The box shown while a modification is written.
void ShowResorting(Toolkit& tk) {
  tk.ClearBottomBand();
  ShowStandBy(tk, 22, 15, 24, 65, 18, "Resorting the index now--  ");
}

// Takes the new value of the chosen field and writes it; nothing is
// written after Esc.
void ModifyChosenField(Toolkit& tk, Session& s, int n, int16_t field) {
  TransactionRecord record = s.Register.Read(n);
  if (field == kModifyDate) {
    std::optional<std::string> storedDate = EnterModifiedDate(tk, s, record);
    if (!storedDate) return;
    ShowResorting(tk);
    s.Register.ChangeDate(n, *storedDate);
  } else if (field == kModifyDescription) {
    EditedText edit = tk.EditField(19, kModifyChoices[1].editCol, 36, ColorEntryField, record.description);
    if (edit.key == KeyEsc) return;
    ShowResorting(tk);
    s.Register.ChangeDescription(n, edit.text);
  } else {
    EnteredAmount entry = tk.EnterNumber(19, kModifyChoices[2].editCol, 0);
    if (entry.key == KeyEsc) return;
    ShowResorting(tk);
    s.Register.ChangeAmount(n, entry.amount);
  }
}
}  // namespace

// The box's only line: what is being done, then the request to wait.
void ShowStandBy(Toolkit& tk, int top, int left, int bottom, int right, int col, const char* message) {
  tk.DrawShadowBox(top, left, bottom, right, ColorStandByBox);
  tk.WritePieces(top + 1, col, {{ColorStandBy, message}, {ColorStandByNote, "Please stand by..."}});
  tk.PresentScreen();
}

// Ins: date, type, description and amount in that order, then the new
// transaction at its date place with the balances from there on updated.
void AddTransaction(Toolkit& tk, Session& s) {
  ClearForDialog(tk, Slot::UnderDialog);
  DrawAddBox(tk);
  std::string startKey = StartKey(s);
  std::string code;
  TransactionRecord record;
  if (EnterAddDate(tk, s, startKey) && ChooseAddType(tk, s, code) && EnterAddDescription(tk, s) &&
      EnterAddAmount(tk, s, record.amount)) {
    tk.DrawShadowBox(22, 61, 24, 78, ColorAlertBox);
    tk.SetColor(ColorAlertBlink);
    tk.WriteAt(23, 63, "Processing...");
    tk.PresentScreen();
    record.date = StoredDate(s.LastAddDate);
    record.type = code;
    record.description = PadTo(s.LastAddDescription, 36);
    s.Register.Insert(record);
  }
  tk.RestoreScreen(Slot::UnderDialog);
}

// F4: one field of transaction n changed through the field menu.
void ModifyTransaction(Toolkit& tk, Session& s, int n) {
  ClearForDialog(tk, Slot::UnderDialog);
  tk.DrawKeyLabel(23, 54, "Esc", "Abort Modification");
  if (ChooseModifyField(tk, s)) ModifyChosenField(tk, s, n, s.LastModifyField);
  tk.RestoreScreen(Slot::UnderDialog);
}

// Del: transaction n removed after a y/n answer; Esc does not leave the
// question. When the last record goes the highlight moves up with it.
void DeleteTransaction(Toolkit& tk, Session& s, int n) {
  ClearForDialog(tk, Slot::UnderDialog);
  tk.DrawShadowBox(19, 10, 21, 70, ColorAlertBox);
  tk.WritePieces(20, 12,
                 {{ColorAlertText, "Delete the highlighted transaction--  "},
                  {ColorAlertStress, "Are you SURE?   "},
                  {ColorAlertPlain, "y/n"}});
  if (!tk.AnswerYesNo()) {
    tk.RestoreScreen(Slot::UnderDialog);
    return;
  }
  ShowStandBy(tk, 19, 10, 21, 70, 15, "Deleting the transaction now--  ");
  bool wasLast = n == s.Register.Count();
  s.Register.Delete(n);
  if (wasLast) --s.HighlightRow;
  tk.RestoreScreen(Slot::UnderDialog);
}
