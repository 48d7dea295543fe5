#include "app/game_frame.h"
#include "battlefield/world.h"

bool CGameFrame::GameTick() {
  // Not built yet.
  return true;
}

void NewGame() {
  // Not built yet.
}

void ClearWorld() {
  // Not built yet.
}
