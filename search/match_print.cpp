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
  PrintPageHeader(TheToolkit(), s);
  PrinterStream::Print(TheToolkit(), s, "NOTE: This is a matched list, searching by " +
                       s.SearchMemory.criterionLabel);
  PrinterStream::Print(TheToolkit(), s, kMatchStarRule);
  PrinterStream::EndLine(TheToolkit(), s);
  PrintTransactionHeads(TheToolkit(), s, false);
  PrinterStream::Print(TheToolkit(), s, kMatchStarRule);
  PrinterStream::EndLine(TheToolkit(), s);
}

// The rule and a form feed that close a full page.
void EndMatchPage(Session& s) {
  PrinterStream::Print(TheToolkit(), s, kMatchStarRule);
  PrinterStream::EndLine(TheToolkit(), s);
  PrinterStream::FormFeed(TheToolkit());
}

// The closing rule, the count and the totals, and the last form feed.
void PrintMatchTotals(Session& s, const MatchList& matches) {
  PrinterStream::Print(TheToolkit(), s, kMatchStarRule);
  PrinterStream::EndLine(TheToolkit(), s);
  PrinterStream::Print(TheToolkit(), s, "Total Matches:");
  PrinterStream::PrintNumber(TheToolkit(), s, matches.count);
  PrinterStream::Print(TheToolkit(), s, "of");
  PrinterStream::PrintNumber(TheToolkit(), s, s.Register.Count());
  PrinterStream::EndLine(TheToolkit(), s);
  PrinterStream::Print(TheToolkit(), s, "Total   Debit: ");
  PrinterStream::Print(TheToolkit(), s, FormatMoney(matches.totalDebit));
  PrinterStream::EndLine(TheToolkit(), s);
  PrinterStream::Print(TheToolkit(), s, "Total  Credit: ");
  PrinterStream::Print(TheToolkit(), s, FormatMoney(matches.totalCredit));
  PrinterStream::FormFeed(TheToolkit());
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
      if (CheckPrintCancel(TheToolkit(), s)) return;
      PrintTransactionLine(TheToolkit(), s, s.Register.Read(matches.records[position - 1]), false);
    }
    EndMatchPage(s);
  }
}
}  // namespace

// The printer prompt's Esc label turns "Abort Search Display" into
// "Abort  Print  Option".
void PrintMatchList(Session& s, const MatchList& matches) {
  // The installed toolkit until the prompt is handed one.
  if (!PrinterReady(TheToolkit(), [] {
        TheToolkit().SetColor(Cyan, Blue);
        TheToolkit().WriteAt(23, 64, " Print  Option");
      }))
    return;
  PrinterStream::Reset(s);
  PrintingInProgress(TheToolkit());
  PrintMatchPages(s, matches);
  PrinterStream::EndPrintout(TheToolkit());
}
