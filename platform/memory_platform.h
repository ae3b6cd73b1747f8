// The in-memory backend: a scripted keyboard, recorded sounds, a printer that
// collects bytes and a fixed clock, so that every screen can be driven and
// checked without a terminal.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "base/date_time.h"
#include "platform/platform.h"

// Thrown by ReadKey when the key script is used up: it unwinds a screen loop
// that would otherwise wait forever.
struct ScriptEnded : std::runtime_error {
  ScriptEnded() : std::runtime_error("key script ended") {}
};

// Thrown by Exit, so a test can see how the run ended.
struct ProgramExit : std::runtime_error {
  int status;
  std::string message;
  ProgramExit(int s, std::string m)
      : std::runtime_error("program exit: " + m), status(s), message(std::move(m)) {}
};

class MemoryPlatform : public Platform {
 public:
  // ---- Scripting keys.
  // A key pressed while the program waits for one.
  void Press(Key key);
  void PressChar(char c) { Press(Key{false, static_cast<uint8_t>(c)}); }
  void PressExtended(int scan) { Press(Key{true, static_cast<uint8_t>(scan)}); }
  // Each character of `text` pressed in turn.
  void Type(const std::string& text);
  // A key already in the type-ahead buffer: FlushKeyboard discards it and a
  // busy loop that checks for keys sees it at once.
  void TypeAhead(Key key);
  // A key that arrives while the program is busy, after `polls` more calls of
  // KeyWaiting (so a printout or a scan sees it part-way through).
  void PressDuringBusy(Key key, int polls);
  // Keys not yet read.
  size_t PendingKeys() const { return script_.size(); }

  // ---- What the program did.
  std::vector<std::vector<Tone>> sounds;  // one entry per PlaySound
  std::string printed;                    // every printer byte
  std::vector<size_t> jobEnds;            // the size of `printed` at each printout's end
  int presents = 0;
  TextScreen lastPresented;

  // ---- Settings.
  DateTime clock{1990, 12, 21, 11, 13, 45};
  int printerStatus = kPrinterOk;  // returned by every PrinterSend
  int jobStatus = kPrinterOk;      // returned by every PrinterEndJob
  std::string jobFailure;          // and what it says went wrong

  // Platform.
  void Present(const TextScreen& screen) override;
  bool KeyWaiting() override;
  Key ReadKey() override;
  std::vector<Key> DrainTypeAhead() override;
  void PlaySound(const std::vector<Tone>& tones) override;
  DateTime Now() override { return clock; }
  int PrinterSend(const std::string& bytes) override;
  int PrinterEndJob(std::string& failure) override;
  [[noreturn]] void Exit(int status, const std::string& message) override;

 private:
  struct Scripted {
    Key key;
    bool typedAhead;
    int polls;  // for keys pressed during busy work; -1 otherwise
  };
  std::deque<Scripted> script_;
};
