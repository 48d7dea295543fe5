// The hotkeys and the mouse commands of play come with the in-game interface; until then a
// frame of play only keeps the buttons and the cursor up to date.
#include "ingame/control.h"

bool CControl::HandleKeys() {
  return true;
}

bool CControl::HandleMouse(int dx, int dy, uint8_t left, uint8_t right) {
  UpdateButtons(left, right);
  MoveCursor(dx, dy);
  return true;
}
