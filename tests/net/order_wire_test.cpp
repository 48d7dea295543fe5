// The Orders message: the client's packing (golden bytes, large selections, a full message) and
// the host's carrying out with its checks and payments; bad entries are skipped, a cut message
// stops at the cut.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "battlefield/air/ufo.h"
#include "battlefield/buildings/building.h"
#include "battlefield/world.h"
#include "ingame/panel.h"
#include "net/net_world_fixture.h"

namespace {

using net_test::NetWorldTest;

// Tests both ends of the Orders message. The packing tests fill the client's queues, let
// PackOrders drain them into a message and compare its bytes with those of the independent mkdata
// writer, with no session open. The host tests build a small world, let the peer send entries made
// by that writer, dispatch them and look at units, buildings and money. HostWorld has to run
// before such a test uses the pointers below.
class OrderWireTest : public NetWorldTest {
 protected:
  // Packs whatever is queued as player 1, the client. PackOrders takes what it packs out of the
  // queues, so a second call gives the message that would follow the first.
  static std::unique_ptr<CNetMessage> Packed() {
    auto m = std::make_unique<CNetMessage>();
    m->BeginOrders();
    m->SetHeaderField(kNetFieldSender, 1);
    PackOrders(*m);
    return m;
  }
  // m_WritePos counts bits, and the length is m_WritePos / 8 + 1 bytes: 64 bits give 9 bytes, the
  // last of them holding no written bit.
  static mkdata::Bytes Bytes(const CNetMessage& m) {
    return mkdata::Bytes(m.m_Payload, m.m_Payload + m.m_WritePos / 8 + 1);
  }
  static std::vector<uint32_t> Ids(int first, int count) {
    std::vector<uint32_t> ids;
    for (int i = 0; i < count; ++i) ids.push_back(static_cast<uint32_t>(0x400000 + first + i));
    return ids;
  }

  // The host's world for side 1: a factory with its slots, two tanks, an Advancer; a building of
  // side 0; credits, research and one bomber strike.
  void HostWorld() {
    // The session comes first, then the objects, whose ids the tests put into the peer's entries.
    Host();
    factory = CreateBuilding(20, 20, 1, kKindLightFactory, true, 0);
    factory->SetProductionSlots(kKindLightPanzer, 2, 0, 0, 0, 0, 0, 0, 0, 0);
    enemy = CreateBuilding(60, 60, 0, kKindGoldMine, true, 0);
    tank1 = CreateUnit(30, 30, 1, kKindLightPanzer, 0);
    tank2 = CreateUnit(31, 30, 1, kKindLightPanzer, 0);
    advancer = CreateUnit(32, 30, 1, kKindAdvancer, 0);
    ASSERT_TRUE(factory && enemy && tank1 && tank2 && advancer);
    // Enough for exactly what the paying test orders: a sentry for 200 credits leaves 300, and a
    // production step for 500 research leaves 100.
    g_Credits[1] = 500;
    g_Research[1] = 600;
    // Reset comes before the two lines that change the panel, so that it cannot undo them.
    g_Panels[1].Reset(1);
    g_Panels[1].m_SupportEnabled[0] = 1;
    g_Panels[1].AddStrike(kKindBomberAttack);
  }

