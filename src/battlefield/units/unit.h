// A ground unit: tanks, walkers, the Advancer, the Rogon Bomb and the gun tops of sentries.
// This holds what the registry and the map grids use; the unit's behaviour joins it later.
#pragma once

#include <cstdint>
#include <memory>

#include "battlefield/registry/object_id.h"

// The part of a unit that moves it from tile to tile; units without one (the gun tops of
// sentries) stand in no grid.
struct CChassis {
  int tileX = 0, tileY = 0;          // the claimed current tile
  int nextTileX = 0, nextTileY = 0;  // the reserved next tile
};

class CUnit {
 public:
  CUnit();
  ~CUnit();

  // Places the unit at the centre of the cell and makes its id when the given one is 0.
  void Init(int cellX, int cellY, int side, int kind, int slot, ObjectId id);
  // Leaves the world before the unit is destroyed.
  void Remove();

  ObjectId m_Id = 0;
  int m_Side = 0;
  int m_Kind = 0;
  int m_Slot = 0;
  uint8_t m_Selected[kMaxSides] = {};
  ObjectId m_AttackTarget = 0;
  int m_X = 0, m_Y = 0;  // world pixels
  bool m_Flying = false;
  bool m_Dying = false;
  std::unique_ptr<CChassis> m_Chassis;
};
