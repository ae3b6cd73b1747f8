// The common harness of the fuzz targets.
#include "fuzz/fuzz_support.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "base/fatal_error.h"
#include "fuzz/harness.h"
#include "platform/memory_platform.h"
#include "platform/platform.h"
#include "screen/screen.h"
#include "session/session.h"
#include "storage/index_file.h"
#include "storage/register_file.h"

namespace fuzz {
namespace {

// These pointers stay null until the first Setup and are then kept for the life of the process.
// Platform, Tk and S dereference them unchecked, so FreshRun, ReaderRun or Setup must come first;
// FreshRun and ReaderRun also start the program again on the same platform.
MemoryPlatform* g_platform = nullptr;
harness::FreshProgram* g_program = nullptr;
std::string g_sandbox;  // holds the working folder and one sentinel file
std::string g_work;
const std::string kSentinelName = "sentinel.Dat";
const std::string kSentinelBytes = "a file outside the working folder\n";
// True from FreshRun until Drive meets a fatal end; CheckAfterRun looks for leftover temporary
// files only while it holds.
bool g_endedBetweenOperations = true;

// Stops the process with a message: the fuzzer reports it as a crash.
[[noreturn]] void Broken(const std::string& what) {
  std::fprintf(stderr, "fuzz check failed: %s\n", what.c_str());
  std::abort();
}

// A fatal report without its figures, so reports differing only in a
// record number count as one kind.
std::string Kind(const std::string& message) {
  std::string kind;
  for (char c : message) {
    if (c >= '0' && c <= '9') {
      // A run of digits gives one '#', so "record 7" and "record 120" both become "record #".
      if (kind.empty() || kind.back() != '#') kind += '#';
    } else {
      kind += c;
    }
  }
  return kind;
}

// The keys of the bytes 0..31 of a fuzzed stream.
const Key kStreamKeys[32] = {
    {false, KeyEnter}, {false, KeyEsc}, {true, KeyUp},  {true, KeyDown},       {true, KeyLeft},
    {true, KeyRight},  {true, KeyHome}, {true, KeyEnd}, {true, KeyPgUp},       {true, KeyPgDn},
    {true, KeyIns},    {true, KeyDel},  {true, KeyF1},  {true, KeyF2},         {true, KeyF4},
    {true, KeyF6},     {true, KeyF8},   {true, KeyF10}, {false, KeyBackspace}, {false, KeySpace},
    {false, 'y'},      {false, 'n'},    {false, 'Y'},   {false, '1'},          {false, '2'},
    {false, '9'},      {false, '/'},    {false, '-'},   {false, KeyEnter},     {false, KeyEnter},
    {true, KeyDown},   {false, KeyEsc},
};

}  // namespace

void Setup() {
  // One sandbox serves every run of the process, so later calls return here.
  if (g_platform != nullptr) return;
  const char* base = ::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
  std::string pattern = std::string(base) + "/pennyrol-fuzz-XXXXXX";
  // mkdtemp writes the chosen name over the X's, so it needs a writable copy ending in a null
  // byte.
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  if (::mkdtemp(buffer.data()) == nullptr) Broken("no sandbox folder");
  g_sandbox = buffer.data();
  g_work = g_sandbox + "/work";
  if (::mkdir(g_work.c_str(), 0700) != 0) Broken("no working folder");
  // The unnamed stream closes at the end of this statement, so the sentinel is complete on disk
  // before any run starts.
  std::ofstream(g_sandbox + "/" + kSentinelName, std::ios::binary) << kSentinelBytes;
  // Relative names such as "Pennyrol.Dex" resolve in the working folder from here on.
  if (::chdir(g_work.c_str()) != 0) Broken("cannot enter the working folder");
  g_platform = new MemoryPlatform;
  g_program = new harness::FreshProgram;
}

MemoryPlatform& Platform() { return *g_platform; }

void FreshRun() {
  Setup();
  for (const std::string& name : harness::Listing(g_work)) ::unlink((g_work + "/" + name).c_str());
  g_program->Start(*g_platform);
  // A fixed date keeps a run from depending on the day it is made.
  S().TodayText = "12-21-90";
  Tk().EnableHelpKey(true);
  g_endedBetweenOperations = true;
}

Toolkit& Tk() { return g_program->Tk(); }
Session& S() { return g_program->S(); }

void WriteFile(const std::string& name, const std::string& bytes) {
  harness::Spit(g_work + "/" + name, bytes);
}

void Drive(const std::function<void()>& procedure) {
  static std::set<std::string> seen;
  std::optional<std::string> fatalReport;
  try {
    // ScriptEnded and an exit with status 0 are ordinary ends and leave the flag alone. Another
    // exit status or a FatalFailure leaves a report, which is logged below without stopping the
    // fuzzer.
    procedure();
  } catch (const ScriptEnded&) { return; } catch (const ProgramExit& exit) {
    if (exit.status == 0) return;
    fatalReport = exit.message;
  } catch (const FatalFailure& failure) {
    fatalReport = failure.Report();  // what the shell would have reported
  }
  if (!fatalReport) return;
  g_endedBetweenOperations = false;
  // The set outlives the call, and insert gives true only for a kind not yet in it, so each kind
  // is printed once per process.
  if (seen.insert(Kind(*fatalReport)).second)
    std::fprintf(stderr, "fatal end seen: %s\n", fatalReport->c_str());
}

void ReaderRun(const std::string& name, const std::string& bytes, const std::function<void()>& procedure) {
  Setup();
  // A file of the same name stays, since WriteFile lays it down again next.
  for (const std::string& other : harness::Listing(g_work))
    if (other != name) ::unlink((g_work + "/" + other).c_str());
  WriteFile(name, bytes);
  g_program->Start(*g_platform);
  Drive(procedure);
}

// The empty assembly takes the value as an input, so the compiler cannot drop the reads that
// produced it.
void Keep(size_t value) { asm volatile("" : : "r"(value) : "memory"); }

void CheckAfterRun() {
  std::set<std::string> outside = harness::Listing(g_sandbox);
  // The sets must be equal, so a file added, removed or renamed beside the working folder stops
  // the run.
  if (outside != std::set<std::string>{"work", kSentinelName})
    Broken("the folder around the working folder changed");
  if (harness::Slurp(g_sandbox + "/" + kSentinelName) != kSentinelBytes)
    Broken("a file outside the working folder changed");
  // A fatal end may come in the middle of an operation, when a temporary file can rightly still
  // exist.
  if (!g_endedBetweenOperations) return;
  std::set<std::string> inside = harness::Listing(g_work);
  if (inside.count("Temp.Dex") || inside.count("Temp.Dat"))
    Broken("a temporary file was left between operations");
}

Key KeyFromByte(uint8_t byte) {
  // Bytes 0 to 31 use the table, 32 to 223 stand for their own character, and 224 to 255 give
  // extended codes from KeyF1 to KeyF1 + 31, including codes with no named key.
  if (byte < 32) return kStreamKeys[byte];
  if (byte >= 224) return Key{true, static_cast<uint8_t>(KeyF1 + (byte - 224))};
  return Key{false, byte};
}

void PressScript(const std::string& script) { harness::PressScript(*g_platform, script); }

std::string AccountBytes(const std::string& typeCard, const std::string& registerName) {
  AccountRecord record;
  record.SetField(TypeCardField, typeCard);
  record.SetField(RegisterNameField, registerName);
  return record.bytes;
}

std::string TransactionBytes(const std::string& date, const std::string& type, const std::string& description,
                             int64_t amount, int64_t balance) {
  // The balance is stored as given, not summed, so a consistent register needs running totals from
  // the caller: -1000 followed by an amount of -2550 takes -3550.
  TransactionRecord record;
  record.date = date;
  record.type = type;
  record.description = description;
  record.amount = amount;
  record.balance = balance;
  return record.Encode();
}

const std::string& ShippedManual() {
  // Read on the first call and shared afterwards, so later runs cost no file read.
  static const std::string manual = harness::Slurp(PENNYROL_SOURCE_DIR "/share/Pennyrol.Hlp");
  return manual;
}

}  // namespace fuzz
