// The searches of the chassis on the 128 x 128 grids: the long path, the local detour toward a
// waypoint, the reachable-area flood that moves a destination, and the approach tile of an
// attack. Every search writes stamps from the grid's counter upward straight into the grid, sees
// a cell as free when its value is below the counter it started from, and moves the counter past
// its stamps when it ends, so no grid is ever cleared between searches. The ground and air forms
// are one implementation run on different grids.
//
// Cells outside the 128 x 128 grid are never free: no search reads, writes or descends into them.
#include <cstdlib>

#include "battlefield/map/map_grids.h"
#include "battlefield/registry/registry.h"
#include "battlefield/units/unit.h"
#include "battlefield/units/unit_chassis.h"

namespace {

using RebuildFn = void (CPlayMap::*)();

// A grid whose counter has passed this is rebuilt before the next search on it.
constexpr uint32_t kRebuildAbove = 0x1FFFFF;
// A waypoint is open when its position-grid value is below this (or the unit's own id).
constexpr uint32_t kWaypointFreeBelow = 0x1FFFFF;
constexpr int kListCapacity = 16384;
// A wave list, or an approach bucket, past these ends its search as a failure; so does a stamp
// past base + kStampLimit.
constexpr int kWaveListLimit = 8192;
constexpr int kBucketLimit = 8000;
constexpr uint32_t kStampLimit = 8000;
// The descent's cut: the long path holds at most this many points.
constexpr int kMaxLongPathSteps = 999;
// The air form of AdjustDestination takes a cell whose value is below this.
constexpr uint32_t kAirDestinationFreeBelow = 70000;

// The buffers of the running search: two wave lists of cell indexes, three approach buckets.
int32_t g_WaveLists[2][kListCapacity];
PathPoint g_Buckets[3][kListCapacity];

// Orthogonal order: left, right, up, down.
constexpr int kOrthogonal[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
// Descent order: the row above, the two beside, the row below.
constexpr int kDescent[8][2] = {{-1, -1}, {0, -1}, {1, -1}, {-1, 0},
                                {1, 0},   {-1, 1}, {0, 1},  {1, 1}};
// Diagonal order of the approach search.
constexpr int kApproachDiagonals[4][2] = {{-1, -1}, {1, -1}, {-1, 1}, {1, 1}};

bool Inside(int x, int y) {
  return x >= 0 && x < kMapSize && y >= 0 && y < kMapSize;
}
bool InsideMap(int x, int y) {
  return Inside(x, y) && x < g_MapWidth && y < g_MapHeight;
}
bool Same(PathPoint a, PathPoint b) {
  return a.x == b.x && a.y == b.y;
}

uint32_t Value(const MapGrid& grid, int x, int y) {
  return static_cast<uint32_t>(grid.cells[MapCell(x, y)]);
}
int32_t& Cell(MapGrid& grid, PathPoint p) {
  return grid.cells[MapCell(p.x, p.y)];
}
bool IsFree(const MapGrid& grid, int x, int y, uint32_t base) {
  return Inside(x, y) && Value(grid, x, y) < base;
}

void RebuildWhenFull(const MapGrid& grid, RebuildFn rebuild) {
  if (grid.counter > kRebuildAbove) (g_Map.*rebuild)();
}

PathPoint TileOf(int x, int y) {
  return {x / 32, y / 32};
}

// Stamps a free cell and appends it to the list; false when the cell is not free.
bool Open(MapGrid& grid, int x, int y, uint32_t base, uint32_t stamp, PathPoint* list, int& count) {
  if (!IsFree(grid, x, y, base) || count >= kListCapacity) return false;
  grid.cells[MapCell(x, y)] = static_cast<int32_t>(stamp);
  list[count++] = {x, y};
  return true;
}

// The wavefront with the diagonal rule, from `start` until `goal` is popped (true). With a fixed
// stamp (the flood) every opened cell gets `s` and the wave runs until it dies out or grows past
// its limit; otherwise stamps grow by one per expanded point and two per list, and the wave fails
// past base + kStampLimit. The lists hold cell indexes (x * 128 + y), so that the neighbours
// are the index plus or minus 128 and 1.
bool Wavefront(MapGrid& grid, uint32_t base, PathPoint start, const PathPoint* goal, uint32_t& s,
               bool fixedStamp) {
  static_assert(kMapSize == 128, "cell indexes are x * 128 + y");
  int32_t* cells = grid.cells;
  const int goalCell = goal ? MapCell(goal->x, goal->y) : -1;
  int current = 0;
  int count = 1;
  g_WaveLists[0][0] = MapCell(start.x, start.y);
  for (;;) {
    int32_t* next = g_WaveLists[current ^ 1];
    int nextCount = 0;
    uint32_t stamp = s;
    // Stamps a free cell and appends it to the next list; false when it is not free.
    auto open = [&](int cell) {
      if (static_cast<uint32_t>(cells[cell]) >= base || nextCount >= kListCapacity) return false;
      cells[cell] = static_cast<int32_t>(stamp);
      next[nextCount++] = cell;
      return true;
    };
    for (int i = 0; i < count; ++i) {
      const int cell = g_WaveLists[current][i];
      if (cell == goalCell) {
        s = stamp;
        return true;
      }
      const int x = cell >> 7, y = cell & 127;
      const bool left = x > 0 && open(cell - 128);
      const bool right = x < 127 && open(cell + 128);
      const bool up = y > 0 && open(cell - 1);
      const bool down = y < 127 && open(cell + 1);
      if (!fixedStamp) ++stamp;
      if (!left && !down && x > 0 && y < 127) open(cell - 128 + 1);
      if (!right && !down && x < 127 && y < 127) open(cell + 128 + 1);
      if (!right && !up && x < 127 && y > 0) open(cell + 128 - 1);
      if (!left && !up && x > 0 && y > 0) open(cell - 128 - 1);
    }
    if (!fixedStamp) stamp += 2;
    s = stamp;
    current ^= 1;
    count = nextCount;
    if (count == 0 || count > kWaveListLimit) return false;
    if (!fixedStamp && s > base + kStampLimit) return false;
  }
}

// One descent step: the neighbour with the lowest value strictly below the best so far
// (starting from the cell's own) and not below base, earlier neighbours winning ties; (0, 0)
// when none qualifies, which every search takes as a failed step.
PathPoint DescentStep(const MapGrid& grid, PathPoint p, uint32_t base) {
  uint32_t best = Value(grid, p.x, p.y);
  PathPoint step{0, 0};
  for (const auto& d : kDescent) {
    const int x = p.x + d[0], y = p.y + d[1];
    if (!Inside(x, y)) continue;
    const uint32_t v = Value(grid, x, y);
    if (v < best && v >= base) {
      best = v;
      step = {x, y};
    }
  }
  return step;
}
bool Failed(PathPoint step) {
  return step.x == 0 && step.y == 0;
}

// The long path over `grid` from the unit's tile to the destination tile.
bool LongPath(CUnitChassis& c, MapGrid& grid, RebuildFn rebuild, int x, int y, int dropLast) {
  c.m_LongPath.RemoveAll();
  RebuildWhenFull(grid, rebuild);
  const uint32_t base = grid.counter;
  const PathPoint start = TileOf(x, y);
  const PathPoint goal = TileOf(static_cast<int>(c.m_DestX), static_cast<int>(c.m_DestY));
  if (!Inside(start.x, start.y) || !Inside(goal.x, goal.y)) return false;
  const int32_t oldGoal = Cell(grid, goal), oldStart = Cell(grid, start);
  Cell(grid, goal) = static_cast<int32_t>(base);
  Cell(grid, start) = 0;
  uint32_t s = base + 2;

  bool found = Wavefront(grid, base, goal, &start, s, false);
  if (found) {
    c.m_LongPath.Add(start);
    PathPoint p = start;
    int steps = 0;
    while (!Same(p, goal)) {
      const PathPoint next = DescentStep(grid, p, base);
      if (Failed(next)) {
        found = false;
        break;
      }
      if (++steps > kMaxLongPathSteps) break;  // a longer way is searched again on re-planning
      c.m_LongPath.Add(next);
      p = next;
    }
    if (steps == 0) found = false;
  }
  if (found) {
    const int keep = c.m_LongPath.GetSize() - (dropLast > 0 ? dropLast : 0);
    c.m_LongPath.SetSize(keep);
  } else {
    c.m_LongPath.RemoveAll();
  }
  Cell(grid, goal) = oldGoal;
  Cell(grid, start) = oldStart;
  grid.counter = s + 3;
  return found;
}

// The grids of a detour: the one it stamps, the one an adjacent waypoint is checked in, and the
// position grid of the waypoint test and the corner rule.
struct DetourGrids {
  MapGrid& search;
  RebuildFn rebuild;
  MapGrid& adjacentCheck;
  MapGrid& pos;
};

enum class DetourResult { found, failed, adjacentTaken };

// The 3 x 3 block of cells around a tile, kept while a search changes some of them.
struct KeptBlock {
  PathPoint centre;
  int32_t values[9];
  void Keep(const MapGrid& grid, PathPoint c) {
    centre = c;
    for (int i = 0; i < 9; ++i) {
      const int x = c.x + i / 3 - 1, y = c.y + i % 3 - 1;
      if (Inside(x, y)) values[i] = grid.cells[MapCell(x, y)];
    }
  }
  void Restore(MapGrid& grid) const {
    for (int i = 0; i < 9; ++i) {
      const int x = centre.x + i / 3 - 1, y = centre.y + i % 3 - 1;
      if (Inside(x, y)) grid.cells[MapCell(x, y)] = values[i];
    }
  }
};

// A unit that stands on one of the two orthogonal neighbours beside a diagonal of U and has
// claimed the other is crossing that corner: the diagonal is closed for this search.
void CloseCrossedCorners(MapGrid& search, const MapGrid& pos, PathPoint u, uint32_t base) {
  for (const auto& d : kApproachDiagonals) {
    const PathPoint diag{u.x + d[0], u.y + d[1]};
    const PathPoint a{u.x + d[0], u.y}, b{u.x, u.y + d[1]};
    if (!Inside(diag.x, diag.y) || !Inside(a.x, a.y) || !Inside(b.x, b.y)) continue;
    const uint32_t searchA = Value(search, a.x, a.y), searchB = Value(search, b.x, b.y);
    if ((searchB == Value(pos, a.x, a.y) && searchB >= base) ||
        (searchA == Value(pos, b.x, b.y) && searchA >= base))
      Cell(search, diag) = kWreckCell;
  }
}

// The next tile from (x, y) toward the waypoint about six tiles ahead on the long path.
DetourResult Detour(const CUnitChassis& c, const DetourGrids& g, int x, int y, PathPoint& out) {
  RebuildWhenFull(g.search, g.rebuild);
  const uint32_t base = g.search.counter;
  int k = c.m_LongPath.GetSize() - 1;
  if (k > kReplanTiles) k = kReplanTiles;
  if (k < 1) return DetourResult::failed;
  const PathPoint w = c.m_LongPath[k];
  const PathPoint u = TileOf(x, y);
  if (Same(w, u) || !Inside(w.x, w.y) || !Inside(u.x, u.y)) return DetourResult::failed;
  const uint32_t waypoint = Value(g.pos, w.x, w.y);
  if (waypoint >= kWaypointFreeBelow && waypoint != c.m_Id) return DetourResult::failed;

  if (std::abs(w.x - u.x) <= 1 && std::abs(w.y - u.y) <= 1) {
    if (Value(g.search, w.x, w.y) < base &&
        Value(g.adjacentCheck, w.x, w.y) < g.adjacentCheck.counter) {
      out = w;
      return DetourResult::found;
    }
    return DetourResult::adjacentTaken;
  }

  KeptBlock keptW, keptU;
  keptW.Keep(g.search, w);
  keptU.Keep(g.search, u);
  CloseCrossedCorners(g.search, g.pos, u, base);
  Cell(g.search, w) = static_cast<int32_t>(base);
  Cell(g.search, u) = 0;
  uint32_t s = base + 2;
  bool found = Wavefront(g.search, base, w, &u, s, false);
  if (found) {
    const PathPoint step = DescentStep(g.search, u, base);
    if (Failed(step))
      found = false;
    else
      out = step;
  }
  keptW.Restore(g.search);
  keptU.Restore(g.search);
  g.search.counter = s + 3;
  return found ? DetourResult::found : DetourResult::failed;
}

// The detour's tile becomes the claimed one; when the tile beside the unit toward its waypoint
// is taken, the unit at (x, y) stops there.
bool Claim(CUnitChassis& c, DetourResult r, PathPoint next, int x, int y) {
  if (r == DetourResult::adjacentTaken) {
    c.m_DestX = static_cast<uint32_t>(x);
    c.m_DestY = static_cast<uint32_t>(y);
  }
  if (r != DetourResult::found) return false;
  c.m_ClaimedX = next.x;
  c.m_ClaimedY = next.y;
  return true;
}

// The same for the reserved next tile; only the air form stops the unit.
bool Reserve(CUnitChassis& c, DetourResult r, PathPoint next, bool stopWhenTaken) {
  if (r == DetourResult::adjacentTaken && stopWhenTaken && c.m_Owner) {
    c.m_DestX = c.m_Owner->m_X;
    c.m_DestY = c.m_Owner->m_Y;
  }
  if (r != DetourResult::found) return false;
  c.m_ReservedNextX = next.x;
  c.m_ReservedNextY = next.y;
  return true;
}

// The first ring cell around the destination tile that is inside the map and accepted.
template <class Accept>
bool MoveDestination(CUnitChassis& c, const MapGrid& grid, Accept accept) {
  const PathPoint dest = TileOf(static_cast<int>(c.m_DestX), static_cast<int>(c.m_DestY));
  const int pairs = g_RingEnd[32] / 2;
  for (int i = 0; i < pairs; ++i) {
    const int x = dest.x + g_RingOffsets[i][0], y = dest.y + g_RingOffsets[i][1];
    if (!InsideMap(x, y) || !accept(Value(grid, x, y))) continue;
    c.m_DestX = static_cast<uint32_t>(x * 32 + 16);
    c.m_DestY = static_cast<uint32_t>(y * 32 + 16);
    return true;
  }
  return false;
}

// The approach search on a position grid: a wavefront from the unit with orthogonal steps of
// cost 1 and diagonal ones of cost 2 until it touches the target tile, then a walk back from
// the target by the attack range.
bool Approach(MapGrid& grid, RebuildFn rebuild, PathPoint unit, ObjectId target, int range,
              int& outX, int& outY) {
  outX = outY = -1;
  RebuildWhenFull(grid, rebuild);
  PathPoint t{-1, -1};
  if (ObjectIdCategory(target) == kCategoryUnit) {
    if (const CUnit* u = FindUnitById(target))
      t = TileOf(static_cast<int>(u->m_X), static_cast<int>(u->m_Y));
  } else if (ObjectIdCategory(target) == kCategoryBuilding) {
    GetBuildingCentreById(target, t.x, t.y);
  }
  if (!InsideMap(t.x, t.y) || !InsideMap(unit.x, unit.y)) return false;

  const uint32_t base = grid.counter;
  const int32_t oldUnit = Cell(grid, unit);
  int32_t block[7][7];
  for (int i = 0; i < 7; ++i)
    for (int j = 0; j < 7; ++j) {
      const int x = t.x + i - 3, y = t.y + j - 3;
      if (!InsideMap(x, y)) continue;
      int32_t& cell = grid.cells[MapCell(x, y)];
      block[i][j] = cell;
      if (static_cast<uint32_t>(cell) == target) cell = 0;  // the target's own cells are entered
    }
  Cell(grid, unit) = static_cast<int32_t>(base);
  uint32_t s = base + 1;
  Cell(grid, t) = kBlockedCell;

  PathPoint* buckets[3] = {g_Buckets[0], g_Buckets[1], g_Buckets[2]};
  int counts[3] = {1, 0, 0};
  buckets[0][0] = unit;
  bool touched = false;
  for (;;) {
    for (int i = 0; i < counts[0] && !touched; ++i) {
      const PathPoint p = buckets[0][i];
      if (std::abs(p.x - t.x) < 2 && std::abs(p.y - t.y) < 2) {
        touched = true;
        break;
      }
      for (const auto& d : kOrthogonal)
        if (InsideMap(p.x + d[0], p.y + d[1]))
          Open(grid, p.x + d[0], p.y + d[1], base, s, buckets[1], counts[1]);
      for (const auto& d : kApproachDiagonals)
        if (InsideMap(p.x + d[0], p.y + d[1]))
          Open(grid, p.x + d[0], p.y + d[1], base, s + 1, buckets[2], counts[2]);
    }
    if (touched) break;
    ++s;
    if (counts[1] > kBucketLimit || s > base + kStampLimit || (counts[1] == 0 && counts[2] == 0))
      break;
    PathPoint* emptied = buckets[0];
    buckets[0] = buckets[1];
    buckets[1] = buckets[2];
    buckets[2] = emptied;
    counts[0] = counts[1];
    counts[1] = counts[2];
    counts[2] = 0;
  }

  bool found = touched;
  PathPoint p = t;
  if (found) {
    for (int step = 0; step < (range > 1 ? range : 1) && !Same(p, unit); ++step) {
      const PathPoint next = DescentStep(grid, p, base);
      if (Failed(next)) {
        found = false;
        break;
      }
      p = next;
    }
  }
  Cell(grid, unit) = oldUnit;
  for (int i = 0; i < 7; ++i)
    for (int j = 0; j < 7; ++j)
      if (InsideMap(t.x + i - 3, t.y + j - 3))
        grid.cells[MapCell(t.x + i - 3, t.y + j - 3)] = block[i][j];
  grid.counter = s + 2;
  if (!found) return false;
  outX = p.x;
  outY = p.y;
  return true;
}

}  // namespace

bool CUnitChassis::FindPath(int x, int y, int dropLast, bool flying) {
  if (flying) return FindPathAir(x, y, dropLast);
  return LongPath(*this, g_GroundPathGrid, &CPlayMap::BuildGroundPathGrid, x, y, dropLast);
}

bool CUnitChassis::FindPathAir(int x, int y, int dropLast) {
  return LongPath(*this, g_AirPosGrid, &CPlayMap::BuildAirPosGrid, x, y, dropLast);
}

bool CUnitChassis::FindDetour(int x, int y, bool flying) {
  if (flying) return FindDetourAir(x, y);
  PathPoint next{};
  const DetourResult r = Detour(
      *this, {g_GroundTileGrid, &CPlayMap::BuildGroundTileGrid, g_GroundPosGrid, g_GroundPosGrid},
      x, y, next);
  return Claim(*this, r, next, x, y);
}

bool CUnitChassis::FindDetourAir(int x, int y) {
  PathPoint next{};
  const DetourResult r = Detour(
      *this, {g_AirTileGrid, &CPlayMap::BuildAirTileGrid, g_AirPosGrid, g_AirPosGrid}, x, y, next);
  return Claim(*this, r, next, x, y);
}

bool CUnitChassis::FindDetourReserved(int x, int y, bool flying) {
  if (flying) return FindDetourReservedAir(x, y);
  PathPoint next{};
  const DetourResult r = Detour(
      *this,
      {g_GroundNextTileGrid, &CPlayMap::BuildGroundNextTileGrid, g_GroundTileGrid, g_GroundPosGrid},
      x, y, next);
  return Reserve(*this, r, next, false);
}

bool CUnitChassis::FindDetourReservedAir(int x, int y) {
  PathPoint next{};
  const DetourResult r = Detour(
      *this, {g_AirNextTileGrid, &CPlayMap::BuildAirNextTileGrid, g_AirTileGrid, g_AirPosGrid}, x,
      y, next);
  return Reserve(*this, r, next, true);
}

bool CUnitChassis::AdjustDestination(int x, int y) {
  if (m_Owner && m_Owner->m_Flying) return AdjustDestinationAir();
  const uint32_t label = static_cast<uint32_t>(FloodReachable(x, y));
  const uint32_t own = m_Id;
  return MoveDestination(*this, g_GroundTileGrid,
                         [&](uint32_t v) { return v == own || v == label; });
}

bool CUnitChassis::AdjustDestinationAir() {
  const uint32_t own = m_Id;
  return MoveDestination(*this, g_AirTileGrid,
                         [&](uint32_t v) { return v == own || v < kAirDestinationFreeBelow; });
}

int32_t CUnitChassis::FloodReachable(int x, int y) {
  RebuildWhenFull(g_GroundTileGrid, &CPlayMap::BuildGroundTileGrid);
  const uint32_t base = g_GroundTileGrid.counter;
  uint32_t label = base + 1;
  const PathPoint start = TileOf(x, y);
  if (Inside(start.x, start.y)) Wavefront(g_GroundTileGrid, base, start, nullptr, label, true);
  g_GroundTileGrid.counter = base + 4;
  return static_cast<int32_t>(base + 1);
}

bool CUnitChassis::FindApproachTile(int tileX, int tileY, ObjectId targetId, int range, int& outX,
                                    int& outY) {
  if (ObjectIdKind(targetId) == 4)
    return FindApproachTileAir(tileX, tileY, targetId, range, outX, outY);
  return Approach(g_GroundPosGrid, &CPlayMap::BuildGroundPosGrid, {tileX, tileY}, targetId, range,
                  outX, outY);
}

bool CUnitChassis::FindApproachTileAir(int tileX, int tileY, ObjectId targetId, int range,
                                       int& outX, int& outY) {
  return Approach(g_AirPosGrid, &CPlayMap::BuildAirPosGrid, {tileX, tileY}, targetId, range, outX,
                  outY);
}
