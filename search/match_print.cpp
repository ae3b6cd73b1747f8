// The printout of a match list: page header, the note naming the criterion,
// one line per match and the closing count and totals.
#include <string>

#include "printing/printing.h"
#include "screen/colours.h"
#include "screen/screen.h"
#include "search/matching.h"
#include "base/text.h"
#include "session/session.h"

namespace {
constexpr int kLinesPerPage = 45;
const std::string kMatchStarRule(65, '*');

// The header, the note with its rule (the stream's line rule puts the rule
// on the next line) and the column heads between two rules.
void PrintMatchPageTop(Toolkit& tk, Session& s) {
  PrintPageHeader(tk, s);
  PrinterStream::Print(tk, s, "NOTE: This is a matched list, searching by " + s.SearchMemory.criterionLabel);
  PrinterStream::Print(tk, s, kMatchStarRule);
  PrinterStream::EndLine(tk, s);
  PrintTransactionHeads(tk, s, false);
  PrinterStream::Print(tk, s, kMatchStarRule);
  PrinterStream::EndLine(tk, s);
}

// The rule and a form feed that close a full page.
void EndMatchPage(Toolkit& tk, Session& s) {
  PrinterStream::Print(tk, s, kMatchStarRule);
  PrinterStream::EndLine(tk, s);
  PrinterStream::FormFeed(tk);
}

// The closing rule, the count and the totals, and the last form feed.
void PrintMatchTotals(Toolkit& tk, Session& s, const MatchList& matches) {
  PrinterStream::Print(tk, s, kMatchStarRule);
  PrinterStream::EndLine(tk, s);
  PrinterStream::Print(tk, s, "Total Matches:");
  PrinterStream::PrintNumber(tk, s, matches.count);
  PrinterStream::Print(tk, s, "of");
  PrinterStream::PrintNumber(tk, s, s.Register.Count());
  PrinterStream::EndLine(tk, s);
  PrinterStream::Print(tk, s, "Total   Debit: ");
  PrinterStream::Print(tk, s, FormatMoney(matches.totalDebit));
  PrinterStream::EndLine(tk, s);
  PrinterStream::Print(tk, s, "Total  Credit: ");
  PrinterStream::Print(tk, s, FormatMoney(matches.totalCredit));
  PrinterStream::FormFeed(tk);
}

// The pages of matches, 45 to a page, and the totals; stops when the user
// cancels with Esc.
void PrintMatchPages(Toolkit& tk, Session& s, const MatchList& matches) {
  int position = 0;
  for (;;) {
    ++s.PageNo;
    PrintMatchPageTop(tk, s);
    for (int lines = 0; lines < kLinesPerPage; ++lines) {
      ++position;
      if (position > matches.count || position > static_cast<int>(matches.records.size()))
        return PrintMatchTotals(tk, s, matches);
      if (CheckPrintCancel(tk, s)) return;
      PrintTransactionLine(tk, s, s.Register.Read(matches.records[position - 1]), false);
    }
    EndMatchPage(tk, s);
  }
}
}  // namespace

// The printer prompt's Esc label turns "Abort Search Display" into
// "Abort  Print  Option".
void PrintMatchList(Toolkit& tk, Session& s, const MatchList& matches) {
  if (!PrinterReady(tk, [&tk] {
        tk.SetColor(ColorKeyMeaning);
        tk.WriteAt(23, 64, " Print  Option");
      }))
    return;
  PrinterStream::Reset(s);
  PrintingInProgress(tk);
  PrintMatchPages(tk, s, matches);
  PrinterStream::EndPrintout(tk);
}
