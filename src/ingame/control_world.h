// What the player's control shares between its files: walks over the world's slot tables
// (units and buildings in slot order, empty slots skipped, high-water counts kept inside the
// tables), the map test of a tile and the click markers.
#pragma once

#include <algorithm>

#include "battlefield/buildings/building.h"
#include "battlefield/map/play_map.h"
#include "battlefield/registry/registry.h"
#include "battlefield/units/unit.h"
#include "display/sprite_frame.h"

namespace control {

inline int UnitSlots(int side) {
  return std::clamp(g_UnitCount[side], 0, kMaxUnits);
}

inline int BuildingSlots(int side) {
  return std::clamp(g_BuildingCount[side], 0, kMaxBuildings);
}

// f(CUnit&) for every unit of the side.
template <class F>
void ForEachUnitOf(int side, F f) {
  for (int slot = 0; slot < UnitSlots(side); ++slot)
    if (CUnit* u = g_Units[side][slot]) f(*u);
}

// f(CUnit&) for every unit, sides 0, 1, 2.
template <class F>
void ForEachUnit(F f) {
  for (int side = 0; side < kMaxSides; ++side) ForEachUnitOf(side, f);
}

// f(CUnit&) for every unit of the player that the player has selected.
template <class F>
void ForEachOwnSelectedUnit(int player, F f) {
  ForEachUnitOf(player, [&](CUnit& u) {
    if (u.m_Selected[player]) f(u);
  });
}

// f(CBuilding&) for every building of the side.
template <class F>
void ForEachBuildingOf(int side, F f) {
  for (int slot = 0; slot < BuildingSlots(side); ++slot)
    if (CBuilding* b = g_Buildings[side][slot]) f(*b);
}

// The tile lies on the map and inside the grids (a map file may claim more than they hold).
inline bool TileOnMap(int x, int y) {
  return x >= 0 && y >= 0 && x < std::min(g_MapWidth, kMapSize) &&
         y < std::min(g_MapHeight, kMapSize);
}

// The marker of a click (a move target, an air-strike target, a rally point): frames 0 ..
// frames - 1 of the set at the map point, 3 ticks each, added additively, shown once.
void AddMarker(SpriteFrame* const* set, int frames, int x, int y);

inline bool IsFactoryKind(int kind) {
  return kind == kKindLightFactory || kind == kKindMediumFactory || kind == kKindHeavyFactory ||
         kind == kKindWalkerFactory;
}

}  // namespace control
