// The group orders of the selection: a move that keeps the group's formation round the target
// and closes it up toward the target, and the scatter that spreads a group out.
#include <algorithm>
#include <cstring>
#include <vector>

#include "app/game_clock.h"
#include "app/globals.h"
#include "app/numeric.h"
#include "battlefield/map/map_grids.h"
#include "battlefield/map/play_map.h"
#include "display/sprite_sets.h"
#include "ingame/control.h"
#include "ingame/control_world.h"
#include "net/net_exchange.h"
#include "net/order_records.h"
#include "sound/audio.h"

namespace {

constexpr int kSfxMoveOrdered = 61;
constexpr int kMarkerFrames = 8;

// The Rogon Bomb of levels 3 and 8 follows its script only.
bool IgnoresOrders(const CUnit& u) {
  return u.m_Type == kKindRogonBomb && (g_LevelNumber == 3 || g_LevelNumber == 8);
}

void OrderMove(CUnitChassis& chassis, int x, int y) {
  chassis.SetCommand(kCommandMove, x, y, g_GameTime.seconds, g_GameTime.tick);
}

// One step of a destination toward the target tile along one axis, while the cell there in
// g_MoveReserveGrid is free; true when it moved at all.
bool WalkToward(CUnitChassis* chassis, PathPoint& dest, int32_t PathPoint::*axis, int target) {
  bool moved = false;
  while (dest.*axis / 32 != target) {
    PathPoint next = dest;
    next.*axis += dest.*axis / 32 < target ? 32 : -32;
    CUnitChassis*& cell = g_MoveReserveGrid[MapCell(next.x / 32, next.y / 32)];
    if (cell) break;
    g_MoveReserveGrid[MapCell(dest.x / 32, dest.y / 32)] = nullptr;
    cell = chassis;
    dest = next;
    moved = true;
  }
  return moved;
}

}  // namespace

void CControl::MoveSelection(int x, int y) {
  g_ControlTempList.RemoveAll();
  control::ForEachOwnSelectedUnit(m_Player, [](CUnit& u) {
    if (!u.m_Chassis) return;
    u.m_AttackTarget = 0;
    g_ControlTempList.Add(u.m_Chassis.get());
  });
  // A target off the map (from the network peer) would reserve cells outside the grid.
  if (g_ControlTempList.IsEmpty() || x < 0 || y < 0 || !control::TileOnMap(x / 32, y / 32)) return;
  const int targetX = x - x % 32 + 16, targetY = y - y % 32 + 16;
  const int tileX = targetX / 32, tileY = targetY / 32;
  if (IsLocal()) {
    static SpriteFrame* const* const click = SpriteSet("extras\\click");
    control::AddMarker(click, kMarkerFrames, targetX, targetY);
    g_Audio.PlaySfx(kSfxMoveOrdered, -1, -1, false, false);
  }
  if (IsNetClient(g_LocalPlayer)) {
    std::vector<ObjectId> ids;
    for (CUnitChassis* c : g_ControlTempList) ids.push_back(c->m_Owner->m_Id);
    QueueMoveOrder(tileX, tileY, ids.data(), static_cast<int>(ids.size()));
    return;
  }

  // The formation: each unit keeps its tile offset from the centre of the group's tiles.
  int minX = 0, minY = 0, maxX = 0, maxY = 0;
  for (int i = 0; i < g_ControlTempList.GetSize(); ++i) {
    const CUnit& u = *g_ControlTempList[i]->m_Owner;
    const int ux = static_cast<int>(u.m_X / 32), uy = static_cast<int>(u.m_Y / 32);
    minX = i ? std::min(minX, ux) : ux;
    maxX = i ? std::max(maxX, ux) : ux;
    minY = i ? std::min(minY, uy) : uy;
    maxY = i ? std::max(maxY, uy) : uy;
  }
  const int centreX = minX + (maxX - minX) / 2, centreY = minY + (maxY - minY) / 2;
  std::vector<PathPoint> dests;
  for (CUnitChassis* c : g_ControlTempList) {
    const CUnit& u = *c->m_Owner;
    PathPoint d{targetX + (static_cast<int>(u.m_X / 32) - centreX) * 32,
                targetY + (static_cast<int>(u.m_Y / 32) - centreY) * 32};
    // A slot off the map, or on a wreck, is the target itself.
    if (d.x < 32 || !control::TileOnMap(d.x / 32, tileY)) d.x = targetX;
    if (d.y < 32 || !control::TileOnMap(tileX, d.y / 32)) d.y = targetY;
    if (g_GroundPathGrid.cells[MapCell(d.x / 32, d.y / 32)] == kWreckCell) d = {targetX, targetY};
    dests.push_back(d);
  }
  for (size_t i = 0; i < dests.size(); ++i)
    g_MoveReserveGrid[MapCell(dests[i].x / 32, dests[i].y / 32)] =
        g_ControlTempList[static_cast<int>(i)];
  // Close the formation up toward the target until nothing can move.
  for (bool moved = true; moved;) {
    moved = false;
    for (size_t i = 0; i < dests.size(); ++i) {
      CUnitChassis* c = g_ControlTempList[static_cast<int>(i)];
      moved |= WalkToward(c, dests[i], &PathPoint::x, tileX);
      moved |= WalkToward(c, dests[i], &PathPoint::y, tileY);
    }
  }
  for (const PathPoint& d : dests) g_MoveReserveGrid[MapCell(d.x / 32, d.y / 32)] = nullptr;

  for (size_t i = 0; i < dests.size(); ++i) {
    CUnitChassis& c = *g_ControlTempList[static_cast<int>(i)];
    const CUnit& u = *c.m_Owner;
    if (IgnoresOrders(u)) continue;
    OrderMove(c, dests[i].x, dests[i].y);
    if (static_cast<int>(u.m_X) == dests[i].x && static_cast<int>(u.m_Y) == dests[i].y)
      c.m_MoveTime = g_GameTime;
  }
}

