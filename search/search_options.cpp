// The register search dialog: the criterion menu, the entry of the value,
// the scan of the open register and the offer to try again.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "help/topics.h"
#include "lines/register_lines.h"
#include "platform/platform.h"
#include "screen/colours.h"
#include "screen/screen.h"
#include "search/matching.h"
#include "search/search.h"
#include "base/text.h"
#include "session/session.h"
#include "storage/register_file.h"

namespace {
constexpr int16_t kSearchHelpLine = TopicLine(Topic::Searching);
constexpr int kValueRow = 12;
constexpr int kValueCol = 15;

// The two key labels of every list in the dialog.
void DrawBrowseSelectLabels(Toolkit& tk) {
  tk.DrawKeyLabel(23, 13, kArrowsKey, "Browse");
  tk.DrawKeyLabel(23, 27, kEnterKey, "Select");
}

// Shows an accepted value in place of its entry field, blank-filled to the
// field's width so no cell of the field is left over.
void ShowFinal(Toolkit& tk, int row, const std::string& text, size_t fieldWidth) {
  tk.SetColor(ColorValueStress);
  tk.WriteAt(row, kValueCol, text.size() < fieldWidth ? PadTo(text, fieldWidth) : text);
}

// The list from the remembered entry, taken into range first.
template <typename Draw>
bool BrowseChoice(Toolkit& tk, int& index, int count, Draw&& draw) {
  index = std::clamp(index, 1, count);
  return tk.ChooseFromList(index, count, draw);
}

// A list in a pop-up over the value box, with the dialog's key labels.
template <typename Draw>
bool ChooseInPopUp(Toolkit& tk, int& index, int count, Draw&& draw) {
  DrawBrowseSelectLabels(tk);
  return BrowseChoice(tk, index, count, draw);
}

// The criterion menu; the highlighted label is the one the printout names.
void DrawCriterionMenu(Toolkit& tk, Session& s, int selected) {
  for (int k = 1; k <= 6; ++k) tk.DrawChoiceEntry(10 + k, 17, CriterionTable[k - 1].label, k == selected);
  s.SearchMemory.criterionLabel = CriterionTable[selected - 1].label;
}

// The month list, with the highlighted month also shown in the value field.
void DrawMonthList(Toolkit& tk, int selected) {
  for (int k = 1; k <= 12; ++k) tk.DrawChoiceEntry(7 + k, 42, MonthNames[k - 1], k == selected);
  tk.SetColor(ColorEntryField);
  tk.WriteAt(kValueRow, kValueCol, MonthNames[selected - 1]);
}

// The embedded type list, with the highlighted code also in the value field.
void DrawTypeList(Toolkit& tk, int selected) {
  for (int k = 1; k <= 7; ++k) DrawTypeListLine(tk, k, k == selected);
  tk.SetColor(ColorEntryField);
  tk.WriteAt(kValueRow, kValueCol, TransactionTypeTable[selected - 1].code);
}

// The Debit / Credit pair beside the amount.
void DrawDebitCredit(Toolkit& tk, int selected) {
  tk.DrawChoiceEntry(13, 29, DebitCreditNames[0], selected == 1);
  tk.DrawChoiceEntry(14, 29, DebitCreditNames[1], selected == 2);
}

// Hides the register screen's key band for the dialog's own.
void OpenSearchDialog(Toolkit& tk) {
  tk.ClearBottomBand();
  tk.DrawKeyLabel(23, 52, "Esc", "Abort Search Options");
  BlankFunctionKeyBand(tk);
}

// The empty menu box with its labels.
void DrawCriterionBox(Toolkit& tk) {
  DrawBrowseSelectLabels(tk);
  tk.DrawShadowBox(10, 14, 17, 30, ColorListBox);
  tk.DrawShadowBox(7, 15, 9, 28, ColorHeadingBox);
  tk.SetColor(ColorHeading);
  tk.WriteAt(8, 17, "Search by-");
}

// Lets the user pick the criterion; false when left with Esc.
bool ChooseCriterion(Toolkit& tk, Session& s) {
  return BrowseChoice(tk, s.SearchMemory.criterionIndex, 6,
                      [&](int selected) { DrawCriterionMenu(tk, s, selected); });
}

// The value box of the chosen criterion.
void DrawValueBox(Toolkit& tk, int criterion) {
  const CriterionRow& row = CriterionTable[criterion - 1];
  tk.DrawShadowBox(10, 13, row.boxBottom, row.boxRight, ColorValueBox);
  tk.DrawShadowBox(7, 15, 9, 29 + static_cast<int>(row.label.size()), ColorHeadingBox);
  tk.SetColor(ColorHeading);
  tk.WriteAt(8, 17, "Search by " + row.label + "-");
  tk.WritePieces(
      11, 15,
      {{ColorValuePrompt, "Enter the "}, {ColorValueStress, row.label}, {ColorValuePrompt, " below..."}});
}

// The date to look for. Esc counts only once the text is a valid date; the
// date is remembered and compared in the form a register stores it.
bool EnterSearchDate(Toolkit& tk, Session& s, SearchValue& value) {
  EditedText edit{0, s.SearchMemory.dateText.empty() ? s.TodayText : s.SearchMemory.dateText};
  std::optional<std::string> date;
  do {
    edit = tk.EditField(kValueRow, kValueCol, 8, ColorEntryField, edit.text);
    date = tk.ParseDate(edit.text);
  } while (!date);
  if (edit.key == KeyEsc) return false;
  s.SearchMemory.dateText = StoredDate(*date);
  value.dateText = s.SearchMemory.dateText;
  ShowFinal(tk, kValueRow, *date, 8);
  return true;
}

// A four-digit year on `row`, refused with the alarm outside the accepted
// window; Esc counts only once the year is acceptable.
bool EnterSearchYear(Toolkit& tk, Session& s, int row, SearchValue& value) {
  EditedText edit{
      0, s.SearchMemory.yearText.empty() ? std::to_string(tk.Device().Now().year) : s.SearchMemory.yearText};
  for (;;) {
    edit = tk.EditField(row, kValueCol, 4, ColorEntryField, edit.text);
    if (YearAccepted(edit.text)) break;
    tk.AlarmSound();
  }
  if (edit.key == KeyEsc) return false;
  s.SearchMemory.yearText = edit.text;
  value.year = YearNumber(edit.text);
  ShowFinal(tk, row, edit.text, 4);
  return true;
}

// A month picked from the list, then its year.
bool EnterSearchMonth(Toolkit& tk, Session& s, SearchValue& value) {
  tk.SaveScreen(Slot::UnderPopUp);
  tk.DrawShadowBox(7, 40, 20, 46, ColorListBox);
  if (s.SearchMemory.monthIndex == 0) s.SearchMemory.monthIndex = tk.Device().Now().month;
  if (!ChooseInPopUp(tk, s.SearchMemory.monthIndex, 12, [&](int selected) { DrawMonthList(tk, selected); }))
    return false;
  tk.RestoreScreen(Slot::UnderPopUp);
  value.month = s.SearchMemory.monthIndex;
  ShowFinal(tk, kValueRow, MonthNames[value.month - 1], 3);
  tk.WritePieces(
      13, 15,
      {{ColorValuePrompt, "Enter the "}, {ColorValueStress, " Year"}, {ColorValuePrompt, " below..."}});
  return EnterSearchYear(tk, s, 14, value);
}

// A type code picked from the embedded glossary.
bool EnterSearchType(Toolkit& tk, Session& s, SearchValue& value) {
  tk.SaveScreen(Slot::UnderPopUp);
  TypeGlossary(tk, GlossaryForm::Embedded);
  if (!ChooseInPopUp(tk, s.SearchMemory.typeIndex, 7, [&](int selected) { DrawTypeList(tk, selected); }))
    return false;
  tk.RestoreScreen(Slot::UnderPopUp);
  value.typeCode = TransactionTypeTable[s.SearchMemory.typeIndex - 1].code;
  ShowFinal(tk, kValueRow, value.typeCode, 4);
  return true;
}

// Any description text, the empty one included.
bool EnterSearchDescription(Toolkit& tk, Session& s, SearchValue& value) {
  EditedText edit = tk.EditField(kValueRow, kValueCol, 36, ColorEntryField, s.SearchMemory.descriptionText);
  if (edit.key == KeyEsc) return false;
  s.SearchMemory.descriptionText = edit.text;
  value.description = edit.text;
  ShowFinal(tk, kValueRow, edit.text, 36);
  return true;
}

// A non-zero amount, then whether it is a debit or a credit.
bool EnterSearchAmount(Toolkit& tk, Session& s, SearchValue& value) {
  EnteredAmount entry;
  for (;;) {
    entry = tk.EnterNumber(kValueRow, 25, entry.amount);
    if (entry.key == KeyEsc) return false;
    if (entry.amount != 0) break;
    tk.AlarmSound();
  }
  int64_t amount = entry.amount;
  tk.SaveScreen(Slot::UnderPopUp);
  tk.DrawBox(12, 27, 15, 39, ColorListBox);
  tk.SetColor(ColorListNote);
  tk.WriteAt(13, 34, ", or");
  if (!ChooseInPopUp(tk, s.SearchMemory.debitCreditIndex, 2,
                     [&](int selected) { DrawDebitCredit(tk, selected); }))
    return false;
  tk.RestoreScreen(Slot::UnderPopUp);
  value.amount = s.SearchMemory.debitCreditIndex == 1 ? -amount : amount;
  ShowFinal(tk, kValueRow, FormatMoney(value.amount), 11);
  return true;
}

// The value of the chosen criterion; false when the user left with Esc.
bool EnterSearchValue(Toolkit& tk, Session& s, SearchValue& value) {
  switch (value.criterion) {
    case CriterionDate: return EnterSearchDate(tk, s, value);
    case CriterionMonth: return EnterSearchMonth(tk, s, value);
    case CriterionYear: return EnterSearchYear(tk, s, kValueRow, value);
    case CriterionType: return EnterSearchType(tk, s, value);
    case CriterionDescription: return EnterSearchDescription(tk, s, value);
    case CriterionAmount: return EnterSearchAmount(tk, s, value);
  }
  return false;
}

// True when the user has pressed Esc; any other waiting key is dropped.
bool ScanInterrupted(Toolkit& tk) {
  Key key;
  return tk.TakeWaitingKey(key) && !key.extended && key.code == KeyEsc;
}

// Reads every record once, in order, with live counts; false when Esc
// stopped it.
bool ScanRegister(Toolkit& tk, Session& s, const SearchValue& value, MatchList& matches) {
  tk.DrawShadowBox(19, 5, 21, 33, ColorStandByBox);
  tk.SetColor(ColorStandBy);
  tk.WriteAt(20, 7, "Searching:     Found:");
  tk.SetColor(ColorStandByNote);
  matches = MatchList{};
  matches.records.reserve(std::max<int>(s.Register.Count(), 0));
  std::vector<TransactionRecord> records = s.Register.ReadAll();
  for (int r = 1; r <= s.Register.Count(); ++r) {
    if (ScanInterrupted(tk)) return false;
    tk.WriteAt(20, 17, NumberForm(r));
    const TransactionRecord& record = records[static_cast<size_t>(r - 1)];
    if (RecordMatches(value, record)) {
      tk.KeyTick();
      AddMatch(matches, r, record);
    }
    tk.WriteAt(20, 28, NumberForm(matches.count));
    tk.PresentScreen();
  }
  return true;
}

// The no-match message; true when the user wants another try.
bool TryAgain(Toolkit& tk) {
  tk.DrawShadowBox(21, 7, 23, 49, ColorAlertBox);
  tk.WritePieces(22, 9,
                 {{ColorAlertText, "No matches were found!  "},
                  {ColorAlertStress, "Try again?  "},
                  {ColorAlertPlain, "y/n"}});
  tk.AlarmSound();
  return tk.AnswerYesNo();
}

// One attempt from the menu to the end of the match list, the register
// screen kept in slot 1 and brought back on every way out. True when
// nothing matched and the user asked to try again.
bool SearchOnce(Toolkit& tk, Session& s) {
  s.HelpLine = kSearchHelpLine;
  SavedScreen registerScreen(tk, Slot::UnderDialog);
  OpenSearchDialog(tk);
  tk.SaveScreen(Slot::UnderPopUp);
  DrawCriterionBox(tk);
  if (!ChooseCriterion(tk, s)) return false;
  tk.RestoreScreen(Slot::UnderPopUp);
  SearchValue value;
  value.criterion = s.SearchMemory.criterionIndex;
  DrawValueBox(tk, value.criterion);
  MatchList matches;
  if (!EnterSearchValue(tk, s, value) || !ScanRegister(tk, s, value, matches)) return false;
  if (matches.count > 0) {
    ShowMatchList(tk, s, matches);
    return false;
  }
  return TryAgain(tk);
}
}  // namespace

// Each try that found nothing may be followed by another with the same
// memory; a search cannot end the run.
Outcome SearchRegister(Toolkit& tk, Session& s) {
  while (SearchOnce(tk, s)) {}
  return Outcome::Closed;
}
