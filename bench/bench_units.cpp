// A headless world of 1000 ground units per side, each side ordered across the map toward the
// other, run tick by tick as the world tick runs its units (every unit's update, the
// removal of finished ones, the grid rebuild once per game second). Each iteration is one tick;
// the counters give the tick's time in ms at the median and the 99th percentile, and the 99th
// percentile over the frame budget of 16.7 ms (p99_vs_frame; 1 fills a whole frame).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "app/game_clock.h"
#include "app/globals.h"
#include "app/numeric.h"
#include "app/random.h"
#include "battlefield/map/map_grids.h"
#include "battlefield/map/play_map.h"
#include "battlefield/registry/registry.h"
#include "battlefield/units/unit.h"

namespace {

constexpr int kUnitsPerSide = 1000;
constexpr double kFrameBudgetMs = 1000.0 / 60.0;

std::vector<uint16_t> g_BenchRandom;

void SetUpWorld() {
  ClearRegistry();
  g_Map.m_Width = g_Map.m_Height = kMapSize;
  g_MapWidth = g_MapHeight = kMapSize;
  g_LocalPlayer = 0;
  g_NetGame = 0;
  g_LevelNumber = 1;
  InitHoverOffsets();
  BuildSquaresTable();
  BuildSpeedStepTable();
  BuildCircleTables();
  g_BenchRandom.resize(kRandomStreamLast + 1);
  for (size_t i = 0; i < g_BenchRandom.size(); ++i)
    g_BenchRandom[i] = static_cast<uint16_t>(i * 2654435761u >> 16);
  g_SharedRandomTable = g_BenchRandom.data();
  g_SharedRandomCount = static_cast<int>(g_BenchRandom.size());
  g_SyncRandom = 0;
  g_Map.BuildAllGrids();
  // Blue in the columns 4..23, green in 104..123, 50 rows each; each unit is sent 50 columns
  // toward the other side (the long-path search reaches about 62 tiles in open ground), so the
  // two groups meet in the middle.
  for (int side = 0; side < 2; ++side)
    for (int i = 0; i < kUnitsPerSide; ++i) {
      const int col = i / 50, row = i % 50;
      const int x = side == 0 ? 4 + col : 123 - col, y = 20 + row;
      CUnit* unit = CreateUnit(x, y, side, 1 + i % 15, 0);
      if (unit && unit->m_Chassis)
        unit->m_Chassis->SetCommand(kCommandMove, (side == 0 ? x + 50 : x - 50) * 32 + 16,
                                    y * 32 + 16, 0, 0);
    }
  g_GameTime = g_PrevGameTime = CGameTime{};
}

void OneTick() {
  g_PrevGameTime = g_GameTime;
  g_StepsThisFrame = 1;
  g_StepTicks[0] = g_GameTime.tick;
  if (g_GameTime.tick == 0) g_Map.BuildAllGrids();
  for (int side = 0; side < kMaxSides; ++side)
    for (int slot = 0; slot < g_UnitCount[side]; ++slot)
      if (CUnit* unit = g_Units[side][slot]; unit && !unit->Update()) RemoveUnit(side, slot);
  if (++g_GameTime.tick == 60) {
    g_GameTime.tick = 0;
    ++g_GameTime.seconds;
  }
}

void BM_UnitsWorldTick(benchmark::State& state) {
  SetUpWorld();
  std::vector<double> ms;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    OneTick();
    const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
    state.SetIterationTime(spent.count());
    ms.push_back(spent.count() * 1000.0);
  }
  std::sort(ms.begin(), ms.end());
  const double p50 = ms[ms.size() / 2], p99 = ms[std::min(ms.size() - 1, ms.size() * 99 / 100)];
  state.counters["p50_ms"] = p50;
  state.counters["p99_ms"] = p99;
  state.counters["p99_vs_frame"] = p99 / kFrameBudgetMs;
  int live = 0;
  for (int side = 0; side < kMaxSides; ++side)
    for (int slot = 0; slot < g_UnitCount[side]; ++slot) live += g_Units[side][slot] != nullptr;
  state.counters["units"] = live;
  ClearRegistry();
}
// Ten seconds of game time.
BENCHMARK(BM_UnitsWorldTick)->Iterations(600)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
