// The import and export modes, each measured beside its floor in a scratch
// folder:
//   BM_Import/csv, /ofx  the whole `pennyrol --import` command of a
//                        statement of 998 lines into a register that holds
//                        only its start record (so that it ends at 999
//                        records), beside the same command of a statement
//                        of one line
//   BM_Export/csv, /ledger  100 accounts of 999 records each to a file,
//                        beside reading those files and writing an output
//                        of the same size the same way (whole, flushed,
//                        renamed into place)
// Each iteration times the operation, then the floor, so that both share
// the machine's state of the moment. Each row carries floor_us (the mean
// floor) and x_floor (the operation's total time over the floor's).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/bench_accounts.h"
#include "bench/scratch_folder.h"
#include "base/settings.h"
#include "exchange/exchange_modes.h"
#include "files/files.h"
#include "storage/register_file.h"
#include "exchange/exchange.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kStatementLines = 998;
constexpr int kExportAccounts = 100;

// The start record of every register here: 01-01-90, a debit of 125.50.
std::string StartRecord() {
  TransactionRecord start;
  start.date = "01-01-90";
  start.type = kStartType;
  start.description = kStartDescription;
  start.amount = start.balance = -12550;
  return start.Encode();
}

// The date of the k-th day after the start, 27 days to a month.
void DayAfterStart(int k, int& year, int& month, int& day) {
  month = (k / 27) % 12 + 1;
  day = k % 27 + 2;
  year = 1990 + k / (27 * 12);
}

// A register of `count` records with chained balances.
std::string RegisterOf(int count) {
  std::string bytes = StartRecord();
  int64_t balance = -12550;
  for (int k = 2; k <= count; ++k) {
    int year, month, day;
    DayAfterStart(k - 2, year, month, day);
    TransactionRecord record;
    record.date = StoredDateOf(year, month, day);
    record.type = k % 10 == 0 ? "PAYM" : "PURC";
    record.description = k % 10 == 0 ? "PAYMENT - THANK YOU" : "SHOP NUMBER " + std::to_string(k);
    record.amount = k % 10 == 0 ? 25000 : -(1000 + (k * 37) % 9000);
    balance += record.amount;
    record.balance = balance;
    bytes += record.Encode();
  }
  return bytes;
}

// A statement of `lines` transactions in the shape banks write.
std::string StatementBytes(bool ofx, int lines) {
  std::string text = ofx ? "OFXHEADER:100\nDATA:OFXSGML\nVERSION:102\n\n<OFX>\n<BANKTRANLIST>\n"
                         : "Transaction Date,Post Date,Description,Category,Type,Amount,Memo\n";
  for (int k = 0; k < lines; ++k) {
    int year, month, day;
    DayAfterStart(k, year, month, day);
    char date[32], amount[32];
    int64_t cents = k % 10 == 9 ? 25000 : -(1000 + (k * 37) % 9000);
    std::snprintf(amount, sizeof amount, "%s", DecimalText(cents).c_str());
    if (ofx) {
      std::snprintf(date, sizeof date, "%04d%02d%02d120000[-5:EST]", year, month, day);
      text += std::string("<STMTTRN>\n<TRNTYPE>") + (cents > 0 ? "CREDIT" : "DEBIT") + "\n<DTPOSTED>" + date +
              "\n<TRNAMT>" + amount + "\n<FITID>" + std::to_string(100000 + k) + "\n<NAME>SHOP NUMBER " +
              std::to_string(k) + "\n</STMTTRN>\n";
    } else {
      std::snprintf(date, sizeof date, "%02d/%02d/%04d", month, day, year);
      text += std::string(date) + "," + date + ",\"SHOP NUMBER " + std::to_string(k) +
              ", MAIN ST\",Shopping," + (cents > 0 ? "Payment," : "Sale,") + amount + ",\n";
    }
  }
  if (ofx) text += "</BANKTRANLIST>\n</OFX>\n";
  return text;
}

// Writes `bytes` to `name` whole, flushed and renamed into place: the way
// the export writes its file.
void WriteWhole(const std::string& name, const std::string& bytes) {
  std::string temp = name + ".part";
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()) ||
      ::fsync(fd) != 0 || ::close(fd) != 0 || ::rename(temp.c_str(), name.c_str()) != 0) {
    std::perror("exchange_bench: writing");
    std::exit(1);
  }
}

double Seconds(Clock::time_point begin) {
  return std::chrono::duration<double>(Clock::now() - begin).count();
}

// Runs the mode, timed; false (the row marked failed) when it failed.
bool TimedRun(benchmark::State& state, const ExchangeCommand& command, double& seconds) {
  ExchangeOutput output;
  Clock::time_point begin = Clock::now();
  int status = RunExchange(command, output);
  seconds = Seconds(begin);
  if (status != 0) state.SkipWithError(output.err.c_str());
  return status == 0;
}

