// The four screen slots of ScreenStore: 16-bit cells, character in the low
// byte and attribute in the high byte, slot k starting at (k - 1) x 2001.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <vector>

#include "platform/platform.h"
#include "screen/screen.h"

namespace {
constexpr int kSlotCells = kScreenRows * kScreenCols;

// The first index of a slot.
int SlotStart(Slot slot) { return (static_cast<int>(slot) - 1) * 2001; }
}  // namespace

// The store grown to hold a slot: it is made as the slots are first used,
// most runs needing only the first one or two.
void Toolkit::HoldSlot(Slot slot) {
  size_t end = static_cast<size_t>(SlotStart(slot) + 2001);
  if (ScreenStore.size() < end) ScreenStore.resize(end);
}

// Copies the visible cells into a slot.
void Toolkit::SaveScreen(Slot slot) {
  HoldSlot(slot);
  int base = SlotStart(slot);
  const TextScreen& screen = console_;
  for (int i = 0; i < kSlotCells; ++i) {
    const Cell& cell = screen.cells[i / kScreenCols][i % kScreenCols];
    ScreenStore[base + i] = static_cast<uint16_t>(cell.ch | (cell.attr << 8));
  }
}

// Copies a slot back onto the screen; cursor and colours stay as they are.
void Toolkit::RestoreScreen(Slot slot) {
  HoldSlot(slot);
  int base = SlotStart(slot);
  TextScreen& screen = console_;
  for (int i = 0; i < kSlotCells; ++i) {
    uint16_t value = ScreenStore[base + i];
    screen.cells[i / kScreenCols][i % kScreenCols] =
        Cell{static_cast<uint8_t>(value & 0xFF), static_cast<uint8_t>(value >> 8)};
  }
}

// Saves now; restores when the block is left normally.
SavedScreen::SavedScreen(Toolkit& tk, Slot slot)
    : tk_(tk), slot_(slot), exceptionsBefore_(std::uncaught_exceptions()) {
  tk_.SaveScreen(slot);
}

// The screen back as it was saved.
SavedScreen::~SavedScreen() {
  if (std::uncaught_exceptions() == exceptionsBefore_) tk_.RestoreScreen(slot_);
}
