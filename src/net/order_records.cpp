/*
 * Fills the client's ten order queues, which PackOrders later drains from index 0. Placement and
 * production orders are appended; the others go in at the front. Move and attack orders first look
 * for a queued order with the same target and add their ids to it, so repeated clicks on one
 * target share an entry.
 */
#include "net/order_records.h"

#include <algorithm>

namespace {

// Appends ids to an order's list, up to what it holds.
void AddIds(ObjectId* ids, int32_t* count, const ObjectId* add, int n) {
  const int room = kMaxOrderUnits - *count;
  // A negative n takes nothing. With 990 ids held and 25 offered, room is 10, so the last 15 are
  // dropped. Ids already in the list are not looked for and are stored again.
  const int take = std::clamp(n, 0, room);
  std::copy(add, add + take, ids + *count);
  *count += take;
}

}  // namespace

void QueuePlacementOrder(int tileX, int tileY, int kind, int side) {
  g_PlacementOrders.Add(PlacementOrder{tileX, tileY, kind, side});
}

void QueueRallyOrder(int x, int y, ObjectId buildingId) {
  g_RallyOrders.InsertAt(0, RallyOrder{x, y, buildingId});
}

void QueueMoveOrder(int tileX, int tileY, const ObjectId* unitIds, int count) {
  for (MoveOrder& order : g_MoveOrders) {
    if (order.tileX == tileX && order.tileY == tileY) {
      AddIds(order.unitIds, &order.count, unitIds, count);
      return;
    }
  }
  // Zeroed because AddIds reads count before it adds to it.
  MoveOrder order{};
  order.tileX = tileX;
  order.tileY = tileY;
  AddIds(order.unitIds, &order.count, unitIds, count);
  g_MoveOrders.InsertAt(0, order);
}

// Takes one unit per call, so twelve units sent against one target become one order with count 12.
void QueueAttackOrder(ObjectId targetId, ObjectId unitId) {
  for (AttackOrder& order : g_AttackOrders) {
    if (order.targetId == targetId) {
      AddIds(order.unitIds, &order.count, &unitId, 1);
      return;
    }
  }
  AttackOrder order{};
  order.targetId = targetId;
  AddIds(order.unitIds, &order.count, &unitId, 1);
  g_AttackOrders.InsertAt(0, order);
}

// An empty selection still queues an order; it is sent with count 0 and the host skips it.
void QueueScatterOrder(const ObjectId* unitIds, int count) {
  ScatterOrder order{};
  AddIds(order.unitIds, &order.count, unitIds, count);
  g_ScatterOrders.InsertAt(0, order);
}

// Nothing is checked here. The host skips the order unless the unit is the sender's, is a
// kKindAdvancer and the building exists.
void QueueCaptureOrder(ObjectId unitId, ObjectId buildingId) {
  g_CaptureOrders.InsertAt(0, BuildingOrder{unitId, buildingId});
}

void QueueRepairOrder(ObjectId unitId, ObjectId buildingId) {
  g_RepairOrders.InsertAt(0, BuildingOrder{unitId, buildingId});
}

void QueueUpgradeOrder(ObjectId unitId, ObjectId buildingId) {
  g_UpgradeOrders.InsertAt(0, BuildingOrder{unitId, buildingId});
}

void QueueStrikeOrder(int x, int y, int kind) {
  g_StrikeOrders.InsertAt(0, StrikeOrder{x, y, kind});
}

void QueueProductionOrder(ObjectId buildingId, int slot) {
  g_ProductionOrders.Add(ProductionOrder{buildingId, slot});
}

bool AnyOrdersQueued() {
  return !g_PlacementOrders.IsEmpty() || !g_RallyOrders.IsEmpty() || !g_MoveOrders.IsEmpty() ||
         !g_AttackOrders.IsEmpty() || !g_ScatterOrders.IsEmpty() || !g_CaptureOrders.IsEmpty() ||
         !g_RepairOrders.IsEmpty() || !g_UpgradeOrders.IsEmpty() || !g_StrikeOrders.IsEmpty() ||
         !g_ProductionOrders.IsEmpty();
}

void ClearOrderQueues() {
  g_PlacementOrders.RemoveAll();
  g_RallyOrders.RemoveAll();
  g_MoveOrders.RemoveAll();
  g_AttackOrders.RemoveAll();
  g_ScatterOrders.RemoveAll();
  g_CaptureOrders.RemoveAll();
  g_RepairOrders.RemoveAll();
  g_UpgradeOrders.RemoveAll();
  g_StrikeOrders.RemoveAll();
  g_ProductionOrders.RemoveAll();
}
