// The four target searches of turrets: three ring scans over a position grid and the pixel
// band of the air scan.
#include "battlefield/units/scanners.h"

#include "app/numeric.h"
#include "battlefield/air/ufo.h"
#include "battlefield/map/map_grids.h"
#include "battlefield/map/play_map.h"
#include "battlefield/registry/registry.h"

namespace {

constexpr int kSentryKindBits = 3, kAASentryKindBits = 6, kAntiAirKindBits = 5;
constexpr int kAirRingPixels = 50;

bool InsideMap(int x, int y) {
  return x >= 0 && y >= 0 && x < g_MapWidth && y < g_MapHeight && x < kMapSize && y < kMapSize;
}

// Calls visit(id) for the occupant of every map cell of the rings (rangeMin, rangeMax] around
// the tile of (x, y) in the grid; with range max 1 the eight neighbours instead.
template <class Visit>
void WalkRings(const MapGrid& grid, int x, int y, int rangeMin, int rangeMax, Visit&& visit) {
  const int tileX = x / 32, tileY = y / 32;
  auto cell = [&](int dx, int dy) {
    const int cx = tileX + dx, cy = tileY + dy;
    if (!InsideMap(cx, cy)) return false;
    return visit(static_cast<ObjectId>(grid.cells[MapCell(cx, cy)]));
  };
  if (rangeMax == 1) {
    // The whole table: starting it at the end of ring range min would skip a neighbour.
    for (const auto& n : g_NeighbourOffsets)
      if (cell(n[0], n[1])) return;
    return;
  }
  if (rangeMin < 0) rangeMin = 0;
  if (rangeMax >= kRingCount) rangeMax = kRingCount - 1;
  if (rangeMax <= rangeMin) return;
  for (int i = g_RingEnd[rangeMin] / 2; i < g_RingEnd[rangeMax] / 2; ++i)
    if (cell(g_RingOffsets[i][0], g_RingOffsets[i][1])) return;
}

// Whether the id names a live object that the scan may consider: other sides only, the
// ordered target counting as neutral.
bool LiveOpponent(ObjectId id, ObjectId ordered, int side) {
  ObjectId checked = id;
  if (!ValidateObjectId(checked)) return false;
  return id == ordered || ObjectIdSide(id) != side;
}

void AddOnce(CArray<ObjectId>& list, ObjectId id) {
  for (ObjectId listed : list)
    if (listed == id) return;
  list.Add(id);
}

bool Listed(const CArray<ObjectId>& list, ObjectId id) {
  for (ObjectId listed : list)
    if (listed == id) return true;
  return false;
}

// The choice of the unit-only scans after the walk: the ordered target was not met; the
// previous target when still listed, else the first listed unit, else none.
void ChooseUnit(ObjectId& turretTarget) {
  if (turretTarget != 0 && Listed(g_ScanUnits, turretTarget)) return;
  turretTarget = g_ScanUnits.GetSize() > 0 ? g_ScanUnits[0] : 0;
}

// A ring scan that lists the units of the grid for which accept(id) holds.
template <class Accept>
void ScanUnitsOnly(const MapGrid& grid, int x, int y, ObjectId ordered, ObjectId& turretTarget,
                   int rangeMin, int rangeMax, int side, Accept&& accept) {
  g_ScanUnits.RemoveAll();
  g_ScanBuildings.RemoveAll();
  bool orderedFound = false;
  WalkRings(grid, x, y, rangeMin, rangeMax, [&](ObjectId id) {
    if (ObjectIdCategory(id) != kCategoryUnit || !accept(id) || !LiveOpponent(id, ordered, side))
      return false;
    AddOnce(g_ScanUnits, id);
    orderedFound = id == ordered;
    return orderedFound;
  });
  if (orderedFound)
    turretTarget = ordered;
  else
    ChooseUnit(turretTarget);
}

}  // namespace

void ScanGroundTargets(int x, int y, ObjectId orderedTarget, ObjectId& turretTarget, int rangeMin,
                       int rangeMax, int side) {
  g_ScanUnits.RemoveAll();
  g_ScanBuildings.RemoveAll();
  bool orderedFound = false;
  WalkRings(g_GroundPosGrid, x, y, rangeMin, rangeMax, [&](ObjectId id) {
    if (!LiveOpponent(id, orderedTarget, side)) return false;
    if (ObjectIdCategory(id) == kCategoryBuilding) {
      if (IsBuildingDestroyed(id)) return false;
      AddOnce(g_ScanBuildings, id);
    } else {
      AddOnce(g_ScanUnits, id);
    }
    orderedFound = id == orderedTarget;
    return orderedFound;
  });
  if (orderedFound) {
    turretTarget = orderedTarget;
    return;
  }
  if (turretTarget != 0 &&
      (Listed(g_ScanUnits, turretTarget) || Listed(g_ScanBuildings, turretTarget)))
    return;
  if (g_ScanUnits.GetSize() > 0) {
    turretTarget = g_ScanUnits[0];
    return;
  }
  for (ObjectId id : g_ScanBuildings) {
    const int bits = ObjectIdKind(id);
    if (bits == kSentryKindBits || bits == kAASentryKindBits) {
      turretTarget = id;
      return;
    }
  }
  turretTarget = g_ScanBuildings.GetSize() > 0 ? g_ScanBuildings[0] : 0;
}

void ScanAirTargets(int x, int y, ObjectId& orderedTarget, ObjectId& turretTarget, int rangeMin,
                    int rangeMax, int side) {
  const int low = rangeMin * kAirRingPixels, high = rangeMax * kAirRingPixels;
  ObjectId best = 0;
  int bestDistance = 0;
  for (int s = 0; s < kMaxSides; ++s) {
    if (s == side) continue;
    const int count = g_AirUnitCount[s] < kMaxAirUnits ? g_AirUnitCount[s] : kMaxAirUnits;
    for (int i = 0; i < count; ++i) {
      const CUfo* ufo = g_AirUnits[s][i];
      if (!ufo || ufo->m_HitPoints <= 0 || ufo->m_Kind == kKindFighterAssault) continue;
      if (ufo->m_Id == orderedTarget) {
        const int d = Distance(x, y, ufo->m_X + ufo->m_XOffset, ufo->m_Y);
        if (d > low && d < high) {
          turretTarget = orderedTarget;
          return;
        }
      }
      // The ground plane: the altitude does not count.
      const int d = Distance(x, y, ufo->m_X, ufo->m_Y);
      if (best == 0 || d <= bestDistance) {
        best = ufo->m_Id;
        bestDistance = d;
      }
    }
  }
  if (best != 0 && bestDistance >= low && bestDistance <= high) {
    orderedTarget = turretTarget = best;
    return;
  }
  orderedTarget = turretTarget = 0;
}

void ScanFlyingUnitTargets(int x, int y, ObjectId orderedTarget, ObjectId& turretTarget,
                           int rangeMin, int rangeMax, int side) {
  ScanUnitsOnly(g_AirPosGrid, x, y, orderedTarget, turretTarget, rangeMin, rangeMax, side,
                [](ObjectId) { return true; });
}

void ScanAntiAirTargets(int x, int y, ObjectId orderedTarget, ObjectId& turretTarget, int rangeMin,
                        int rangeMax, int side) {
  ScanUnitsOnly(g_GroundPosGrid, x, y, orderedTarget, turretTarget, rangeMin, rangeMax, side,
                [](ObjectId id) { return ObjectIdKind(id) == kAntiAirKindBits; });
}
