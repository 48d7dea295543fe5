/*
 * Copies two map layers into ground and air occupancy grids, then writes units over all but the
 * ground path grid, so each build replaces the grid's old contents. Separately, BuildCircleTables
 * lists tile offsets ring by ring outwards from a centre, with edge masks for the smaller rings.
 * RevealArea walks those offsets backwards to clear shroud bits and logs the changed cells, so the
 * tables must be built first.
 */
#include "battlefield/map/map_grids.h"

#include <cstring>

#include "battlefield/buildings/building.h"
#include "battlefield/registry/registry.h"
#include "battlefield/units/unit.h"

MapGrid g_GroundPathGrid;
MapGrid g_GroundPosGrid;
MapGrid g_GroundTileGrid;
MapGrid g_GroundNextTileGrid;
MapGrid g_AirPosGrid;
MapGrid g_AirTileGrid;
MapGrid g_AirNextTileGrid;

int16_t g_NeighbourOffsets[8][2];
int16_t g_RingOffsets[kRingPairs][2];
int32_t g_RingEnd[kRingCount];
std::vector<uint8_t> g_RevealMasks[kRevealMaskCount];
std::vector<FogCell> g_FogChangedCells[2];
int g_FogListIndex = 0;

namespace {

void CopyLayer(MapGrid& grid, const int32_t* layer) {
  std::memcpy(grid.cells, layer, sizeof grid.cells);
  // The copy wipes the stamps left by earlier searches, so the counter can start again.
  grid.counter = 1;
}

void Put(MapGrid& grid, int x, int y, int32_t value) {
  // Off-map cells are dropped; on the map, a later unit overwrites an earlier one in the same
  // cell.
  if (x < 0 || x >= kMapSize || y < 0 || y >= kMapSize) return;
  grid.cells[MapCell(x, y)] = value;
}

enum class Cell { pixel, tile, nextTile };

// Writes every unit of every side, in side and slot order, that flies or not as asked.
void WriteUnits(MapGrid& grid, bool flying, Cell cell, bool idEvenWhenDying) {
  for (int side = 0; side < kMaxSides; ++side) {
    for (int i = 0; i < g_UnitCount[side]; ++i) {
      const CUnit* u = g_Units[side][i];
      // The tile cases below read the chassis, so a unit without one is left out of every grid.
      if (!u || !u->m_Chassis || u->m_Flying != flying) continue;
      const int32_t value =
          u->m_Dying && !idEvenWhenDying ? kWreckCell : static_cast<int32_t>(u->m_Id);
      switch (cell) {
        case Cell::pixel:
          Put(grid, static_cast<int>(u->m_X / 32), static_cast<int>(u->m_Y / 32), value);
          break;
        case Cell::tile:
          Put(grid, u->m_Chassis->m_ClaimedX, u->m_Chassis->m_ClaimedY, value);
          break;
        case Cell::nextTile:
          Put(grid, u->m_Chassis->m_ReservedNextX, u->m_Chassis->m_ReservedNextY, value);
          break;
      }
    }
  }
}

// The eight corners of the octagon max(|dx|, |dy|) <= a, |dx| + |dy| <= b, clockwise.
void OctagonCorners(int a, int b, int corners[8][2]) {
  const int c = b - a;
  const int v[8][2] = {{c, -a}, {a, -c}, {a, c}, {c, a}, {-c, a}, {-a, c}, {-a, -c}, {-c, -a}};
  std::memcpy(corners, v, sizeof v);
}

int Sign(int v) {
  return (v > 0) - (v < 0);
}

}  // namespace

// Units are not written here, so a search on this grid sees only what the layer holds.
void CPlayMap::BuildGroundPathGrid() {
  for (int side = 0; side < kMaxSides; ++side)
    for (int i = 0; i < g_BuildingCount[side]; ++i)
      if (const CBuilding* b = g_Buildings[side][i]) b->MarkOccupied();
  CopyLayer(g_GroundPathGrid, m_LayerA);
}

void CPlayMap::BuildGroundPosGrid() {
  CopyLayer(g_GroundPosGrid, m_LayerA);
  WriteUnits(g_GroundPosGrid, false, Cell::pixel, false);
}

void CPlayMap::BuildGroundTileGrid() {
  CopyLayer(g_GroundTileGrid, m_LayerA);
  WriteUnits(g_GroundTileGrid, false, Cell::tile, false);
}

void CPlayMap::BuildGroundNextTileGrid() {
  CopyLayer(g_GroundNextTileGrid, m_LayerA);
  WriteUnits(g_GroundNextTileGrid, false, Cell::nextTile, false);
}

// A dying flyer keeps its id in this grid, where the other unit grids show kWreckCell.
void CPlayMap::BuildAirPosGrid() {
  CopyLayer(g_AirPosGrid, m_LayerB);
  WriteUnits(g_AirPosGrid, true, Cell::pixel, true);
}

void CPlayMap::BuildAirTileGrid() {
  CopyLayer(g_AirTileGrid, m_LayerB);
  WriteUnits(g_AirTileGrid, true, Cell::tile, false);
}

void CPlayMap::BuildAirNextTileGrid() {
  CopyLayer(g_AirNextTileGrid, m_LayerB);
  WriteUnits(g_AirNextTileGrid, true, Cell::nextTile, false);
}

