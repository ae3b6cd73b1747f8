// The report modes: reading the index as it stands, choosing the cards and
// handing the figures to the writers.
#include "reports/report_modes.h"

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "base/cp437.h"
#include "base/fatal_error.h"
#include "base/settings.h"
#include "base/text.h"
#include "files/files.h"
#include "reports/card_figures.h"
#include "reports/report_writers.h"
#include "storage/index_file.h"

namespace {

// Turns a checked command into report text and an exit status, printing nothing itself: the text
// gathers in the caller's ReportOutput. RunReport refuses a bad set of options first, then hands
// over to Summary or Monthly. Each of these reads the index records afresh, has the figures worked
// out from them, appends the written form to `out`, and then goes over the cards once more to put
// a line on `err` for each damaged register.
std::string Line(const std::string& text) { return ProgName + ": " + text + "\n"; }

// The account records of the index, read without opening it for writing:
// a report in a folder without an index leaves none behind.
std::vector<AccountRecord> ReadAccounts() {
  std::string bytes = ReadWholeFile(IndexFileName).value_or(std::string());
  // Whole records only: the division drops a shorter piece at the end, so two and a half records'
  // worth of bytes gives 2. No index gives an empty string and so no records.
  std::vector<AccountRecord> records(bytes.size() / kAccountRecordSize);
  for (size_t i = 0; i < records.size(); ++i)
    records[i].bytes = bytes.substr(i * kAccountRecordSize, kAccountRecordSize);
  return records;
}

// "VISA 4000 1234 (21121345.Dat)", as the refusals list the accounts.
std::string Named(const AccountRecord& record) {
  // A blank number trims to nothing and takes its leading space with it, as in "VISA
  // (21121345.Dat)".
  std::string number = Cp437ToUtf8(TrimRight(record.Field(AccountNumberField)));
  std::string file = RegisterFileOf(record);
  return Cp437ToUtf8(TrimRight(record.Field(TypeCardField))) + (number.empty() ? "" : " " + number) + " (" +
         (file.empty() ? "no register" : Cp437ToUtf8(file)) + ")";
}

// One line on `err` for a register that could not be read, named by its
// file (or the card's Type Card), both code page 437; true when it was read
// or is missing.
bool TellDamage(const std::string& name, CardFigures::Register state, const std::string& damage,
                ReportOutput& output) {
  // A missing register counts as sound here, so it leaves the exit status at 0.
  if (state != CardFigures::Register::Damaged) return true;
  output.err += Line(Cp437ToUtf8(name) + ": " + damage);
  return false;
}

int Summary(const ReportCommand& command, ReportOutput& output) {
  CardsOverview overview = ReadCardsOverview(ReadAccounts());
  output.out += command.format == "csv" ? SummaryCsv(overview) : SummaryText(overview);
  // TellDamage stands left of && so that it runs for each card; with `sound` first, the lines
  // would stop after the first damaged register.
  bool sound = true;
  for (const CardFigures& card : overview.cards)
    sound = TellDamage(card.register_file.empty() ? card.type_card : card.register_file, card.state,
                       card.damage, output) &&
            sound;
  return sound ? 0 : 1;
}

int Monthly(const ReportCommand& command, ReportOutput& output) {
  std::vector<AccountRecord> accounts = ReadAccounts();
  std::vector<CardMonths> cards;
  for (const AccountRecord& record : accounts) {
    if (command.accountGiven && !AccountMatches(record, command.account)) continue;
    CardMonths card;
    card.type_card = TrimRight(record.Field(TypeCardField));
    card.account_number = TrimRight(record.Field(AccountNumberField));
    card.register_file = RegisterFileOf(record);
    card.figures = ReadRegisterMonths(card.register_file);
    cards.push_back(std::move(card));
  }
  // Only a given --account can fail to match. Without it, an empty index goes on to a report with
  // no cards and status 0.
  if (command.accountGiven && cards.empty()) {
    output.err += Line("no account matches \"" + command.account + "\"" +
                       (accounts.empty() ? "; there are no accounts in this folder" : "; the accounts are:"));
    for (const AccountRecord& record : accounts) output.err += "  " + Named(record) + "\n";
    return 1;
  }
  output.out += command.format == "csv" ? MonthlyCsv(cards) : MonthlyText(cards);
  bool sound = true;
  for (const CardMonths& card : cards)
    sound = TellDamage(card.register_file.empty() ? card.type_card : card.register_file, card.figures.state,
                       card.figures.damage, output) &&
            sound;
  return sound ? 0 : 1;
}

}  // namespace

// The first problem found is the one told. An empty format passes and comes out as text, since the
// modes compare it only with "csv".
std::string ReportUsageProblem(const ReportCommand& command) {
  if (command.summary && !command.report.empty()) return "--summary and --report do not go together";
  if (!command.report.empty() && command.report != "monthly")
    return "--report takes monthly, not \"" + command.report + "\"";
  if (!command.format.empty() && !command.Reporting()) return "--format goes with --summary or --report";
  if (!command.format.empty() && command.format != "text" && command.format != "csv")
    return "--format takes text or csv, not \"" + command.format + "\"";
  if (command.summary && command.accountGiven)
    return "--summary reports every account; --account goes with --report";
  return std::string();
}

int RunReport(const ReportCommand& command, ReportOutput& output) {
  std::string problem = ReportUsageProblem(command);
  if (!problem.empty()) {
    output.err += Line(problem);
    return 2;
  }
  // Both modes gather all their figures before they append to `out`, so a FatalFailure thrown
  // while reading leaves no partial report there.
  try {
    return command.summary ? Summary(command, output) : Monthly(command, output);
  } catch (const FatalFailure& failure) {
    output.err += failure.Report() + "\n";
    return 1;
  }
}
