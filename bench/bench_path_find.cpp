// The searches of the chassis on typical and worst-case grids, as nanoseconds per call with the
// stamps each call writes (about one per expanded point), next to a textbook breadth-first
// search over the same grid that clears its visited marks on every call. "vs_bfs" is the time
// per call divided by that reference's, measured in the same run; "found" the share of calls
// that succeeded.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <deque>
#include <vector>

#include "battlefield/map/map_grids.h"
#include "battlefield/units/unit_chassis.h"

namespace {

using Clock = std::chrono::steady_clock;

enum class Layout { open, serpentine, enclosedGoal, wall };

struct Scenario {
  Layout layout;
  PathPoint start, goal;
};

const Scenario kScenarios[] = {
    {Layout::open, {10, 60}, {72, 60}},          // L1 distance 62: found
    {Layout::open, {10, 60}, {74, 60}},          // L1 distance 64: the stamp limit ends it
    {Layout::serpentine, {1, 1}, {60, 41}},      // about 2600 tiles of corridor, cut at 1000
    {Layout::enclosedGoal, {10, 60}, {40, 60}},  // the wave fills the goal's room and dies
    {Layout::wall, {60, 60}, {66, 60}},          // detour round a wall 40 tiles long
};

void Paint(MapGrid& grid, Layout layout) {
  for (int x = 0; x < kMapSize; ++x)
    for (int y = 0; y < kMapSize; ++y) {
      const bool border = x == 0 || y == 0 || x == kMapSize - 1 || y == kMapSize - 1;
      int32_t v = border ? kBlockedCell : 0;
      switch (layout) {
        case Layout::open:
          break;
        case Layout::serpentine:
          // rows 1, 3, 5, ... open, joined at alternate ends
          if (y % 2 == 0 && !(x == ((y / 2) % 2 == 1 ? 126 : 1) && y > 0)) v = kBlockedCell;
          if (y > 42) v = kBlockedCell;
          break;
        case Layout::enclosedGoal:
          if ((x == 35 || x == 45) && y >= 55 && y <= 65) v = kBlockedCell;
          if ((y == 55 || y == 65) && x >= 35 && x <= 45) v = kBlockedCell;
          break;
        case Layout::wall:
          if (x == 63 && y >= 40 && y <= 80) v = kBlockedCell;
          break;
      }
      grid.cells[MapCell(x, y)] = v;
    }
  grid.counter = 1;
}

// The reference: a 4-neighbour breadth-first search from the goal until the start, with its
// own visited array cleared per call.
int Bfs(const MapGrid& grid, PathPoint from, PathPoint to) {
  static std::vector<uint8_t> seen(kMapCells);
  std::fill(seen.begin(), seen.end(), 0);
  std::deque<PathPoint> queue{from};
  seen[MapCell(from.x, from.y)] = 1;
  int expanded = 0;
  while (!queue.empty()) {
    const PathPoint p = queue.front();
    queue.pop_front();
    ++expanded;
    if (p.x == to.x && p.y == to.y) break;
    for (const auto& d : {PathPoint{-1, 0}, PathPoint{1, 0}, PathPoint{0, -1}, PathPoint{0, 1}}) {
      const int x = p.x + d.x, y = p.y + d.y;
      if (x < 0 || y < 0 || x >= kMapSize || y >= kMapSize) continue;
      const int cell = MapCell(x, y);
      if (seen[cell] || static_cast<uint32_t>(grid.cells[cell]) >= kFreeCellLimit) continue;
      seen[cell] = 1;
      queue.push_back({x, y});
    }
  }
  return expanded;
}

double ReferenceNs(const Scenario& s) {
  MapGrid& grid = g_GroundPathGrid;
  Paint(grid, s.layout);
  constexpr int kRuns = 200;
  const auto t0 = Clock::now();
  int sink = 0;
  // Searches run from the goal to the start; the flood has no goal and covers everything.
  const bool flood = s.goal.x < 0;
  for (int i = 0; i < kRuns; ++i)
    sink += Bfs(grid, flood ? s.start : s.goal, flood ? PathPoint{-1, -1} : s.start);
  benchmark::DoNotOptimize(sink);
  return std::chrono::duration<double, std::nano>(Clock::now() - t0).count() / kRuns;
}

// Runs `search` in the timed loop and reports stamps per call and the ratio to the reference.
template <class Search>
void Measure(benchmark::State& state, const Scenario& s, MapGrid& grid, Search search) {
  const double reference = ReferenceNs(s);
  Paint(g_GroundPathGrid, s.layout);
  Paint(g_GroundTileGrid, s.layout);
  Paint(g_GroundPosGrid, Layout::open);
  uint64_t stamps = 0, found = 0;
  const auto t0 = Clock::now();
  for (auto _ : state) {
    const uint32_t before = grid.counter;
    const auto result = search();
    benchmark::DoNotOptimize(result);
    found += result ? 1 : 0;
    stamps += grid.counter - before;
    // The game rebuilds a grid whose counter passed its limit; so does the bench, untimed.
    if (grid.counter > 0x1F0000) {
      state.PauseTiming();
      Paint(grid, s.layout);
      state.ResumeTiming();
    }
  }
  const double ns =
      std::chrono::duration<double, std::nano>(Clock::now() - t0).count() / state.iterations();
  state.counters["stamps"] = benchmark::Counter(static_cast<double>(stamps) / state.iterations());
  state.counters["vs_bfs"] = benchmark::Counter(ns / reference);
  state.counters["found"] = benchmark::Counter(static_cast<double>(found) / state.iterations());
}

void BM_FindPath(benchmark::State& state) {
  const Scenario& s = kScenarios[state.range(0)];
  CUnitChassis chassis;
  chassis.m_DestX = static_cast<uint32_t>(s.goal.x * 32 + 16);
  chassis.m_DestY = static_cast<uint32_t>(s.goal.y * 32 + 16);
  Measure(state, s, g_GroundPathGrid,
          [&] { return chassis.FindPath(s.start.x * 32 + 16, s.start.y * 32 + 16, 0, false); });
}

void BM_FullFlood(benchmark::State& state) {
  const Scenario& s = kScenarios[0];
  CUnitChassis chassis;
  Measure(state, {Layout::open, s.start, {-1, -1}}, g_GroundTileGrid,
          [&] { return chassis.FloodReachable(s.start.x * 32 + 16, s.start.y * 32 + 16); });
}

void BM_LongDetour(benchmark::State& state) {
  const Scenario& s = kScenarios[4];
  CUnitChassis chassis;
  for (int x = s.start.x; x <= s.goal.x; ++x) chassis.m_LongPath.Add({x, s.start.y});
  Measure(state, s, g_GroundTileGrid,
          [&] { return chassis.FindDetour(s.start.x * 32 + 16, s.start.y * 32 + 16, false); });
}

}  // namespace

BENCHMARK(BM_FindPath)->Name("FindPath/L1_62")->Arg(0);
BENCHMARK(BM_FindPath)->Name("FindPath/L1_64")->Arg(1);
BENCHMARK(BM_FindPath)->Name("FindPath/serpentine_2600")->Arg(2);
BENCHMARK(BM_FindPath)->Name("FindPath/enclosed_goal")->Arg(3);
BENCHMARK(BM_FullFlood)->Name("FloodReachable/full");
BENCHMARK(BM_LongDetour)->Name("FindDetour/long_wall");
