// The keys of every common terminal from the bytes it sends. Terminals
// disagree on the sequence of a key (Home alone has four common forms) and
// their descriptions often do not say what the terminal in front of the
// user really sends, so every family's forms are known here at once; no two
// families use one sequence for different keys the program takes.
#include "platform/terminal_keys.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/cp437.h"
#include "platform/platform.h"

namespace {

constexpr char kEsc = '\033';

// The scan codes of the extended keys.
constexpr uint8_t kF1 = 59, kHome = 71, kUp = 72, kPgUp = 73, kLeft = 75, kRight = 77, kEnd = 79, kDown = 80,
                  kPgDn = 81, kIns = 82, kDel = 83;
constexpr Key kTab{false, 9};
constexpr Key kEnter{false, 13};

constexpr Key Extended(uint8_t scan) { return Key{true, scan}; }
constexpr Key Function(int number) { return Extended(static_cast<uint8_t>(kF1 + number - 1)); }

TerminalInput Taken(Key key, size_t length) { return {TerminalInput::kKey, key, length}; }
TerminalInput Unused(size_t length) { return {TerminalInput::kUnused, {}, length}; }
TerminalInput Unknown(size_t length) { return {TerminalInput::kUnknown, {}, length}; }
TerminalInput Incomplete() { return {}; }

// `ESC [ n ~`: the VT220 editing keys (Find and Select are Home and End, as
// the Linux console, screen, tmux and PuTTY send them), rxvt's Home and End
// (7, 8) and the function keys (the numbers skip 16).
struct NumberedKey {
  int number;
  Key key;
};
constexpr NumberedKey kNumberedKeys[] = {
    {1, Extended(kHome)}, {2, Extended(kIns)},  {3, Extended(kDel)},  {4, Extended(kEnd)},
    {5, Extended(kPgUp)}, {6, Extended(kPgDn)}, {7, Extended(kHome)}, {8, Extended(kEnd)},
    {11, Function(1)},    {12, Function(2)},    {13, Function(3)},    {14, Function(4)},
    {15, Function(5)},    {17, Function(6)},    {18, Function(7)},    {19, Function(8)},
    {20, Function(9)},    {21, Function(10)},
};
// F11 to F20 (and the shifted F1-F10 of VT220 and rxvt): keys, but none the
// program takes.
constexpr int kFirstUnusedFunction = 23, kLastUnusedFunction = 34;

// A final letter after `ESC [` or `ESC O`: the cursor keys, Home and End in
// either cursor-key mode, the VT100 PF keys (F1-F4; xterm sends the
// modified ones after `ESC [`), and rxvt's arrows with Shift (lower case,
// after `ESC [`) and with Ctrl (after `ESC O`).
struct LetterKey {
  char letter;
  Key key;
};
constexpr LetterKey kLetterKeys[] = {
    {'A', Extended(kUp)},    {'B', Extended(kDown)}, {'C', Extended(kRight)}, {'D', Extended(kLeft)},
    {'H', Extended(kHome)},  {'F', Extended(kEnd)},  {'P', Function(1)},      {'Q', Function(2)},
    {'R', Function(3)},      {'S', Function(4)},     {'a', Extended(kUp)},    {'b', Extended(kDown)},
    {'c', Extended(kRight)}, {'d', Extended(kLeft)},
};
// After `ESC O` only: the numeric keypad in application mode, and PuTTY's
// F5-F10 in its VT100+ mode.
// clang-format off
constexpr LetterKey kKeypadKeys[] = {
    {'M', kEnter},          {'I', kTab},            {'j', Key{false, '*'}}, {'k', Key{false, '+'}},
    {'l', Key{false, ','}}, {'m', Key{false, '-'}}, {'n', Key{false, '.'}}, {'o', Key{false, '/'}},
    {'p', Key{false, '0'}}, {'q', Key{false, '1'}}, {'r', Key{false, '2'}}, {'s', Key{false, '3'}},
    {'t', Key{false, '4'}}, {'u', Key{false, '5'}}, {'v', Key{false, '6'}}, {'w', Key{false, '7'}},
    {'x', Key{false, '8'}}, {'y', Key{false, '9'}}, {'T', Function(5)},     {'U', Function(6)},
    {'V', Function(7)},     {'W', Function(8)},     {'X', Function(9)},     {'Y', Function(10)},
};
// clang-format on

// The key of a letter in a table, or false.
template <size_t N>
bool FindLetter(const LetterKey (&table)[N], char letter, Key& key) {
  for (const LetterKey& entry : table) {
    if (entry.letter == letter) {
      key = entry.key;
      return true;
    }
  }
  return false;
}

// The numbers of a sequence's parameters (`1;5`); an empty one is -1. False
// for anything but digits and semicolons (private forms, sub-parameters).
bool ReadParameters(std::string_view text, int numbers[], int& count) {
  constexpr int kMostParameters = 4, kLargest = 9999;
  count = 0;
  size_t at = 0;
  for (;;) {
    if (count == kMostParameters) return false;
    int value = -1;
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at)
      value = value < 0 ? text[at] - '0' : (value > kLargest ? value : value * 10 + (text[at] - '0'));
    numbers[count++] = value;
    if (at == text.size()) return true;
    if (text[at] != ';') return false;
    ++at;
  }
}

