// A world for ground-unit tests: an empty 128 x 128 map, the hover table, a shared random
// stream of known values whose read position counts the draws, and empty effect lists.
#pragma once

#include <cstring>
#include <memory>
#include <vector>

#include "app/game_clock.h"
#include "app/globals.h"
#include "app/numeric.h"
#include "battlefield/ai/computer_player.h"
#include "battlefield/effects/effect_lists.h"
#include "battlefield/map/map_grids.h"
#include "battlefield/units/unit.h"
#include "battlefield_fixture.h"
#include "display/sprite_sets.h"
#include "net/order_records.h"
#include "platform/system/system_headless.h"

class UnitTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    InitHoverOffsets();
    BuildSquaresTable();
    BuildCircleTables();
    g_LocalPlayer = 0;
    g_LevelNumber = 1;
    ClearGrids();
    std::vector<uint16_t> values(1000);
    for (size_t i = 0; i < values.size(); ++i) values[i] = static_cast<uint16_t>(i * 37 + 11);
    SetSharedRandom(values);
    g_StepsThisFrame = 1;
    g_StepTicks[0] = 0;
    g_GameTime = g_PrevGameTime = CGameTime{};
  }
  void TearDown() override {
    ClearEffects();
    for (int s = 0; s < kMaxSides; ++s) {
      g_AdvancerLossX[s].RemoveAll();
      g_AdvancerLossY[s].RemoveAll();
    }
    g_AttackOrders.RemoveAll();
    g_RepairOrders.RemoveAll();
    g_UpgradeOrders.RemoveAll();
    g_CaptureOrders.RemoveAll();
    ClearWreckSprites();
    g_NetGame = 0;
    WorldTest::TearDown();
  }
  static void ClearGrids() {
    for (MapGrid* grid : {&g_GroundPathGrid, &g_GroundPosGrid, &g_GroundTileGrid,
                          &g_GroundNextTileGrid, &g_AirPosGrid, &g_AirTileGrid, &g_AirNextTileGrid})
      *grid = MapGrid{1, {}};
  }
  // An empty world again, for the next case of a table.
  static void Reset() {
    ClearRegistry();
    ClearGrids();
    ClearEffects();
  }
  static void ClearEffects() {
    for (CArray<AnimSprite*>* list :
         {&g_AnimSpritesA, &g_AnimSpritesB, &g_AnimSpritesC, &g_AnimSpritesD}) {
      for (AnimSprite* a : *list) delete a;
      list->RemoveAll();
    }
    for (Smoke* s : g_SmokeList) delete s;
    g_SmokeList.RemoveAll();
  }
  static void ClearWreckSprites() {
    for (int i = 0; i < kChassisSets * kChassisSmokeFrames; ++i)
      g_ChassisSmokeBlue[i] = g_ChassisSmokeGreen[i] = nullptr;
    for (int i = 0; i < kChassisSets * kChassisFrames; ++i) g_ChassisSmokeShadows[i] = nullptr;
  }
  // Every chassis kind has its wreck shadow and both wreck frames for every heading.
  void GiveWreckSprites() {
    SpriteFrame* frame = reinterpret_cast<SpriteFrame*>(frameBytes_);
    for (int kind = 0; kind < kChassisSets; ++kind)
      for (int h = 0; h < 32; ++h) {
        g_ChassisSmokeBlue[kind * kChassisSmokeFrames + h] = frame;
        g_ChassisSmokeGreen[kind * kChassisSmokeFrames + h] = frame;
        g_ChassisSmokeShadows[kind * kChassisFrames + h] = frame;
      }
  }
  // The value of the shared stream at read position i, modulo n.
  static int Drawn(int i, int n) { return static_cast<uint16_t>(i * 37 + 11) % n; }
  static CUnit* Make(int type, int cellX, int cellY, int side = 0) {
    return CreateUnit(cellX, cellY, side, type, 0);
  }
  int BulletCount() const {
    int n = 0;
    for (int s = 0; s < kMaxSides; ++s)
      for (int i = 0; i < g_BulletCount[s]; ++i) n += g_Bullets[s][i] != nullptr;
    return n;
  }
  CBullet* FirstBullet() const {
    for (int s = 0; s < kMaxSides; ++s)
      for (int i = 0; i < g_BulletCount[s]; ++i)
        if (g_Bullets[s][i]) return g_Bullets[s][i];
    return nullptr;
  }

  platform::HeadlessSystem system_;

 private:
  alignas(8) uint8_t frameBytes_[64] = {};
};
