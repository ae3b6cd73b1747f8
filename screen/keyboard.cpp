// Keyboard routines and the F1 latch. F1 is never delivered as a key while
// the help key is watched: it is latched wherever it is seen (a wait, a
// flush, a busy loop's check) and served at the next wait.
#include "screen/screen.h"

namespace {
// True when this key is an F1 that the help handler takes.
bool IsWatchedF1(const Key& key) {
  return key.extended && key.code == KeyF1 && TheToolkit().helpEnabled && TheToolkit().helpHandler != nullptr;
}

// Runs the help handler for a latched F1, with F1 not watched meanwhile; the
// cursor is put back as it was so the interrupted wait goes on unchanged.
void ServeLatchedHelp() {
  while (TheToolkit().f1Latched && TheToolkit().helpEnabled && TheToolkit().helpHandler != nullptr) {
    TheToolkit().f1Latched = false;
    TextScreen& screen = Console();
    bool visible = screen.cursorVisible;
    int start = screen.cursorStart, end = screen.cursorEnd;
    TheToolkit().helpEnabled = false;
    TheToolkit().helpHandler();
    TheToolkit().helpEnabled = true;
    screen.cursorVisible = visible;
    screen.cursorStart = start;
    screen.cursorEnd = end;
  }
}
}  // namespace

// Registers the F1 handler.
void SetHelpHandler(void (*handler)()) { TheToolkit().helpHandler = handler; }

// Starts or stops watching F1.
void EnableHelpKey(bool enabled) { TheToolkit().helpEnabled = enabled; }

bool HelpKeyEnabled() { return TheToolkit().helpEnabled; }

// Discards the type-ahead; a watched F1 among it stays latched.
void FlushKeyboard() {
  for (const Key& key : ThePlatform().DrainTypeAhead())
    if (IsWatchedF1(key)) TheToolkit().f1Latched = true;
}

// Waits for a key, serving F1 during the wait.
Key ReadRawKey() {
  for (;;) {
    ServeLatchedHelp();
    PresentScreen();
    Key key = ThePlatform().ReadKey();
    if (IsWatchedF1(key)) {
      TheToolkit().f1Latched = true;
      continue;
    }
    return key;
  }
}

// Takes one waiting key for a busy loop.
bool TakeWaitingKey(Key& key) {
  if (!ThePlatform().KeyWaiting()) return false;
  key = ThePlatform().ReadKey();
  if (IsWatchedF1(key)) {
    TheToolkit().f1Latched = true;
    return false;
  }
  return true;
}

// Waits for any key and drops it.
void WaitForKey() {
  FlushKeyboard();
  ReadRawKey();
}

// Other keys are read and ignored.
bool WaitForEnterOrEsc() {
  do {
    GetKey();
  } while (TheToolkit().KeyCode != KeyEnter && TheToolkit().KeyCode != KeyEsc);
  return TheToolkit().KeyCode == KeyEnter;
}

// Other keys are read and ignored.
bool AnswerYesNo() {
  do {
    GetKey();
  } while (TheToolkit().KeyText != "y" && TheToolkit().KeyText != "n");
  return TheToolkit().KeyText == "y";
}

// Reads one key into KeyText and KeyCode. Extended keys become the character
// of their scan code, so ";<>@" act as F1, F2, F4 and F6 here.
void GetKey() {
  FlushKeyboard();
  Key key = ReadRawKey();
  char c = static_cast<char>(key.code);
  if (!key.extended && c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  TheToolkit().KeyText = std::string(1, c);
  TheToolkit().KeyCode = static_cast<uint8_t>(c);
  KeyTick();
}
