// The one-line field editor as a state machine: the text, the cursor cell
// and the typing mode, a key in and what it did out. Drawing is a call of
// its own, so the editing rules run and are tested without a screen;
// Toolkit::EditField drives it over the console and the keyboard.
#pragma once

#include <cstdint>
#include <string>

#include "platform/platform.h"
#include "screen/colours.h"
#include "screen/screen.h"

class FieldEditor {
 public:
  // Starts on `text` cut to `width` cells (at least one), in overwrite mode
  // with the cursor on the first cell; pre-filled text is typed over.
  FieldEditor(const std::string& text, int width, FieldKeys keys);

  // What one key did to the field.
  struct Reaction {
    bool ended = false;  // the key ended the edit; Result() holds it
    bool click = false;  // the key could not act and clicks
  };
  Reaction HandleKey(const Key& key);

  const std::string& Text() const { return text_; }
  // The cursor's cell in the field, 1..width, never past the text + 1.
  int Cursor() const { return pos_; }
  bool Inserting() const { return insert_; }
  int Width() const { return width_; }
  // The ending key (0 while the edit goes on) and the text.
  EditedText Result() const { return {endKey_, text_}; }

  // Writes the field at (row, col) in the role's colours, padded to its
  // width, and puts the visible cursor on its cell in the shape of the
  // typing mode; the field's colours stay current.
  void Draw(Toolkit& tk, int row, int col, ColorRole role) const;

 private:
  int Length() const { return static_cast<int>(text_.size()); }
  void ExtendedKey(uint8_t scan, Reaction& r);
  void CharacterKey(uint8_t code, Reaction& r);
  void MoveRight(Reaction& r);
  void MoveLeft(Reaction& r);
  void MoveHome(Reaction& r);
  void MoveEnd(Reaction& r);
  void DeleteAtCursor();
  void DeleteBeforeCursor(Reaction& r);
  void TypeChar(char k, Reaction& r);
  void Finish(int16_t code, Reaction& r);

  std::string text_;
  int width_;
  bool navKeys_;
  int pos_ = 1;
  bool insert_ = false;
  bool typeOver_;
  int16_t endKey_ = 0;
};
