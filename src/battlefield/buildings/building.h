// A building, the five sentries included. This holds what the registry, the map and its grids
// use; the building's behaviour joins it later.
#pragma once

#include <cstdint>

#include "battlefield/registry/object_id.h"

constexpr int kProductionSlots = 5;

// The footprint of a kind: its occupancy-mask index, size in tiles and, row by row with the
// width as row length, 1 for every occupied cell. An unknown kind has a 0 x 0 footprint.
struct BuildingFootprint {
  int maskIndex = 0;
  int width = 0;
  int height = 0;
  int mask[25] = {};
};
bool GetBuildingFootprint(int kind, BuildingFootprint* out);
// Maximum hit points of a kind.
int GetBuildingMaxHitPoints(int kind);

class CBuilding {
 public:
  // Sets up a new building of the kind at the tile; makes its id when the given one is 0.
  void Init(int tileX, int tileY, int kind, int side, int slot, ObjectId id);
  // Configures the five production slots: (kind, upgrades allowed) for each.
  void SetProductionSlots(int kind1, int allowed1, int kind2, int allowed2, int kind3, int allowed3,
                          int kind4, int allowed4, int kind5, int allowed5);
  // Writes the id into map layers A and F and 1 into layer E on every occupied cell.
  void StampFootprint() const;
  // Vacates the cells and removes the map object before the building is destroyed.
  void Remove();

  ObjectId m_Id = 0;
  int m_Side = 0;
  int m_Kind = 0;
  int m_Slot = 0;
  uint8_t m_Selected[kMaxSides] = {};
  int m_TileX = 0, m_TileY = 0;
  BuildingFootprint m_Footprint;
  bool m_Destroyed = false;
  int m_Level = 1;
  int m_HitPoints = 1;
  int m_MaxHitPoints = 50;
  int m_PendingHitPoints = 0;
  int m_DamagePoints[kMaxSides] = {};
  int m_SlotBaseKind[kProductionSlots] = {};
  int m_SlotAllowedUpgrades[kProductionSlots] = {};
  int m_ConfiguredSlots = 0;
};
