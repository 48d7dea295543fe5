// The Orders message: the ten queues packed on the client, read and carried out on the host.
//
// From bit 7, each list is a run of entries, each announced by a 1 bit, closed by a 0 bit:
//   1 placement   tile x 7, tile y 7, side 3, kind 12
//   2 rally       x / 32 7, y / 32 7, building id 32
//   3 move        tile x 7, tile y 7, count 9, count unit ids of 32
//   4 attack      target id 32, count 9, count unit ids of 32
//   5 scatter     count 9, count unit ids of 32
//   6-8 capture, repair, upgrade: unit id 32, building id 32
//   9 strike      x 14, y 14, kind 8
//   10 production building id 32, slot index 3
#include <algorithm>
#include <vector>

#include "app/game_clock.h"
#include "app/globals.h"
#include "battlefield/air/ufo.h"
#include "battlefield/buildings/building.h"
#include "battlefield/map/play_map.h"
#include "battlefield/registry/registry.h"
#include "battlefield/units/unit.h"
#include "battlefield/world.h"
#include "ingame/control.h"
#include "ingame/panel.h"
#include "net/net_message.h"
#include "net/order_records.h"

namespace {

constexpr int kLists = 10;
constexpr int kCountBits = 9;
// The last bit a sent message may hold: it goes as write position / 8 + 1 bytes.
constexpr int kLastSendableBit = kNetPayloadBits - 1;

// ---- Packing ----

// A list of ids goes as entries of at most 511 ids each; none gives one entry with count 0.
int IdChunks(int count) {
  return std::max(1, (count + kMaxWireUnitCount - 1) / kMaxWireUnitCount);
}
int IdEntriesBits(int headBits, int count) {
  return IdChunks(count) * (1 + headBits + kCountBits) + 32 * count;
}
template <class WriteHead>
void PutIdEntries(CNetMessage& m, const ObjectId* ids, int count, WriteHead head) {
  for (int chunk = 0, done = 0; chunk < IdChunks(count); ++chunk) {
    const int n = std::min(count - done, kMaxWireUnitCount);
    m.PutBits(1, 1);
    head();
    m.PutBits(static_cast<uint32_t>(n), kCountBits);
    for (int i = 0; i < n; ++i) m.PutBits(ids[done + i], 32);
    done += n;
  }
}

// Writes the list's entries while they fit in front of the closing bits of this list and the
// ones behind it, removes what was written and closes the list. Once one does not fit, no
// later entry is written: the rest waits in its queue for the next message.
template <class T, class Bits, class Write>
void PackList(CNetMessage& m, CArray<T>& list, int listsLeft, bool& full, Bits bits, Write write) {
  int written = 0;
  for (; !full && written < list.GetSize(); ++written) {
    if (m.m_WritePos + bits(list[written]) + listsLeft > kLastSendableBit) {
      full = true;
      break;
    }
    write(m, list[written]);
  }
  m.PutBits(0, 1);
  list.RemoveAt(0, written);
}

void PutBuildingOrder(CNetMessage& m, const BuildingOrder& o) {
  m.PutBits(1, 1);
  m.PutBits(o.unitId, 32);
  m.PutBits(o.buildingId, 32);
}
int BuildingOrderBits(const BuildingOrder&) {
  return 65;
}

// ---- Applying ----

bool InMapTiles(int x, int y) {
  return x >= 0 && y >= 0 && x < g_MapWidth && y < g_MapHeight;
}

CUnit* UnitOfSide(ObjectId id, int side) {
  CUnit* u = FindUnitById(id);
  return u && u->m_Side == side ? u : nullptr;
}
CBuilding* BuildingOfSide(ObjectId id, int side) {
  CBuilding* b = FindBuildingById(id);
  return b && b->m_Side == side ? b : nullptr;
}

// Reads a count and its ids; false at the message's end.
bool ReadIds(CNetMessage& m, std::vector<ObjectId>* ids) {
  ids->resize(m.GetBits(kCountBits));
  for (ObjectId& id : *ids) id = m.GetBits(32);
  return !m.Overrun();
}

// The selection of player `side` becomes the listed units of that side.
void SelectListed(const std::vector<ObjectId>& ids, int side) {
  for (int i = 0; i < g_UnitCount[side]; ++i)
    if (CUnit* u = g_Units[side][i]) u->m_Selected[side] = 0;
  for (ObjectId id : ids)
    if (CUnit* u = UnitOfSide(id, side)) u->m_Selected[side] = 1;
}

void ApplyPlacement(int tileX, int tileY, int side, int kind, int sender) {
  if (side != sender || !IsSentryKind(kind)) return;
  if (!g_Panels[sender].m_SupportEnabled[kind - kKindGuardCannon]) return;
  const BuildingKindRow* row = FindBuildingKind(kind);
  const int price = SupportItemPrice(kind);
  if (!row || g_Credits[sender] < price) return;
  int mask[kOccupancyMaskCells];
  bool ok = false;
  CheckBuildingPlacement(tileX, tileY, row->width, row->height, sender, mask, &ok);
  if (!ok) return;
  if (CreateBuilding(tileX, tileY, sender, kind, false, 0)) g_Credits[sender] -= price;
}

void ApplyStrike(int x, int y, int kind, int sender) {
  if (kind < kKindBomberAttack || kind > kKindMeteorStorm) return;
  if (x >= g_MapWidth * 32 || y >= g_MapHeight * 32) return;
  CPanel2& panel = g_Panels[sender];
  if (panel.GetStrikeCount(kind) <= 0) return;
  panel.RemoveStrike(kind);
  auto* ufo = new CUfo;
  ufo->Launch(kind, x, y, sender);
  RegisterAirUnit(ufo, g_GameTime, 0);
}

void ApplyProduction(ObjectId buildingId, int index, int sender) {
  CBuilding* b = BuildingOfSide(buildingId, sender);
  if (!b || index >= kProductionSlots || index >= b->m_Level) return;
  CBuildSlot& slot = b->m_Slots[index];
  const int price = slot.m_UpgradePrice;
  if (slot.m_UpgradesDone >= slot.m_UpgradesAllowed || g_Research[sender] < price) return;
  if (slot.Upgrade()) g_Research[sender] -= price;
}

}  // namespace

