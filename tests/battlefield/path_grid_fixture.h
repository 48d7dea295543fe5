// Grids drawn as pictures for the path-finding and movement tests, and the checks that every
// search leaves its grid clean.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "battlefield/map/map_grids.h"
#include "battlefield/units/unit_chassis.h"
#include "battlefield_fixture.h"

namespace pathtest {

constexpr int32_t kOtherUnit = 0x480123;  // an id that is nobody's in these tests

// A picture of grid cells, one string per row, placed with its top-left at (ox, oy): '#'
// blocked, 'w' a wreck, 'u' another unit's id, anything else free. Cells outside the picture
// are blocked when `blockOutside`, else free. Letters A-Z are returned by position.
inline std::map<char, PathPoint> Paint(MapGrid& grid, const std::vector<std::string>& rows,
                                       int ox = 1, int oy = 1, bool blockOutside = true) {
  for (int32_t& cell : grid.cells) cell = blockOutside ? kBlockedCell : 0;
  grid.counter = 1;
  std::map<char, PathPoint> marks;
  for (int y = 0; y < static_cast<int>(rows.size()); ++y)
    for (int x = 0; x < static_cast<int>(rows[y].size()); ++x) {
      const char ch = rows[y][x];
      int32_t& cell = grid.cells[MapCell(ox + x, oy + y)];
      cell = ch == '#' ? kBlockedCell : ch == 'w' ? kWreckCell : ch == 'u' ? kOtherUnit : 0;
      if (ch >= 'A' && ch <= 'Z') marks[ch] = {ox + x, oy + y};
    }
  return marks;
}

// The picture again with the path's cells as '*' (letters stay).
inline std::vector<std::string> Trace(std::vector<std::string> rows, const CArray<PathPoint>& path,
                                      int ox = 1, int oy = 1) {
  for (const PathPoint& p : path) {
    char& ch = rows.at(p.y - oy).at(p.x - ox);
    if (ch < 'A' || ch > 'Z') ch = '*';
  }
  return rows;
}

inline int Centre(int tile) {
  return tile * 32 + 16;
}

// A copy of a grid before a search, and the check that the search left it clean: every cell
// holds its old value or, where it was free, a stamp of this search below the new counter.
struct GridSnapshot {
  explicit GridSnapshot(const MapGrid& g) : grid(g), base(g.counter) {
    std::memcpy(cells, g.cells, sizeof cells);
  }
  ::testing::AssertionResult Clean() const {
    if (grid.counter < base) return ::testing::AssertionFailure() << "counter went back";
    for (int i = 0; i < kMapCells; ++i) {
      const uint32_t before = static_cast<uint32_t>(cells[i]);
      const uint32_t now = static_cast<uint32_t>(grid.cells[i]);
      if (now == before) continue;
      if (before < base && now >= base && now < grid.counter) continue;
      return ::testing::AssertionFailure()
             << "cell (" << i / kMapSize << ", " << i % kMapSize << ") was " << before << ", is "
             << now << ", base " << base << ", counter " << grid.counter;
    }
    return ::testing::AssertionSuccess();
  }
  ::testing::AssertionResult Unchanged() const {
    if (std::memcmp(cells, grid.cells, sizeof cells) != 0 || grid.counter != base)
      return ::testing::AssertionFailure() << "grid changed";
    return ::testing::AssertionSuccess();
  }
  const MapGrid& grid;
  uint32_t base;
  int32_t cells[kMapCells];
};

// A deterministic maze generator for property tests: blocked cells with the given percentage,
// the border always blocked.
struct MazeRandom {
  uint32_t state;
  uint32_t Next(uint32_t bound) {
    state = state * 1664525u + 1013904223u;
    return (state >> 8) % bound;
  }
};
inline void RandomMaze(MapGrid& grid, uint32_t seed, int blockedPercent) {
  MazeRandom r{seed};
  for (int x = 0; x < kMapSize; ++x)
    for (int y = 0; y < kMapSize; ++y) {
      const bool border = x == 0 || y == 0 || x == kMapSize - 1 || y == kMapSize - 1;
      grid.cells[MapCell(x, y)] =
          border || static_cast<int>(r.Next(100)) < blockedPercent ? kBlockedCell : 0;
    }
  grid.counter = 1;
}

}  // namespace pathtest
