// The hotkeys of play, checked every frame in a fixed order.
#include <cstring>

#include "app/game_app.h"
#include "app/game_state.h"
#include "app/globals.h"
#include "battlefield/map/play_map.h"
#include "battlefield/world.h"
#include "display/input/mouse_thread.h"
#include "frontend/menu_load.h"
#include "ingame/announcements.h"
#include "ingame/control.h"
#include "ingame/control_world.h"
#include "ingame/messages.h"
#include "ingame/panel.h"
#include "net/net_exchange.h"
#include "platform/input/dik.h"
#include "saves/options.h"
#include "sound/audio.h"

using namespace platform;

namespace {

constexpr int kSfxShortcutHelp = 32;
constexpr int kSfxBriefing = 50;
constexpr int kQuickSaveSlot = 0;

constexpr uint8_t kSupportKeys[kSupportItems] = {DIK_1, DIK_2, DIK_3, DIK_4, DIK_5};
// Keypad 1 .. 9, the keys of the nine bookmarks in their order.
constexpr uint8_t kBookmarkKeys[kBookmarkCount] = {
    DIK_NUMPAD1, DIK_NUMPAD2, DIK_NUMPAD3, DIK_NUMPAD4, DIK_NUMPAD5,
    DIK_NUMPAD6, DIK_NUMPAD7, DIK_NUMPAD8, DIK_NUMPAD9,
};

// Steps the cycle index through the player's unit table, at most once round it plus one, and
// selects the first living unit that `wanted` accepts alone; false when none did.
template <class F>
bool SelectNextUnit(int player, int32_t& cycle, F wanted) {
  const int count = control::UnitSlots(player);
  for (int step = 0; step <= count; ++step) {
    // An index from a saved game may lie anywhere: it starts again at 0.
    cycle = cycle < 0 || cycle >= count - 1 ? 0 : cycle + 1;
    const CUnit* u = cycle < count ? g_Units[player][cycle] : nullptr;
    if (u && !u->m_Dying && wanted(*u)) {
      SelectOnlyObject(u->m_Id, player);
      return true;
    }
  }
  return false;
}

// The player's units on the screen that `eligible` accepts become selected, all others
// deselected; the Advancer and the gun tops keep their selection.
template <class F>
void SelectOnScreen(int player, F eligible) {
  const int viewX = g_Map.m_ViewX[player], viewY = g_Map.m_ViewY[player];
  control::ForEachUnitOf(player, [&](CUnit& u) {
    if (u.m_Type == kKindAdvancer || IsGunTopType(u.m_Type)) return;
    const int x = static_cast<int>(u.m_X), y = static_cast<int>(u.m_Y);
    const bool onScreen =
        viewX < x && x < viewX + g_ScreenWidth && viewY < y && y < viewY + g_ScreenHeight;
    u.m_Selected[player] = onScreen && eligible(u) ? 1 : 0;
  });
}

}  // namespace

void CControl::SendChatLine() {
  CString text = m_Player == 0 ? "1" : "2";
  text += g_TextInputLines[g_TextInputLines.GetSize() - 1];
  AddMessage(text);
  g_ChatLineOpen = 0;
  g_TextEntryActive = 0;
  if (g_NetGame) NetSendText(text);
  // Keys released while the line was open were never seen: none may stay held.
  std::memset(m_Keys, 0, sizeof m_Keys);
}

