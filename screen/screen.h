// The text-screen toolkit: the console every screen draws on, boxes and
// shadows, sounds, the four screen slots, the keyboard routines with the F1
// latch, the field editor, money and date entry, and the screen frame with
// its key labels. Rows run 1..25 and columns 1..80.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/platform.h"

// ---- Colours (the 16-colour text palette) ---------------------------------

enum Colour : int {
  Black = 0, Blue = 1, Green = 2, Cyan = 3, Red = 4, Magenta = 5, Brown = 6,
  White = 7, Gray = 8, LightBlue = 9, LightGreen = 10, LightCyan = 11,
  LightRed = 12, LightMagenta = 13, Yellow = 14, BrightWhite = 15,
};
constexpr int Blink = 16;  // added to a foreground colour for blinking text

// ---- Screen outcomes ------------------------------------------------------

// How a screen ended, for the one that ran it to act on.
enum class Outcome { Closed, Quit };

// ---- The toolkit's state --------------------------------------------------

// Everything the toolkit keeps between calls: the console with its colours,
// the four screen slots, the keyboard with its F1 latch, and the result
// variables of the input routines. One is made per run (and per test).
struct TextToolkit {
  TextScreen console;
  int fg = White;
  int bg = Black;
  // ScreenStore: 16-bit cells, character in the low byte and attribute in
  // the high byte, slot k starting at (k - 1) x 2001.
  uint16_t ScreenStore[8005] = {};

  // Results of GetKey.
  std::string KeyText = " ";
  int16_t KeyCode = 0;
  // Set by a caller just before one EditField call: Up, Down and F10 end it.
  bool FieldNavKeys = false;
  // The key that ended EditField or EnterNumber.
  int16_t ExitKey = 0;
  // The normalised date of the last accepted ParseDate.
  std::string EnteredDate;

  // The F1 handler, whether F1 is watched, and a press not yet served.
  void (*helpHandler)() = nullptr;
  bool helpEnabled = false;
  bool f1Latched = false;
};

// The toolkit of this run, set by whoever made it.
TextToolkit& TheToolkit();
void SetToolkit(TextToolkit* toolkit);

// ---- Console --------------------------------------------------------------

// The in-memory screen that everything draws into.
TextScreen& Console();
// Resets the console to a blank 80 x 25 screen, White on Black.
void InitConsole();

void SetColor(int fg, int bg);
void SetForeground(int fg);
void SetBackground(int bg);
int CurrentForeground();
int CurrentBackground();
// The attribute byte of the current colours.
uint8_t CurrentAttribute();
void SetBorder(int colour);

// Moves the cursor (where the next text is written).
void Locate(int row, int col);
void ShowCursor(bool visible);
void SetCursorShape(int startLine, int endLine);
// Writes `text` at the cursor in the current colours; each byte is a code
// page 437 code. The cursor advances, wrapping at column 80.
void WriteText(const std::string& text);
// Locate, then WriteText.
void WriteAt(int row, int col, const std::string& text);
// One piece of a line written in its own foreground colour.
struct ColouredText {
  int fg;
  std::string text;
};
// Writes the pieces one after another from (row, col) on the current
// background; the last piece's colour stays current.
void WritePieces(int row, int col, std::initializer_list<ColouredText> pieces);
// Clears the whole screen in the current colours.
void ClearScreen();

uint8_t CellChar(int row, int col);
uint8_t CellAttr(int row, int col);

// Sends the console to the device.
void PresentScreen();

// ---- Boxes, shadows and sounds --------------------------------------------

void DrawBox(int top, int left, int bottom, int right, int fg, int bg);
void DrawShadowBox(int top, int left, int bottom, int right, int fg, int bg);
void ClickSound();
void AlarmSound();
// The key tick of GetKey and of every search match.
void KeyTick();
void PlayTones(const std::vector<Tone>& tones);

// ---- Screen slots ---------------------------------------------------------

