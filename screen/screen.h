// The text-screen toolkit: the console every screen draws on, boxes and
// shadows, sounds, the four screen slots, the keyboard routines with the F1
// latch, the field editor, money and date entry, the screen frame with its
// key labels, and the scrolled window. Rows run 1..25 and columns 1..80.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/platform.h"
#include "screen/colours.h"

// ---- Colours (the 16-colour text palette; screens name them by role) -----

// clang-format off
enum Colour : int {
  Black = 0, Blue = 1, Green = 2, Cyan = 3, Red = 4, Magenta = 5, Brown = 6,
  White = 7, Gray = 8, LightBlue = 9, LightGreen = 10, LightCyan = 11,
  LightRed = 12, LightMagenta = 13, Yellow = 14, BrightWhite = 15,
};
// clang-format on
constexpr int Blink = 16;  // added to a foreground colour for blinking text

// One piece of a line written in the colours of its role.
struct ColouredText {
  ColorRole role;
  std::string text;
};

// One piece of an entry of a choice list: the column it starts at (0 right
// after the piece before), its text, and its role while the entry is not
// chosen and while it is.
struct EntryPiece {
  int col;
  std::string text;
  ColorRole plain;
  ColorRole chosen;
};

// ---- Screen outcomes ------------------------------------------------------

// How a screen ended, for the one that ran it to act on.
enum class Outcome { Closed, Quit, OpenRegister };

// ---- Screen slots ---------------------------------------------------------

// The four slots of ScreenStore, each for one nesting level: a number that
// is not one of them cannot be written.
enum class Slot : int {
  UnderDialog = 1,     // a main screen under its dialogs
  UnderPopUp = 2,      // a dialog under its own pop-up
  UnderHelp = 3,       // anything under the help viewer
  UnderHelpPopUp = 4,  // the help viewer under its pop-ups
};

// ---- Keys -----------------------------------------------------------------

// clang-format off
enum KeyCodes : int16_t {
  KeyBackspace = 8, KeyEnter = 13, KeyEsc = 27, KeySpace = 32,
  KeyF1 = 59, KeyF2 = 60, KeyF3 = 61, KeyF4 = 62, KeyF6 = 64, KeyF8 = 66, KeyF10 = 68,
  KeyHome = 71, KeyUp = 72, KeyPgUp = 73, KeyLeft = 75, KeyRight = 77,
  KeyEnd = 79, KeyDown = 80, KeyPgDn = 81, KeyIns = 82, KeyDel = 83,
};
// clang-format on

// Which keys end a field edit besides Enter and Esc.
enum class FieldKeys { EnterEsc, WithNavigation /* Up, Down and F10 too */ };

// How a field edit ended: the key that ended it and the text as it then stood.
struct EditedText {
  int16_t key = 0;
  std::string text;
};

// How an amount entry ended: Enter or Esc, and the amount as it then stood.
struct EnteredAmount {
  int16_t key = 0;
  int64_t amount = 0;
};

// ---- The toolkit ----------------------------------------------------------

// The console every screen draws on with its colours, the four screen
// slots, the keyboard with its F1 latch and the input routines, which
// return what they read, over the platform that shows the console and
// delivers the keys.
// One is made per run (and per test); the screens are handed it.
class Toolkit {
 public:
  explicit Toolkit(Platform& platform) : platform_(platform) {}
  Toolkit(const Toolkit&) = delete;
  Toolkit& operator=(const Toolkit&) = delete;

  // The machine under the console: clock, printer, the end of the run.
  Platform& Device() { return platform_; }

  // ---- Console.
  // The in-memory screen that everything draws into.
  TextScreen& Console() { return console_; }
  const TextScreen& Console() const { return console_; }
  // Resets the console to a blank 80 x 25 screen, White on Black.
  void InitConsole();

  void SetColor(int fg, int bg);
  // Both colours of a role.
  void SetColor(ColorRole role);
  void SetForeground(int fg);
  void SetBackground(int bg);
  int CurrentForeground() const { return fg_; }
  int CurrentBackground() const { return bg_; }
  // The attribute byte of the current colours.
  uint8_t CurrentAttribute() const;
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
  // Writes the pieces one after another from (row, col), each in its role;
  // the last piece's colours stay current.
  void WritePieces(int row, int col, std::initializer_list<ColouredText> pieces);
  // Clears the whole screen in the current colours.
  void ClearScreen();

  uint8_t CellChar(int row, int col) const;
  uint8_t CellAttr(int row, int col) const;

  // Sends the console to the device.
  void PresentScreen();

  // ---- Boxes, shadows and sounds.
  void DrawBox(int top, int left, int bottom, int right, int fg, int bg);
  void DrawShadowBox(int top, int left, int bottom, int right, int fg, int bg);
  void DrawBox(int top, int left, int bottom, int right, ColorRole role);
  void DrawShadowBox(int top, int left, int bottom, int right, ColorRole role);
  // One entry of a choice list on `row`, each piece in its role for the
  // entry's state; the last piece's colours stay current.
  void DrawChoiceEntry(int row, std::initializer_list<EntryPiece> pieces, bool chosen);
  // An entry of one text at (row, col), in the plain choice-list roles.
  void DrawChoiceEntry(int row, int col, const std::string& text, bool chosen);
  void ClickSound();
  void AlarmSound();
  // The key tick of GetKey and of every search match.
  void KeyTick();
  void PlayTones(const std::vector<Tone>& tones);

  // ---- Screen slots.
  void SaveScreen(Slot slot);
  void RestoreScreen(Slot slot);

