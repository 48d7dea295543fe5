#include <algorithm>
#include <iterator>
#include <vector>

#include "battlefield/ai/computer_player.h"
#include "battlefield/map/map_grids.h"
#include "battlefield/registry/registry.h"
#include "battlefield/units/unit.h"
#include "battlefield/units/unit_chassis.h"

namespace {

// Cell indexes that units may weight: own units up to 480, enemy units only up to 256.
constexpr int kOwnWeightLast = 480;
constexpr int kEnemyWeightLast = 256;
// Cells searched for the best weight, and the weight that makes a strike worth it.
constexpr int kStrikeCellsSearched = 480;
constexpr int kStrikeMinWeight = 9;
constexpr int kStrikeCellSize = 128;

// Flood limits: a frontier of more points, or more frontiers, end the scan. A frontier holds at
// most kFrontierCapacity points; further points are dropped, which changes nothing since such a
// frontier ends the scan anyway.
constexpr size_t kFrontierLimit = 8000;
constexpr uint32_t kFrontierRounds = 8000;
constexpr size_t kFrontierCapacity = 16384;
// The scan rebuilds the position grid before its stamps could reach the identifier range.
constexpr uint32_t kStampRebuildAbove = 0x1FFFFF;

bool OnDestination(const CUnit& u) {
  return u.m_Chassis && u.m_X == u.m_Chassis->m_DestX && u.m_Y == u.m_Chassis->m_DestY;
}

void AddWeight(int cell, int weight, int last) {
  if (cell >= 0 && cell <= last) g_AiStrikeGrid[cell] += weight;
}

// A unit weights its cell by 3w, the cells left and right of it by 2w and those above and
// below by w.
void WeightUnit(const CUnit& u, int w, int last) {
  const int i = static_cast<int>(u.m_Y / kStrikeCellSize) * kAiStrikeGridRow +
                static_cast<int>(u.m_X / kStrikeCellSize);
  AddWeight(i, 3 * w, last);
  AddWeight(i + 1, 2 * w, last);
  AddWeight(i - 1, 2 * w, last);
  AddWeight(i + kAiStrikeGridRow, w, last);
  AddWeight(i - kAiStrikeGridRow, w, last);
}

void ClearStrikeGrid() {
  std::fill(std::begin(g_AiStrikeGrid), std::end(g_AiStrikeGrid), 0);
}

struct FloodPoint {
  int x, y;
};

bool InsideMap(int x, int y) {
  return x >= 0 && y >= 0 && x < g_MapWidth && y < g_MapHeight && x < kMapSize && y < kMapSize;
}

}  // namespace

bool FindAirStrikeTarget(int& x, int& y, int side) {
  // An enemy Rogon Bomb at rest is struck first.
  for (int s = 0; s < kMaxSides; ++s) {
    if (s == side) continue;
    for (int i = 0; i < g_UnitCount[s]; ++i) {
      const CUnit* u = g_Units[s][i];
      if (u && u->m_Type == kKindRogonBomb && OnDestination(*u)) {
        x = static_cast<int>(u->m_X);
        y = static_cast<int>(u->m_Y);
        return true;
      }
    }
  }

  ClearStrikeGrid();
  for (int s = 0; s < kMaxSides; ++s) {
    for (int i = 0; i < g_UnitCount[s]; ++i) {
      const CUnit* u = g_Units[s][i];
      if (!u || u->m_Type == kKindAdvancer) continue;
      if (s == side) {
        WeightUnit(*u, -1, kOwnWeightLast);
      } else {
        const bool restingWalker =
            u->m_Type >= kKindKodiak && u->m_Type <= kKindAchilles && OnDestination(*u);
        WeightUnit(*u, restingWalker ? 2 : 1, kEnemyWeightLast);
      }
    }
  }
  // The best weight is kept at full width: a crowd of 128 or more in one cell stays the best.
  int best = -1, bestWeight = 0;
  for (int i = 0; i < kStrikeCellsSearched; ++i) {
    if (g_AiStrikeGrid[i] > bestWeight) {
      best = i;
      bestWeight = g_AiStrikeGrid[i];
    }
  }
  ClearStrikeGrid();
  if (best < 0 || bestWeight < kStrikeMinWeight) return false;
  x = best % kAiStrikeGridRow * kStrikeCellSize + kStrikeCellSize / 2;
  y = best / kAiStrikeGridRow * kStrikeCellSize + kStrikeCellSize / 2;
  return true;
}

void ScanReachableEnemies(int x, int y, int side, ObjectId& unitId, ObjectId& buildingId,
                          ObjectId& sentryId) {
  unitId = buildingId = sentryId = 0;
  MapGrid& grid = g_GroundPosGrid;
  if (grid.counter > kStampRebuildAbove) g_Map.BuildGroundPosGrid();
  const int startX = x / 32, startY = y / 32;
  if (x < 0 || y < 0 || !InsideMap(startX, startY)) return;
  const uint32_t c = grid.counter;
  int32_t& startCell = grid.cells[MapCell(startX, startY)];
  const int32_t remembered = startCell;
  // The start is free ground even under the scanning unit.
  startCell = static_cast<int32_t>(c);
  uint32_t s = c + 1;

  static std::vector<FloodPoint> frontier, next;
  frontier.clear();
  next.clear();
  frontier.reserve(kFrontierCapacity);
  next.reserve(kFrontierCapacity);
  frontier.push_back({startX, startY});
  while (true) {
    for (const FloodPoint p : frontier) {
      const int32_t cell = grid.cells[MapCell(p.x, p.y)];
      if (HoldsObjectId(cell)) {
        const ObjectId id = static_cast<ObjectId>(cell);
        if (ObjectIdSide(id) == side) continue;
        if (ObjectIdCategory(id) == kCategoryUnit) {
          if (unitId == 0) unitId = id;
        } else if (ObjectIdKind(id) == 3 || ObjectIdKind(id) == 6) {
          if (sentryId == 0) sentryId = id;
        } else if (buildingId == 0) {
          buildingId = id;
        }
        continue;
      }
      const FloodPoint around[4] = {{p.x - 1, p.y}, {p.x + 1, p.y}, {p.x, p.y - 1}, {p.x, p.y + 1}};
      for (const FloodPoint n : around) {
        if (!InsideMap(n.x, n.y) || next.size() >= kFrontierCapacity) continue;
        int32_t& value = grid.cells[MapCell(n.x, n.y)];
        if (value == kWreckCell) continue;
        if (static_cast<uint32_t>(value) < c) {
          value = static_cast<int32_t>(s);
          next.push_back(n);
        } else if (HoldsObjectId(value)) {
          // Not stamped: an occupant can be reached from several sides.
          next.push_back(n);
        }
      }
    }
    ++s;
    if (next.empty() || next.size() > kFrontierLimit || s > c + kFrontierRounds) break;
    std::swap(frontier, next);
    next.clear();
  }
  startCell = remembered;
  grid.counter = s + 2;
}
