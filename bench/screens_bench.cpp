// The two screens behind F3, each measured beside its floor in a scratch
// folder on the in-memory platform:
//   BM_CardsOverview    999 cards, each register of 999 records: from the
//                       call to the complete screen and the Esc that ends
//                       it, beside reading each register's last record
//                       (its length, then one short read a file)
//   BM_MonthlyPicture   a register of 999 records: the picture drawn and
//                       left, beside one read of the whole register plus
//                       the same screen's drawing (the picture of a
//                       register of one record a month, which fills the
//                       same lines)
// Each iteration times the screen, then its floor, so that both share the
// machine's state of the moment. Each row carries floor_us (the mean floor)
// and x_floor (the screen's total time over the floor's).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <string>

#include "accounts/accounts.h"
#include "bench/bench_accounts.h"
#include "bench/bench_program.h"
#include "base/fatal_error.h"
#include "base/settings.h"
#include "files/files.h"
#include "platform/memory_platform.h"
#include "register/register_internal.h"
#include "storage/register_file.h"
#include "storage/index_file.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kCards = 999;
constexpr int kRecords = 999;
const std::string kPictureRegister = "90010112.Dat";
const std::string kMonthly = "90010113.Dat";

// The register file of bench account k.
std::string RegisterFileOfCard(int k) {
  char name[24];
  std::snprintf(name, sizeof name, "1%07d.Dat", k);
  return name;
}

// Runs a screen to its end, the Esc that ends it pressed first; false (the
// row marked failed) when it wanted more keys or the run ended.
bool RunScreen(benchmark::State& state, const std::function<void()>& screen, double& seconds) {
  Program().platform.PressChar(27);
  Clock::time_point begin = Clock::now();
  try {
    screen();
  } catch (const ScriptEnded&) {
    state.SkipWithError("the screen wanted more keys than Esc");
    return false;
  } catch (const ProgramExit& exit) {
    state.SkipWithError(exit.message.c_str());
    return false;
  } catch (const FatalFailure& failure) {
    state.SkipWithError(failure.Report().c_str());
    return false;
  }
  seconds = std::chrono::duration<double>(Clock::now() - begin).count();
  return true;
}

double Since(Clock::time_point begin) { return std::chrono::duration<double>(Clock::now() - begin).count(); }

void Report(benchmark::State& state, double opSeconds, double floorSeconds) {
  double iterations = static_cast<double>(state.iterations());
  state.counters["floor_us"] = floorSeconds / iterations * 1e6;
  state.counters["x_floor"] = floorSeconds > 0 ? opSeconds / floorSeconds : 0;
}

void BM_CardsOverview(benchmark::State& state) {
  std::string index, registerBytes = BenchRegister(kRecords);
  for (int k = 1; k <= kCards; ++k) {
    index += BenchAccount(k);
    ReplaceFile(RegisterFileOfCard(k), "Temp.Dat", registerBytes);
  }
  ReplaceFile(IndexFileName, "Temp.Dex", index);
  Program().s.Index.Open();
  double opSeconds = 0, floorSeconds = 0;
  for (auto _ : state) {
    Program().s.CurrentAccount = 1;
    double seconds = 0;
    if (!RunScreen(
            state, [] { CardsOverviewScreen(Program().tk, Program().s); }, seconds))
      return;
    state.SetIterationTime(seconds);
    opSeconds += seconds;

    Clock::time_point begin = Clock::now();
    for (int k = 1; k <= kCards; ++k) {
      std::string name = RegisterFileOfCard(k);
      benchmark::DoNotOptimize(
          ReadAtOffset(name, FileLength(name) - kTransactionRecordSize, kTransactionRecordSize));
    }
    floorSeconds += Since(begin);
  }
  Program().s.Index.Close();
  Report(state, opSeconds, floorSeconds);
}

// The picture over an open register of the bench account.
void RunPicture(const std::string& file) {
  Program().s.Register.Open(file);
  MonthlyPicture(Program().tk, Program().s);
  Program().s.Register.Close();
}

void BM_MonthlyPicture(benchmark::State& state) {
  std::string registerBytes = BenchRegister(kRecords);
  ReplaceFile(kPictureRegister, "Temp.Dat", registerBytes);
  ReplaceFile(kMonthly, "Temp.Dat", BenchRegister(38, 1));
  Program().s.CurrentRecord.SetField(TypeCardField, "VISA");
  Program().s.CurrentRecord.SetField(AccountNumberField, "4000 1234 5678 9010");
  double opSeconds = 0, floorSeconds = 0;
  for (auto _ : state) {
    double seconds = 0;
    if (!RunScreen(
            state, [] { RunPicture(kPictureRegister); }, seconds))
      return;
    state.SetIterationTime(seconds);
    opSeconds += seconds;

    double drawing = 0;
    if (!RunScreen(
            state, [] { RunPicture(kMonthly); }, drawing))
      return;
    Clock::time_point begin = Clock::now();
    benchmark::DoNotOptimize(ReadWholeFile(kPictureRegister));
    floorSeconds += Since(begin) + drawing;
  }
  Report(state, opSeconds, floorSeconds);
}

BENCHMARK(BM_CardsOverview)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_MonthlyPicture)->Unit(benchmark::kMicrosecond)->UseManualTime();

}  // namespace

// The benchmark run, in a scratch folder, on the in-memory platform.
int main(int argc, char** argv) { return RunScreenBenchmarks(argc, argv, "screens-bench"); }
