// Entry points of subsystems that are not in the game yet. Each answers as a missing service
// would: start-up goes on, screens do nothing and keep the frame loop running. A subsystem that
// arrives defines its functions in its own folder and removes them here.
#include "app/game_app.h"
#include "app/game_frame.h"

bool CGameFrame::RunIntroVideo() {
  return true;
}
bool CGameFrame::RunOutroVideo() {
  return true;
}
bool CGameFrame::RunCredits() {
  return true;
}
bool CGameFrame::RunMissionEnd() {
  return true;
}
bool CGameFrame::RunMissionVideo() {
  return true;
}
bool CGameFrame::RunLoadMenu() {
  return true;
}
bool CGameFrame::RunSaveMenu() {
  return true;
}
bool CGameFrame::RunOptionsMenu() {
  return true;
}
bool CGameFrame::RunPause() {
  return true;
}
bool CGameFrame::RunWaitForHost() {
  return true;
}
bool CGameFrame::RunEscapeMenu() {
  return true;
}
bool CGameFrame::RunNetworkMenu() {
  return true;
}
bool CGameFrame::RunStatisticMenu() {
  return true;
}
bool CGameFrame::RunCopyright() {
  return true;
}
bool CGameFrame::RunBriefingCampaign() {
  return true;
}
bool CGameFrame::RunBriefingFromGame() {
  return true;
}
bool CGameFrame::RunBriefingRestart() {
  return true;
}
bool CGameFrame::RunMainMenu() {
  return true;
}
bool CGameFrame::RunNetGameOver() {
  return true;
}

bool CGameFrame::SaveGame(const CString&, int) {
  return false;
}
bool CGameFrame::LoadGame(int) {
  return false;
}
void CGameFrame::Serialize(CArchive&) {}
void CGameFrame::SerializeInfo(CArchive&) {}
