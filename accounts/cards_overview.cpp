// The cards overview: every card of the index on a line of its own, with
// its balance, credit limit, credit available and share of the limit used,
// and the totals below, browsed with a highlight. Enter opens the card's
// register, F2 prints the list, Esc goes back to the index at the card of
// the highlight.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "accounts/accounts.h"
#include "accounts/accounts_internal.h"
#include "help/topics.h"
#include "printing/printing.h"
#include "register/register.h"
#include "reports/card_figures.h"
#include "screen/screen.h"
#include "screen/table_columns.h"
#include "base/text.h"
#include "screen/colours.h"
#include "session/session.h"

namespace {
constexpr int kWindowTop = 8;
constexpr int kWindowRows = 10;
constexpr int kTotalRow = 19;
constexpr int kBarCells = 4;
constexpr size_t kMoneyCells = 11;
constexpr int16_t kOverviewHelp = TopicLine(Topic::CardsOverview);

// The columns of a line: where each starts on the screen, its width and
// its colour; a rule stands after each but the last.
enum Column {
  CardColumn,
  AccountColumn,
  BalanceColumn,
  LimitColumn,
  AvailableColumn,
  UsedColumn,
  DateColumn,
  kColumns
};
constexpr TableColumn kColumnPlaces[kColumns] = {
    {3, 16, ColorLineDescription, ColorLineDescriptionChosen, ColorHeadDescription, "Type Card"},
    {20, 4, ColorLineType, ColorLineTypeChosen, ColorHeadType, "Acct"},
    {25, 11, ColorLineBalance, ColorLineBalanceChosen, ColorHeadBalance, "    Balance"},
    {37, 11, ColorLineLimit, ColorLineLimitChosen, ColorHeadLimit, "      Limit"},
    {49, 11, ColorLineCredit, ColorLineCreditChosen, ColorHeadCredit, "  Available"},
    {61, 8, ColorLineDebit, ColorLineDebitChosen, ColorHeadAmount, "Used"},
    {70, 8, ColorLineDate, ColorLineDateChosen, ColorHeadDate, "Latest"},
};
constexpr int kLastColumn = 77;
// The box the lines stand in and its colours, which the rules keep.
constexpr int kBoxTop = 5, kBoxLeft = 2, kBoxBottom = 20, kBoxRight = 78;

// One line's texts, column by column, as the screen and the printout show
// them; `note` is the damage of a register that cannot be read, shown in
// place of the columns after the limit.
struct OverviewLine {
  std::string texts[kColumns];
  // The balance column's colours, when it says something else than a
  // balance.
  ColorRole balance = ColorLineBalance, balanceChosen = ColorLineBalanceChosen;
  std::string note;
};

// A share of the limit in whole percent, four characters wide.
std::string ShareText(int percent) {
  if (percent > 999) return ">999";
  if (percent < -99) return "<-99";
  char text[8];
  std::snprintf(text, sizeof text, "%3d%%", percent);
  return text;
}

// The share used and its bar, full at the limit, in the Used column.
std::string UsedText(const CardFigures& card) {
  if (!card.used_percent) return std::string();
  return ShareText(*card.used_percent) + BarText(BarHalfCells(*card.used_percent, 100, kBarCells));
}

// `text` without its trailing blanks, right-aligned in `cells` cells.
std::string RightAligned(const std::string& text, size_t cells) {
  std::string shown = TrimRight(text).substr(0, cells);
  return std::string(cells - shown.size(), ' ') + shown;
}

// A figure right-aligned in the money columns.
std::string Money(int64_t hundredths) { return MoneyInCells(hundredths, kMoneyCells); }

// The texts of one card's line.
OverviewLine CardLine(const CardFigures& card) {
  OverviewLine line;
  line.texts[CardColumn] = card.type_card;
  line.texts[AccountColumn] = card.last_four;
  line.texts[LimitColumn] = card.limit ? Money(*card.limit) : RightAligned(card.limit_text, kMoneyCells);
  switch (card.state) {
    case CardFigures::Register::Missing:
      line.texts[BalanceColumn] = "no register";
      line.balance = ColorLineMissing;
      line.balanceChosen = ColorLineMissingChosen;
      break;
    case CardFigures::Register::Damaged:
      line.texts[BalanceColumn] = "    damaged";
      line.balance = ColorLineDamaged;
      line.balanceChosen = ColorLineDamagedChosen;
      line.note = card.damage;
      break;
    case CardFigures::Register::Read:
      line.texts[BalanceColumn] = Money(card.balance);
      line.texts[DateColumn] = card.last_date;
      if (card.available) line.texts[AvailableColumn] = Money(*card.available);
      line.texts[UsedColumn] = UsedText(card);
      break;
  }
  return line;
}

// The texts of the total line.
OverviewLine TotalLine(const CardsOverview& overview) {
  OverviewLine line;
  line.texts[CardColumn] = "Total";
  line.texts[BalanceColumn] = Money(overview.total_balance);
  line.texts[LimitColumn] = Money(overview.total_limit);
  line.texts[AvailableColumn] = Money(overview.total_available);
  return line;
}

// ---- The screen -----------------------------------------------------------

// A column rule in the box's colours, at the column after `column`.
int RuleCol(int column) { return kColumnPlaces[column].col + kColumnPlaces[column].width; }

// The frame, the box with its column heads, rules and separators, and the
// key labels.
void DrawOverviewFrame(Toolkit& tk) {
  tk.DrawScreenFrame("Cards Overview");
  tk.DrawShadowBox(kBoxTop, kBoxLeft, kBoxBottom, kBoxRight, ColorWindowBox);
  for (int row : {7, 18})
    tk.WriteAt(row, kBoxLeft, "\xC7" + std::string(kBoxRight - kBoxLeft - 1, '\xC4') + "\xB6");
  DrawColumnRules(tk, kColumnPlaces, kBoxTop, kBoxBottom, {7, 18}, '\xCF');
  DrawColumnHeads(tk, 6, kColumnPlaces);
  tk.DrawKeyLabel(23, 2, kArrowsKey, "Browse");
  tk.DrawKeyLabel(23, 16, kEnterKey, "Register");
  tk.DrawKeyLabel(23, 32, "F2", "Print");
  tk.DrawKeyLabel(23, 59, "Esc", "Account Index");
}

// One line of the box: each column in its colour on blue when highlighted,
// the rules between them in the box's colours; a damage note covers the
// columns after the limit.
void DrawLine(Toolkit& tk, int row, const OverviewLine& line, bool highlighted) {
  for (int column = 0; column < kColumns; ++column) {
    const TableColumn& place = kColumnPlaces[column];
    if (!line.note.empty() && column > LimitColumn) {
      tk.SetColor(highlighted ? ColorLineDamagedChosen : ColorLineDamaged);
      tk.WriteAt(row, place.col, PadTo(line.note, static_cast<size_t>(kLastColumn - place.col + 1)));
      return;
    }
    if (column == BalanceColumn) tk.SetColor(highlighted ? line.balanceChosen : line.balance);
    else tk.SetColor(highlighted ? place.textChosen : place.text);
    tk.WriteAt(row, place.col, PadTo(line.texts[column], static_cast<size_t>(place.width)));
    if (column + 1 < kColumns) {
      tk.SetColor(ColorWindowBox);
      tk.WriteAt(row, RuleCol(column), "\xB3");
    }
  }
}

// The figures of card k of the index, read afresh: the overview keeps no
// card but the ten in sight, so that its memory stays that of one screen
// whatever the number of cards.
CardFigures CardAt(Session& s, int k) { return ReadCardFigures(s.Index.Read(k), k); }

// The totals of every card, each card read in turn and let go.
CardsOverview ReadTotals(Session& s) {
  CardsOverview totals;
  for (int k = 1; k <= s.Index.Count(); ++k) AddToTotals(totals, CardAt(s, k));
  return totals;
}

// The ten window lines and the total line.
void DrawOverview(Toolkit& tk, Session& s, const CardsOverview& totals, const ScrolledWindow& window) {
  window.Draw(s.Index.Count(), [&](int row, int entry, bool highlighted) {
    DrawLine(tk, row, entry == 0 ? OverviewLine() : CardLine(CardAt(s, entry)), highlighted);
  });
  DrawLine(tk, kTotalRow, TotalLine(totals), false);
}

// ---- The printout ---------------------------------------------------------

// One printed line: the columns a blank apart in their screen widths, a
// damage note in place of those after the limit.
std::string PrintedLine(const OverviewLine& line) {
  int shown = line.note.empty() ? kColumns : AvailableColumn;
  std::vector<std::string> texts(line.texts, line.texts + shown);
  std::string text = JoinColumns(texts, ColumnWidths(kColumnPlaces));
  return line.note.empty() ? text : text + " " + line.note;
}

// F2: the overview printed, the total line closing it.
void PrintOverview(Toolkit& tk, Session& s, const CardsOverview& totals) {
  TablePrintout table;
  table.subject = "Cards Overview";
  table.heads = JoinColumns(ColumnHeads(kColumnPlaces), ColumnWidths(kColumnPlaces));
  table.lineCount = static_cast<size_t>(s.Index.Count());
  table.line = [&s](size_t k) { return PrintedLine(CardLine(CardAt(s, static_cast<int>(k) + 1))); };
  table.closing = {PrintedLine(TotalLine(totals))};
  PrintTable(tk, s, table);
}

// ---- Commands -------------------------------------------------------------

// Enter: the card's register, as Enter on the index opens it; a register
// that cannot be read is refused with the alarm, and so is a register name
// that is not a plain file name.
void OpenCardRegister(Toolkit& tk, Session& s, int k) {
  if (CardAt(s, k).state == CardFigures::Register::Damaged) {
    tk.AlarmSound();
    return;
  }
  ReadAccount(s, k);
  if (!ChooseCurrentRegister(tk, s)) return;
  s.CurrentAccount = static_cast<int16_t>(k);
  RegisterScreen(tk, s);
}

// What the overview shows: the totals, read on entry and after each visit
// to a register, and the window over the index.
struct OverviewState {
  OverviewState() = default;
  OverviewState(const OverviewState&) = delete;  // the window holds the row
  OverviewState& operator=(const OverviewState&) = delete;
  CardsOverview totals;
  int16_t highlightRow = kWindowTop;
  ScrolledWindow window{kWindowTop, kWindowRows, highlightRow};
  // The card of the highlight, from 1; 0 in an empty index.
  int Highlighted(const Session& s) const {
    int k = window.Highlighted();
    return k >= 1 && k <= s.Index.Count() ? k : 0;
  }
};

// Enter: the register, then the overview afresh with the figures it left.
void EnterCommand(Toolkit& tk, Session& s, OverviewState& state) {
  int k = state.Highlighted(s);
  if (k == 0) return;
  OpenCardRegister(tk, s, k);
  state.totals = ReadTotals(s);
  DrawOverviewFrame(tk);
}

// Acts on one key; false when the overview is left.
bool OverviewKey(Toolkit& tk, Session& s, OverviewState& state, int16_t key) {
  if (state.window.Browse(tk, key, s.Index.Count())) return true;
  switch (key) {
    case KeyEnter: EnterCommand(tk, s, state); break;
    case KeyF2: PrintOverview(tk, s, state.totals); break;
    case KeyEsc: return false;
    default: break;
  }
  return true;
}

}  // namespace

// The overview over the index, opened at the card the index shows, until
// Esc; the index is to show the card of the highlight then.
Outcome CardsOverviewScreen(Toolkit& tk, Session& s) {
  OverviewState state;
  state.totals = ReadTotals(s);
  for (int k = 1; k < s.CurrentAccount && k < s.Index.Count(); ++k)
    state.window.Step(KeyDown, s.Index.Count());
  DrawOverviewFrame(tk);
  do {
    s.HelpLine = kOverviewHelp;
    DrawOverview(tk, s, state.totals, state.window);
  } while (OverviewKey(tk, s, state, tk.GetKey()));
  if (int k = state.Highlighted(s)) s.CurrentAccount = static_cast<int16_t>(k);
  return Outcome::Closed;
}