void PackOrders(CNetMessage& m) {
  bool full = false;
  int left = kLists;
  PackList(
      m, g_PlacementOrders, left--, full, [](const PlacementOrder&) { return 1 + 7 + 7 + 3 + 12; },
      [](CNetMessage& m, const PlacementOrder& o) {
        m.PutBits(1, 1);
        m.PutBits(static_cast<uint32_t>(o.tileX), 7);
        m.PutBits(static_cast<uint32_t>(o.tileY), 7);
        m.PutBits(static_cast<uint32_t>(o.side), 3);
        m.PutBits(static_cast<uint32_t>(o.kind), 12);
      });
  PackList(
      m, g_RallyOrders, left--, full, [](const RallyOrder&) { return 1 + 7 + 7 + 32; },
      [](CNetMessage& m, const RallyOrder& o) {
        m.PutBits(1, 1);
        m.PutBits(static_cast<uint32_t>(o.x / 32), 7);
        m.PutBits(static_cast<uint32_t>(o.y / 32), 7);
        m.PutBits(o.buildingId, 32);
      });
  PackList(
      m, g_MoveOrders, left--, full, [](const MoveOrder& o) { return IdEntriesBits(14, o.count); },
      [](CNetMessage& m, const MoveOrder& o) {
        PutIdEntries(m, o.unitIds, o.count, [&] {
          m.PutBits(static_cast<uint32_t>(o.tileX), 7);
          m.PutBits(static_cast<uint32_t>(o.tileY), 7);
        });
      });
  PackList(
      m, g_AttackOrders, left--, full,
      [](const AttackOrder& o) { return IdEntriesBits(32, o.count); },
      [](CNetMessage& m, const AttackOrder& o) {
        PutIdEntries(m, o.unitIds, o.count, [&] { m.PutBits(o.targetId, 32); });
      });
  PackList(
      m, g_ScatterOrders, left--, full,
      [](const ScatterOrder& o) { return IdEntriesBits(0, o.count); },
      [](CNetMessage& m, const ScatterOrder& o) { PutIdEntries(m, o.unitIds, o.count, [] {}); });
  PackList(m, g_CaptureOrders, left--, full, BuildingOrderBits, PutBuildingOrder);
  PackList(m, g_RepairOrders, left--, full, BuildingOrderBits, PutBuildingOrder);
  PackList(m, g_UpgradeOrders, left--, full, BuildingOrderBits, PutBuildingOrder);
  PackList(
      m, g_StrikeOrders, left--, full, [](const StrikeOrder&) { return 1 + 14 + 14 + 8; },
      [](CNetMessage& m, const StrikeOrder& o) {
        m.PutBits(1, 1);
        m.PutBits(static_cast<uint32_t>(o.x), 14);
        m.PutBits(static_cast<uint32_t>(o.y), 14);
        m.PutBits(static_cast<uint32_t>(o.kind), 8);
      });
  PackList(
      m, g_ProductionOrders, left--, full, [](const ProductionOrder&) { return 1 + 32 + 3; },
      [](CNetMessage& m, const ProductionOrder& o) {
        m.PutBits(1, 1);
        m.PutBits(o.buildingId, 32);
        m.PutBits(static_cast<uint32_t>(o.slot), 3);
      });
}