// The key of a whole sequence: its introducer ('[' or 'O'), the bytes
// between the introducer and the final byte, and the final byte.
TerminalInput Classify(char introducer, std::string_view middle, char final, size_t length) {
  int numbers[4];
  int count = 0;
  if (!ReadParameters(middle, numbers, count)) return Unknown(length);
  if (middle.empty()) count = 0;
  Key key;
  if (final == '~' || final == '^' || final == '$' || final == '@') {
    // rxvt marks Ctrl with ^, Shift with $ and both with @; xterm adds the
    // modifiers as a second number.
    if (introducer != '[' || count == 0 || count > (final == '~' ? 2 : 1)) return Unknown(length);
    for (const NumberedKey& entry : kNumberedKeys)
      if (entry.number == numbers[0]) return Taken(entry.key, length);
    if (numbers[0] >= kFirstUnusedFunction && numbers[0] <= kLastUnusedFunction) return Unused(length);
    return Unknown(length);
  }
  // A letter key bare, with xterm's modifiers (`1;5`), or after `ESC O` with
  // the modifier alone, as older xterms sent it.
  bool plain = count == 0 || (count == 2 && numbers[0] <= 1 && numbers[1] >= 0) ||
               (introducer == 'O' && count == 1 && numbers[0] >= 0);
  if (!plain) return Unknown(length);
  if (FindLetter(kLetterKeys, final, key)) return Taken(key, length);
  if (introducer == 'O' && FindLetter(kKeypadKeys, final, key)) return Taken(key, length);
  if (introducer == '[' && final == 'Z') return Taken(kTab, length);               // Shift-Tab
  if (final == 'E' || (introducer == '[' && final == 'G')) return Unused(length);  // keypad 5
  return Unknown(length);
}

// A sequence that starts `ESC [` or `ESC O`: parameter and intermediate
// bytes, then one final byte, as ECMA-48 shapes them; rxvt's `$` counts as
// a final byte. A control byte or one above 0x7E cuts the sequence short.
TerminalInput Sequence(std::string_view bytes, bool final) {
  char introducer = bytes[1];
  if (introducer == '[' && bytes.size() > 2 && bytes[2] == '[') {
    // The Linux console's F1-F5: `ESC [ [ A` to `ESC [ [ E`.
    if (bytes.size() == 3) return final ? Unknown(3) : Incomplete();
    char letter = bytes[3];
    if (letter >= 'A' && letter <= 'E') return Taken(Function(letter - 'A' + 1), 4);
    return Unknown(letter >= 0x20 && letter < 0x7F ? 4 : 3);
  }
  for (size_t at = 2; at < bytes.size(); ++at) {
    unsigned char c = static_cast<unsigned char>(bytes[at]);
    if ((c >= 0x40 && c <= 0x7E) || c == '$')
      return Classify(introducer, bytes.substr(2, at - 2), static_cast<char>(c), at + 1);
    if (c < 0x20 || c > 0x7E) return Unknown(at);
  }
  return final ? Unknown(bytes.size()) : Incomplete();
}

// The program key of a typed character (a Unicode code point).
TerminalInput Character(char32_t cp, size_t length) {
  if (cp == 0) return Unused(length);
  if (cp == 127 || cp == 8) return Taken(Key{false, 8}, length);
  if (cp == '\r' || cp == '\n') return Taken(kEnter, length);
  if (cp < 128) return Taken(Key{false, static_cast<uint8_t>(cp)}, length);
  if (uint8_t code = UnicodeToCp437(cp); code != 0) return Taken(Key{false, code}, length);
  return Unused(length);
}

// A character in UTF-8; a malformed one is dropped a byte at a time.
TerminalInput Utf8Character(std::string_view bytes, bool final) {
  unsigned char lead = static_cast<unsigned char>(bytes[0]);
  size_t length = lead >= 0xC2 && lead < 0xE0   ? 2
                  : lead >= 0xE0 && lead < 0xF0 ? 3
                  : lead >= 0xF0 && lead < 0xF5 ? 4
                                                : 1;
  if (bytes.size() < length && !final) {
    bool continuing = true;
    for (size_t at = 1; at < bytes.size(); ++at)
      continuing = continuing && (static_cast<unsigned char>(bytes[at]) & 0xC0) == 0x80;
    if (continuing) return Incomplete();
  }
  std::string text(bytes.substr(0, length));
  size_t at = 0;
  long cp = DecodeUtf8(text, at);
  return cp < 0 ? Unused(at) : Character(static_cast<char32_t>(cp), at);
}

}  // namespace

TerminalInput DecodeTerminalInput(std::string_view bytes, bool utf8, bool final) {
  unsigned char first = static_cast<unsigned char>(bytes[0]);
  if (first != kEsc) {
    if (first < 0x80 || !utf8) return Character(first, 1);
    return Utf8Character(bytes, final);
  }
  constexpr Key kEscKey{false, 27};
  if (bytes.size() == 1) return final ? Taken(kEscKey, 1) : Incomplete();
  if (bytes[1] == '[' || bytes[1] == 'O') return Sequence(bytes, final);
  if (bytes[1] == kEsc) {
    // Esc before a key's sequence is Alt with that key (rxvt, xterm's
    // meta-sends-escape), read as the plain key; else Esc pressed twice.
    if (bytes.size() == 2) return final ? Taken(kEscKey, 1) : Incomplete();
    if (bytes[2] == '[' || bytes[2] == 'O') {
      TerminalInput input = Sequence(bytes.substr(1), final);
      if (input.kind != TerminalInput::kIncomplete) ++input.length;
      return input;
    }
  }
  // Esc, and whatever follows is a key of its own.
  return Taken(kEscKey, 1);
}
