// The world tick with its scene at 1024 x 768 on a synthetic level, with the object tables
// filled to a share of their capacity (3000 units, 900 buildings, 1500 bullets at 100), as
// milliseconds per tick and in percent of the 60 Hz frame budget, with the scene drawn and
// without it. The scene alone is measured the same way.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "app/game_clock.h"
#include "app/game_frame.h"
#include "app/game_state.h"
#include "app/globals.h"
#include "battlefield/map/level_load.h"
#include "battlefield/map/play_map.h"
#include "battlefield/projectiles/bullet.h"
#include "battlefield/registry/registry.h"
#include "battlefield/world.h"
#include "saves/options.h"
#include "support/game_harness.h"

namespace {

constexpr int kLevel = 7;  // 80 x 52 tiles

harness::GameHarness& Game() {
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
int FillWorld(int percent) {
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

using Clock = std::chrono::steady_clock;

void Report(benchmark::State& state, int objects, Clock::duration spent) {
  state.SetComplexityN(objects);
  state.counters["objects"] = objects;
  // The time of a tick in percent of one 60 Hz frame.
  const double seconds = std::chrono::duration<double>(spent).count();
  state.counters["frame_budget_%"] =
      state.iterations() ? 100.0 * 60.0 * seconds / static_cast<double>(state.iterations()) : 0;
}

// range(0): percent of the tables filled; range(1): 1 with the scene drawn, 0 the world alone.
void BM_WorldTick(benchmark::State& state) {
  CGameFrame* frame = Game().Frame();
  const int objects = FillWorld(static_cast<int>(state.range(0)));
  g_SceneDrawing = state.range(1) ? 1 : 0;
  int tick = 0;
  const Clock::time_point start = Clock::now();
  for (auto _ : state) {
    g_StepsThisFrame = 1;
    g_StepTicks[0] = tick;
    tick = (tick + 1) % 60;
    frame->GameTick();
    // A mission decided by the filled tables goes on being played.
    if (g_GameState != kStatePlay) SetGameState(kStatePlay);
  }
  Report(state, objects, Clock::now() - start);
  g_SceneDrawing = 1;
}

void BM_Scene(benchmark::State& state) {
  CGameFrame* frame = Game().Frame();
  const int objects = FillWorld(static_cast<int>(state.range(0)));
  const Clock::time_point start = Clock::now();
  for (auto _ : state) {
    g_Map.m_GroundRedraw = 1;
    g_Map.DrawGround();
    frame->DrawGameScene();
  }
  Report(state, objects, Clock::now() - start);
}

BENCHMARK(BM_WorldTick)
    ->ArgsProduct({{0, 12, 25, 50, 100}, {1, 0}})
    ->ArgNames({"percent", "scene"})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Scene)
    ->Arg(0)
    ->Arg(25)
    ->Arg(100)
    ->ArgName("percent")
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

}  // namespace
