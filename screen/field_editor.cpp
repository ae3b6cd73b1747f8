// The one-line field editor behind every typed entry except money amounts:
// overwrite and insert modes, a type-over rule for pre-filled text, and the
// key that ended the edit handed back in ExitKey.
#include "screen/screen.h"


namespace {
// Cursor shapes in scan lines: an underline for overwrite, half a cell for insert.
constexpr int kOverwriteShapeStart = 6;
constexpr int kInsertShapeStart = 4;
constexpr int kShapeEnd = 7;

// Everything one EditField call keeps while it runs; nothing survives the call.
struct FieldEdit {
  explicit FieldEdit(Toolkit& toolkit) : tk(toolkit) {}
  Toolkit& tk;
  bool navKeys = false;  // Up, Down and F10 end the edit too
  int row = 1, col = 1, width = 1;
  int fg = Black, bg = Cyan;
  std::string text;
  int pos = 1;          // 1..width, never past the text length + 1
  bool insert = false;
  bool typeOver = false;
  bool finished = false;
  int16_t endKey = 0;
};

int TextLength(const FieldEdit& e) { return static_cast<int>(e.text.size()); }

// Rewrites the field with the text padded to its width and puts the cursor on pos.
void RedrawField(const FieldEdit& e) {
  e.tk.ShowCursor(false);
  e.tk.SetColor(e.fg, e.bg);
  e.tk.WriteAt(e.row, e.col, e.text + std::string(e.width - TextLength(e), ' '));
  e.tk.Locate(e.row, e.col + e.pos - 1);
  e.tk.ShowCursor(true);
}

// Ends the edit with this key's code.
void Finish(FieldEdit& e, int16_t code) {
  e.finished = true;
  e.endKey = code;
}

// Right stops on the cell after the text and on the last cell of the field.
void MoveRight(FieldEdit& e) {
  if (e.pos <= TextLength(e) && e.pos < e.width) ++e.pos;
  else e.tk.ClickSound();
}

void MoveLeft(FieldEdit& e) {
  if (e.pos > 1) --e.pos;
  else e.tk.ClickSound();
}

void MoveHome(FieldEdit& e) {
  if (e.pos > 1) e.pos = 1;
  else e.tk.ClickSound();
}

// End goes just after the text, or onto its last character when the field is full.
void MoveEnd(FieldEdit& e) {
  int length = TextLength(e);
  if (length == 0 || e.pos >= length) {
    e.tk.ClickSound();
    return;
  }
  e.pos = length < e.width ? length + 1 : length;
}

void ToggleInsert(FieldEdit& e) {
  e.insert = !e.insert;
  e.tk.SetCursorShape(e.insert ? kInsertShapeStart : kOverwriteShapeStart, kShapeEnd);
}

// Del past the end of the text has nothing to remove and stays silent.
void DeleteAtCursor(FieldEdit& e) {
  if (e.pos <= TextLength(e)) e.text.erase(e.pos - 1, 1);
}

void DeleteBeforeCursor(FieldEdit& e) {
  if (e.text.empty() || e.pos == 1) {
    e.tk.ClickSound();
    return;
  }
  e.text.erase(e.pos - 2, 1);
  --e.pos;
}

// Up, Down and F10 end the edit only when the caller asked for them.
void NavKey(FieldEdit& e, int16_t code) {
  if (e.navKeys) Finish(e, code);
}

// Puts one printable character into the text by the type-over, full-field
// and insert rules.
void TypeChar(FieldEdit& e, char k) {
  if (e.pos == 1 && e.typeOver) {
    e.typeOver = false;
    e.text.clear();
  }
  if (e.pos == TextLength(e) + 1) {
    e.text += k;
  } else if (e.pos == e.width) {
    e.text.back() = k;
    e.tk.ClickSound();
  } else if (!e.insert) {
    e.text[e.pos - 1] = k;
  } else {
    e.text.insert(e.text.begin() + (e.pos - 1), k);
    if (TextLength(e) > e.width) e.text.resize(e.width);
  }
  if (e.pos < e.width) ++e.pos;
}

// Acts on an extended key by its scan code.
void ExtendedKey(FieldEdit& e, uint8_t scan) {
  switch (scan) {
    case KeyRight: MoveRight(e); break;
    case KeyLeft: MoveLeft(e); break;
    case KeyHome: MoveHome(e); break;
    case KeyEnd: MoveEnd(e); break;
    case KeyIns: ToggleInsert(e); break;
    case KeyDel: DeleteAtCursor(e); break;
    case KeyUp: case KeyDown: case KeyF10: NavKey(e, scan); break;
    default: break;
  }
}

// Acts on an ordinary character; only codes 32..126 are typed.
void CharacterKey(FieldEdit& e, uint8_t code) {
  switch (code) {
    case KeyBackspace: DeleteBeforeCursor(e); break;
    case KeyEnter: case KeyEsc: Finish(e, code); break;
    default:
      if (code >= 32 && code <= 126) TypeChar(e, static_cast<char>(code));
      break;
  }
}
}  // namespace

// Edits `text` in a field of `width` cells at (row, col) until Enter, Esc or,
// asked for, Up, Down or F10; the edited text is returned for every ending
// key. A text longer than the field is cut to fit.
void Toolkit::EditField(int row, int col, int width, int fg, int bg, std::string& text, FieldKeys keys) {
  FieldEdit e(*this);
  e.navKeys = keys == FieldKeys::WithNavigation;
  e.row = row;
  e.col = col;
  e.width = width < 1 ? 1 : width;
  e.fg = fg;
  e.bg = bg;
  e.text = text.substr(0, static_cast<size_t>(e.width));
  SetColor(fg, bg);
  WriteAt(row, col, std::string(e.width, ' '));
  if (!e.text.empty()) {
    e.typeOver = true;
    WriteAt(row, col, e.text);
  }
  FlushKeyboard();
  SetCursorShape(kOverwriteShapeStart, kShapeEnd);
  Locate(row, col);
  ShowCursor(true);
  while (!e.finished) {
    Key key = ReadRawKey();
    if (key.extended) ExtendedKey(e, key.code);
    else CharacterKey(e, key.code);
    RedrawField(e);
  }
  ShowCursor(false);
  SetCursorShape(kOverwriteShapeStart, kShapeEnd);
  text = e.text;
  ExitKey = e.endKey;
}