  // Borrowed pointers into the world, null until HostWorld has run. The fixture's teardown clears
  // the world, so nothing here deletes them.
  CBuilding* factory = nullptr;
  CBuilding* enemy = nullptr;
  CUnit* tank1 = nullptr;
  CUnit* tank2 = nullptr;
  CUnit* advancer = nullptr;
};

TEST_F(OrderWireTest, OneRallyOrderIsTheNineByteGolden) {
  // The queue takes pixels and the wire carries tiles: 5 * 32 + 16 = 176 is the middle of tile 5,
  // and 176 / 32 gives 5 again.
  QueueRallyOrder(5 * 32 + 16, 100 * 32 + 16, 0x00A10C07);
  auto m = Packed();
  EXPECT_EQ(m->m_WritePos, 64);
  const mkdata::Bytes golden = {0x11, 0x0B, 0xE4, 0x03, 0x86, 0x50, 0x00, 0x00, 0x00};
  EXPECT_EQ(Bytes(*m), golden);
  // The golden bytes are held against the mkdata writer too, so that the other tests may use it as
  // their measure.
  EXPECT_EQ(mkdata::OrdersBytes(1, {mkdata::RallyEntry(5, 100, 0x00A10C07)}), golden);
  EXPECT_FALSE(AnyOrdersQueued());
}

// The orders are queued in a different sequence from the expected entries, so the result shows
// that the packing order is fixed by list and does not follow the calls.
TEST_F(OrderWireTest, EveryListPacksInItsOrderAndLargeSelectionsSplit) {
  const std::vector<uint32_t> many = Ids(0, 600);
  QueueProductionOrder(0x800001, 4);
  QueuePlacementOrder(3, 4, 27, 1);
  QueueStrikeOrder(1000, 2000, 33);
  QueueUpgradeOrder(7, 8);
  QueueRepairOrder(5, 6);
  QueueCaptureOrder(3, 4);
  QueueScatterOrder(many.data(), 2);
  QueueAttackOrder(0x800009, many[0]);
  QueueAttackOrder(0x800009, many[1]);
  QueueMoveOrder(9, 10, many.data(), static_cast<int>(many.size()));
  QueueRallyOrder(16, 48, 0x800002);
  auto m = Packed();
  // One move entry carries at most 511 ids here, so the 600 become two entries for the same tile,
  // with 511 and 89 ids.
  const std::vector<uint32_t> first(many.begin(), many.begin() + 511);
  const std::vector<uint32_t> rest(many.begin() + 511, many.end());
  EXPECT_EQ(Bytes(*m), mkdata::OrdersBytes(1, {
                                                  mkdata::PlacementEntry(3, 4, 1, 27),
                                                  mkdata::RallyEntry(0, 1, 0x800002),
                                                  mkdata::MoveEntry(9, 10, first),
                                                  mkdata::MoveEntry(9, 10, rest),
                                                  mkdata::AttackEntry(0x800009, Ids(0, 2)),
                                                  mkdata::ScatterEntry(Ids(0, 2)),
                                                  mkdata::BuildingOrderEntry(5, 3, 4),
                                                  mkdata::BuildingOrderEntry(6, 5, 6),
                                                  mkdata::BuildingOrderEntry(7, 7, 8),
                                                  mkdata::StrikeEntry(1000, 2000, 33),
                                                  mkdata::ProductionEntry(0x800001, 4),
                                              }));
  EXPECT_FALSE(AnyOrdersQueued());
}

TEST_F(OrderWireTest, WhatDoesNotFitWaitsForTheNextMessage) {
  const std::vector<uint32_t> ids = Ids(0, kMaxOrderUnits);
  // Six different targets, so nothing merges and six full attack orders stand in the queue.
  for (int target = 0; target < 6; ++target)
    for (uint32_t id : ids) QueueAttackOrder(0x800000 + static_cast<uint32_t>(target), id);
  QueueStrikeOrder(1, 2, 30);
  auto m = Packed();
  EXPECT_LE(m->m_WritePos / 8 + 1, kNetPayloadBytes);
  EXPECT_FALSE(m->Overrun());
  // Four orders of a thousand ids fit; the rest and every later list wait.
  EXPECT_EQ(g_AttackOrders.GetSize(), 2);
  // The strike is small, but its list comes after the attacks. It waits as well, which keeps the
  // order of the lists across messages.
  EXPECT_EQ(g_StrikeOrders.GetSize(), 1);
  auto next = Packed();
  EXPECT_FALSE(AnyOrdersQueued());
  EXPECT_FALSE(next->Overrun());
}

// One message carries an entry for nearly every list, and each has its own visible effect below.
// The skipped capture stands in the middle, so the repair, strike and production after it show
// that a bad entry does not end the message.
TEST_F(OrderWireTest, HostCarriesOutOrdersForTheSendersSideAndPays) {
  HostWorld();
  const ObjectId gone = tank2->m_Id + 7;  // a unit that no longer exists
  const uint32_t slotKind = static_cast<uint32_t>(factory->m_Slots[0].m_Kind);
  PeerSend(
      mkdata::OrdersBytes(1, {
                                 mkdata::PlacementEntry(20, 24, 1, kKindGuardCannon),
                                 mkdata::RallyEntry(25, 26, factory->m_Id),
                                 mkdata::MoveEntry(40, 41, {tank1->m_Id, tank2->m_Id, enemy->m_Id}),
                                 mkdata::AttackEntry(enemy->m_Id, {tank1->m_Id, tank2->m_Id}),
                                 mkdata::BuildingOrderEntry(5, gone, enemy->m_Id),  // skipped
                                 mkdata::BuildingOrderEntry(6, advancer->m_Id, factory->m_Id),
                                 mkdata::StrikeEntry(1000, 1200, kKindBomberAttack),
                                 mkdata::ProductionEntry(factory->m_Id, 0),
                             }));
  NetDispatchMessages();
  CBuilding* sentry = nullptr;
  for (int i = 0; i < g_BuildingCount[1]; ++i)
    if (g_Buildings[1][i] && g_Buildings[1][i]->m_Kind == kKindGuardCannon)
      sentry = g_Buildings[1][i];
  ASSERT_NE(sentry, nullptr);
  EXPECT_EQ(sentry->m_TileY, 24);
  EXPECT_EQ(g_Credits[1], 500 - 200);
  EXPECT_EQ(factory->m_RallyX, 25 * 32 + 16);
  EXPECT_EQ(factory->m_RallyY, 26 * 32 + 16);
  EXPECT_EQ(tank1->m_Selected[1], 1);
  EXPECT_EQ(tank2->m_Selected[1], 1);
  // The advancer is named in neither the move nor the attack, and its repair order leaves it
  // unselected.
  EXPECT_EQ(advancer->m_Selected[1], 0);
  EXPECT_EQ(advancer->m_Chassis->m_Action, kActionRepair);
  EXPECT_EQ(g_Panels[1].GetStrikeCount(kKindBomberAttack), 0);
  // Counted over all sides, since the test asks only that the strike brought one aircraft into the
  // world.
  int air = 0;
  for (int s = 0; s < kMaxSides; ++s) air += g_AirUnitCount[s];
  EXPECT_EQ(air, 1);
  // The production order moves the slot on to the next kind, and research pays for it.
  EXPECT_EQ(factory->m_Slots[0].m_Kind, static_cast<int>(slotKind) + 1);
  EXPECT_EQ(g_Research[1], 600 - 500);
  EXPECT_TRUE(sys.boxes.empty());
}

TEST_F(OrderWireTest, HostSkipsWhatTheSenderMayNotOrder) {
  HostWorld();
  // Smaller than the fixture's 128, so that tiles 110 and 120 lie off the map. The strike at 3300
  // pixels is off it too, as 100 * 32 = 3200.
  g_MapWidth = g_MapHeight = 100;
  g_Research[1] = 100;  // below the slot's price
  const int rallyX = factory->m_RallyX;
  // Taken after the setup above and before the first message, so a difference later can only come
  // from the orders.
  const uint64_t before = harness::WorldDigest();
  const std::vector<mkdata::NetOrderEntry> bad = {
      mkdata::PlacementEntry(20, 24, 0, kKindGuardCannon),      // the host's side
      mkdata::PlacementEntry(20, 24, 1, kKindLightFactory),     // not a sentry
      mkdata::PlacementEntry(20, 24, 1, kKindAADefence),        // not enabled
      mkdata::PlacementEntry(80, 80, 1, kKindGuardCannon),      // far from its buildings
      mkdata::PlacementEntry(30, 30, 1, kKindGuardCannon),      // on a unit
      mkdata::RallyEntry(25, 26, enemy->m_Id),                  // the host's building
      mkdata::RallyEntry(110, 26, factory->m_Id),               // off the map
      mkdata::MoveEntry(40, 41, {}),                            // nobody
      mkdata::MoveEntry(120, 41, {tank1->m_Id}),                // off the map
      mkdata::AttackEntry(0x12345678, {tank1->m_Id}),           // no such target
      mkdata::BuildingOrderEntry(5, tank1->m_Id, enemy->m_Id),  // not an Advancer
      mkdata::BuildingOrderEntry(7, advancer->m_Id, 0x800000),  // no such building
      mkdata::StrikeEntry(1000, 1200, 29),                      // no strike kind
      mkdata::StrikeEntry(1000, 1200, kKindMeteorStorm),        // none in stock
      mkdata::StrikeEntry(3300, 1200, kKindBomberAttack),       // off the map
      mkdata::ProductionEntry(factory->m_Id, 5),                // no such slot
      mkdata::ProductionEntry(factory->m_Id, 0),                // research short
      mkdata::ProductionEntry(enemy->m_Id, 0),                  // the host's building
  };
  PeerSend(mkdata::OrdersBytes(1, bad));
  // Orders whose header names the host, and ones cut inside their first entry.
  PeerSend(mkdata::OrdersBytes(0, {mkdata::RallyEntry(25, 26, factory->m_Id)}));
  mkdata::Bytes cut =
      mkdata::OrdersBytes(1, {mkdata::BuildingOrderEntry(6, advancer->m_Id, factory->m_Id)});
  cut.resize(3);
  PeerSend(cut);
  NetDispatchMessages();
  EXPECT_EQ(harness::WorldDigest(), before);
  // The stock and the rally point are checked by themselves as well, so a failure names what
  // changed.
  EXPECT_EQ(g_Panels[1].GetStrikeCount(kKindBomberAttack), 1);
  EXPECT_EQ(factory->m_RallyX, rallyX);
  EXPECT_TRUE(sys.boxes.empty());

  // A message cut inside an entry keeps the entries before it.
  mkdata::Bytes tail = mkdata::OrdersBytes(
      1, {mkdata::RallyEntry(25, 26, factory->m_Id), mkdata::StrikeEntry(10, 20, 30)});
  // Three bytes less reach into the strike but leave the rally whole. The same rally had no effect
  // under the host's header, so here the sender makes the difference.
  tail.resize(tail.size() - 3);
  PeerSend(tail);
  NetDispatchMessages();
  EXPECT_EQ(factory->m_RallyX, 25 * 32 + 16);
  EXPECT_EQ(g_Panels[1].GetStrikeCount(kKindBomberAttack), 1);
}

}  // namespace
