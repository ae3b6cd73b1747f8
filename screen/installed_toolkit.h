// The toolkit installed for the code that is not yet handed one, and free
// forms of its routines that act on it.
#pragma once

#include <type_traits>

#include "screen/screen.h"

// Follows the installed pointer without a check, so SetToolkit must have been given a live toolkit
// before any free form below is called.
Toolkit& TheToolkit();
// Only the pointer is kept: the caller still owns the toolkit and must keep it alive while the
// free forms are in use. A later call replaces the earlier toolkit.
void SetToolkit(Toolkit* toolkit);

inline TextScreen& Console() { return TheToolkit().Console(); }
inline void InitConsole() { TheToolkit().InitConsole(); }
// Only the low five bits of fg and the low three of bg count: SetColor(30, 9) gives blinking
// Yellow (14 + 16) on Blue (9 & 7 = 1).
inline void SetColor(int fg, int bg) { TheToolkit().SetColor(fg, bg); }
inline void SetForeground(int fg) { TheToolkit().SetForeground(fg); }
inline void SetBackground(int bg) { TheToolkit().SetBackground(bg); }
inline int CurrentForeground() { return TheToolkit().CurrentForeground(); }
inline int CurrentBackground() { return TheToolkit().CurrentBackground(); }
// White on Blue gives 0x17, and 0x97 with Blink added.
inline uint8_t CurrentAttribute() { return TheToolkit().CurrentAttribute(); }
inline void SetBorder(int colour) { TheToolkit().SetBorder(colour); }
inline void Locate(int row, int col) { TheToolkit().Locate(row, col); }
inline void ShowCursor(bool visible) { TheToolkit().ShowCursor(visible); }
inline void SetCursorShape(int startLine, int endLine) { TheToolkit().SetCursorShape(startLine, endLine); }
inline void WriteText(const std::string& text) { TheToolkit().WriteText(text); }
inline void WriteAt(int row, int col, const std::string& text) { TheToolkit().WriteAt(row, col, text); }
inline void WritePieces(int row, int col, std::initializer_list<ColouredText> pieces) { TheToolkit().WritePieces(row, col, pieces); }
inline void ClearScreen() { TheToolkit().ClearScreen(); }
// Gives 0 for a position off the screen, while a cleared cell gives 32.
inline uint8_t CellChar(int row, int col) { return TheToolkit().CellChar(row, col); }
inline uint8_t CellAttr(int row, int col) { return TheToolkit().CellAttr(row, col); }
inline void PresentScreen() { TheToolkit().PresentScreen(); }
inline void DrawBox(int top, int left, int bottom, int right, int fg, int bg) { TheToolkit().DrawBox(top, left, bottom, right, fg, bg); }
inline void DrawShadowBox(int top, int left, int bottom, int right, int fg, int bg) { TheToolkit().DrawShadowBox(top, left, bottom, right, fg, bg); }
inline void ClickSound() { TheToolkit().ClickSound(); }
inline void AlarmSound() { TheToolkit().AlarmSound(); }
inline void KeyTick() { TheToolkit().KeyTick(); }
inline void PlayTones(const std::vector<Tone>& tones) { TheToolkit().PlayTones(tones); }
inline void SaveScreen(Slot slot) { TheToolkit().SaveScreen(slot); }
inline void RestoreScreen(Slot slot) { TheToolkit().RestoreScreen(slot); }
inline void FlushKeyboard() { TheToolkit().FlushKeyboard(); }
inline void WaitForKey() { TheToolkit().WaitForKey(); }
inline void GetKey() { TheToolkit().GetKey(); }
inline bool WaitForEnterOrEsc() { return TheToolkit().WaitForEnterOrEsc(); }
inline bool AnswerYesNo() { return TheToolkit().AnswerYesNo(); }
inline Key ReadRawKey() { return TheToolkit().ReadRawKey(); }
// A false result can still have changed `key`: a watched F1 is read into it before being latched.
inline bool TakeWaitingKey(Key& key) { return TheToolkit().TakeWaitingKey(key); }
// Turning the key off does not drop an F1 already latched; it is served at the first wait after
// the key is on again.
inline void EnableHelpKey(bool enabled) { TheToolkit().EnableHelpKey(enabled); }
inline bool HelpKeyEnabled() { return TheToolkit().HelpKeyEnabled(); }
inline void EditField(int row, int col, int width, int fg, int bg, std::string& text) { TheToolkit().EditField(row, col, width, fg, bg, text); }
inline void EnterNumber(int row, int col, int64_t& amount) { TheToolkit().EnterNumber(row, col, amount); }
inline bool ParseDate(const std::string& text) { return TheToolkit().ParseDate(text); }
inline void DrawScreenFrame(const std::string& title) { TheToolkit().DrawScreenFrame(title); }
inline void DrawKeyLabel(int row, int col, const std::string& key, const std::string& text) { TheToolkit().DrawKeyLabel(row, col, key, text); }
inline void ClearBottomBand() { TheToolkit().ClearBottomBand(); }
// Index is deduced from `position` alone, because type_identity_t keeps `draw` out of deduction; a
// captureless lambda can therefore be passed and converts to the pointer. `count` must not be 0,
// as stepping down takes position % count: with 5 entries, Down on 5 gives 5 % 5 + 1 = 1.
template <typename Index>
bool ChooseFromList(Index& position, int count, void (*draw)(std::type_identity_t<Index>)) {
  return TheToolkit().ChooseFromList(position, count, draw);
}
// A null handler installs an empty function, and F1 then reaches the callers as an ordinary
// extended key.
inline void SetHelpHandler(void (*handler)()) {
  TheToolkit().SetHelpHandler(handler ? std::function<void()>(handler) : std::function<void()>());
}
inline Platform& ThePlatform() { return TheToolkit().Device(); }
