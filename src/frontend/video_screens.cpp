// The video screens: the intro (state 1), the closing video (2) and the mission video (11),
// after which the mission starts. They draw and time themselves; the frame presents nothing.
#include "app/game_frame.h"
#include "app/game_state.h"
#include "app/globals.h"
#include "battlefield/map/level_load.h"
#include "battlefield/world.h"
#include "display/display.h"
#include "display/input/mouse_thread.h"
#include "display/video_clip.h"
#include "frontend/menu_common.h"
#include "net/net_session.h"
#include "saves/options.h"
#include "sound/audio.h"

namespace {

// The clip of the mission in the state parameter: m01 to m23; none for another parameter.
CString MissionClip(int mission) {
  CString name;
  if (mission >= 1 && mission <= 23) name.Format("data\\levels\\m%02d.sgv", mission);
  return name;
}

// The common video screen: entry, then one clip frame per frame until a click, Escape or the
// end of the clip. True while the clip runs.
bool RunVideoScreen(CGameFrame& frame, const CString& clip, bool* opened) {
  if (TakeStateChange()) {
    FillBlack(g_PrimarySurface);
    FillBlack(g_BackBuffer);
    DisableMouseThread();
    *opened = !clip.IsEmpty() && g_VideoClip.Open(clip, 0, 0);
  }
  ReadMenuInput(frame);
  if (!LeftClicked() && !EscapePressed() && *opened && g_VideoClip.Update(1)) return true;
  g_VideoClip.Close();
  *opened = false;
  return false;
}

bool g_VideoOpened = false;

}  // namespace

bool CGameFrame::RunIntroVideo() {
  if (!RunVideoScreen(*this, "data\\levels\\mI.sgv", &g_VideoOpened)) SetGameState(kStateMainMenu);
  return true;
}

bool CGameFrame::RunOutroVideo() {
  if (g_StateChanged) {
    g_Audio.CloseSoundGate();
    g_Audio.StopMusic();
  }
  if (!RunVideoScreen(*this, "data\\levels\\mO.sgv", &g_VideoOpened)) SetGameState(kStateMainMenu);
  return true;
}

bool CGameFrame::RunMissionVideo() {
  const int mission = GetStateParam();
  if (RunVideoScreen(*this, MissionClip(mission), &g_VideoOpened)) return true;
  NetClose();
  NewGame();
  // A level that cannot be loaded is not played.
  if (!StartLevel(mission, CString(), false)) {
    SetGameState(kStateMainMenu);
    return true;
  }
  g_Options[g_LocalPlayer].Load();
  SetGameState(kStatePlay);
  return true;
}
