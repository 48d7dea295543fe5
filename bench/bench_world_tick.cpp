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
#include "filled_world.h"
#include "saves/options.h"
#include "support/game_harness.h"

namespace {

using bench::FillWorld;
using bench::Game;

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
