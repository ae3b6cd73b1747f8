// The register search dialog: the criterion menu, the entry of the value,
// the scan of the open register and the offer to try again.
#include <algorithm>

#include "accounts/accounts.h"
#include "help/topics.h"
#include "register/register.h"
#include "platform/files.h"
#include "screen/screen.h"
#include "search/matching.h"
#include "search/search.h"
#include "base/fatal_error.h"
#include "base/settings.h"
#include "base/text.h"

namespace {
constexpr int16_t kSearchHelpLine = TopicLine(Topic::Searching);
constexpr int kValueRow = 12;
constexpr int kValueCol = 15;

// Writes a list entry in the highlight colours or the plain list colours.
void DrawChoice(int row, int col, const std::string& text, bool selected) {
  if (selected) SetColor(Black, Cyan);
  else SetColor(Blue, Brown);
  WriteAt(row, col, text);
}

// The two key labels of every list in the dialog.
void DrawBrowseSelectLabels() {
  DrawKeyLabel(23, 13, kArrowsKey, "Browse");
  DrawKeyLabel(23, 27, kEnterKey, "Select");
}

// Shows an accepted value in place of its entry field, blank-filled to the
// field's width so no cell of the field is left over.
void ShowFinal(int row, const std::string& text, size_t fieldWidth) {
  SetColor(LightCyan, Magenta);
  WriteAt(row, kValueCol, text.size() < fieldWidth ? PadTo(text, fieldWidth) : text);
}

// The list from the remembered entry, taken into range first.
bool BrowseChoice(int& index, int count, void (*draw)(int selected)) {
  index = std::clamp(index, 1, count);
  return ChooseFromList(index, count, draw);
}

// The criterion menu; the highlighted label is the one the printout names.
void DrawCriterionMenu(int selected) {
  for (int k = 1; k <= 6; ++k)
    DrawChoice(10 + k, 17, CriterionTable[k - 1].label, k == selected);
  TheSession().SearchMemory.criterionLabel = CriterionTable[selected - 1].label;
}

// The month list, with the highlighted month also shown in the value field.
void DrawMonthList(int selected) {
  for (int k = 1; k <= 12; ++k) DrawChoice(7 + k, 42, MonthNames[k - 1], k == selected);
  SetColor(Black, Cyan);
  WriteAt(kValueRow, kValueCol, MonthNames[selected - 1]);
}

// The embedded type list, with the highlighted code also in the value field.
void DrawTypeList(int selected) {
  for (int k = 1; k <= 7; ++k) DrawTypeListLine(k, k == selected);
  SetColor(Black, Cyan);
  WriteAt(kValueRow, kValueCol, TransactionTypeTable[selected - 1].code);
}

// The Debit / Credit pair beside the amount.
void DrawDebitCredit(int selected) {
  DrawChoice(13, 29, DebitCreditNames[0], selected == 1);
  DrawChoice(14, 29, DebitCreditNames[1], selected == 2);
}

// Saves the register screen, hides its key band and draws the empty menu box.
void OpenSearchDialog() {
  TheSession().HelpLine = kSearchHelpLine;
  SaveScreen(Slot::UnderDialog);
  ClearBottomBand();
  DrawKeyLabel(23, 52, "Esc", "Abort Search Options");
  BlankFunctionKeyBand();
  SaveScreen(Slot::UnderPopUp);
  DrawBrowseSelectLabels();
  DrawShadowBox(10, 14, 17, 30, Black, Brown);
  DrawShadowBox(7, 15, 9, 28, Black, White);
  SetForeground(Blue);
  WriteAt(8, 17, "Search by-");
}

// Lets the user pick the criterion; false when left with Esc.
bool ChooseCriterion() {
  if (TheSession().SearchMemory.criterionIndex == 0) TheSession().SearchMemory.criterionIndex = 1;
  return BrowseChoice(TheSession().SearchMemory.criterionIndex, 6, DrawCriterionMenu);
}

// Replaces the menu by the value box of the chosen criterion.
void DrawValueBox(int criterion) {
  const CriterionRow& row = CriterionTable[criterion - 1];
  RestoreScreen(Slot::UnderPopUp);
  DrawShadowBox(10, 13, row.boxBottom, row.boxRight, Black, Magenta);
  DrawShadowBox(7, 15, 9, 29 + static_cast<int>(row.label.size()), Black, White);
  SetForeground(Blue);
  WriteAt(8, 17, "Search by " + row.label + "-");
  SetBackground(Magenta);
  WritePieces(11, 15, {{Cyan, "Enter the "}, {LightCyan, row.label}, {Cyan, " below..."}});
}

// The date to look for. Esc counts only once the text is a valid date; the
// date is remembered and compared in the form a register stores it.
bool EnterSearchDate(SearchValue& value) {
  std::string text = TheSession().SearchMemory.dateText.empty() ? TheSession().TodayText : TheSession().SearchMemory.dateText;
  do {
    EditField(kValueRow, kValueCol, 8, Black, Cyan, text);
  } while (!ParseDate(text));
  if (TheToolkit().ExitKey == KeyEsc) return false;
  TheSession().SearchMemory.dateText = StoredDate(TheToolkit().EnteredDate);
  value.dateText = TheSession().SearchMemory.dateText;
  ShowFinal(kValueRow, TheToolkit().EnteredDate, 8);
  return true;
}

// A four-digit year on `row`, refused with the alarm outside the accepted
// window; Esc counts only once the year is acceptable.
bool EnterSearchYear(int row, SearchValue& value) {
  std::string text = TheSession().SearchMemory.yearText.empty() ? std::to_string(ThePlatform().Now().year)
                                                   : TheSession().SearchMemory.yearText;
  for (;;) {
    EditField(row, kValueCol, 4, Black, Cyan, text);
    if (YearAccepted(text)) break;
    AlarmSound();
  }
  if (TheToolkit().ExitKey == KeyEsc) return false;
  TheSession().SearchMemory.yearText = text;
  value.year = YearNumber(text);
  ShowFinal(row, text, 4);
  return true;
}

// A month picked from the list, then its year.
bool EnterSearchMonth(SearchValue& value) {
  SaveScreen(Slot::UnderPopUp);
  DrawShadowBox(7, 40, 20, 46, Black, Brown);
  DrawBrowseSelectLabels();
  if (TheSession().SearchMemory.monthIndex == 0) TheSession().SearchMemory.monthIndex = ThePlatform().Now().month;
  if (!BrowseChoice(TheSession().SearchMemory.monthIndex, 12, DrawMonthList)) return false;
  RestoreScreen(Slot::UnderPopUp);
  value.month = TheSession().SearchMemory.monthIndex;
  ShowFinal(kValueRow, MonthNames[value.month - 1], 3);
  WritePieces(13, 15, {{Cyan, "Enter the "}, {LightCyan, " Year"}, {Cyan, " below..."}});
  return EnterSearchYear(14, value);
}

// A type code picked from the embedded glossary.
bool EnterSearchType(SearchValue& value) {
  TypeGlossary();
  DrawBrowseSelectLabels();
  if (TheSession().SearchMemory.typeIndex == 0) TheSession().SearchMemory.typeIndex = 1;
  if (!BrowseChoice(TheSession().SearchMemory.typeIndex, 7, DrawTypeList)) return false;
  RestoreScreen(Slot::UnderPopUp);
  value.typeCode = TransactionTypeTable[TheSession().SearchMemory.typeIndex - 1].code;
  ShowFinal(kValueRow, value.typeCode, 4);
  return true;
}

// Any description text, the empty one included.
bool EnterSearchDescription(SearchValue& value) {
  std::string text = TheSession().SearchMemory.descriptionText;
  EditField(kValueRow, kValueCol, 36, Black, Cyan, text);
  if (TheToolkit().ExitKey == KeyEsc) return false;
  TheSession().SearchMemory.descriptionText = text;
  value.description = text;
  ShowFinal(kValueRow, text, 36);
  return true;
}

// A non-zero amount, then whether it is a debit or a credit.
bool EnterSearchAmount(SearchValue& value) {
  int64_t amount = 0;
  for (;;) {
    EnterNumber(kValueRow, 25, amount);
    if (TheToolkit().ExitKey == KeyEsc) return false;
    if (amount != 0) break;
    AlarmSound();
  }
  SaveScreen(Slot::UnderPopUp);
  DrawBox(12, 27, 15, 39, Black, Brown);
  SetForeground(Blue);
  WriteAt(13, 34, ", or");
  DrawBrowseSelectLabels();
  if (TheSession().SearchMemory.debitCreditIndex == 0) TheSession().SearchMemory.debitCreditIndex = 1;
  if (!BrowseChoice(TheSession().SearchMemory.debitCreditIndex, 2, DrawDebitCredit)) return false;
  RestoreScreen(Slot::UnderPopUp);
  value.amount = TheSession().SearchMemory.debitCreditIndex == 1 ? -amount : amount;
  ShowFinal(kValueRow, FormatMoney(value.amount), 11);
  return true;
}

// The value of the chosen criterion; false when the user left with Esc.
bool EnterSearchValue(SearchValue& value) {
  switch (value.criterion) {
    case CriterionDate: return EnterSearchDate(value);
    case CriterionMonth: return EnterSearchMonth(value);
    case CriterionYear: return EnterSearchYear(kValueRow, value);
    case CriterionType: return EnterSearchType(value);
    case CriterionDescription: return EnterSearchDescription(value);
    case CriterionAmount: return EnterSearchAmount(value);
  }
  return false;
}

// True when the user has pressed Esc; any other waiting key is dropped.
bool ScanInterrupted() {
  Key key;
  return TakeWaitingKey(key) && !key.extended && key.code == KeyEsc;
}

// Reads every record once, in order, with live counts; false when Esc
// stopped it.
bool ScanRegister(const SearchValue& value, MatchList& matches) {
  DrawShadowBox(19, 5, 21, 33, Magenta, Cyan);
  SetForeground(Brown);
  WriteAt(20, 7, "Searching:     Found:");
  SetColor(Black, Cyan);
  matches = MatchList{};
  matches.records.reserve(std::max<int>(TheSession().Register.Count(), 0));
  std::vector<TransactionRecord> records = TheSession().Register.ReadAll();
  for (int r = 1; r <= TheSession().Register.Count(); ++r) {
    if (ScanInterrupted()) return false;
    WriteAt(20, 17, NumberForm(r));
    const TransactionRecord& record = records[static_cast<size_t>(r - 1)];
    if (RecordMatches(value, record)) {
      KeyTick();
      AddMatch(matches, r, record);
    }
    WriteAt(20, 28, NumberForm(matches.count));
    PresentScreen();
  }
  return true;
}

// The no-match message; true when the user wants another try.
bool TryAgain() {
  DrawShadowBox(21, 7, 23, 49, Black, Red);
  WritePieces(22, 9, {{Cyan, "No matches were found!  "}, {Yellow, "Try again?  "},
                      {Black, "y/n"}});
  AlarmSound();
  return AnswerYesNo();
}

// One attempt from the menu to the end of the match list. Returns true when
// nothing matched and the user asked to try again; slot 1 is restored on
// every way out.
bool SearchOnce() {
  OpenSearchDialog();
  if (!ChooseCriterion()) {
    RestoreScreen(Slot::UnderDialog);
    return false;
  }
  SearchValue value;
  value.criterion = TheSession().SearchMemory.criterionIndex;
  DrawValueBox(value.criterion);
  MatchList matches;
  if (!EnterSearchValue(value) || !ScanRegister(value, matches)) {
    RestoreScreen(Slot::UnderDialog);
    return false;
  }
  if (matches.count > 0) {
    ShowMatchList(matches);
    return false;
  }
  bool again = TryAgain();
  RestoreScreen(Slot::UnderDialog);
  return again;
}
}  // namespace

// F6 on the register screen: searches the open register by one criterion
// and lists what it finds.
void SearchRegister() {
  while (SearchOnce()) {
  }
}
