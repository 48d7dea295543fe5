#include "battlefield/buildings/building.h"

#include <cstring>

#include "battlefield/map/play_map.h"

KORVANTH_IMPLEMENT_SERIAL(CBuilding, 1)

namespace {

constexpr int kNo = -1;

}  // namespace

const BuildingKindRow kBuildingKindTable[kBuildingKinds] = {
    {kKindHeadquarters,
     0,
     4,
     4,
     "----oooooooooooo",
     0,
     64,
     48,
     6000,
     kNo,
     kNo,
     kNo,
     kNo,
     kNo,
     kNo,
     13536,
     144,
     0,
     {0, 1, 2, 3, 4, 5, 6, 7},
     false},
    {kKindLightFactory,
     1,
     3,
     3,
     "---ooooo-",
     1,
     48,
     48,
     2,
     1,
     1,
     3,
     3,
     kNo,
     kNo,
     13536,
     144,
     7,
     {0, 1, 2, 3, 15, 16, 17, 18},
     false},
    {kKindMediumFactory,
     2,
     5,
     4,
     "-----oooooooooooooo-",
     2,
     79,
     44,
     2,
     2,
     1,
     4,
     3,
     1,
     0,
     13536,
     144,
     0,
     {0, 1, 2, 3, 15, 16, 17, 18},
     false},
    {kKindHeavyFactory,
     3,
     5,
     4,
     "-----oooooooooooooo-",
     3,
     80,
     48,
     2,
     2,
     1,
     4,
     3,
     1,
     0,
     13536,
     144,
     0,
     {0, 1, 2, 3, 15, 16, 17, 18},
     false},
    {kKindAirNavigator,
     4,
     3,
     4,
     "---ooooooooo",
     5,
     48,
     51,
     6,
     kNo,
     kNo,
     kNo,
     kNo,
     kNo,
     kNo,
     13536,
     144,
     7,
     {0, 1, 2, 3, 25, 26, 27, 28},
     true},
    {kKindGoldMine,
     5,
     3,
     3,
     "---oooooo",
     6,
     48,
     37,
     6,
     kNo,
     kNo,
     kNo,
     kNo,
     kNo,
     kNo,
     13536,
     144,
     7,
     {0, 1, 2, 3, 15, 16, 17, 18},
     false},
    {kKindResearchLab,
     6,
     3,
     3,
     "ooooooooo",
     7,
     48,
     39,
     4,
     kNo,
     kNo,
     kNo,
     kNo,
     kNo,
     kNo,
     13536,
     144,
     7,
     {0, 1, 2, 3, 15, 16, 17, 18},
     false},
    {kKindWindTrap,
     7,
     3,
     4,
     "---ooooooooo",
     8,
     48,
     57,
     2,
     kNo,
     kNo,
     kNo,
     kNo,
     kNo,
     kNo,
     13536,
     144,
     7,
     {0, 1, 2, 3, 15, 16, 17, 18},
     false},
    {kKindWalkerFactory,
     11,
     4,
     3,
     "oooooooooooo",
     4,
     64,
     43,
     4,
     2,
     1,
     4,
     3,
     1,
     0,
     13536,
     144,
     0,
     {0, 1, 2, 3, 11, 12, 13, 14},
     false},
    {kKindGuardCannon,
     8,
     1,
     1,
     "o",
     9,
     16,
     22,
     6,
     kNo,
     kNo,
     kNo,
     kNo,
     kNo,
     kNo,
     900,
     72,
     3,
     {0, 1, 2, 3, 4, 5, 5, 6},
     false},
    {kKindAADefence,
     9,
     1,
     1,
     "o",
     10,
     16,
     20,
     6,
     kNo,
     kNo,
     kNo,
     kNo,
     kNo,
     kNo,
     1250,
     72,
     6,
     {0, 1, 2, 3, 4, 5, 5, 6},
     false},
    {kKindPlasmaMob,
     9,
     1,
     1,
     "o",
     10,
     16,
     20,
     6,
     kNo,
     kNo,
     kNo,
     kNo,
     kNo,
     kNo,
     1540,
     72,
     3,
     {0, 1, 2, 3, 4, 5, 5, 6},
     false},
    {kKindLedStorm,
     10,
     1,
     2,
     "oo",
     11,
     16,
     53,
     6,
     kNo,
     kNo,
     kNo,
     kNo,
     kNo,
     kNo,
     2100,
     72,
     3,
     {0, 1, 2, 3, 4, 5, 5, 6},
     false},
    {kKindDefragmentator,
     10,
     1,
     2,
     "oo",
     11,
     16,
     53,
     6,
     kNo,
     kNo,
     kNo,
     kNo,
     kNo,
     kNo,
     2600,
     72,
     3,
     {0, 1, 2, 3, 4, 5, 5, 6},
     false},
};

