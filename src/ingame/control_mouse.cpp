// Mouse commands and orders: scrolling, panel clicks, the cursor type, selection, the command
// modes and the group orders.
#include "ingame/control.h"

bool CControl::HandleMouse(int dx, int dy, uint8_t left, uint8_t right) {
  // Not built yet. Meanwhile a frame of play keeps the buttons and the cursor up to date.
  UpdateButtons(left, right);
  MoveCursor(dx, dy);
  return true;
}

void CControl::MoveSelection(int, int) {
  // Not built yet.
}

void CControl::ScatterSelection() {
  // Not built yet.
}

int CControl::CheckPlacement() {
  // Not built yet.
  return -1;
}