void Report(benchmark::State& state, double opSeconds, double floorSeconds) {
  double iterations = static_cast<double>(state.iterations());
  state.counters["floor_us"] = floorSeconds / iterations * 1e6;
  state.counters["x_floor"] = floorSeconds > 0 ? opSeconds / floorSeconds : 0;
}

// Runs `pennyrol --import FILE --account "CARD 0001"` in the scratch
// folder as a user would, its output to /dev/null; its time, or a negative
// one when it did not end with status 0.
double ImportCommand(const std::string& file) {
  const std::string program = PENNYROL_PROGRAM;
  std::vector<std::string> words = {program, "--import", file, "--account", "CARD 0001"};
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  Clock::time_point begin = Clock::now();
  pid_t pid = 0;
  int status = 0;
  const bool ran = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ) == 0 &&
                   ::waitpid(pid, &status, 0) == pid;
  const double seconds = Seconds(begin);
  posix_spawn_file_actions_destroy(&actions);
  return ran && WIFEXITED(status) && WEXITSTATUS(status) == 0 ? seconds : -1;
}

// The whole import command of a 998-line statement beside the same command
// of a one-line statement, both into a register of its start record alone:
// the floor is the start-up, the lock and the one crash-safe rewrite that
// every import costs.
void BM_Import(benchmark::State& state) {
  bool ofx = state.range(0) == 1;
  state.SetLabel(ofx ? "ofx" : "csv");
  const std::string registerName = "10000001.Dat";
  ReplaceFile(IndexFileName, "Temp.Dex", BenchAccount(1));
  const std::string statementBytes = StatementBytes(ofx, kStatementLines);
  ReplaceFile("statement", "statement.tmp", statementBytes);
  ReplaceFile("one-line", "one-line.tmp", StatementBytes(ofx, 1));
  const std::string before = StartRecord();
  double opSeconds = 0, floorSeconds = 0, readSeconds = 0, planSeconds = 0;
  for (auto _ : state) {
    state.PauseTiming();
    ReplaceFile(registerName, "Temp.Dat", before);
    state.ResumeTiming();
    const double seconds = ImportCommand("statement");
    state.PauseTiming();
    if (seconds < 0 ||
        FileLength(registerName) != static_cast<int64_t>(kStatementLines + 1) * kTransactionRecordSize) {
      state.SkipWithError("the import did not add every line");
      return;
    }
    ReplaceFile(registerName, "Temp.Dat", before);
    const double floor = ImportCommand("one-line");
    if (floor < 0) {
      state.SkipWithError("the import of one line failed");
      return;
    }
    // Where the time beyond the floor goes: reading the statement, and
    // planning its lines, measured apart.
    Clock::time_point begin = Clock::now();
    const Statement statement = ReadStatement(statementBytes, StatementOptions{});
    readSeconds += Seconds(begin);
    begin = Clock::now();
    benchmark::DoNotOptimize(PlanImport(before, statement.lines));
    planSeconds += Seconds(begin);
    state.ResumeTiming();
    state.SetIterationTime(seconds);
    opSeconds += seconds;
    floorSeconds += floor;
  }
  state.counters["read_us"] = readSeconds / static_cast<double>(state.iterations()) * 1e6;
  state.counters["plan_us"] = planSeconds / static_cast<double>(state.iterations()) * 1e6;
  Report(state, opSeconds, floorSeconds);
}

void BM_Export(benchmark::State& state) {
  bool ledger = state.range(0) == 1;
  state.SetLabel(ledger ? "ledger" : "csv");
  const std::vector<std::string> registers = WriteBenchAccounts(kExportAccounts, RegisterOf(kMaxRecords));
  ExchangeCommand command;
  command.exportFormat = ledger ? "ledger" : "csv";
  command.output = "export.out";
  double opSeconds = 0, floorSeconds = 0;
  for (auto _ : state) {
    double seconds = 0;
    if (!TimedRun(state, command, seconds)) return;
    state.SetIterationTime(seconds);
    opSeconds += seconds;
    // The floor: the same files read, an output of the same size written.
    size_t size = static_cast<size_t>(FileLength("export.out"));
    Clock::time_point begin = Clock::now();
    benchmark::DoNotOptimize(ReadWholeFile(IndexFileName));
    for (const std::string& name : registers) benchmark::DoNotOptimize(ReadWholeFile(name));
    WriteWhole("floor.out", std::string(size, 'x'));
    floorSeconds += Seconds(begin);
  }
  state.counters["output_bytes"] = static_cast<double>(FileLength("export.out"));
  Report(state, opSeconds, floorSeconds);
}

BENCHMARK(BM_Import)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->UseManualTime();
BENCHMARK(BM_Export)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseManualTime();

}  // namespace

int main(int argc, char** argv) {
  return RunBenchmarksInScratchFolder("pennyrol-exchange-bench", argc, argv);
}
