// The printout of a match list: page header, the note naming the criterion,
// one line per match and the closing count and totals.
#include "printing/printing.h"
#include "screen/screen.h"
#include "search/matching.h"
#include "base/text.h"

namespace {
constexpr int kLinesPerPage = 45;
const std::string kMatchStarRule(65, '*');

// The header, the note with its rule (the stream's line rule puts the rule
// on the next line) and the column heads between two rules.
void PrintMatchPageTop(Session& s) {
  PrintPageHeader();
  PrinterStream::Print("NOTE: This is a matched list, searching by " +
                       s.SearchMemory.criterionLabel);
  PrinterStream::Print(kMatchStarRule);
  PrinterStream::EndLine();
  PrintTransactionHeads(false);
  PrinterStream::Print(kMatchStarRule);
  PrinterStream::EndLine();
}

// The rule and a form feed that close a full page.
void EndMatchPage() {
  PrinterStream::Print(kMatchStarRule);
  PrinterStream::EndLine();
  PrinterStream::FormFeed();
}

// The closing rule, the count and the totals, and the last form feed.
void PrintMatchTotals(Session& s, const MatchList& matches) {
  PrinterStream::Print(kMatchStarRule);
  PrinterStream::EndLine();
  PrinterStream::Print("Total Matches:");
  PrinterStream::PrintNumber(matches.count);
  PrinterStream::Print("of");
  PrinterStream::PrintNumber(s.Register.Count());
  PrinterStream::EndLine();
  PrinterStream::Print("Total   Debit: ");
  PrinterStream::Print(FormatMoney(matches.totalDebit));
  PrinterStream::EndLine();
  PrinterStream::Print("Total  Credit: ");
  PrinterStream::Print(FormatMoney(matches.totalCredit));
  PrinterStream::FormFeed();
}

// The pages of matches, 45 to a page, and the totals; stops when the user
// cancels with Esc.
void PrintMatchPages(Session& s, const MatchList& matches) {
  int position = 0;
  for (;;) {
    ++s.PageNo;
    PrintMatchPageTop(s);
    for (int lines = 0; lines < kLinesPerPage; ++lines) {
      ++position;
      if (position > matches.count || position > static_cast<int>(matches.records.size()))
        return PrintMatchTotals(s, matches);
      if (CheckPrintCancel()) return;
      PrintTransactionLine(s.Register.Read(matches.records[position - 1]), false);
    }
    EndMatchPage();
  }
}
}  // namespace

// The printer prompt's Esc label turns "Abort Search Display" into
// "Abort  Print  Option".
void PrintMatchList(Session& s, const MatchList& matches) {
  // The installed toolkit until the prompt is handed one.
  if (!PrinterReady([] {
        TheToolkit().SetColor(Cyan, Blue);
        TheToolkit().WriteAt(23, 64, " Print  Option");
      }))
    return;
  PrinterStream::Reset();
  PrintingInProgress();
  PrintMatchPages(s, matches);
  PrinterStream::EndPrintout();
}
