/*
 * The main window routes its messages, brings the services up in order and runs one frame of
 * whichever screen g_GameState names. Start-up ends in the loading state, so the first frame goes
 * to the sprite loader. An ordinary frame restores the surfaces, runs the screen, presents the
 * picture and then advances the clock, so the ticks counted at its end are due in the next frame.
 * A false result from the surfaces or a screen goes back to the main loop, which closes the game.
 */
#include "app/game_frame.h"

#include "app/error_box.h"
#include "app/game_app.h"
#include "app/game_clock.h"
#include "app/game_state.h"
#include "app/globals.h"
#include "ingame/control.h"
#include "platform/system/system.h"
#include "saves/options.h"

using platform::System;

KORVANTH_IMPLEMENT_SERIAL(CGameFrame, 1)

CGameFrame::CGameFrame() {
  platform::WindowDesc desc;
  desc.title = "Korvanth";
  desc.x = 0;
  desc.y = 0;
  desc.width = 640;
  desc.height = 480;
  desc.style = platform::WS_POPUP | platform::WS_SYSMENU | platform::WS_MINIMIZEBOX |
               platform::WS_MAXIMIZEBOX;
  // The window handle exists from here on, while the services wait for Initialize, which can
  // return a failure as a constructor cannot.
  CreateEx(desc);
}

CGameFrame::~CGameFrame() = default;

// The frame deletes itself as the last act of window destruction, so it must come from new and
// must not be used afterwards.
void CGameFrame::PostNcDestroy() {
  delete this;
}

int64_t CGameFrame::WindowProc(uint32_t message, uint64_t wparam, int64_t lparam) {
  switch (message) {
    case platform::WM_ACTIVATEAPP:
      DefWindowProc(message, wparam, lparam);
      OnActivateApp(wparam != 0);
      return 0;
    case platform::WM_ERASEBKGND:
      return OnEraseBkgnd() ? 1 : 0;
    case platform::WM_SYSCOMMAND:
      OnSysCommand(static_cast<uint32_t>(wparam), lparam);
      return 0;
    case platform::WM_DESTROY:
      OnDestroy();
      return 0;
    case platform::WM_CHAR:
      // The low 16 bits hold the repeat count and the bits above them the key flags: 0x001E0001
      // gives repeat 1 and flags 0x1E.
      OnChar(static_cast<uint32_t>(wparam), static_cast<uint32_t>(lparam & 0xFFFF),
             static_cast<uint32_t>(static_cast<uint64_t>(lparam) >> 16));
      return 0;
    default:
      return DefWindowProc(message, wparam, lparam);
  }
}

bool CGameFrame::OnEraseBkgnd() {
  // Claiming the background is already erased keeps Windows from painting over the picture between
  // frames.
  return true;
}

void CGameFrame::OnSysCommand(uint32_t command, int64_t lparam) {
  // The whole command is compared: the screen saver, monitor power, the keyboard menu, moving,
  // sizing and the task list never reach the full-screen window.
  switch (command) {
    case platform::SC_CLOSE:
    case platform::SC_MAXIMIZE:
    case platform::SC_MINIMIZE:
    case platform::SC_NEXTWINDOW:
    case platform::SC_PREVWINDOW:
    case platform::SC_RESTORE:
      DefWindowProc(platform::WM_SYSCOMMAND, command, lparam);
      break;
    default:
      // Dropping the message is enough to block a command, because Windows carries it out in the
      // default processing.
      break;
  }
}

void CGameFrame::OnDestroy() {
  OnDestroyBase();
  // The release happens while the frame object still exists; PostNcDestroy deletes it later.
  Shutdown();
}

void CGameFrame::OnActivateApp(bool active) {
  if (!active) {
    // With the running flag clear, the main loop draws no frames and sleeps until a message
    // arrives.
    g_theApp.ClearRunning();
    return;
  }
  g_theApp.SetRunning();
  // In a network game the clock and the lap start are left alone, so the next advance turns the
  // absence into ticks.
  if (g_NetGame == 0) {
    // The time spent away produces no ticks outside a network game.
    ResetGameClock();
    // ResetGameClock does not move the lap start; without this call the next lap would still
    // contain the whole absence.
    StartFrameTimer();
  }
  RequestKeyClears();
}

