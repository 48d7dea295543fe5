// The group orders: a move keeps the group's formation round the target and closes it up, a
// scatter spreads the group out from its centre; on the joining machine both are queued.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "ingame/control_fixture.h"

namespace controltest {
namespace {

class OrdersTest : public ControlTest {
 protected:
  // Player 0's units at the cells, selected.
  std::vector<CUnit*> Group(std::initializer_list<std::pair<int, int>> cells, int side = 0) {
    std::vector<CUnit*> units;
    for (const auto& [x, y] : cells) {
      CUnit* u = Unit(kKindLightPanzer, x, y, side);
      u->m_Selected[side] = 1;
      units.push_back(u);
    }
    return units;
  }
  static std::pair<int, int> DestTile(const CUnit* u) {
    return {static_cast<int>(u->m_Chassis->m_DestX / 32),
            static_cast<int>(u->m_Chassis->m_DestY / 32)};
  }
  static void ExpectReserveGridEmpty() {
    for (CUnitChassis* cell : g_MoveReserveGrid) ASSERT_EQ(cell, nullptr);
  }
  static std::pair<int, int> Tile(int x, int y) { return {x, y}; }
};

TEST_F(OrdersTest, AMoveKeepsTheFormationRoundTheTarget) {
  const std::vector<CUnit*> column = Group({{5, 5}, {5, 6}, {5, 7}});
  CUnit* other = Unit(kKindLightPanzer, 30, 30, 0);  // not selected: stays
  column[0]->m_AttackTarget = other->m_Id;
  g_Controls[0].MoveSelection(20 * 32 + 3, 20 * 32 + 30);
  EXPECT_EQ(DestTile(column[0]), Tile(20, 19));
  EXPECT_EQ(DestTile(column[1]), Tile(20, 20));
  EXPECT_EQ(DestTile(column[2]), Tile(20, 21));
  EXPECT_EQ(column[1]->m_Chassis->m_DestX, 20u * 32 + 16);  // tile centres
  EXPECT_EQ(column[0]->m_Chassis->m_CommandQueue[0].m_Kind, kCommandMove);
  EXPECT_EQ(column[0]->m_AttackTarget, 0u);
  EXPECT_EQ(DestTile(other), Tile(30, 30));
  EXPECT_EQ(g_AnimSpritesB.GetSize(), 1);  // the move marker
  ExpectReserveGridEmpty();
}

TEST_F(OrdersTest, SlotsOffTheMapOrOnAWreckGoToTheTargetAndTheRestCloseUp) {
  // Four tiles apart: the left slot would lie left of the map, the right one closes up.
  const std::vector<CUnit*> pair = Group({{2, 5}, {6, 5}});
  g_Controls[0].MoveSelection(1 * 32 + 10, 10 * 32 + 10);
  EXPECT_EQ(DestTile(pair[0]), Tile(1, 10));
  EXPECT_EQ(DestTile(pair[1]), Tile(2, 10));
  ExpectReserveGridEmpty();

  // The right slot lies on a wreck; the left one stops beside the target it takes.
  SelectOnlyObject(0, 0);
  const std::vector<CUnit*> wrecked = Group({{5, 20}, {7, 20}});
  g_GroundPathGrid.cells[MapCell(21, 30)] = kWreckCell;
  g_Controls[0].MoveSelection(20 * 32, 30 * 32);
  EXPECT_EQ(DestTile(wrecked[0]), Tile(19, 30));
  EXPECT_EQ(DestTile(wrecked[1]), Tile(20, 30));

  // A spread group closes up on both axes toward the target.
  SelectOnlyObject(0, 0);
  const std::vector<CUnit*> spread = Group({{10, 40}, {16, 46}});
  g_Controls[0].MoveSelection(40 * 32, 50 * 32);
  // Slots (37, 47) and (43, 53): the first walks to the target, the second up to it.
  EXPECT_EQ(DestTile(spread[0]), Tile(40, 50));
  EXPECT_EQ(DestTile(spread[1]), Tile(40, 51));
  ExpectReserveGridEmpty();

  // A unit sent to where it stands starts its stretch now.
  SelectOnlyObject(0, 0);
  CUnit* still = Group({{50, 50}})[0];
  g_GameTime = CGameTime{7, 30};
  g_Controls[0].MoveSelection(50 * 32 + 16, 50 * 32 + 16);
  EXPECT_EQ(still->m_Chassis->m_MoveTime.seconds, 7);
  EXPECT_EQ(still->m_Chassis->m_MoveTime.tick, 30);
}

TEST_F(OrdersTest, TheJoiningMachineQueuesMovesAndMergesClicksOnOneTile) {
  BecomeClient();
  CUnit* first = Group({{5, 5}}, 1)[0];
  CUnit* second = Unit(kKindLightPanzer, 6, 5, 1);
  CControl& green = g_Controls[1];
  green.MoveSelection(300, 200);
  first->m_Selected[1] = 0;
  second->m_Selected[1] = 1;
  green.MoveSelection(300 + 5, 200 + 3);  // the same tile
  ASSERT_EQ(g_MoveOrders.GetSize(), 1);
  EXPECT_EQ(g_MoveOrders[0].tileX, 9);
  EXPECT_EQ(g_MoveOrders[0].tileY, 6);
  ASSERT_EQ(g_MoveOrders[0].count, 2);
  EXPECT_EQ(g_MoveOrders[0].unitIds[0], first->m_Id);
  EXPECT_EQ(g_MoveOrders[0].unitIds[1], second->m_Id);
  green.MoveSelection(400, 200);
  ASSERT_EQ(g_MoveOrders.GetSize(), 2);
  EXPECT_EQ(g_MoveOrders[0].tileX, 12);  // a new tile goes in front
  // Nothing moves here: the host moves them.
  EXPECT_EQ(DestTile(first), Tile(5, 5));

  green.ScatterSelection();
  ASSERT_EQ(g_ScatterOrders.GetSize(), 1);
  ASSERT_EQ(g_ScatterOrders[0].count, 1);
  EXPECT_EQ(g_ScatterOrders[0].unitIds[0], second->m_Id);
  EXPECT_EQ(DestTile(second), Tile(6, 5));
}

TEST_F(OrdersTest, AScatterSpreadsTheGroupFromItsCentre) {
  // In 16-pixel steps the three stand at x 21, 27 and 33 on row 21; the centre is (27, 21).
  const std::vector<CUnit*> row = Group({{10, 10}, {13, 10}, {16, 10}});
  for (int x : {17, 18, 19}) g_Map.m_LayerA[MapCell(x, 10)] = kBlockedCell;
  g_Controls[0].ScatterSelection();
  EXPECT_EQ(DestTile(row[0]), Tile(7, 10));  // three tiles out
  // The one at the centre has no direction of its own: the line's steps go down and right.
  EXPECT_EQ(DestTile(row[1]), Tile(16, 13));
  // Every tile out is blocked: the unit goes to the centre of its own tile.
  EXPECT_EQ(DestTile(row[2]), Tile(16, 10));
  EXPECT_EQ(row[2]->m_Chassis->m_CommandQueue[0].m_Kind, kCommandMove);
}

}  // namespace
}  // namespace controltest
