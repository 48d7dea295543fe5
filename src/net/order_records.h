// The orders of a joining player. On a network client every order that would change the world
// is queued here instead of carried out; the exchange packs the ten queues into one Orders
// message per frame and empties them, and the host carries each order out for the client's
// side. The queues are not saved with a game; ClearWorld empties them.
#pragma once

#include <cstdint>

#include "battlefield/registry/object_id.h"
#include "platform/classlib/collections.h"

class CNetMessage;

constexpr int kMaxOrderUnits = 1000;    // unit ids one move, attack or scatter order holds
constexpr int kMaxWireUnitCount = 511;  // what the 9-bit count field of an entry carries

struct PlacementOrder {
  int32_t tileX, tileY, kind, side;
};
struct RallyOrder {
  int32_t x, y;  // map pixels, the tile centre
  ObjectId buildingId;
};
struct MoveOrder {
  int32_t tileX, tileY;  // the target tile
  ObjectId unitIds[kMaxOrderUnits];
  int32_t count;
};
struct AttackOrder {
  ObjectId targetId;
  ObjectId unitIds[kMaxOrderUnits];
  int32_t count;
};
struct ScatterOrder {
  ObjectId unitIds[kMaxOrderUnits];
  int32_t count;
};
// Capture, repair and upgrade.
struct BuildingOrder {
  ObjectId unitId, buildingId;
};
struct StrikeOrder {
  int32_t x, y;  // map pixels
  int32_t kind;  // 30..34
};
struct ProductionOrder {
  ObjectId buildingId;
  int32_t slot;  // 0..4
};

// The ten queues in their fixed order, which is also the order on the wire and on the host.
extern CArray<PlacementOrder> g_PlacementOrders;
extern CArray<RallyOrder> g_RallyOrders;
extern CArray<MoveOrder> g_MoveOrders;
extern CArray<AttackOrder> g_AttackOrders;
extern CArray<ScatterOrder> g_ScatterOrders;
extern CArray<BuildingOrder> g_CaptureOrders;
extern CArray<BuildingOrder> g_RepairOrders;
extern CArray<BuildingOrder> g_UpgradeOrders;
extern CArray<StrikeOrder> g_StrikeOrders;
extern CArray<ProductionOrder> g_ProductionOrders;

// Appended.
void QueuePlacementOrder(int tileX, int tileY, int kind, int side);
// Inserted at the front.
void QueueRallyOrder(int x, int y, ObjectId buildingId);
// The ids join a queued order for the same target tile, else a new order at the front. Ids
// beyond what an order holds are dropped.
void QueueMoveOrder(int tileX, int tileY, const ObjectId* unitIds, int count);
// The id joins a queued order against the same target, else a new order at the front.
void QueueAttackOrder(ObjectId targetId, ObjectId unitId);
// Inserted at the front; ids beyond what an order holds are dropped.
void QueueScatterOrder(const ObjectId* unitIds, int count);
// Inserted at the front of their queues.
void QueueCaptureOrder(ObjectId unitId, ObjectId buildingId);
void QueueRepairOrder(ObjectId unitId, ObjectId buildingId);
void QueueUpgradeOrder(ObjectId unitId, ObjectId buildingId);
void QueueStrikeOrder(int x, int y, int kind);
// Appended.
void QueueProductionOrder(ObjectId buildingId, int slot);
// True when any queue holds an order (an Orders message with nothing in it is never sent).
bool AnyOrdersQueued();
// Empties all ten queues.
void ClearOrderQueues();

// Writes the ten lists into an Orders message begun by the caller (net/order_wire.cpp gives the
// layout), emptying each queue of what went out. Selections of more than 511 units go as several
// entries; once an entry does not fit in the message, it and every order behind it stay queued
// for the next message.
void PackOrders(CNetMessage& message);
// Reads an Orders message from its body and carries each order out on this machine (the host)
// for the sender's side, as if that player had given it here. An entry that names another side,
// a kind, tile, slot or strike outside its range, a placement the rules refuse, credits, strikes
// or research the side does not have, or objects that no longer exist is skipped; the host pays
// for what it carries out. A message that ends inside an entry stops there.
void ApplyOrders(CNetMessage& message, int sender);
