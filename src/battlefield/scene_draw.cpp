// The scene of play, drawn over the ground in two phases: every object records the back-buffer
// rectangles it will cover, then everything is drawn back to front in fixed layers.
#include "app/game_frame.h"
#include "app/game_state.h"
#include "app/globals.h"
#include "battlefield/air/ufo.h"
#include "battlefield/buildings/building.h"
#include "battlefield/effects/effect_lists.h"
#include "battlefield/mission/mission_rules.h"
#include "battlefield/projectiles/bullet.h"
#include "battlefield/registry/registry.h"
#include "battlefield/units/unit.h"
#include "battlefield/world.h"
#include "display/display.h"
#include "ingame/announcements.h"
#include "ingame/control.h"
#include "ingame/messages.h"
#include "ingame/panel.h"

namespace {

// Air units at or below this y are not drawn.
constexpr int kAirUnitDrawLimit = 5000;

// The units of one layer, sorted by y; refilled twice per frame without allocating.
CUnit* g_DrawList[kDrawListCapacity];
int g_DrawCount = 0;

// Every object of a table in side and slot order.
template <typename T, int N, typename F>
void ForEach(T* (&table)[kMaxSides][N], const int (&count)[kMaxSides], F f) {
  for (int side = 0; side < kMaxSides; ++side)
    for (int i = 0; i < count[side]; ++i)
      if (T* object = table[side][i]) f(*object);
}

template <typename F>
void ForEachUnit(F f) {
  ForEach(g_Units, g_UnitCount, f);
}
template <typename F>
void ForEachBuilding(F f) {
  ForEach(g_Buildings, g_BuildingCount, f);
}
template <typename F>
void ForEachAirUnit(F f) {
  ForEach(g_AirUnits, g_AirUnitCount, f);
}
template <typename F>
void ForEachBullet(F f) {
  ForEach(g_Bullets, g_BulletCount, f);
}

template <typename T, typename F>
void Forward(CArray<T*>& list, F f) {
  for (int i = 0; i < list.GetSize(); ++i)
    if (list[i]) f(*list[i]);
}
template <typename T, typename F>
void Backward(CArray<T*>& list, F f) {
  for (int i = list.GetSize() - 1; i >= 0; --i)
    if (list[i]) f(*list[i]);
}

// Shell sort by y (unsigned): gaps 1, 4, 13, 40, ... starting at the first one past h = 1 that
// reaches the count; an entry moves down past entries of strictly greater y.
void SortDrawList() {
  int gap = 1;
  do gap = 3 * gap + 1;
  while (gap < g_DrawCount);
  do {
    gap /= 3;
    for (int i = gap; i < g_DrawCount; ++i) {
      CUnit* unit = g_DrawList[i];
      int j = i;
      for (; j >= gap && g_DrawList[j - gap]->m_Y > unit->m_Y; j -= gap)
        g_DrawList[j] = g_DrawList[j - gap];
      g_DrawList[j] = unit;
    }
  } while (gap > 1);
}

void FillDrawList(bool flying) {
  g_DrawCount = 0;
  ForEachUnit([&](CUnit& u) {
    if ((u.m_Flying != 0) == flying && g_DrawCount < kDrawListCapacity)
      g_DrawList[g_DrawCount++] = &u;
  });
  SortDrawList();
}

template <typename F>
void ForEachListed(F f) {
  for (int i = 0; i < g_DrawCount; ++i) f(*g_DrawList[i]);
}

// The steps drawn straight into the locked back buffer; nothing is drawn when it cannot be
// locked (the lock has shown its box).
class LockedBackBuffer {
 public:
  LockedBackBuffer() { locked_ = LockBackBuffer(&pitch, &pixels); }
  ~LockedBackBuffer() {
    if (locked_) UnlockBackBuffer();
  }
  LockedBackBuffer(const LockedBackBuffer&) = delete;
  LockedBackBuffer& operator=(const LockedBackBuffer&) = delete;
  explicit operator bool() const { return locked_; }

  int pitch = 0;
  uint16_t* pixels = nullptr;

 private:
  bool locked_ = false;
};

// The air units in ascending y, the first in side and slot order on a tie.
void DrawAirUnitsByHeight(int pitch, uint16_t* pixels) {
  ForEachAirUnit([](CUfo& u) { u.m_Drawn = 0; });
  for (;;) {
    CUfo* next = nullptr;
    ForEachAirUnit([&](CUfo& u) {
      if (!u.m_Drawn && u.m_Y < kAirUnitDrawLimit && (!next || u.m_Y < next->m_Y)) next = &u;
    });
    if (!next) return;
    next->Draw(pitch, pixels);
    next->m_Drawn = 1;
  }
}

}  // namespace

