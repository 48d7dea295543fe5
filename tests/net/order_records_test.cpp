// The client's order queues: where new orders go, merging by target, capacity and clearing.
#include "net/order_records.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Drives the global order queues directly, with no session or world: the tests queue orders and
// then read the queues by index. The position matters, because some queues append while others put
// the newest order in front. The queues outlive a test, so the teardown empties them and the next
// test starts from none.
class OrderQueueTest : public ::testing::Test {
 protected:
  void TearDown() override { ClearOrderQueues(); }
};

// The index read back shows the end at which a queue grows: the second placement and production
// stand at 1, the second rally, strike and capture at 0.
TEST_F(OrderQueueTest, AppendedAndFrontQueuesKeepTheirOrder) {
  QueuePlacementOrder(1, 2, 25, 1);
  QueuePlacementOrder(3, 4, 26, 1);
  QueueProductionOrder(0x400001, 0);
  QueueProductionOrder(0x400002, 4);
  QueueRallyOrder(16, 48, 0x500001);
  QueueRallyOrder(80, 112, 0x500002);
  QueueStrikeOrder(100, 200, 30);
  QueueStrikeOrder(300, 400, 34);
  QueueCaptureOrder(1, 10);
  QueueCaptureOrder(2, 20);
  QueueRepairOrder(3, 30);
  QueueUpgradeOrder(4, 40);

  ASSERT_EQ(g_PlacementOrders.GetSize(), 2);
  EXPECT_EQ(g_PlacementOrders[0].kind, 25);
  EXPECT_EQ(g_PlacementOrders[1].tileX, 3);
  ASSERT_EQ(g_ProductionOrders.GetSize(), 2);
  EXPECT_EQ(g_ProductionOrders[1].slot, 4);
  ASSERT_EQ(g_RallyOrders.GetSize(), 2);
  EXPECT_EQ(g_RallyOrders[0].buildingId, 0x500002u);
  ASSERT_EQ(g_StrikeOrders.GetSize(), 2);
  EXPECT_EQ(g_StrikeOrders[0].kind, 34);
  ASSERT_EQ(g_CaptureOrders.GetSize(), 2);
  EXPECT_EQ(g_CaptureOrders[0].unitId, 2u);
  EXPECT_EQ(g_RepairOrders[0].buildingId, 30u);
  EXPECT_EQ(g_UpgradeOrders[0].buildingId, 40u);
}

TEST_F(OrderQueueTest, MoveOrdersToOneTileMergeAndOthersGoInFront) {
  const ObjectId first[] = {11, 12};
  const ObjectId second[] = {13};
  QueueMoveOrder(5, 6, first, 2);
  QueueMoveOrder(7, 8, second, 1);
  // Tile (5, 6) already has an entry, pushed to index 1 by (7, 8). Unit 13 joins it there as the
  // third id, and the entry does not move to the front.
  QueueMoveOrder(5, 6, second, 1);

  ASSERT_EQ(g_MoveOrders.GetSize(), 2);
  EXPECT_EQ(g_MoveOrders[0].tileX, 7);
  EXPECT_EQ(g_MoveOrders[0].count, 1);
  EXPECT_EQ(g_MoveOrders[1].tileX, 5);
  ASSERT_EQ(g_MoveOrders[1].count, 3);
  EXPECT_EQ(g_MoveOrders[1].unitIds[2], 13u);
}

TEST_F(OrderQueueTest, AttackOrdersAgainstOneTargetTravelAsOneEntry) {
  QueueAttackOrder(0x800001, 1);
  QueueAttackOrder(0x800002, 2);
  QueueAttackOrder(0x800001, 3);

  ASSERT_EQ(g_AttackOrders.GetSize(), 2);
  EXPECT_EQ(g_AttackOrders[0].targetId, 0x800002u);
  EXPECT_EQ(g_AttackOrders[1].count, 2);
  EXPECT_EQ(g_AttackOrders[1].unitIds[1], 3u);
}

TEST_F(OrderQueueTest, AnOrderHoldsAtMostItsCapacityOfIds) {
  const std::vector<ObjectId> many(kMaxOrderUnits - 1, 7);
  const ObjectId more[] = {8, 9};
  QueueMoveOrder(1, 1, many.data(), static_cast<int>(many.size()));
  // One place is left in the entry, so 8 takes the last index and 9 finds no room.
  QueueMoveOrder(1, 1, more, 2);
  // A negative count still queues an order, with a count of 0.
  QueueScatterOrder(more, -1);
  EXPECT_EQ(g_MoveOrders[0].count, kMaxOrderUnits);
  EXPECT_EQ(g_MoveOrders[0].unitIds[kMaxOrderUnits - 1], 8u);
  EXPECT_EQ(g_ScatterOrders[0].count, 0);

  for (int i = 0; i < kMaxOrderUnits + 5; ++i) QueueAttackOrder(0x800001, static_cast<ObjectId>(i));
  EXPECT_EQ(g_AttackOrders[0].count, kMaxOrderUnits);
}

TEST_F(OrderQueueTest, ClearEmptiesEveryQueue) {
  // Holds only if the test before left nothing behind, which the teardown sees to.
  EXPECT_FALSE(AnyOrdersQueued());
  const ObjectId id = 1;
  QueueScatterOrder(&id, 1);
  EXPECT_TRUE(AnyOrdersQueued());
  QueueProductionOrder(2, 1);
  ClearOrderQueues();
  EXPECT_FALSE(AnyOrdersQueued());
  EXPECT_TRUE(g_ScatterOrders.IsEmpty());
  EXPECT_TRUE(g_ProductionOrders.IsEmpty());
}

}  // namespace
