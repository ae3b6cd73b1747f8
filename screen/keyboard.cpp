// Keyboard routines and the F1 latch. F1 is never delivered as a key while
// the help key is watched: it is latched wherever it is seen (a wait, a
// flush, a busy loop's check) and served at the next wait.
#include <cstdint>

#include "platform/platform.h"
#include "screen/screen.h"

// True when this key is an F1 that the help handler takes.
bool Toolkit::IsWatchedF1(const Key& key) const {
  return key.extended && key.code == KeyF1 && helpEnabled_ && helpHandler_;
}

// Runs the help handler for a latched F1, with F1 not watched meanwhile; the
// cursor is put back as it was so the interrupted wait goes on unchanged.
void Toolkit::ServeLatchedHelp() {
  while (f1Latched_ && helpEnabled_ && helpHandler_) {
    f1Latched_ = false;
    TextScreen& screen = console_;
    bool visible = screen.cursorVisible;
    int start = screen.cursorStart, end = screen.cursorEnd;
    helpEnabled_ = false;
    helpHandler_();
    helpEnabled_ = true;
    screen.cursorVisible = visible;
    screen.cursorStart = start;
    screen.cursorEnd = end;
  }
}

// Discards the type-ahead; a watched F1 among it stays latched.
void Toolkit::FlushKeyboard() {
  for (const Key& key : platform_.DrainTypeAhead())
    if (IsWatchedF1(key)) f1Latched_ = true;
}

// Waits for a key, serving F1 during the wait.
Key Toolkit::ReadRawKey() {
  for (;;) {
    ServeLatchedHelp();
    PresentScreen();
    Key key = platform_.ReadKey();
    if (IsWatchedF1(key)) {
      f1Latched_ = true;
      continue;
    }
    return key;
  }
}

// Takes one waiting key for a busy loop.
bool Toolkit::TakeWaitingKey(Key& key) {
  if (!platform_.KeyWaiting()) return false;
  key = platform_.ReadKey();
  if (IsWatchedF1(key)) {
    f1Latched_ = true;
    return false;
  }
  return true;
}

// Waits for any key and drops it.
void Toolkit::WaitForKey() {
  FlushKeyboard();
  ReadRawKey();
}

// Other keys are read and ignored.
bool Toolkit::WaitForEnterOrEsc() {
  int16_t key;
  do { key = GetKey(); } while (key != KeyEnter && key != KeyEsc);
  return key == KeyEnter;
}

// Other keys are read and ignored.
bool Toolkit::AnswerYesNo() {
  int16_t key;
  do { key = GetKey(); } while (key != 'y' && key != 'n');
  return key == 'y';
}

// Extended keys come back as the character of their scan code, so ";<>@"
// act as F1, F2, F4 and F6 here.
int16_t Toolkit::GetKey() {
  FlushKeyboard();
  Key key = ReadRawKey();
  uint8_t code = key.code;
  if (!key.extended && code >= 'A' && code <= 'Z') code = static_cast<uint8_t>(code - 'A' + 'a');
  KeyTick();
  return code;
}
