// The in-memory backend used by the headless tests.
#include "platform/memory_platform.h"

#include <string>
#include <vector>

#include "platform/platform.h"

// Queues a key that arrives when the program waits for one.
void MemoryPlatform::Press(Key key) { script_.push_back({key, false, -1}); }

// Queues each character of a text.
void MemoryPlatform::Type(const std::string& text) {
  for (char c : text) PressChar(c);
}

// Queues a key that is already in the type-ahead buffer.
void MemoryPlatform::TypeAhead(Key key) { script_.push_back({key, true, -1}); }

// Queues a key that shows up after some polls of a busy loop.
void MemoryPlatform::PressDuringBusy(Key key, int polls) { script_.push_back({key, false, polls}); }

// Keeps a copy of what the device would show.
void MemoryPlatform::Present(const TextScreen& screen) {
  ++presents;
  lastPresented = screen;
}

// A typed-ahead key is waiting at once; a key pressed during busy work after
// its polls have run out; an ordinary key only when the program blocks.
bool MemoryPlatform::KeyWaiting() {
  if (script_.empty()) return false;
  Scripted& next = script_.front();
  if (next.typedAhead) return true;
  if (next.polls >= 0) {
    if (next.polls == 0) return true;
    --next.polls;
  }
  return false;
}

// Takes the next scripted key; an empty script ends the test's run.
Key MemoryPlatform::ReadKey() {
  if (script_.empty()) throw ScriptEnded();
  Key key = script_.front().key;
  script_.pop_front();
  return key;
}

// Takes the keys that were typed ahead (only those at the head of the script).
std::vector<Key> MemoryPlatform::DrainTypeAhead() {
  std::vector<Key> drained;
  while (!script_.empty() && (script_.front().typedAhead || script_.front().polls == 0)) {
    drained.push_back(script_.front().key);
    script_.pop_front();
  }
  return drained;
}

// Records a sound.
void MemoryPlatform::PlaySound(const std::vector<Tone>& tones) { sounds.push_back(tones); }

// Collects printer bytes unless the printer is set to fail.
int MemoryPlatform::PrinterSend(const std::string& bytes) {
  if (printerStatus != kPrinterOk) return printerStatus;
  printed += bytes;
  return kPrinterOk;
}

// Notes where the printout ended; `jobStatus` and `jobFailure` stand for a
// printer command that failed.
int MemoryPlatform::PrinterEndJob(std::string& failure) {
  jobEnds.push_back(printed.size());
  failure = jobFailure;
  return jobStatus;
}

// Ends the test's run by unwinding to the test.
void MemoryPlatform::Exit(int status, const std::string& message) { throw ProgramExit(status, message); }