bool CControl::HandleKeys() {
  auto pressed = [&](uint8_t key) { return m_Keys[key] == kKeyPressed; };
  auto down = [&](uint8_t key) { return m_Keys[key] != kKeyUp; };
  const bool shift = down(DIK_LSHIFT) || down(DIK_RSHIFT);

  if (pressed(DIK_F1)) {
    g_Audio.PlaySfx(kSfxShortcutHelp, -1, -1, false, false);
    g_ShowShortcutHelp = !g_ShowShortcutHelp;
  }
  if (pressed(DIK_F2) && g_LevelNumber != 0 && g_NetGame == 0) {
    g_Audio.PlaySfx(kSfxBriefing, -1, -1, false, false);
    SetGameState(kStateBriefingFromGame);
    SetStateParam(g_LevelNumber);
  }
  if (pressed(DIK_P)) {
    DisableMouseThread();
    SetGameState(kStatePause);
    if (g_NetGame) NetSendPause(1);
  }
  for (int n = 0; n < kSupportItems; ++n) {
    const int kind = kKindGuardCannon + n;
    if (pressed(kSupportKeys[n]) && g_Panels[m_Player].m_SupportEnabled[n] &&
        g_Credits[m_Player] >= SupportItemPrice(kind))
      StartPlacement(kind);
  }
  const int keyScroll = g_Options[m_Player].m_keyScrollSpeed * g_StepsThisFrame;
  if (m_Keys[DIK_DOWN] == kKeyHeld) g_Map.ScrollBy(0, keyScroll, m_Player);
  if (m_Keys[DIK_UP] == kKeyHeld) g_Map.ScrollBy(0, -keyScroll, m_Player);
  if (m_Keys[DIK_LEFT] == kKeyHeld) g_Map.ScrollBy(-keyScroll, 0, m_Player);
  if (m_Keys[DIK_RIGHT] == kKeyHeld) g_Map.ScrollBy(keyScroll, 0, m_Player);
  if (pressed(DIK_ADD) || pressed(DIK_H))
    SelectNextUnit(m_Player, m_AdvancerCycle,
                   [](const CUnit& u) { return u.m_Type == kKindAdvancer; });

  if (g_ChatLineOpen && g_TextInputLines.GetSize() > 1) {
    SendChatLine();
  } else if (pressed(DIK_RETURN)) {
    g_ChatLineOpen = 1;
    g_TextEntryActive = 1;
    g_TextInputLines.RemoveAll();
    g_TextInputLines.Add(CString());
  }

  if (pressed(DIK_NUMPADENTER)) CenterOnSelection();
  int eventX = 0, eventY = 0;
  if ((pressed(DIK_SPACE) || pressed(DIK_NUMPAD0)) &&
      g_ActionSituation[m_Player].GetLastEventPos(&eventX, &eventY))
    g_Map.CentreOn(eventX, eventY, m_Player);
  if (pressed(DIK_BACK)) {
    control::ForEachBuildingOf(m_Player, [&](const CBuilding& b) {
      if (b.m_Kind == kKindHeadquarters)
        g_Map.CentreOn(b.m_TileX * 32 + 2 * b.m_Width, b.m_TileY * 32 + 2 * b.m_Height, m_Player);
    });
  }
  if (pressed(DIK_TAB) &&
      SelectNextUnit(m_Player, m_TabCycle, [](const CUnit& u) { return u.m_HitCountdown > 0; }))
    CenterOnSelection();
  if (pressed(DIK_MULTIPLY)) SelectOnScreen(m_Player, [](const CUnit&) { return true; });
  if (pressed(DIK_DIVIDE)) SelectOnScreen(m_Player, [](const CUnit& u) { return u.m_AntiAir; });
  if (pressed(DIK_SUBTRACT)) SelectOnScreen(m_Player, [](const CUnit& u) { return !u.m_AntiAir; });
  if (pressed(DIK_ESCAPE)) {
    SetGameState(kStateEscapeMenu);
    if (IsNetHost(m_Player)) NetSendHostWait(1);
  }
  for (int n = 0; n < kBookmarkCount; ++n) {
    if (!pressed(kBookmarkKeys[n])) continue;
    if (shift) {
      m_Bookmarks[n][0] = g_Map.m_ViewX[m_Player] + g_ScreenWidth / 2;
      m_Bookmarks[n][1] = g_Map.m_ViewY[m_Player] + g_ScreenHeight / 2;
    } else {
      g_Map.CentreOn(m_Bookmarks[n][0], m_Bookmarks[n][1], m_Player);
    }
  }
  if (pressed(DIK_R)) StartRallyMode();
  if (pressed(DIK_X)) ScatterSelection();
  if (down(DIK_F12)) QuitGame();
  // Quick save and load are refused where the escape menu refuses saving and loading: in a
  // network game and in the tutorial.
  if (pressed(DIK_F5) && g_NetGame == 0 && g_TutorialStep == -1) {
    if (shift) {
      g_MenuLoad.GrabPreview();
      SaveGame("Quick Save", kQuickSaveSlot);
    } else if (!LoadGame(kQuickSaveSlot)) {
      // As the load screen does: a failed load leaves no game to go back to.
      SetGameState(kStateMainMenu);
    }
  }
  return true;
}