bool CGameFrame::DrawGameScene() {
  CControl& control = g_Controls[g_LocalPlayer];
  const CBuilding* hovered = control.BuildingUnderCursor();
  const bool tutorial = g_TutorialStep != -1;
  const bool countdownShown = g_CountdownActive && !g_CountdownFired;

  // Save-under.
  ForEachUnit([](CUnit& u) { u.SaveBackground(); });
  ForEachBuilding([&](CBuilding& b) {
    b.SaveBackground(&b == hovered);
    b.SaveLensFlareBackground();
    b.SaveSmokeBackground();
  });
  ForEachAirUnit([](CUfo& u) { u.SaveBackground(); });
  control.MarkSelectionBoxDirty();
  control.MarkTooltipDirty();
  control.MarkPlacementDirty();
  ForEachBullet([](CBullet& b) { b.SaveBackground(); });
  for (CArray<AnimSprite*>* list :
       {&g_AnimSpritesB, &g_AnimSpritesA, &g_AnimSpritesD, &g_AnimSpritesC})
    Forward(*list, [](AnimSprite& a) { a.SaveBackground(); });
  Forward(g_TrackMarks, [](CUnitFoot& f) { f.SaveBackground(); });
  Forward(g_Clouds, [](CCloud& c) { c.SaveBackground(); });
  MarkMessagesDirty();
  g_Panels[g_LocalPlayer].AddDirtyRects();
  g_ActionSituation[g_LocalPlayer].MarkDirty();
  if (tutorial) MarkTutorialBoxDirty();
  MarkHintsDirty();
  if (g_ShowShortcutHelp) MarkShortcutHelpDirty();
  if (countdownShown) MarkCountdownDirty();

  // Ground level: track marks and ground fires, the buildings' animations, the ground units.
  if (LockedBackBuffer buffer; buffer) {
    const int pitch = buffer.pitch;
    uint16_t* pixels = buffer.pixels;
    Backward(g_TrackMarks, [&](CUnitFoot& f) { f.Draw(pitch, pixels); });
    Backward(g_AnimSpritesC, [&](AnimSprite& a) { a.Draw(pitch, pixels); });
    ForEachBuilding([&](CBuilding& b) { b.DrawAnimation(pitch, pixels); });
    FillDrawList(false);
    ForEachListed([&](CUnit& u) { u.DrawBody(pitch, pixels); });
    ForEachListed([&](CUnit& u) { u.DrawTurret(pitch, pixels); });
    ForEachListed([&](CUnit& u) { u.DrawMuzzleFlash(pitch, pixels); });
    ForEachListed([&](CUnit& u) { u.DrawHealthBar(pitch, pixels); });
  }
  FillDrawList(true);
  control.DrawPlacement();
  control.DrawSelectionBox();

  // Shadows and the middle layer, the buildings' overlays, then the upper layer.
  if (LockedBackBuffer buffer; buffer) {
    const int pitch = buffer.pitch;
    uint16_t* pixels = buffer.pixels;
    ForEachBullet([&](CBullet& b) { b.DrawShadow(pitch, pixels); });
    ForEachAirUnit([&](CUfo& u) { u.DrawShadow(pitch, pixels); });
    Forward(g_Clouds, [&](CCloud& c) { c.DrawShadow(pitch, pixels); });
    ForEachListed([&](CUnit& u) { u.DrawShadow(pitch, pixels); });
    Forward(g_AnimSpritesB, [&](AnimSprite& a) { a.Draw(pitch, pixels); });
    Backward(g_AnimSpritesD, [&](AnimSprite& a) { a.Draw(pitch, pixels); });

    ForEachBuilding([&](CBuilding& b) { b.DrawOverlay(&b == hovered, pitch, pixels); });

    ForEachBullet([&](CBullet& b) { b.Draw(pitch, pixels); });
    ForEachListed([&](CUnit& u) { u.DrawAirborne(pitch, pixels); });
    ForEachListed([&](CUnit& u) { u.DrawHealthBar(pitch, pixels); });
    DrawAirUnitsByHeight(pitch, pixels);
    Forward(g_AnimSpritesA, [&](AnimSprite& a) { a.Draw(pitch, pixels); });
    ForEachBullet([&](CBullet& b) { b.DrawBeam(pitch, pixels); });
    Forward(g_Clouds, [&](CCloud& c) { c.Draw(pitch, pixels); });
  }

  if (tutorial) DrawTutorialBox();
  DrawMission1Hints();
  DrawMission6Hint();
  if (LockedBackBuffer buffer; buffer)
    ForEachBuilding([&](CBuilding& b) { b.DrawLensFlare(buffer.pitch, buffer.pixels); });

  // The interface over the scene; the frame draws the cursor afterwards.
  DrawMessages();
  g_Panels[g_LocalPlayer].Draw();
  g_ActionSituation[g_LocalPlayer].Draw();
  control.DrawTooltip();
  if (g_ShowFps) DrawFps(g_ScreenWidth / 2, g_ScreenHeight - 10);
  if (countdownShown) DrawCountdown();
  if (g_ShowShortcutHelp) DrawShortcutHelp();
  return true;
}