void ApplyOrders(CNetMessage& m, int sender) {
  if (sender < 0 || sender >= kMaxSides) return;
  std::vector<ObjectId> ids;
  // Each entry is read whole before it is carried out; a message that ends inside an entry
  // stops there, and the entries before it stand.
  auto entry = [&m] { return m.GetBits(1) == 1 && !m.Overrun(); };
  while (entry()) {  // 1 placement
    const int x = static_cast<int>(m.GetBits(7)), y = static_cast<int>(m.GetBits(7));
    const int side = static_cast<int>(m.GetBits(3)), kind = static_cast<int>(m.GetBits(12));
    if (m.Overrun()) return;
    ApplyPlacement(x, y, side, kind, sender);
  }
  while (entry()) {  // 2 rally
    const int x = static_cast<int>(m.GetBits(7)), y = static_cast<int>(m.GetBits(7));
    const ObjectId id = m.GetBits(32);
    if (m.Overrun()) return;
    if (CBuilding* b = BuildingOfSide(id, sender); b && InMapTiles(x, y)) {
      b->m_RallyX = x * 32 + 16;
      b->m_RallyY = y * 32 + 16;
    }
  }
  while (entry()) {  // 3 move
    const int x = static_cast<int>(m.GetBits(7)), y = static_cast<int>(m.GetBits(7));
    if (!ReadIds(m, &ids)) return;
    if (ids.empty() || !InMapTiles(x, y)) continue;
    SelectListed(ids, sender);
    g_Controls[sender].MoveSelection(x * 32 + 16, y * 32 + 16);
  }
  while (entry()) {  // 4 attack
    ObjectId target = m.GetBits(32);
    if (!ReadIds(m, &ids)) return;
    if (!ValidateObjectId(target)) continue;
    for (ObjectId id : ids)
      if (CUnit* u = UnitOfSide(id, sender)) u->Attack(target, false);
  }
  while (entry()) {  // 5 scatter
    if (!ReadIds(m, &ids)) return;
    if (ids.empty()) continue;
    SelectListed(ids, sender);
    g_Controls[sender].ScatterSelection();
  }
  for (void (CUnit::*order)(ObjectId) :
       {&CUnit::OrderCapture, &CUnit::OrderRepair, &CUnit::OrderUpgrade}) {
    while (entry()) {  // 6 capture, 7 repair, 8 upgrade
      const ObjectId unitId = m.GetBits(32), buildingId = m.GetBits(32);
      if (m.Overrun()) return;
      CUnit* u = UnitOfSide(unitId, sender);
      if (u && u->m_Type == kKindAdvancer && FindBuildingById(buildingId)) (u->*order)(buildingId);
    }
  }
  while (entry()) {  // 9 strike
    const int x = static_cast<int>(m.GetBits(14)), y = static_cast<int>(m.GetBits(14));
    const int kind = static_cast<int>(m.GetBits(8));
    if (m.Overrun()) return;
    ApplyStrike(x, y, kind, sender);
  }
  while (entry()) {  // 10 production
    const ObjectId id = m.GetBits(32);
    const int index = static_cast<int>(m.GetBits(3));
    if (m.Overrun()) return;
    ApplyProduction(id, index, sender);
  }
}
