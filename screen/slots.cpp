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
constexpr size_t kStoreCells = 4 * 2001 + 1;

// The first index of a slot.
int SlotStart(Slot slot) { return (static_cast<int>(slot) - 1) * 2001; }
}  // namespace

// Copies the visible cells into a slot.
void Toolkit::SaveScreen(Slot slot) {
  if (ScreenStore.empty()) ScreenStore.resize(kStoreCells);
  int base = SlotStart(slot);
  const TextScreen& screen = console_;
  for (int i = 0; i < kSlotCells; ++i) {
    const Cell& cell = screen.cells[i / kScreenCols][i % kScreenCols];
    ScreenStore[base + i] = static_cast<uint16_t>(cell.ch | (cell.attr << 8));
  }
}

// Copies a slot back onto the screen; cursor and colours stay as they are.
void Toolkit::RestoreScreen(Slot slot) {
  if (ScreenStore.empty()) ScreenStore.resize(kStoreCells);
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
