/*
 * Runs the logo sequence as phases on one tick counter, where raising the counter to 1000 ends the
 * current phase at once. The frame handler enters the screen after a state change and reads the
 * input, then Run advances the phase, loads the next picture into the shared g_CopyrightPicture
 * and draws it. Once the state has changed, both surfaces are blackened and the picture is freed.
 */
#include "frontend/menu_copyright.h"

#include "app/game_app.h"
#include "app/game_clock.h"
#include "app/game_frame.h"
#include "app/game_state.h"
#include "display/display.h"
#include "frontend/menu_common.h"
#include "sound/audio.h"

KORVANTH_IMPLEMENT_SERIAL(CMenuCopyright, 1)

platform::Surface* g_CopyrightPicture = nullptr;

namespace {

// A counter at this value ends a phase in the frame it is reached.
constexpr int kPhaseDone = 1000;
constexpr int kSkipAfterTicks = 60;
constexpr int kPhaseTicks = 120;

bool ShowPicture(const char* path) {
  if (LoadMenuPicture(&g_CopyrightPicture, path)) return true;
  QuitGame();
  return false;
}

}  // namespace

bool CMenuCopyright::Enter() {
  m_TickCounter = kPhaseDone;
  m_Phase = 0;
  g_Audio.PlayTune("uvod.wav");
  if (!ShowPicture("data\\pictures\\QW.srf")) return false;
  FillBlack(g_BackBuffer);
  return true;
}

bool CMenuCopyright::Run() {
  m_TickCounter += g_StepsThisFrame;
  // The title's counter starts at -80, so it can be skipped only after 140 ticks, the earlier
  // pictures after 60.
  if ((EscapePressed() || LeftClicked()) && m_TickCounter >= kSkipAfterTicks)
    m_TickCounter = kPhaseDone;
  bool ok = true;
  if (m_TickCounter >= kPhaseTicks) {
    static const char* const kPictures[] = {
        "data\\pictures\\QV.srf", "data\\pictures\\presents.srf", "data\\pictures\\nazov.srf"};
    // The first four frames just count the phase from 0 to 4. The fifth enters phase 5, which
    // shows the first logo for 120 ticks.
    if (m_Phase <= 3) {
      ++m_Phase;
      m_TickCounter = kPhaseDone;
    } else if (m_Phase == 8) {
      SetGameState(kStateIntroVideo);
    } else {
      ++m_Phase;
      // The title stays 80 ticks longer than the other pictures.
      m_TickCounter = m_Phase == 8 ? -80 : 0;
      // Phases 6, 7 and 8 take pictures 0, 1 and 2; phase 5 keeps the one loaded by Enter.
      if (m_Phase >= 6) {
        g_Audio.PlayTune("uvod.wav");
        ok = ShowPicture(kPictures[m_Phase - 6]);
      }
    }
  }
  BlitPictureCentred(g_CopyrightPicture);
  if (GetGameState() != kStateCopyright) {
    FillBlack(g_BackBuffer);
    FillBlack(g_PrimarySurface);
    ReleaseMenuPicture(&g_CopyrightPicture);
  }
  return ok;
}

bool CGameFrame::RunCopyright() {
  // A logo that cannot be loaded has already asked the program to quit.
  if (TakeStateChange() && !g_MenuCopyright.Enter()) return true;
  ReadMenuInput(*this);
  return g_MenuCopyright.Run();
}
