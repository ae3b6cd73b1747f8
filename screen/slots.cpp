// The four screen slots of ScreenStore: 16-bit cells, character in the low
// byte and attribute in the high byte, slot k starting at (k - 1) x 2001.
#include <cstdint>

#include "screen/screen.h"

namespace {
constexpr int kSlotCells = kScreenRows * kScreenCols;

// The first index of a slot; any number but 2..4 is slot 1.
int SlotStart(int slot) {
  if (slot < 1 || slot > 4) slot = 1;
  return (slot - 1) * 2001;
}
}  // namespace

// Copies the visible cells into a slot.
void SaveScreen(int slot) {
  int base = SlotStart(slot);
  const TextScreen& screen = Console();
  for (int i = 0; i < kSlotCells; ++i) {
    const Cell& cell = screen.cells[i / kScreenCols][i % kScreenCols];
    TheToolkit().ScreenStore[base + i] = static_cast<uint16_t>(cell.ch | (cell.attr << 8));
  }
}

// Copies a slot back onto the screen; cursor and colours stay as they are.
void RestoreScreen(int slot) {
  int base = SlotStart(slot);
  TextScreen& screen = Console();
  for (int i = 0; i < kSlotCells; ++i) {
    uint16_t value = TheToolkit().ScreenStore[base + i];
    screen.cells[i / kScreenCols][i % kScreenCols] =
        Cell{static_cast<uint8_t>(value & 0xFF), static_cast<uint8_t>(value >> 8)};
  }
}
