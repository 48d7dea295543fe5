#include "battlefield/buildings/building.h"

#include <cstring>

#include "battlefield/map/play_map.h"

namespace {

struct FootprintRow {
  int kind;
  int maskIndex;
  int width;
  int height;
  const char* cells;  // rows top to bottom, 'o' occupied
};

constexpr FootprintRow kFootprints[] = {
    {kKindHeadquarters, 0, 4, 4, "----oooooooooooo"},
    {kKindLightFactory, 1, 3, 3, "---ooooo-"},
    {kKindMediumFactory, 2, 5, 4, "-----oooooooooooooo-"},
    {kKindHeavyFactory, 3, 5, 4, "-----oooooooooooooo-"},
    {kKindAirNavigator, 4, 3, 4, "---ooooooooo"},
    {kKindGoldMine, 5, 3, 3, "---oooooo"},
    {kKindResearchLab, 6, 3, 3, "ooooooooo"},
    {kKindWindTrap, 7, 3, 4, "---ooooooooo"},
    {kKindWalkerFactory, 11, 4, 3, "oooooooooooo"},
    {kKindGuardCannon, 8, 1, 1, "o"},
    {kKindAADefence, 9, 1, 1, "o"},
    {kKindPlasmaMob, 9, 1, 1, "o"},
    {kKindLedStorm, 10, 1, 2, "oo"},
    {kKindDefragmentator, 10, 1, 2, "oo"},
};

}  // namespace

bool GetBuildingFootprint(int kind, BuildingFootprint* out) {
  *out = BuildingFootprint{};
  for (const FootprintRow& row : kFootprints) {
    if (row.kind != kind) continue;
    out->maskIndex = row.maskIndex;
    out->width = row.width;
    out->height = row.height;
    const size_t n = std::strlen(row.cells);
    for (size_t i = 0; i < n && i < 25; ++i) out->mask[i] = row.cells[i] == 'o' ? 1 : 0;
    return true;
  }
  return false;
}

int GetBuildingMaxHitPoints(int kind) {
  switch (kind) {
    case kKindGuardCannon:
      return 900;
    case kKindAADefence:
      return 1250;
    case kKindPlasmaMob:
      return 1540;
    case kKindLedStorm:
      return 2100;
    case kKindDefragmentator:
      return 2600;
    default:
      return kind >= kKindHeadquarters && kind <= kKindWalkerFactory ? 13536 : 50;
  }
}

void CBuilding::Init(int tileX, int tileY, int kind, int side, int slot, ObjectId id) {
  m_TileX = tileX;
  m_TileY = tileY;
  m_Kind = kind;
  m_Side = side;
  m_Slot = slot;
  m_Destroyed = false;
  m_Level = kind >= kKindGuardCannon && kind <= kKindDefragmentator ? 0 : 1;
  GetBuildingFootprint(kind, &m_Footprint);
  m_MaxHitPoints = GetBuildingMaxHitPoints(kind);
  m_PendingHitPoints = m_MaxHitPoints;
  m_HitPoints = 1;
  m_Id = id != 0 ? id : MakeObjectId(kCategoryBuilding, BuildingKindBits(kind), side, slot);
}

void CBuilding::SetProductionSlots(int kind1, int allowed1, int kind2, int allowed2, int kind3,
                                   int allowed3, int kind4, int allowed4, int kind5, int allowed5) {
  const int kinds[kProductionSlots] = {kind1, kind2, kind3, kind4, kind5};
  const int allowed[kProductionSlots] = {allowed1, allowed2, allowed3, allowed4, allowed5};
  m_ConfiguredSlots = 0;
  for (int i = 0; i < kProductionSlots; ++i) {
    m_SlotBaseKind[i] = kinds[i];
    m_SlotAllowedUpgrades[i] = allowed[i];
    if (kinds[i] != 0) ++m_ConfiguredSlots;
  }
}

void CBuilding::StampFootprint() const {
  for (int row = 0; row < m_Footprint.height; ++row) {
    for (int col = 0; col < m_Footprint.width; ++col) {
      if (!m_Footprint.mask[row * m_Footprint.width + col]) continue;
      const int x = m_TileX + col, y = m_TileY + row;
      if (x < 0 || x >= kMapSize || y < 0 || y >= kMapSize) continue;
      const int cell = MapCell(x, y);
      g_Map.m_LayerA[cell] = static_cast<int32_t>(m_Id);
      g_Map.m_LayerF[cell] = static_cast<int32_t>(m_Id);
      g_Map.m_LayerE[cell] = 1;
    }
  }
}

void CBuilding::Remove() {
  for (int row = 0; row < m_Footprint.height; ++row) {
    for (int col = 0; col < m_Footprint.width; ++col) {
      if (!m_Footprint.mask[row * m_Footprint.width + col]) continue;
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
  g_Map.RemoveObject(m_Id);
}
