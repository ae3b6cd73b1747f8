// The three dialogs that change a register: adding a transaction, modifying
// one field of a transaction, and deleting a transaction. Each saves the
// register screen in slot 1 and restores it when done; Esc leaves the file
// untouched.
#include "register/register.h"
#include "register/register_internal.h"
#include "screen/screen.h"
#include "base/fatal_error.h"
#include "base/settings.h"
#include "base/text.h"


namespace {
// The fields that can be modified: menu row, entry column on row 19, label.
struct ModifyChoice {
  int menuRow;
  int editCol;
  const char* label;
};
const ModifyChoice kModifyChoices[3] = {
    {20, 4, "Date"}, {21, 18, "Description"}, {22, 65, "Amount"}};
enum ModifyField : int16_t { kModifyDate = 1, kModifyDescription = 2, kModifyAmount = 3 };

// The date key of the start record, below which no transaction may lie.
std::string StartKey() { return DateKey(TheSession().Register.Read(1).date); }

// True when a typed date parses and is not before the start date; a date
// before it sounds the alarm.
bool DateFromStart(const std::string& text, const std::string& startKey) {
  if (!ParseDate(text)) return false;
  if (DateKey(StoredDate(TheToolkit().EnteredDate)) >= startKey) return true;
  AlarmSound();
  return false;
}

// ---- Adding ---------------------------------------------------------------

// The add dialog's box and title over the saved register screen.
void DrawAddBox() {
  ClearForDialog(Slot::UnderDialog);
  DrawKeyLabel(23, 61, "Esc", "Abort Entry");
  DrawShadowBox(7, 13, 19, 52, Brown, Blue);
  DrawShadowBox(4, 15, 6, 49, Black, White);
  SetForeground(Blue);
  WriteAt(5, 17, "Add a transaction-");
}

// Writes a step's prompt in cyan on the dialog's blue.
void AddPrompt(int row, const std::string& text) {
  SetColor(Cyan, Blue);
  WriteAt(row, 15, text);
}

// Shows an accepted value in light cyan on blue.
void ShowAccepted(int row, const std::string& text) {
  SetColor(LightCyan, Blue);
  WriteAt(row, 15, text);
}

// The date of the new transaction, from the last one added; false on Esc.
// Esc counts only while the field holds a valid date; a date before the
// start date starts the field again from the remembered date.
bool EnterAddDate(const std::string& startKey) {
  TheSession().HelpLine = kAddDateHelpLine;
  if (TheSession().LastAddDate.empty()) TheSession().LastAddDate = TheSession().TodayText;
  AddPrompt(8, "Transaction date-");
  for (;;) {
    std::string text = TheSession().LastAddDate;
    do {
      EditField(9, 15, 8, Black, Cyan, text);
    } while (!ParseDate(text));
    if (TheToolkit().ExitKey == KeyEsc) return false;
    if (DateKey(StoredDate(TheToolkit().EnteredDate)) >= startKey) break;
    AlarmSound();
  }
  TheSession().LastAddDate = StoredDate(TheToolkit().EnteredDate);
  ShowAccepted(9, TheSession().LastAddDate);
  return true;
}

// Redraws the embedded type list with `selected` highlighted and its code
// in the dialog's type field.
void DrawAddTypeList(int16_t selected) {
  for (int index = 1; index <= 7; ++index) DrawTypeListLine(index, index == selected);
  SetColor(Black, Cyan);
  WriteAt(12, 15, TransactionTypeTable[selected - 1].code);
}

// The type picked from the embedded glossary; false on Esc. The highlight
// is remembered even when the entry is abandoned.
bool ChooseAddType(std::string& code) {
  TheSession().HelpLine = kAddTypeHelpLine;
  if (TheSession().LastAddType < 1 || TheSession().LastAddType > 7) TheSession().LastAddType = 1;
  AddPrompt(11, "Type transaction-");
  TypeGlossary();
  DrawKeyLabel(23, 33, kArrowsKey, "Browse");
  DrawKeyLabel(23, 47, kEnterKey, "Select");
  if (!ChooseFromList(TheSession().LastAddType, 7, DrawAddTypeList)) return false;
  RestoreScreen(Slot::UnderPopUp);
  code = TransactionTypeTable[TheSession().LastAddType - 1].code;
  ShowAccepted(12, code);
  return true;
}

// Any description, the empty one included; false on Esc.
bool EnterAddDescription() {
  TheSession().HelpLine = kAddDescriptionHelpLine;
  AddPrompt(14, "Description-");
  std::string text = TheSession().LastAddDescription;
  EditField(15, 15, 36, Black, Cyan, text);
  if (TheToolkit().ExitKey == KeyEsc) return false;
  TheSession().LastAddDescription = text;
  ShowAccepted(15, PadTo(text, 36));
  return true;
}

// A non-zero amount, signed by the kind of the chosen type; false on Esc.
bool EnterAddAmount(int64_t& signedAmount) {
  TheSession().HelpLine = kAddAmountHelpLine;
  AddPrompt(17, "Amount");
  int64_t amount = 0;
  for (;;) {
    EnterNumber(18, 25, amount);
    if (TheToolkit().ExitKey == KeyEsc) return false;
    if (amount != 0) break;
    AlarmSound();
  }
  bool debit = TransactionTypeTable[TheSession().LastAddType - 1].debit;
  signedAmount = debit ? -amount : amount;
  SetColor(debit ? LightRed : LightGreen, Blue);
  WriteAt(18, 15, FormatMoney(amount));
  return true;
}

// ---- Modifying ------------------------------------------------------------

// The three field labels with `selected` highlighted.
void DrawModifyMenu(int16_t selected) {
  for (int16_t k = 1; k <= 3; ++k) {
    if (k == selected) SetColor(Black, Cyan);
    else SetColor(Blue, Brown);
    WriteAt(kModifyChoices[k - 1].menuRow, 37, kModifyChoices[k - 1].label);
  }
}

// The field menu; false on Esc. The highlight is remembered for the run.
bool ChooseModifyField() {
  SaveScreen(Slot::UnderPopUp);
  DrawKeyLabel(23, 2, kArrowsKey, "Browse");
  DrawKeyLabel(23, 16, kEnterKey, "Select");
  DrawShadowBox(19, 32, 23, 49, Black, Brown);
  DrawShadowBox(18, 20, 20, 34, Black, White);
  SetForeground(Blue);
  WriteAt(19, 22, "Modify the-");
  if (TheSession().LastModifyField < 1 || TheSession().LastModifyField > 3) TheSession().LastModifyField = 1;
  if (!ChooseFromList(TheSession().LastModifyField, 3, DrawModifyMenu)) return false;
  RestoreScreen(Slot::UnderPopUp);
  DrawShadowBox(22, 10, 24, 41, Black, Red);
  SetForeground(Black);
  WriteAt(23, 12, "Enter the modification above");
  return true;
}

// A new date not before the start date, each try starting again from the
// stored one; false on Esc (which counts only with a valid date).
bool EnterModifiedDate(const TransactionRecord& record, std::string& storedDate) {
  std::string startKey = StartKey();
  std::string text;
  do {
    text = record.date;
    EditField(19, kModifyChoices[0].editCol, 8, Black, Cyan, text);
  } while (!DateFromStart(text, startKey));
  if (TheToolkit().ExitKey == KeyEsc) return false;
  storedDate = StoredDate(TheToolkit().EnteredDate);
  return true;
}

// The box shown while a modification is written.
void ShowResorting() {
  ClearBottomBand();
  ShowStandBy(22, 15, 24, 65, 18, "Resorting the index now--  ");
}

// Takes the new value of the chosen field and writes it; nothing is
// written after Esc.
void ModifyChosenField(int n, int16_t field) {
  TransactionRecord record = TheSession().Register.Read(n);
  if (field == kModifyDate) {
    std::string storedDate;
    if (!EnterModifiedDate(record, storedDate)) return;
    ShowResorting();
    TheSession().Register.ChangeDate(n, storedDate);
  } else if (field == kModifyDescription) {
    std::string text = record.description;
    EditField(19, kModifyChoices[1].editCol, 36, Black, Cyan, text);
    if (TheToolkit().ExitKey == KeyEsc) return;
    ShowResorting();
    TheSession().Register.ChangeDescription(n, text);
  } else {
    int64_t amount = 0;
    EnterNumber(19, kModifyChoices[2].editCol, amount);
    if (TheToolkit().ExitKey == KeyEsc) return;
    ShowResorting();
    TheSession().Register.ChangeAmount(n, amount);
  }
}
}  // namespace

