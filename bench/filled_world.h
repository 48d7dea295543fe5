// The headless game of the test harness at 1024 x 768, made once, and a synthetic level with
// the object tables filled to a share of their capacity, for the benchmarks of a whole world.
#pragma once

#include <cstdio>
#include <cstdlib>

#include "app/game_frame.h"
#include "app/game_state.h"
#include "app/globals.h"
#include "battlefield/map/level_load.h"
#include "battlefield/projectiles/bullet.h"
#include "battlefield/registry/registry.h"
#include "battlefield/world.h"
#include "saves/options.h"
#include "support/game_harness.h"

namespace bench {

constexpr int kLevel = 7;  // 80 x 52 tiles

inline harness::GameHarness& Game() {
  static harness::GameHarness* game = [] {
    auto* g = new harness::GameHarness;
    if (!g->Start()) std::abort();
    // Before the statics the game's threads use are destroyed.
    std::atexit([] { Game().Close(); });
    if (!g->FinishLoading()) std::abort();
    g_Options[0].m_screenWidth = 1024;
    g_Options[0].m_screenHeight = 768;
    if (!g->Frame()->SetDisplayMode(1024, 768)) std::abort();
    return g;
  }();
  return *game;
}

// A fresh level with the tables filled to percent of their capacity; returns the objects.
inline int FillWorld(int percent) {
  Game();
  NewGame();
  if (!StartLevel(kLevel, CString(), false)) {
    for (const auto& box : Game().sys.boxes) std::fprintf(stderr, "%s\n", box.text.c_str());
    std::abort();
  }
  SetGameState(kStatePlay);
  for (int side = 0; side < kMaxSides; ++side) {
    const int units = kMaxUnits * percent / 100, buildings = kMaxBuildings * percent / 100;
    const int bullets = kMaxBullets * percent / 100;
    // Sentries (one tile each) on every other tile of the free ground, units between them.
    for (int i = 0; i < buildings; ++i) {
      const int cell = side * kMaxBuildings + i;
      CreateBuilding(2 + 2 * (cell % 38), 2 + 2 * (cell / 38 % 24), side, kKindGuardCannon, true,
                     0);
    }
    for (int i = 0; i < units; ++i) {
      const int cell = side * kMaxUnits + i;
      CreateUnit(1 + cell % 78, 1 + cell / 78 % 50, side, kKindLightPanzer + (i % 3), 0);
    }
    for (int i = 0; i < bullets; ++i) {
      auto* b = new CBullet;
      const int x = 64 + (i * 97) % 2400, y = 64 + (i * 53) % 1500;
      b->Init(kBulletPanzerShot, 10, x, y, x + 300, y + 100, side);
      RegisterBullet(b, g_GameTime, 0);
    }
  }
  int objects = 0;
  for (int side = 0; side < kMaxSides; ++side)
    objects += g_UnitCount[side] + g_BuildingCount[side] + g_BulletCount[side];
  return objects;
}

}  // namespace bench
