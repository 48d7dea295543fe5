// A world for buildings: the battlefield fixture with recorded boxes, the speed-step table, a
// local blue player outside the tutorial and a game clock that frames advance by hand.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

#include "app/game_clock.h"
#include "app/game_state.h"
#include "app/numeric.h"
#include "battlefield/buildings/building.h"
#include "battlefield/effects/effect_lists.h"
#include "battlefield/map/map_grids.h"
#include "battlefield/world.h"
#include "battlefield_fixture.h"
#include "ingame/announcements.h"
#include "platform/system/system_headless.h"

class BuildingWorldTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    BuildSpeedStepTable();
    BuildCircleTables();
    g_LocalPlayer = 0;
    g_TutorialStep = -1;
    g_GameTime = g_PrevGameTime = CGameTime{};
    for (int32_t& power : g_WindTrapPower) power = 0;
    for (CActionSituation& list : g_ActionSituation) list.Reset();
  }

  void TearDown() override {
    ClearAnimations();
    WorldTest::TearDown();
  }
  // An empty world again for the next case of a table: no objects, no stamps, no animations.
  static void ResetWorld() {
    ClearRegistry();
    g_Map.DeleteObjects();
    std::fill(std::begin(g_Map.m_LayerA), std::end(g_Map.m_LayerA), 0);
    std::fill(std::begin(g_Map.m_LayerE), std::end(g_Map.m_LayerE), uint8_t{0});
    std::fill(std::begin(g_Map.m_LayerF), std::end(g_Map.m_LayerF), 0);
    g_Map.BuildAllGrids();
    ClearAnimations();
    for (CActionSituation& list : g_ActionSituation) list.Reset();
  }
  // How many rows of the event the side's announcements show.
  static int Announced(int side, int event) {
    int n = 0;
    for (const CActionSituationRow& row : g_ActionSituation[side].m_Rows)
      n += row.m_Text == CString(kAnnouncementEvents[event].text);
    return n;
  }
  static void ClearAnimations() {
    for (int i = 0; i < g_AnimSpritesB.GetSize(); ++i) delete g_AnimSpritesB[i];
    g_AnimSpritesB.RemoveAll();
  }

  // The clock's advance of one frame of `ticks` ticks, as the frame loop makes it.
  static void AdvanceClock(int ticks) {
    g_PrevGameTime = g_GameTime;
    g_StepsThisFrame = ticks;
    for (int k = 0; k < ticks; ++k) g_StepTicks[k] = (g_GameTime.tick + k) % 60;
    g_GameTime.tick += ticks;
    g_GameTime.seconds += g_GameTime.tick / 60;
    g_GameTime.tick %= 60;
  }
  // Frames of `ticks` ticks each, updating the building; the result of the last update.
  static bool RunFrames(CBuilding* b, int frames, int ticks = 1) {
    bool alive = true;
    for (int i = 0; i < frames && alive; ++i) {
      AdvanceClock(ticks);
      alive = b->Update();
    }
    return alive;
  }
  // A finished building, as a level script places it, past its first update.
  static CBuilding* Standing(int x, int y, int side, int kind) {
    CBuilding* b = CreateBuilding(x, y, side, kind, true, 0);
    if (b) RunFrames(b, 1);
    return b;
  }

  platform::HeadlessSystem system_;
};
