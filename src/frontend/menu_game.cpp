/*
 * Runs the menu that Escape opens over a stopped game. The frame handler prepares the background
 * once on entry, then lets Run handle the clicks and Draw paint the panel over that background.
 * m_Pending links the two: while it holds restart or main menu, Run listens to yes and cancel
 * alone and Draw shows those two buttons. The other choices act at once by changing the game
 * state.
 */
#include "frontend/menu_game.h"

#include "app/game_frame.h"
#include "app/game_state.h"
#include "app/globals.h"
#include "battlefield/map/level_load.h"
#include "battlefield/map/play_map.h"
#include "battlefield/world.h"
#include "display/display.h"
#include "display/screen_prims.h"
#include "display/sprite_sets.h"
#include "frontend/menu_common.h"
#include "frontend/menu_load.h"
#include "ingame/control.h"
#include "net/net_exchange.h"
#include "net/net_session.h"
#include "saves/options.h"
#include "sound/audio.h"

namespace {

constexpr int kSfxOpen = 35, kSfxHover = 36, kSfxItem = 37, kSfxYes = 38, kSfxCancel = 39;
constexpr int kFramePanel = 0, kFirstItemFrame = 1, kFrameCancel = 7, kFrameCancelHover = 8,
              kFrameYes = 9, kFrameYesHover = 10;

// Null when there is no sprite set; i is not checked against the size of the set.
const SpriteFrame* IngameFrame(int i) {
  SpriteFrame* const* set = SpriteSet("menu\\ingame");
  return set ? set[i] : nullptr;
}

// Level 0 is started again right here and goes on to the tutorial start. Any other level only
// changes the state and hands its number to the briefing as the state parameter.
void Restart() {
  if (g_LevelNumber == 0) {
    NetClose();
    NewGame();
    // A level that cannot be loaded is not played.
    if (!StartLevel(0, CString(), false)) {
      SetGameState(kStateMainMenu);
      return;
    }
    g_Options[g_LocalPlayer].Load();
    SetGameState(kStateTutorialStart);
    return;
  }
  SetGameState(kStateBriefingRestart);
  SetStateParam(g_LevelNumber);
}

}  // namespace

bool CMenuGame::ItemAvailable(int item) {
  if (g_TutorialStep != -1 && (item == kLoadItem || item == kSaveItem)) return false;
  if (g_NetGame == 1 && (item == kLoadItem || item == kSaveItem || item == kRestartItem))
    return false;
  return true;
}

void CMenuGame::Enter() {
  m_Active = 1;
  m_Pending = kNone;
  for (int i = 0; i < kItems; ++i) {
    const SpriteFrame* item = IngameFrame(kFirstItemFrame + i);
    SetUpCentredButton(m_Buttons[i], item, nullptr, item, 2, kSfxHover, kSfxItem);
  }
  SetUpCentredButton(m_Cancel, IngameFrame(kFrameCancel), IngameFrame(kFrameCancelHover),
                     IngameFrame(kFrameCancel), 0, kSfxHover, kSfxCancel);
  // The yes button takes its hit rectangle from its hovered look.
  SetUpCentredButton(m_Yes, IngameFrame(kFrameYes), IngameFrame(kFrameYesHover),
                     IngameFrame(kFrameYesHover), 0, kSfxHover, kSfxYes);
  g_Audio.PlaySfx(kSfxOpen, -1, -1, false, false);
}

void CMenuGame::Run() {
  if (!m_Active) return;
  if (EscapePressed()) {
    // Resumes at once, also while a yes is awaited.
    m_Active = 0;
    SetGameState(kStatePlay);
  } else {
    m_Yes.Tick();
    m_Cancel.Tick();
    for (CPanel2Button& b : m_Buttons) b.Tick();
    // The six items take no clicks while a yes is awaited; cancel sets kNone, which brings them
    // back.
    if (m_Pending == kRestart || m_Pending == kMainMenu) {
      if (ButtonClicked(m_Yes)) {
        m_Yes.Press(kPressTicks);
        if (m_Pending == kRestart)
          Restart();
        else
          SetGameState(kStateMainMenu);
      } else if (ButtonClicked(m_Cancel)) {
        m_Cancel.Press(kPressTicks);
        m_Pending = kNone;
      }
    } else {
      for (int i = 0; i < kItems; ++i) {
        if (!ItemAvailable(i) || !ButtonClicked(m_Buttons[i])) continue;
        m_Buttons[i].Press(kPressTicks);
        switch (i) {
          case kResume:
            m_Active = 0;
            SetGameState(kStatePlay);
            break;
          case kLoadItem:
            // Load, save and options leave the menu with m_Pending still set; Enter puts it back
            // to kNone when the menu opens again.
            m_Pending = kLoad;
            SetGameState(kStateLoadInGame);
            break;
          case kSaveItem:
            m_Pending = kSave;
            SetGameState(kStateSaveInGame);
            break;
          case kOptionsItem:
            m_Pending = kOptions;
            SetGameState(kStateOptionsInGame);
            break;
          case kRestartItem:
            m_Pending = kRestart;
            break;
          case kMainMenuItem:
            m_Pending = kMainMenu;
            break;
          default:
            break;
        }
      }
    }
  }
  // Tested after the input, so that Escape and the resume item share the closing sound and the
  // network message.
  if (GetGameState() == kStatePlay) {
    g_Audio.PlaySfx(kSfxOpen, -1, -1, false, false);
    // The joining player leaves its wait screen.
    if (IsNetHost(g_LocalPlayer)) NetSendHostWait(0);
  }
}

void CMenuGame::Draw() {
  if (!m_Active) return;
  DrawLocked([&](int pitch, uint16_t* pixels) {
    DrawScreenSprite(g_ScreenWidth / 2, g_ScreenHeight / 2, IngameFrame(kFramePanel), pitch,
                     pixels);
    if (m_Pending == kRestart || m_Pending == kMainMenu) {
      m_Yes.Draw(pixels, pitch);
      m_Cancel.Draw(pixels, pitch);
    }
    for (int i = 0; i < kItems; ++i) {
      CPanel2Button& b = m_Buttons[i];
      // An item's own frame is drawn just while the cursor is on it or its press countdown runs;
      // otherwise the panel picture alone stands for it.
      if (b.m_Outside == 0 || b.m_PressCountdown > 0) b.Draw(pixels, pitch);
    }
  });
}

bool CGameFrame::RunEscapeMenu() {
  if (TakeStateChange()) {
    // The preview must be taken before the scanlines go over the picture, or the thumbnail of a
    // save would show the darkened screen. The map redraw is requested because the back buffer no
    // longer holds a clean ground.
    g_MenuLoad.GrabPreview();
    DrawLocked([](int pitch, uint16_t* pixels) { ScanlineBlack(pitch, pixels); });
    RequestMapRedraw();
    g_MenuGame.Enter();
  }
  ReadMenuInput(*this);
  g_MenuGame.Run();
  g_MenuGame.Draw();
  return true;
}
