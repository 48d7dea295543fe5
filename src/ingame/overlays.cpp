// The countdown, the frame-rate display, the keyboard-help box and the mission hints of levels
// 1 and 6.
#include "app/game_clock.h"
#include "app/game_frame.h"
#include "app/globals.h"
#include "battlefield/buildings/building.h"
#include "battlefield/map/play_map.h"
#include "battlefield/mission/mission_rules.h"
#include "battlefield/registry/registry.h"
#include "battlefield/world.h"
#include "display/blitters.h"
#include "display/display.h"
#include "display/fonts.h"
#include "display/save_under.h"
#include "display/screen_prims.h"
#include "display/sprite_font.h"
#include "display/sprite_sets.h"
#include "ingame/message_texts.h"
#include "ingame/messages.h"
#include "ingame/panel.h"
#include "ingame/screen_text.h"

namespace {

constexpr int kHintResearch = 500;  // research points from which the factory hints show
constexpr int kFighterHintStock = 8;
constexpr int kFighterKind = 32;

bool CountdownShown() {
  return g_CountdownActive && !g_CountdownFired;
}

bool SlotFullyUpgraded(const CBuildSlot& slot) {
  return slot.m_UpgradesDone >= slot.m_UpgradesAllowed;
}

// Player 0's Medium Factories in slot order.
template <typename Visit>
void ForEachMediumFactory(Visit&& visit) {
  for (int i = 0; i < g_BuildingCount[0] && i < kMaxBuildings; ++i) {
    const CBuilding* b = g_Buildings[0][i];
    if (b && b->m_Kind == kKindMediumFactory && !visit(*b)) return;
  }
}

// The hint box: darkened with the offset shadow, the text centred on the screen in three
// layers, black, black and white.
void DrawHint(const char* text, int left, int right) {
  const int cx = g_ScreenWidth / 2, cy = g_ScreenHeight / 2;
  DarkenBackBuffer(RECT{left, cy - 15, right, cy + 10}, 1);
  const int x = cx - GdiTextWidth(g_FontSimFang18, text) / 2;
  DrawGdiText(g_FontSimFang18, x, cy - 9, text, platform::RGB(0, 0, 0));
  DrawGdiText(g_FontSimFang18, x - 1, cy - 10, text, platform::RGB(0, 0, 0));
  DrawGdiText(g_FontSimFang18, x - 2, cy - 11, text, platform::RGB(255, 255, 255));
}

bool FactoryHintsAllowed() {
  return g_Research[0] >= kHintResearch && !g_NetGame;
}

}  // namespace

void CGameFrame::DrawCountdown() {
  if (!CountdownShown()) return;
  const int cx = g_ScreenWidth / 2;
  // Minutes and seconds each with a leading "0" when they have one digit.
  CString text;
  text.Format("%s%02d:%02d", kGbCountdownLabel, g_CountdownMinutes, g_CountdownSeconds);
  DarkenBackBuffer(RECT{cx - 2, 13, cx + 80, 29}, 0);
  DrawGdiText(g_FontSimFang14, cx + 1, 14, text, platform::RGB(255, 255, 255));
}

void CGameFrame::MarkCountdownDirty() {
  if (CountdownShown()) SaveRect(g_ScreenWidth / 2 - 2, 13, 82, 16);
}

void CGameFrame::DrawFps(int x, int y) {
  if (!g_ShowFps) return;
  int pitch = 0;
  uint16_t* pixels = nullptr;
  if (!LockBackBuffer(&pitch, &pixels)) return;
  CString text;
  text.Format("FPS: %d", g_Fps);
  DrawSpriteText(x, y, text, -3, pitch, pixels, 1, 0, 0, 0, kTextSolid, 0);
  DrawSpriteText(x + 2, y, text, 1, pitch, pixels, 0, 255, 255, 255, kTextSolid, 0);
  UnlockBackBuffer();
}

void CGameFrame::DrawShortcutHelp() {
  if (!g_ShowShortcutHelp) return;
  const int cx = g_ScreenWidth / 2, cy = g_ScreenHeight / 2;
  DarkenBackBuffer(RECT{cx - 310, cy - 140, cx + 250, cy + 135}, 0);
  int pitch = 0;
  uint16_t* pixels = nullptr;
  if (!LockBackBuffer(&pitch, &pixels)) return;
  // The key overview picture, placed by its hot spot like a world sprite.
  if (const SpriteFrame* picture = SpriteSetFrame("extras\\shortcuts", 0))
    DrawSprite(cx + g_ViewX, cy + 70 + g_ViewY, 0, picture, pitch, pixels);
  const int left = cx - 310, top = cy - 140, right = cx + 249, bottom = cy + 134;
  DrawLine(left, top, right, top, 0, pitch, pixels);
  DrawLine(right, top, right, bottom, 0, pitch, pixels);
  DrawLine(right, bottom, left, bottom, 0, pitch, pixels);
  DrawLine(left, bottom, left, top, 0, pitch, pixels);
  UnlockBackBuffer();
}

void CGameFrame::MarkShortcutHelpDirty() {
  if (g_ShowShortcutHelp) SaveRect(g_ScreenWidth / 2 - 310, g_ScreenHeight / 2 - 140, 560, 275);
}

void CGameFrame::DrawMission1Hints() {
  if (g_LevelNumber != 1) return;
  // The first Medium Factory: one stage for each of its slots 0 and 1 fully upgraded.
  int stage = -1;
  ForEachMediumFactory([&](const CBuilding& factory) {
    stage = SlotFullyUpgraded(factory.m_Slots[0]) + SlotFullyUpgraded(factory.m_Slots[1]);
    return false;
  });
  const char* text = nullptr;
  int halfWidth = 0;
  if (FactoryHintsAllowed()) {
    if (stage == 0) text = kGbHintUpgradeFactory, halfWidth = 68;
    if (stage == 1) text = kGbHintUpgradeAgain, halfWidth = 103;
  }
  // The fighter hint shows once per run: from eight stocked fighters until the stock falls.
  const int fighters = g_Panels[g_LocalPlayer].GetStrikeCount(kFighterKind);
  if (g_HintState == 1 && fighters < kFighterHintStock) g_HintState = 2;
  if (stage == 2 && fighters >= kFighterHintStock && g_HintState != 2) {
    if (g_HintState == 0) g_HintState = 1;
    text = kGbHintFighters, halfWidth = 143;
  }
  const int cx = g_ScreenWidth / 2;
  if (text) DrawHint(text, cx - halfWidth - 15, cx + halfWidth);
}

void CGameFrame::DrawMission6Hint() {
  if (g_LevelNumber != 6) return;
  // Without a Medium Factory there is nothing to upgrade.
  int upgraded = 0;
  bool anyFactory = false;
  ForEachMediumFactory([&](const CBuilding& factory) {
    anyFactory = true;
    upgraded += SlotFullyUpgraded(factory.m_Slots[0]) + SlotFullyUpgraded(factory.m_Slots[1]);
    return true;
  });
  if (!anyFactory || upgraded != 0 || !FactoryHintsAllowed()) return;
  const int cx = g_ScreenWidth / 2;
  DrawHint(kGbHintUpgradeFactory, cx - 108, cx + 98);
}

void CGameFrame::MarkHintsDirty() {
  if (g_LevelNumber == 1 || g_LevelNumber == 6)
    SaveRect(g_ScreenWidth / 2 - 193, g_ScreenHeight / 2 - 15, 386, 25);
}