// Saves the screen and clears the places a dialog draws its keys on.
void ClearForDialog(Slot slot) {
  SaveScreen(slot);
  ClearBottomBand();
  BlankFunctionKeyBand();
}

// The box's only line: what is being done, then the request to wait.
void ShowStandBy(int top, int left, int bottom, int right, int col, const char* message) {
  DrawShadowBox(top, left, bottom, right, Magenta, Cyan);
  WritePieces(top + 1, col, {{Brown, message}, {Black, "Please stand by..."}});
  PresentScreen();
}

// Ins: date, type, description and amount in that order, then the new
// transaction at its date place with the balances from there on updated.
void AddTransaction() {
  DrawAddBox();
  std::string startKey = StartKey();
  std::string code;
  TransactionRecord record;
  if (EnterAddDate(startKey) && ChooseAddType(code) && EnterAddDescription() &&
      EnterAddAmount(record.amount)) {
    DrawShadowBox(22, 61, 24, 78, Black, Red);
    SetForeground(Yellow + Blink);
    WriteAt(23, 63, "Processing...");
    PresentScreen();
    record.date = StoredDate(TheSession().LastAddDate);
    record.type = code;
    record.description = PadTo(TheSession().LastAddDescription, 36);
    TheSession().Register.Insert(record);
  }
  RestoreScreen(Slot::UnderDialog);
}

// F4: one field of transaction n changed through the field menu.
void ModifyTransaction(int n) {
  ClearForDialog(Slot::UnderDialog);
  DrawKeyLabel(23, 54, "Esc", "Abort Modification");
  if (ChooseModifyField()) ModifyChosenField(n, TheSession().LastModifyField);
  RestoreScreen(Slot::UnderDialog);
}

// Del: transaction n removed after a y/n answer; Esc does not leave the
// question. When the last record goes the highlight moves up with it.
void DeleteTransaction(int n) {
  ClearForDialog(Slot::UnderDialog);
  DrawShadowBox(19, 10, 21, 70, Black, Red);
  WritePieces(20, 12, {{Cyan, "Delete the highlighted transaction--  "},
                       {Yellow, "Are you SURE?   "}, {Black, "y/n"}});
  if (!AnswerYesNo()) {
    RestoreScreen(Slot::UnderDialog);
    return;
  }
  ShowStandBy(19, 10, 21, 70, 15, "Deleting the transaction now--  ");
  bool wasLast = n == TheSession().Register.Count();
  TheSession().Register.Delete(n);
  if (wasLast) --TheSession().HighlightRow;
  RestoreScreen(Slot::UnderDialog);
}
