// The one-line field editor behind every typed entry except money amounts:
// overwrite and insert modes and a type-over rule for pre-filled text, as a
// state machine that EditField drives over the console.
#include "screen/field_editor.h"

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/platform.h"
#include "screen/colours.h"
#include "screen/screen.h"

namespace {
// Cursor shapes in scan lines: an underline for overwrite, half a cell for insert.
constexpr int kOverwriteShapeStart = 6;
constexpr int kInsertShapeStart = 4;
constexpr int kCursorShapeEnd = 7;
}  // namespace

// A text longer than the field is cut to fit.
FieldEditor::FieldEditor(const std::string& text, int width, FieldKeys keys)
    : text_(text.substr(0, static_cast<size_t>(width < 1 ? 1 : width))),
      width_(width < 1 ? 1 : width),
      navKeys_(keys == FieldKeys::WithNavigation),
      typeOver_(!text_.empty()) {}

// Extended keys act by their scan code, ordinary ones by their character.
FieldEditor::Reaction FieldEditor::HandleKey(const Key& key) {
  Reaction r;
  if (endKey_ != 0) return r;
  if (key.extended) ExtendedKey(key.code, r);
  else CharacterKey(key.code, r);
  return r;
}

// Ends the edit with this key's code.
void FieldEditor::Finish(int16_t code, Reaction& r) {
  endKey_ = code;
  r.ended = true;
}

// Right stops on the cell after the text and on the last cell of the field.
void FieldEditor::MoveRight(Reaction& r) {
  if (pos_ <= Length() && pos_ < width_) ++pos_;
  else r.click = true;
}

void FieldEditor::MoveLeft(Reaction& r) {
  if (pos_ > 1) --pos_;
  else r.click = true;
}

void FieldEditor::MoveHome(Reaction& r) {
  if (pos_ > 1) pos_ = 1;
  else r.click = true;
}

// End goes just after the text, or onto its last character when the field is full.
void FieldEditor::MoveEnd(Reaction& r) {
  if (Length() == 0 || pos_ >= Length()) {
    r.click = true;
    return;
  }
  pos_ = Length() < width_ ? Length() + 1 : Length();
}

// Del past the end of the text has nothing to remove and stays silent.
void FieldEditor::DeleteAtCursor() {
  if (pos_ <= Length()) text_.erase(static_cast<size_t>(pos_ - 1), 1);
}

void FieldEditor::DeleteBeforeCursor(Reaction& r) {
  if (text_.empty() || pos_ == 1) {
    r.click = true;
    return;
  }
  text_.erase(static_cast<size_t>(pos_ - 2), 1);
  --pos_;
}

// Puts one printable character into the text by the type-over, full-field
// and insert rules.
void FieldEditor::TypeChar(char k, Reaction& r) {
  if (pos_ == 1 && typeOver_) {
    typeOver_ = false;
    text_.clear();
  }
  if (pos_ == Length() + 1) {
    text_ += k;
  } else if (pos_ == width_) {
    text_.back() = k;
    r.click = true;
  } else if (!insert_) {
    text_[static_cast<size_t>(pos_ - 1)] = k;
  } else {
    text_.insert(text_.begin() + (pos_ - 1), k);
    if (Length() > width_) text_.resize(static_cast<size_t>(width_));
  }
  if (pos_ < width_) ++pos_;
}

// Up, Down and F10 end the edit only when the caller asked for them.
void FieldEditor::ExtendedKey(uint8_t scan, Reaction& r) {
  switch (scan) {
    case KeyRight: MoveRight(r); break;
    case KeyLeft: MoveLeft(r); break;
    case KeyHome: MoveHome(r); break;
    case KeyEnd: MoveEnd(r); break;
    case KeyIns: insert_ = !insert_; break;
    case KeyDel: DeleteAtCursor(); break;
    case KeyUp:
    case KeyDown:
    case KeyF10:
      if (navKeys_) Finish(scan, r);
      break;
    default: break;
  }
}

// Only codes 32..126 are typed.
void FieldEditor::CharacterKey(uint8_t code, Reaction& r) {
  switch (code) {
    case KeyBackspace: DeleteBeforeCursor(r); break;
    case KeyEnter:
    case KeyEsc: Finish(code, r); break;
    default:
      if (code >= 32 && code <= 126) TypeChar(static_cast<char>(code), r);
      break;
  }
}

// The whole field is written each time, so no cell of an earlier text stays.
void FieldEditor::Draw(Toolkit& tk, int row, int col, ColorRole role) const {
  tk.SetColor(role);
  tk.WriteAt(row, col, text_ + std::string(static_cast<size_t>(width_ - Length()), ' '));
  tk.SetCursorShape(insert_ ? kInsertShapeStart : kOverwriteShapeStart, kCursorShapeEnd);
  tk.Locate(row, col + pos_ - 1);
  tk.ShowCursor(true);
}

// Every call starts in overwrite mode and leaves the cursor hidden in the
// overwrite shape; keys typed before the field was shown are dropped.
EditedText Toolkit::EditField(int row, int col, int width, ColorRole role, const std::string& text,
                              FieldKeys keys) {
  FieldEditor editor(text, width, keys);
  FlushKeyboard();
  editor.Draw(*this, row, col, role);
  for (;;) {
    FieldEditor::Reaction reaction = editor.HandleKey(ReadRawKey());
    if (reaction.click) ClickSound();
    editor.Draw(*this, row, col, role);
    if (reaction.ended) break;
  }
  ShowCursor(false);
  SetCursorShape(kOverwriteShapeStart, kCursorShapeEnd);
  return editor.Result();
}
