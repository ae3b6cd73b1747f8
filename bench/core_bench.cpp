// The core operations of Pennyrol at 10, 100 and 999 records, driven through
// their own dialogs on the in-memory platform in a scratch folder, each
// measured beside the floor: one crash-safe rewrite (ReplaceFile) of a file
// of the same size, the least any change of a register or the index costs.
//
// Every iteration times the operation, then one floor rewrite that also puts
// the original file back, so both always start from a freshly synced file
// and share the machine's state of the moment. Each row carries:
//   floor_us  the mean floor rewrite of that row
//   x_floor   the operation's total time divided by the floor's
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "accounts/accounts.h"
#include "base/settings.h"
#include "base/text.h"
#include "bench/bench_accounts.h"
#include "bench/bench_program.h"
#include "printing/printing.h"
#include "register/register.h"
#include "files/files.h"
#include "platform/memory_platform.h"
#include "search/search.h"
#include "base/fatal_error.h"
#include "session/session.h"
#include "storage/index_file.h"
#include "storage/register_file.h"

namespace {

using Clock = std::chrono::steady_clock;

const std::string kRegisterName = "90010112.Dat";
const std::string kRegisterTemp = "Temp.Dat";
const std::string kIndexTemp = "Temp.Dex";
const std::string kStartDate = "01-01-90";

// mm-dd-yy of the k-th day after the start date, 27 days to a month.
std::string DayAfterStart(int k) {
  int month = (k / 27) % 12 + 1, day = k % 27 + 2, year = 90 + k / (27 * 12);
  char text[16];
  std::snprintf(text, sizeof text, "%02d-%02d-%02d", month, day, year % 100);
  return text;
}

// A register of `count` records in date order with chained balances: the
// start record, then purchases at six kinds of shops and a payment now and
// then. One description in six holds "GROCER".
std::string RegisterBytes(int count) {
  static const char* const kShops[] = {"GROCER'S MARKET", "GAS STATION 17", "HARDWARE STORE",
                                       "COFFEE HOUSE",    "BOOKSHOP",       "SHOE REPAIR"};
  TransactionRecord start;
  start.date = kStartDate;
  start.type = kStartType;
  start.description = kStartDescription;
  start.amount = start.balance = -12550;
  std::string bytes = start.Encode();
  int64_t balance = start.balance;
  for (int k = 2; k <= count; ++k) {
    TransactionRecord record;
    record.date = DayAfterStart(k - 2);
    bool payment = k % 10 == 0;
    record.type = payment ? "PAYM" : "PURC";
    record.description = payment ? "PAYMENT - THANK YOU" : kShops[k % 6];
    record.amount = payment ? 25000 : -(1000 + (k * 37) % 9000);
    balance += record.amount;
    record.balance = balance;
    bytes += record.Encode();
  }
  return bytes;
}

// An index of `count` accounts in Type Card order, each naming its own
// register file.
std::string IndexBytes(int count) {
  std::string bytes;
  for (int k = 1; k <= count; ++k) bytes += BenchAccount(k);
  return bytes;
}

// The run-wide memories the dialogs start from, the same every iteration.
void ResetMemories() {
  Program().s.LastAddDate = kStartDate;
  Program().s.LastAddDescription = "EARLY PURCHASE";
  Program().s.LastAddType = 1;
  Program().s.LastModifyField = 1;
  Program().s.SearchMemory = SearchMemoryData{};
  Program().s.PrintChoice = 1;
  Program().platform.sounds.clear();
  Program().platform.printed.clear();
}

// Presses keys: characters as themselves, extended keys as 1000 + scan code.
void Press(std::initializer_list<int> keys) {
  for (int key : keys) {
    if (key >= 1000) Program().platform.PressExtended(key - 1000);
    else Program().platform.PressChar(static_cast<char>(key));
  }
}

// An extended key for Press, by its scan code.
constexpr int Ext(int scan) { return 1000 + scan; }

// The register of the benchmarks, open as the register screen leaves it.
void OpenBenchRegister() {
  Program().s.RegisterFileName = kRegisterName;
  Program().s.CurrentRecord = AccountRecord{};
  Program().s.CurrentRecord.SetField(TypeCardField, "VISA");
  Program().s.CurrentRecord.SetField(AccountNumberField, "4000 1234 5678 9010");
  Program().s.Register.Open(Program().s.RegisterFileName);
}

// One measured operation on one file: how to reopen the file, the keys and
// dialog of the operation, and the check that it did what was asked.
struct Operation {
  std::string file;
  std::string tempName;
  std::string bytes;
  std::function<void()> reopen;
  std::function<void()> run;
  std::function<bool()> done;
};

// Times `op` and one floor rewrite per iteration; see the top of the file.
void MeasureAgainstFloor(benchmark::State& state, const Operation& op) {
  ReplaceFile(op.file, op.tempName, op.bytes);
  double opSeconds = 0, floorSeconds = 0;
  bool checked = false;
  for (auto _ : state) {
    op.reopen();
    ResetMemories();
    Clock::time_point begin = Clock::now();
    try {
      op.run();
    } catch (const ScriptEnded&) {
      state.SkipWithError("the operation wanted more keys than its script");
      return;
    } catch (const ProgramExit& exit) {
      state.SkipWithError(exit.message.c_str());
      return;
    } catch (const FatalFailure& failure) {
      state.SkipWithError(failure.Report().c_str());
      return;
    }
    Clock::time_point end = Clock::now();
    if (!checked) {
      if (Program().platform.PendingKeys() != 0 || !op.done()) {
        state.SkipWithError("the operation did not do what it should");
        return;
      }
      checked = true;
    }
    double seconds = std::chrono::duration<double>(end - begin).count();
    state.SetIterationTime(seconds);
    opSeconds += seconds;

    begin = Clock::now();
    ReplaceFile(op.file, op.tempName, op.bytes);
    floorSeconds += std::chrono::duration<double>(Clock::now() - begin).count();
  }
  double iterations = static_cast<double>(state.iterations());
  state.counters["floor_us"] = floorSeconds / iterations * 1e6;
  state.counters["x_floor"] = floorSeconds > 0 ? opSeconds / floorSeconds : 0;
}

// An operation on a register of state.range(0) records.
Operation RegisterOperation(int count, std::function<void()> run, std::function<bool()> done) {
  return Operation{kRegisterName,     kRegisterTemp,  RegisterBytes(count),
                   OpenBenchRegister, std::move(run), std::move(done)};
}

// An operation on an index of state.range(0) accounts.
Operation IndexOperation(int count, std::function<void()> run, std::function<bool()> done) {
  return Operation{IndexFileName,  kIndexTemp,     IndexBytes(count), [] { OpenIndexFile(Program().s); },
                   std::move(run), std::move(done)};
}

// The records a file holds before an addition: the size asked for, but one
// short of the 999 records a file may hold at most, so that the addition's
// file is still one the program opens.
int BeforeAnAddition(const benchmark::State& state) {
  return std::min(static_cast<int>(state.range(0)), 998);
}

// ---- The register --------------------------------------------------------

// Ins: a purchase dated on the start date, so it goes before every other
// transaction and every record after the start record moves.
void BM_AddBeforeAll(benchmark::State& state) {
  int count = BeforeAnAddition(state);
  MeasureAgainstFloor(state, RegisterOperation(
                                 count,
                                 [] {
                                   Press({13, 13, 13, '1', '2', '3', '4', 13});
                                   AddTransaction(Program().tk, Program().s);
                                 },
                                 [count] {
                                   return Program().s.Register.Count() == count + 1 &&
                                          Program().s.Register.Read(2).description.rfind("EARLY", 0) == 0;
                                 }));
}

// F4, Date: the last transaction re-dated to the start date, so the
// re-sort moves it to the front.
void BM_ResortLastToFront(benchmark::State& state) {
  int count = static_cast<int>(state.range(0));
  MeasureAgainstFloor(state, RegisterOperation(
                                 count,
                                 [count] {
                                   Program().platform.PressChar(13);
                                   Program().platform.Type(kStartDate);
                                   Program().platform.PressChar(13);
                                   ModifyTransaction(Program().tk, Program().s, count);
                                 },
                                 [count] {
                                   return Program().s.Register.Count() == count &&
                                          Program().s.Register.Read(2).date == kStartDate;
                                 }));
}

// Del on record 2, confirmed.
void BM_DeleteSecond(benchmark::State& state) {
  int count = static_cast<int>(state.range(0));
  MeasureAgainstFloor(state, RegisterOperation(
                                 count,
                                 [] {
                                   Press({'y'});
                                   DeleteTransaction(Program().tk, Program().s, 2);
                                 },
                                 [count] { return Program().s.Register.Count() == count - 1; }));
}

// F4, Amount: record 2 gets a new amount and every balance after it moves.
void BM_ChangeAmountSecond(benchmark::State& state) {
  int count = static_cast<int>(state.range(0));
  MeasureAgainstFloor(state, RegisterOperation(
                                 count,
                                 [] {
                                   Press({Ext(80), Ext(80), 13, '5', '0', '0', '0', 13});
                                   ModifyTransaction(Program().tk, Program().s, 2);
                                 },
                                 [count] {
                                   return Program().s.Register.Count() == count &&
                                          Program().s.Register.Read(2).amount == -5000;
                                 }));
}

// F6, Description "GROCER": every record scanned, one in six listed; Esc
// leaves the match list.
void BM_SearchDescription(benchmark::State& state) {
  int count = static_cast<int>(state.range(0));
  MeasureAgainstFloor(state, RegisterOperation(
                                 count,
                                 [] {
                                   Press({Ext(80), Ext(80), Ext(80), Ext(80), 13});
                                   Program().platform.Type("grocer");
                                   Press({13, 27});
                                   SearchRegister(Program().tk, Program().s);
                                 },
                                 [] { return Program().s.SearchMemory.descriptionText == "grocer"; }));
}

// F2, Whole Account, printer ready: the whole register to the in-memory
// printer.
void BM_PrintWhole(benchmark::State& state) {
  int count = static_cast<int>(state.range(0));
  MeasureAgainstFloor(
      state, RegisterOperation(
                 count,
                 [] {
                   Press({13, 13});
                   PrintRegister(Program().tk, Program().s);
                 },
                 [count] {
                   return Program().platform.printed.find(Program().s.Register.Read(count).description) !=
                          std::string::npos;
                 }));
}

// ---- The account index -----------------------------------------------------

// Ins on the home screen: an account whose Type Card sorts before all.
void BM_InsertAccountFirst(benchmark::State& state) {
  int count = BeforeAnAddition(state);
  MeasureAgainstFloor(state, IndexOperation(
                                 count,
                                 [] {
                                   Program().platform.Type("AAA");
                                   Press({Ext(68)});
                                   Program().s.CurrentAccount = 1;
                                   EditAccountForm(Program().tk, Program().s, FormMode::Adding);
                                 },
                                 [count] {
                                   ReadAccount(Program().s, 1);
                                   return Program().s.Index.Count() == count + 1 &&
                                          TrimRight(Program().s.CurrentRecord.Field(TypeCardField)) == "AAA";
                                 }));
}

// F4 on the last account: its Type Card changed to one that sorts first,
// so the index is re-sorted.
void BM_ResortAfterTypeCardChange(benchmark::State& state) {
  int count = static_cast<int>(state.range(0));
  MeasureAgainstFloor(state, IndexOperation(
                                 count,
                                 [count] {
                                   Program().platform.Type("AAA");
                                   Press({Ext(68)});
                                   Program().s.CurrentAccount = static_cast<int16_t>(count);
                                   ReadAccount(Program().s, count);
                                   EditAccountForm(Program().tk, Program().s, FormMode::Modifying);
                                 },
                                 [count] {
                                   ReadAccount(Program().s, 1);
                                   return Program().s.Index.Count() == count &&
                                          TrimRight(Program().s.CurrentRecord.Field(TypeCardField)) == "AAA";
                                 }));
}

// ---- The floor and what reading costs ---------------------------------------

// The floor alone: one crash-safe rewrite of a register of that size.
void BM_FloorRewrite(benchmark::State& state) {
  std::string bytes = RegisterBytes(static_cast<int>(state.range(0)));
  ReplaceFile(kRegisterName, kRegisterTemp, bytes);
  for (auto _ : state) ReplaceFile(kRegisterName, kRegisterTemp, bytes);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}

// The floor measured as if it were an operation: the ratio the harness
// itself gives for identical work (1.00 when the two slots are fair).
void BM_FloorAsOperation(benchmark::State& state) {
  int count = static_cast<int>(state.range(0));
  std::string bytes = IndexBytes(count);
  MeasureAgainstFloor(state, IndexOperation(
                                 count,
                                 [bytes] {
                                   ReplaceFile(IndexFileName, kIndexTemp, bytes);
                                   OpenIndexFile(Program().s);
                                 },
                                 [count] { return Program().s.Index.Count() == count; }));
}

// Reading a register record by record, one ReadAtOffset each.
void BM_ReadRecordByRecord(benchmark::State& state) {
  int count = static_cast<int>(state.range(0));
  ReplaceFile(kRegisterName, kRegisterTemp, RegisterBytes(count));
  for (auto _ : state)
    for (int n = 0; n < count; ++n)
      benchmark::DoNotOptimize(
          ReadAtOffset(kRegisterName, int64_t{n} * kTransactionRecordSize, kTransactionRecordSize));
}

// Reading a register in one go.
void BM_ReadWholeFile(benchmark::State& state) {
  ReplaceFile(kRegisterName, kRegisterTemp, RegisterBytes(static_cast<int>(state.range(0))));
  for (auto _ : state) benchmark::DoNotOptimize(ReadWholeFile(kRegisterName));
}

// Every benchmark at 10, 100 and 999 records; the timed ones in microseconds.
void Sizes(benchmark::internal::Benchmark* b) {
  b->Arg(10)->Arg(100)->Arg(999)->Unit(benchmark::kMicrosecond);
}

BENCHMARK(BM_FloorRewrite)->Apply(Sizes);
BENCHMARK(BM_FloorAsOperation)->Apply(Sizes)->UseManualTime();
BENCHMARK(BM_ReadRecordByRecord)->Apply(Sizes);
BENCHMARK(BM_ReadWholeFile)->Apply(Sizes);
BENCHMARK(BM_AddBeforeAll)->Apply(Sizes)->UseManualTime();
BENCHMARK(BM_ResortLastToFront)->Apply(Sizes)->UseManualTime();
BENCHMARK(BM_DeleteSecond)->Apply(Sizes)->UseManualTime();
BENCHMARK(BM_ChangeAmountSecond)->Apply(Sizes)->UseManualTime();
BENCHMARK(BM_SearchDescription)->Apply(Sizes)->UseManualTime();
BENCHMARK(BM_PrintWhole)->Apply(Sizes)->UseManualTime();
BENCHMARK(BM_InsertAccountFirst)->Apply(Sizes)->UseManualTime();
BENCHMARK(BM_ResortAfterTypeCardChange)->Apply(Sizes)->UseManualTime();

}  // namespace

// The benchmark run, in a scratch folder, on the in-memory platform.
int main(int argc, char** argv) { return RunScreenBenchmarks(argc, argv, "pennyrol-bench"); }
