// The countdown, the frame-rate display, the keyboard-help box and the mission hints of levels
// 1 and 6.
#include "app/game_frame.h"
#include "ingame/messages.h"

void CGameFrame::DrawCountdown() {
  // Not built yet.
}

void CGameFrame::MarkCountdownDirty() {
  // Not built yet.
}

void CGameFrame::DrawFps(int, int) {
  // Not built yet.
}

void CGameFrame::DrawShortcutHelp() {
  // Not built yet.
}

void CGameFrame::MarkShortcutHelpDirty() {
  // Not built yet.
}

void CGameFrame::DrawMission1Hints() {
  // Not built yet.
}

void CGameFrame::DrawMission6Hint() {
  // Not built yet.
}

void CGameFrame::MarkHintsDirty() {
  // Not built yet.
}
