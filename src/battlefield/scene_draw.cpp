#include "app/game_frame.h"
#include "battlefield/world.h"

bool CGameFrame::DrawGameScene() {
  // Not built yet.
  return true;
}