// A failed step returns at once and undoes nothing; the caller must then run Shutdown.
bool CGameFrame::Initialize() {
  g_ForceNoFlip = 0;
  m_hIcon = 128;
  SendMessage(platform::WM_SETICON, 1, m_hIcon);
  SendMessage(platform::WM_SETICON, 0, m_hIcon);
  m_VideoMemory = 0;
  if (!InitGameSystems()) return false;
  // Only negative codes are failures; S_FALSE, meaning COM was already initialized on this thread,
  // passes.
  if (System().CoInitialize() < 0) return ErrorBox("Cannot initialize COM library");
  if (!InitDirectDraw()) return false;
  if (!LoadFontSprites()) return false;
  if (!CreateGameFonts()) return false;
  System().ActivateWindow(m_hWnd);
  // Sound start-up returns no result, so it cannot stop the game from starting.
  InitAudio();
  if (!InitDirectInput()) return false;
  g_TutorialStep = -1;
  SetGameState(kStateLoading);
  return true;
}

void CGameFrame::RequestKeyClears() {
  // Keys released while the game was away would stay held: players 0 .. g_NetGame forget them.
  for (int player = 0; player <= g_NetGame; ++player) g_Controls[player].RequestKeyClear();
}

void CGameFrame::SwitchToPlaySize() {
  const COptions& options = g_Options[g_LocalPlayer];
  SetDisplayMode(options.m_screenWidth, options.m_screenHeight);
}

bool CGameFrame::Frame() {
  // These states pass the local player's chosen size on in each frame, so a resolution changed in
  // the options takes effect on return to play.
  switch (g_GameState) {
    case kStatePlay:
    case kStateMissionComplete:
    case kStateMissionFailed:
    case kStateEscapeMenu:
    case kStatePause:
    case kStateWaitForHost:
      SwitchToPlaySize();
      break;
    default:
      break;
  }
  UpdateMusic();
  // Surfaces come back before any screen draws on them; a failure leaves without presenting or
  // advancing the clock.
  if (!RestoreSurfaces()) return false;

  bool result = true;
  switch (g_GameState) {
    case kStateIntroVideo:
    case kStateOutroVideo:
    case kStateMissionVideo:
      // A video draws and times itself: nothing is presented and its time is dropped.
      if (g_GameState == kStateIntroVideo)
        RunIntroVideo();
      else if (g_GameState == kStateOutroVideo)
        RunOutroVideo();
      else
        RunMissionVideo();
      LapFrameTimer();
      return true;
    case kStateLoading:
      // The loading screen draws straight onto the visible surface.
      return LoadGameSprites();
    case kStatePlay:
      result = GameTick();
      break;
    case kStateCredits:
      result = RunCredits();
      break;
    case kStateMissionFailed:
    case kStateMissionComplete:
      result = RunMissionEnd();
      break;
    // Both numbers run the same screen, but SetGameState keeps the tutorial for the in-game one
    // and ends it for the other.
    case kStateLoadInGame:
    case kStateLoadFromMenu:
      result = RunLoadMenu();
      break;
    case kStateSaveInGame:
    case kStateSaveFromMenu:
      result = RunSaveMenu();
      break;
    case kStateOptionsInGame:
    case kStateOptionsFromMenu:
      result = RunOptionsMenu();
      break;
    case kStatePause:
      result = RunPause();
      break;
    case kStateWaitForHost:
      result = RunWaitForHost();
      break;
    case kStateEscapeMenu:
      result = RunEscapeMenu();
      break;
    case kStateNetworkMenu:
      result = RunNetworkMenu();
      break;
    case kStateStatistics:
      result = RunStatisticMenu();
      break;
    case kStateCopyright:
      result = RunCopyright();
      break;
    case kStateBriefingCampaign:
      result = RunBriefingCampaign();
      break;
    case kStateBriefingFromGame:
      result = RunBriefingFromGame();
      break;
    case kStateBriefingRestart:
      result = RunBriefingRestart();
      break;
    case kStateMainMenu:
      result = RunMainMenu();
      break;
    case kStateNetGameOver:
      result = RunNetGameOver();
      break;
    default:
      // No screen has this number (0, 4, 5, 6, 24, 29 or past 30); none is ever current,
      // and should one be, the frame still presents and keeps the clock going.
      break;
  }
  // A screen that returned false is still presented and timed; its result is reported only
  // afterwards.
  PresentFrame();
  AdvanceGameClock();
  return result;
}
