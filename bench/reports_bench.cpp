// The cards overview of the command line, measured beside its floor in a
// scratch folder of 999 accounts, each register of 999 records:
//   BM_Summary/text, /csv  `--summary` made whole, beside reading the index
//                          and each register's last record (one open, the
//                          file's length, one 64-byte read and one close a
//                          file); the
//                          figures alone and their writing out alone
//                          as figures_us and write_us
// Each iteration times the report, then the floor, so that both share the
// machine's state of the moment. Each row carries floor_us (the mean floor)
// and x_floor (the report's total time over the floor's).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/settings.h"
#include "bench/bench_accounts.h"
#include "bench/scratch_folder.h"
#include "files/files.h"
#include "reports/card_figures.h"
#include "reports/report_modes.h"
#include "reports/report_writers.h"
#include "storage/index_file.h"
#include "storage/register_file.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kAccounts = kMaxAccounts;

double Seconds(Clock::time_point begin) {
  return std::chrono::duration<double>(Clock::now() - begin).count();
}

// The floor: the index read whole and each register's last record read,
// found from the file's length as any reader of a register must.
void ReadLastRecords(const std::vector<std::string>& registers) {
  benchmark::DoNotOptimize(ReadWholeFile(IndexFileName));
  char last[kTransactionRecordSize];
  for (const std::string& name : registers) {
    int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat status {};
    if (fd < 0 || ::fstat(fd, &status) != 0 ||
        ::pread(fd, last, sizeof last,
                status.st_size / kTransactionRecordSize * kTransactionRecordSize - sizeof last) !=
            sizeof last) {
      std::perror("reports_bench: reading");
      std::exit(1);
    }
    ::close(fd);
    benchmark::DoNotOptimize(last);
  }
}

void BM_Summary(benchmark::State& state) {
  bool csv = state.range(0) == 1;
  state.SetLabel(csv ? "csv" : "text");
  const std::vector<std::string> registers = WriteBenchAccounts(kAccounts, BenchRegister(kMaxRecords));
  ReportCommand command;
  command.summary = true;
  command.format = csv ? "csv" : "text";
  std::vector<AccountRecord> records(kAccounts);
  for (int k = 0; k < kAccounts; ++k) records[static_cast<size_t>(k)].bytes = BenchAccount(k + 1);
  double opSeconds = 0, floorSeconds = 0, figuresSeconds = 0, writeSeconds = 0;
  size_t outputBytes = 0;
  for (auto _ : state) {
    ReportOutput output;
    Clock::time_point begin = Clock::now();
    int status = RunReport(command, output);
    double seconds = Seconds(begin);
    if (status != 0) {
      state.SkipWithError(output.err.c_str());
      return;
    }
    outputBytes = output.out.size();
    state.SetIterationTime(seconds);
    opSeconds += seconds;
    begin = Clock::now();
    ReadLastRecords(registers);
    floorSeconds += Seconds(begin);
    // Where the time beyond the floor goes: the figures read, and the
    // figures written out.
    state.PauseTiming();
    begin = Clock::now();
    CardsOverview overview = ReadCardsOverview(records);
    figuresSeconds += Seconds(begin);
    begin = Clock::now();
    benchmark::DoNotOptimize(csv ? SummaryCsv(overview) : SummaryText(overview));
    writeSeconds += Seconds(begin);
    state.ResumeTiming();
  }
  state.counters["figures_us"] = figuresSeconds / static_cast<double>(state.iterations()) * 1e6;
  state.counters["write_us"] = writeSeconds / static_cast<double>(state.iterations()) * 1e6;
  double iterations = static_cast<double>(state.iterations());
  state.counters["floor_us"] = floorSeconds / iterations * 1e6;
  state.counters["x_floor"] = floorSeconds > 0 ? opSeconds / floorSeconds : 0;
  state.counters["output_bytes"] = static_cast<double>(outputBytes);
}

BENCHMARK(BM_Summary)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->UseManualTime();

}  // namespace

int main(int argc, char** argv) { return RunBenchmarksInScratchFolder("pennyrol-reports-bench", argc, argv); }