  // ---- Keys.
  // Discards every key typed ahead (an F1 among them is latched, not lost).
  void FlushKeyboard();
  // FlushKeyboard, then waits for one key and discards it.
  void WaitForKey();
  // FlushKeyboard, then reads one key and sounds the key tick. The key comes
  // back as one character code: letters lowered, extended keys by scan code.
  int16_t GetKey();
  // A highlighted list of `count` entries, `draw(position)` showing the
  // highlight before each key: Down or Space steps on, Up steps back, both
  // wrapping round; true on Enter, false on Esc. `position` follows the
  // highlight, so the caller's memory keeps the last one.
  template <typename Index, typename Draw>
  bool ChooseFromList(Index& position, int count, Draw&& draw) {
    for (;;) {
      draw(position);
      switch (GetKey()) {
        case KeyDown:
        case KeySpace: position = static_cast<Index>(position % count + 1); break;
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
  void SetHelpHandler(std::function<void()> handler) { helpHandler_ = std::move(handler); }
  void EnableHelpKey(bool enabled) { helpEnabled_ = enabled; }
  bool HelpKeyEnabled() const { return helpEnabled_; }

  // ---- Field editor.
  // Edits `text` in a field of `width` cells at (row, col) until Enter, Esc
  // or, with `keys` WithNavigation, Up, Down or F10, and returns that key
  // with the edited text.
  EditedText EditField(int row, int col, int width, ColorRole role, const std::string& text,
                       FieldKeys keys = FieldKeys::EnterEsc);

  // ---- Money and date entry.
  // Adding-machine entry of an amount in hundredths into the 11 cells ending
  // at column `col`, starting from `amount`.
  EnteredAmount EnterNumber(int row, int col, int64_t amount);
  // A typed date as month-day-year, or nothing after sounding AlarmSound.
  std::optional<std::string> ParseDate(const std::string& text);

  // ---- Screen frame and key labels.
  void DrawScreenFrame(const std::string& title);
  void DrawKeyLabel(int row, int col, const std::string& key, const std::string& text);
  void ClearBottomBand();

 private:
  // True when this key is an F1 that the help handler takes.
  bool IsWatchedF1(const Key& key) const;
  // Runs the help handler for each latched F1.
  void ServeLatchedHelp();
  // Grows ScreenStore to hold the slot.
  void HoldSlot(Slot slot);

  Platform& platform_;
  TextScreen console_;
  int fg_ = White;
  int bg_ = Black;
  // ScreenStore: 16-bit cells, character in the low byte and attribute in
  // the high byte, slot k starting at (k - 1) x 2001. Grown as the slots
  // are first used: the start-up shows its first frame before any.
  std::vector<uint16_t> ScreenStore;
  std::function<void()> helpHandler_;
  bool helpEnabled_ = false;
  bool f1Latched_ = false;
};

// Saves the screen in a slot and restores it when the enclosing block is
// left, so that the pair stands in one function. A run ending through an
// exception leaves the screen as it is.
class SavedScreen {
 public:
  SavedScreen(Toolkit& tk, Slot slot);
  ~SavedScreen();
  SavedScreen(const SavedScreen&) = delete;
  SavedScreen& operator=(const SavedScreen&) = delete;

 private:
  Toolkit& tk_;
  Slot slot_;
  int exceptionsBefore_;
};

// ---- Scrolled window ------------------------------------------------------

// A window of `rows` screen lines from `topRow` over a list of entries
// 1..count, browsed with Up, Down or Space, PgUp, PgDn, Home and End; a page
// is one line less than the window, so that one line stays in sight. With a
// highlight the keys move the highlighted entry and the window follows it;
// without one they move the window itself, no further than the last full
// window. Each key that finds the window already at that end is an edge.
class ScrolledWindow {
 public:
  // A window without a highlight, showing the list from its first entry.
  ScrolledWindow(int topRow, int rows);
  // A window whose highlight stands on screen row `highlightRow`, a variable
  // the caller keeps, so that its own dialogs can move the highlight too.
  ScrolledWindow(int topRow, int rows, int16_t& highlightRow);

  // The entry on the first line.
  int First() const { return first_; }
  // The entry on the highlighted line; without a highlight, the first.
  int Highlighted() const;
  // The entry on the last line that shows one, at most `count`.
  int LastShown(int count) const;

  // The last entry in sight: highlighted on the last line or, for a list
  // shorter than the window, on its own line; without a highlight, the
  // last full window.
  void PlaceAtEnd(int count);
  // After entries went at the end the highlight could lie off the window or
  // on an empty line; the window is then placed at the end again.
  void KeepHighlightOnEntry(int count);

  // What a key did to the window.
  enum class Move { NotABrowseKey, Moved, AtEdge };
  // Moves the window by one browsing key over a list of `count` entries.
  Move Step(int16_t key, int count);
  // Step, with the click of an edge; false when `key` is not a browsing key.
  bool Browse(Toolkit& tk, int16_t key, int count);

  // Draws each line through `line(row, entry, highlighted)`, `entry` being 0
  // on a line past the end of the list.
  template <typename Line>
  void Draw(int count, Line&& line) const {
    for (int row = topRow_; row < topRow_ + rows_; ++row) {
      int entry = first_ + row - topRow_;
      if (entry > count) line(row, 0, false);
      else line(row, entry, highlightRow_ != nullptr && row == *highlightRow_);
    }
  }

 private:
  int BottomRow() const { return topRow_ + rows_ - 1; }
  int Page() const { return rows_ - 1; }
  Move StepHighlight(int16_t key, int count);
  Move StepWindow(int16_t key, int count);

  int topRow_;
  int rows_;
  int16_t* highlightRow_ = nullptr;
  int first_ = 1;
};

// Key texts that recur on labels: the arrows and the Enter symbol.
extern const std::string kArrowsKey;  // characters 24 and 25
extern const std::string kEnterKey;   // characters 17 and 217
