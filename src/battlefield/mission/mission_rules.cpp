#include "battlefield/mission/mission_rules.h"

#include "app/game_frame.h"

void CGameFrame::CheckMissionEnd() {
  // Not built yet.
}

void CGameFrame::RunMissionScript() {
  // Not built yet.
}

void CGameFrame::RunMissionCountdown() {
  // Not built yet.
}
