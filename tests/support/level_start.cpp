// Level starts of the headless harness, in the order the front-end screens use.
#include "app/game_state.h"
#include "app/globals.h"
#include "battlefield/map/level_load.h"
#include "battlefield/map/level_script.h"
#include "battlefield/world.h"
#include "saves/options.h"
#include "support/game_harness.h"

namespace harness {

bool GameHarness::StartCampaignLevel(int level) {
  if (!FinishLoading()) return false;
  NewGame();
  if (!StartLevel(level, CString(), false)) return false;
  g_Options[g_LocalPlayer].Load();
  SetGameState(level == 0 ? kStateTutorialStart : kStatePlay);
  return true;
}

bool GameHarness::StartNetLevel(const std::string& netPath) {
  if (!FinishLoading()) return false;
  NewGame();
  CEditorScript script;
  int level = 0;
  // Fills the global settings and yields the level number, both in place before StartLevel runs.
  if (!script.LoadHeaderFile(netPath.c_str(), &g_NetGameSettings, &level)) return false;
  if (!StartLevel(level, netPath.c_str(), true)) return false;
  g_Options[g_LocalPlayer].Load();
  // The state changes last, so a start that fails at an earlier step leaves the state that loading
  // ended in.
  SetGameState(kStatePlay);
  return true;
}

int GameHarness::RunTicks(int frames, int ticksPerFrame, bool draw) {
  g_SceneDrawing = draw ? 1 : 0;
  const int ran = RunFrames(frames, ticksPerFrame);
  // Set back to 1 whatever it was before, also when RunFrames stops early, so later RunFrame calls
  // draw again.
  g_SceneDrawing = 1;
  return ran;
}

}  // namespace harness