const BuildingKindRow* FindBuildingKind(int kind) {
  for (const BuildingKindRow& row : kBuildingKindTable)
    if (row.kind == kind) return &row;
  return nullptr;
}

bool GetBuildingFootprint(int kind, BuildingFootprint* out) {
  *out = BuildingFootprint{};
  const BuildingKindRow* row = FindBuildingKind(kind);
  if (!row) return false;
  out->maskIndex = row->maskIndex;
  out->width = row->width;
  out->height = row->height;
  const size_t n = std::strlen(row->footprint);
  for (size_t i = 0; i < n && i < kOccupancyMaskCells; ++i)
    out->mask[i] = row->footprint[i] == 'o' ? 1 : 0;
  return true;
}

void GetBuildingStrength(int kind, int* maxHitPoints, int* hitPointsPerBarPixel) {
  const BuildingKindRow* row = FindBuildingKind(kind);
  *maxHitPoints = row ? row->maxHitPoints : kUnknownBuildingHitPoints;
  *hitPointsPerBarPixel = row ? row->hitPointsPerBarPixel : kUnknownBuildingHitPointsPerPixel;
}

void CheckBuildingPlacement(int, int, int, int, int, int*, bool* ok) {
  // Not built yet.
  *ok = false;
}

void CBuilding::Init(int tileX, int tileY, int kind, int side, int slot, ObjectId id) {
  // Partly built: only what the registry, the map and the grids use so far.
  m_TileX = tileX;
  m_TileY = tileY;
  m_Kind = kind;
  m_Side = side;
  m_Destroyed = 0;
  m_Level = kind >= kKindGuardCannon && kind <= kKindDefragmentator ? 0 : 1;
  BuildingFootprint footprint;
  GetBuildingFootprint(kind, &footprint);
  m_Width = footprint.width;
  m_Height = footprint.height;
  std::memcpy(m_OccupancyMask, footprint.mask, sizeof m_OccupancyMask);
  GetBuildingStrength(kind, &m_MaxHitPoints, &m_HitPointsPerBarPixel);
  m_PendingHitPoints = m_MaxHitPoints;
  m_HitPoints = 1;
  m_Id = id != 0 ? id : MakeObjectId(kCategoryBuilding, BuildingKindBits(kind), side, slot);
}

void CBuilding::FinishConstruction() {
  // Not built yet.
}

void CBuilding::AddWindTrapPower() {
  // Not built yet.
}

void CBuilding::Flash() {
  // Not built yet.
}

int CBuilding::CentreTileX() const {
  // Not built yet.
  return 0;
}

int CBuilding::DoorTileY() const {
  // Not built yet.
  return 0;
}

void CBuilding::MarkOccupied() const {
  for (int row = 0; row < m_Height; ++row) {
    for (int col = 0; col < m_Width; ++col) {
      if (!m_OccupancyMask[row * m_Width + col]) continue;
      const int x = m_TileX + col, y = m_TileY + row;
      if (x < 0 || x >= kMapSize || y < 0 || y >= kMapSize) continue;
      const int cell = MapCell(x, y);
      g_Map.m_LayerA[cell] = static_cast<int32_t>(m_Id);
      g_Map.m_LayerF[cell] = static_cast<int32_t>(m_Id);
      g_Map.m_LayerE[cell] = 1;
    }
  }
}

void CBuilding::ClearOccupied() const {
  for (int row = 0; row < m_Height; ++row) {
    for (int col = 0; col < m_Width; ++col) {
      if (!m_OccupancyMask[row * m_Width + col]) continue;
      const int x = m_TileX + col, y = m_TileY + row;
      if (x < 0 || x >= kMapSize || y < 0 || y >= kMapSize) continue;
      const int cell = MapCell(x, y);
      if (g_Map.m_LayerA[cell] == static_cast<int32_t>(m_Id)) g_Map.m_LayerA[cell] = 0;
      if (g_Map.m_LayerF[cell] == static_cast<int32_t>(m_Id)) {
        g_Map.m_LayerF[cell] = 0;
        g_Map.m_LayerE[cell] = 0;
      }
    }
  }
}

void CBuilding::Remove() {
  // Partly built: the ground redraw mark is still to come.
  ClearOccupied();
  g_Map.RemoveObject(m_Id);
}