// The path grid goes first because its MarkOccupied calls must precede the other copies of
// m_LayerA.
void CPlayMap::BuildAllGrids() {
  BuildGroundPathGrid();
  BuildGroundPosGrid();
  BuildGroundTileGrid();
  BuildGroundNextTileGrid();
  BuildAirPosGrid();
  BuildAirTileGrid();
  BuildAirNextTileGrid();
}

// Grows an octagon from the centre in 145 steps and appends the cells each outline adds. It ends
// at a = 97, b = 145, which fills exactly kRingPairs offsets and the last entry of g_RingEnd.
bool BuildCircleTables() {
  static constexpr int16_t kNeighbours[8][2] = {{-1, 0},  {1, 0},  {0, -1}, {0, 1},
                                                {-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
  std::memcpy(g_NeighbourOffsets, kNeighbours, sizeof kNeighbours);
  // First and later mask byte of a cell on each side of the walk, V1-V2 first.
  static constexpr uint8_t kSideMasks[8][2] = {{199, 135}, {143, 15},  {31, 30},   {62, 60},
                                               {124, 120}, {248, 240}, {241, 225}, {227, 195}};
  constexpr int kReach = 200;  // the walk never leaves |d| <= 145
  std::vector<uint8_t> seen((2 * kReach + 1) * (2 * kReach + 1), 0);
  auto mark = [&](int dx, int dy) -> bool {
    uint8_t& s = seen[(dx + kReach) * (2 * kReach + 1) + dy + kReach];
    if (s) return false;
    s = 1;
    return true;
  };

  int pairs = 0;
  g_RingOffsets[pairs][0] = g_RingOffsets[pairs][1] = 0;
  ++pairs;
  mark(0, 0);
  g_RingEnd[0] = 2;
  for (auto& mask : g_RevealMasks) mask.clear();

  int a = 0, b = 0, state = 2, ring = 1;
  for (int step = 0; step < 145; ++step) {
    if (state == 4) {
      ++b;
    } else {
      ++a;
      ++b;
    }
    const bool noting = state != 4;
    std::vector<uint8_t> noted;
    int corners[8][2];
    OctagonCorners(a, b, corners);
    for (int side = 0; side < 8; ++side) {
      int x = corners[side][0], y = corners[side][1];
      const int ex = corners[(side + 1) % 8][0], ey = corners[(side + 1) % 8][1];
      const int sx = Sign(ex - x), sy = Sign(ey - y);
      bool first = true;
      // The end corner is left to the next side, so a side of zero length adds nothing.
      while (x != ex || y != ey) {
        if (mark(x, y) && pairs < kRingPairs) {
          g_RingOffsets[pairs][0] = static_cast<int16_t>(x);
          g_RingOffsets[pairs][1] = static_cast<int16_t>(y);
          ++pairs;
          if (noting) noted.push_back(kSideMasks[side][first ? 0 : 1]);
        }
        first = false;
        x += sx;
        y += sy;
      }
    }
    // Cells of a step in state 4 get no ring end or masks of their own and fall into the next
    // ring. Ring 3 thus has 24 cells, but masks only for its outer 16.
    if (noting) {
      if (ring < kRingCount) g_RingEnd[ring] = pairs * 2;
      // Stored in reverse because RevealArea starts at the last pair of the ring.
      if (ring < 20) g_RevealMasks[ring].assign(noted.rbegin(), noted.rend());
      ++ring;
    }
    // b grows on every step but a on only two of three, which keeps the shape near a circle.
    state = state == 2 ? 3 : state == 3 ? 4 : 2;
  }
  g_RevealMasks[1] = {249, 126, 159, 231};
  g_RevealMasks[2] = {225, 249, 120, 126, 30, 159, 135, 231};
  g_RevealMasks[0].clear();
  return true;
}

void RevealArea(int x, int y, int radius) {
  // Only rings with a mask list exist for revealing; larger radii clear as far as ring 29.
  if (radius > kRevealMaskCount - 1) radius = kRevealMaskCount - 1;
  if (radius < 0) radius = 0;
  const std::vector<uint8_t>& mask = g_RevealMasks[radius];
  std::vector<FogCell>& changes = g_FogChangedCells[g_FogListIndex & 1];
  int k = 0;
  // k advances even for cells skipped off the map, which keeps masks and offsets in step. With
  // radius 1 at (10, 10), i runs from 4 to 0 and the first cell, (9, 10), takes mask 249.
  for (int i = g_RingEnd[radius] / 2 - 1; i >= 0; --i, ++k) {
    const int cx = x + g_RingOffsets[i][0], cy = y + g_RingOffsets[i][1];
    if (cx < 0 || cx >= kMapSize || cy < 0 || cy >= kMapSize) continue;
    // Cells past the end of the mask list are inside the soft edge and lose all their bits.
    const uint8_t m = k < static_cast<int>(mask.size()) ? mask[k] : 0;
    uint8_t& shroud = g_Map.m_LayerC[MapCell(cx, cy)];
    // The AND can only remove bits, so overlapping reveals never bring shroud back.
    const uint8_t after = shroud & m;
    if (after != shroud) {
      shroud = after;
      changes.push_back({cx, cy});
    }
  }
}
