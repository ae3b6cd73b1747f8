// The platform layer: everything the program needs from the machine it runs
// on, behind one interface with two backends (a real ncursesw terminal and an
// in-memory one for headless tests). Screens never talk to a backend
// directly; they draw into the text screen of screen/screen.h and read keys
// through its keyboard routines.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/date_time.h"

// ---- The text screen grid -------------------------------------------------

constexpr int kScreenRows = 25;
constexpr int kScreenCols = 80;

// One character cell: a code page 437 code and a PC attribute byte
// (foreground in the low four bits, background in the next three, blink in
// the top bit).
struct Cell {
  uint8_t ch = 0;
  uint8_t attr = 0;
  bool operator==(const Cell&) const = default;
};

// The whole visible state of the console: cells, cursor and border.
struct TextScreen {
  Cell cells[kScreenRows][kScreenCols];
  int cursorRow = 1;  // 1..25
  int cursorCol = 1;  // 1..80
  bool cursorVisible = false;
  int cursorStart = 6;  // scan lines of the cursor shape
  int cursorEnd = 7;
  int border = 0;
};

// ---- Keys, tones, clock ---------------------------------------------------

// A key as the keyboard delivers it: an ordinary character (code 1..255) or
// an extended key (its scan code, e.g. 72 for Up).
struct Key {
  bool extended = false;
  uint8_t code = 0;
  bool operator==(const Key&) const = default;
};

// One tone of a sound: frequency in Hz and length in PC clock ticks.
struct Tone {
  int hz = 0;
  double ticks = 0;
  bool operator==(const Tone&) const = default;
};

// Printer status codes, named by the fatal error numbers they end the run with.
enum PrinterStatus { kPrinterOk = 0, kPrinterTimeOut = 24, kPrinterOutOfPaper = 27, kPrinterIoError = 57 };

// ---- The interface --------------------------------------------------------

class Platform {
 public:
  virtual ~Platform() = default;

  // Makes the device show `screen` (the terminal sends only changed cells).
  virtual void Present(const TextScreen& screen) = 0;

  // True when a key is waiting to be read.
  virtual bool KeyWaiting() = 0;
  // Waits for the next key and takes it.
  virtual Key ReadKey() = 0;
  // Takes and returns every key typed ahead and not yet read.
  virtual std::vector<Key> DrainTypeAhead() = 0;

  // Plays one sound, a sequence of tones.
  virtual void PlaySound(const std::vector<Tone>& tones) = 0;

  // The system date and time of day.
  virtual DateTime Now() = 0;

  // Sends bytes to the printer; returns a PrinterStatus.
  virtual int PrinterSend(const std::string& bytes) = 0;
  // Ends one printout (a printer that takes whole jobs prints it now);
  // returns a PrinterStatus, with `failure` telling what went wrong.
  virtual int PrinterEndJob(std::string& failure) = 0;

  // Ends the run with `status` after giving the device back (terminal
  // restored). `message`, when not empty, is printed as one line afterwards.
  [[noreturn]] virtual void Exit(int status, const std::string& message) = 0;
};