// The four slots of ScreenStore, each for one nesting level: a number that
// is not one of them cannot be written.
enum class Slot : int {
  UnderDialog = 1,     // a main screen under its dialogs
  UnderPopUp = 2,      // a dialog under its own pop-up
  UnderHelp = 3,       // anything under the help viewer
  UnderHelpPopUp = 4,  // the help viewer under its pop-ups
};

void SaveScreen(Slot slot);
void RestoreScreen(Slot slot);

// Saves the screen in a slot and restores it when the enclosing block is
// left, so that the pair stands in one function. A run ending through an
// exception leaves the screen as it is.
class SavedScreen {
 public:
  explicit SavedScreen(Slot slot);
  ~SavedScreen();
  SavedScreen(const SavedScreen&) = delete;
  SavedScreen& operator=(const SavedScreen&) = delete;

 private:
  Slot slot_;
  int exceptionsBefore_;
};

// ---- Keys -----------------------------------------------------------------

enum KeyCodes : int16_t {
  KeyBackspace = 8, KeyEnter = 13, KeyEsc = 27, KeySpace = 32,
  KeyF1 = 59, KeyF2 = 60, KeyF4 = 62, KeyF6 = 64, KeyF8 = 66, KeyF10 = 68,
  KeyHome = 71, KeyUp = 72, KeyPgUp = 73, KeyLeft = 75, KeyRight = 77,
  KeyEnd = 79, KeyDown = 80, KeyPgDn = 81, KeyIns = 82, KeyDel = 83,
};

// Discards every key typed ahead (an F1 among them is latched, not lost).
void FlushKeyboard();
// FlushKeyboard, then waits for one key and discards it.
void WaitForKey();
// FlushKeyboard, then reads one key into KeyText and KeyCode (letters
// lowered, extended keys by scan code) and sounds the key tick.
void GetKey();
// A highlighted list of `count` entries, `draw` showing the highlight at
// `position` before each key: Down or Space steps on, Up steps back, both
// wrapping round; true on Enter, false on Esc. `position` follows the
// highlight, so the caller's memory keeps the last one.
template <typename Index>
bool ChooseFromList(Index& position, int count, void (*draw)(std::type_identity_t<Index>)) {
  for (;;) {
    draw(position);
    GetKey();
    switch (TheToolkit().KeyCode) {
      case KeyDown: case KeySpace: position = static_cast<Index>(position % count + 1); break;
      case KeyUp: position = static_cast<Index>(position == 1 ? count : position - 1); break;
      case KeyEsc: return false;
      case KeyEnter: return true;
      default: break;
    }
  }
}
// GetKey until Enter or Esc: true on Enter.
bool WaitForEnterOrEsc();
// GetKey until y or n (either case): true on y.
bool AnswerYesNo();
// Waits for one key and returns it raw (no flush, no lowering, no tick);
// the editors read keys this way. F1 is served during the wait.
Key ReadRawKey();
// For busy loops: takes one waiting key if there is one. An F1 taken while
// the help key is watched is latched and reported as no key.
bool TakeWaitingKey(Key& key);

// The F1 handler: registered once, watched while enabled. A press of F1 is
// latched and served at the next wait in the routines above; the wait then
// goes on. The handler runs with F1 not watched.
void SetHelpHandler(void (*handler)());
void EnableHelpKey(bool enabled);
bool HelpKeyEnabled();

// ---- Field editor ---------------------------------------------------------

void EditField(int row, int col, int width, int fg, int bg, std::string& text);

// ---- Money and date entry -------------------------------------------------

// Adding-machine entry of an amount in hundredths into the 11 cells ending
// at column `col`.
void EnterNumber(int row, int col, int64_t& amount);

// Checks a typed date; on acceptance sets EnteredDate, on rejection sounds
// AlarmSound.
bool ParseDate(const std::string& text);

// ---- Screen frame and key labels ------------------------------------------

void DrawScreenFrame(const std::string& title);
void DrawKeyLabel(int row, int col, const std::string& key, const std::string& text);
void ClearBottomBand();

// Key texts that recur on labels: the arrows and the Enter symbol.
extern const std::string kArrowsKey;  // characters 24 and 25
extern const std::string kEnterKey;   // characters 17 and 217
