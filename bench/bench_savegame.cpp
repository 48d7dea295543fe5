// Saving and loading a slot on a synthetic level with every object table full (3000 units, 900
// buildings, 1500 bullets, 90 air units), in ms per save or load, with the packed data file's
// size; each is also given as a multiple of the same operation on the level with empty tables
// (vs_empty), measured in the same run.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>

#include "battlefield/air/ufo.h"
#include "filled_world.h"
#include "platform/system/paths.h"
#include "saves/savegame.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kSlot = 1;

// The tables filled (air units too) or left as the level starts them.
void MakeWorld(bool full) {
  bench::FillWorld(full ? 100 : 0);
  if (!full) return;
  for (int side = 0; side < kMaxSides; ++side) {
    for (int i = 0; i < kMaxAirUnits; ++i) {
      auto* ufo = new CUfo;
      ufo->Launch(kKindBomberAttack, 200 + 60 * i, 300 + 400 * side, side);
      RegisterAirUnit(ufo, g_GameTime, 0);
    }
  }
}

void Save() {
  if (!bench::Game().Frame()->SaveGame("Bench", kSlot)) std::abort();
}
void Load() {
  if (!bench::Game().Frame()->LoadGame(kSlot)) std::abort();
}

// Milliseconds of one run of op on the world made, over a few runs.
double MsEach(bool full, void (*op)()) {
  MakeWorld(full);
  Save();
  constexpr int kRuns = 5;
  const Clock::time_point start = Clock::now();
  for (int i = 0; i < kRuns; ++i) op();
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count() / kRuns;
}

void Run(benchmark::State& state, void (*op)()) {
  const double emptyMs = MsEach(false, op);
  MakeWorld(true);
  Save();
  const Clock::time_point start = Clock::now();
  for (auto _ : state) op();
  const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count() /
                    static_cast<double>(state.iterations());
  state.counters["ms"] = ms;
  state.counters["vs_empty"] = emptyMs > 0 ? ms / emptyMs : 0;
  const auto data = platform::ResolvePath(SaveDataPath(kSlot).c_str());
  std::error_code ec;
  state.counters["data_kb"] = data ? std::filesystem::file_size(*data, ec) / 1000.0 : 0;
}

void BM_SaveFullWorld(benchmark::State& state) {
  Run(state, Save);
}
void BM_LoadFullWorld(benchmark::State& state) {
  Run(state, Load);
}

BENCHMARK(BM_SaveFullWorld)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadFullWorld)->Unit(benchmark::kMillisecond);

}  // namespace