void CControl::ScatterSelection() {
  // The group's centre in 16-pixel steps.
  std::vector<CUnit*> units;
  int minX = 0, minY = 0, maxX = 0, maxY = 0;
  control::ForEachOwnSelectedUnit(m_Player, [&](CUnit& u) {
    const int ux = static_cast<int>(u.m_X / 16), uy = static_cast<int>(u.m_Y / 16);
    const bool first = units.empty();
    minX = first ? ux : std::min(minX, ux);
    maxX = first ? ux : std::max(maxX, ux);
    minY = first ? uy : std::min(minY, uy);
    maxY = first ? uy : std::max(maxY, uy);
    units.push_back(&u);
  });
  if (units.empty()) return;
  if (IsNetClient(g_LocalPlayer)) {
    std::vector<ObjectId> ids;
    for (const CUnit* u : units) ids.push_back(u->m_Id);
    QueueScatterOrder(ids.data(), static_cast<int>(ids.size()));
    return;
  }
  const int centreX = (minX + maxX) / 2, centreY = (minY + maxY) / 2;
  for (CUnit* u : units) {
    if (!u->m_Chassis || IgnoresOrders(*u)) continue;
    // 3, 2, 1 or 0 tiles further out on the line from the centre through the unit.
    for (int steps : {6, 4, 2, 0}) {
      int x = static_cast<int>(u->m_X / 16), y = static_cast<int>(u->m_Y / 16);
      if (steps) StepTowardShort(x, y, centreX, centreY, steps);
      if (x < 0 || y < 0 || !control::TileOnMap(x / 2, y / 2)) continue;
      const int tileX = x / 2, tileY = y / 2;
      if (g_Map.m_LayerA[MapCell(tileX, tileY)] != 0) continue;
      OrderMove(*u->m_Chassis, tileX * 32 + 16, tileY * 32 + 16);
      break;
    }
  }
}
