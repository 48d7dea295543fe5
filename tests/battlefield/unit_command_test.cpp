/*
 * Exercises the command queue and target approach of a ground unit's chassis, and the Advancer's
 * work on buildings. A test places units and buildings in a small world, sets the chassis fields
 * that matter, calls one order or tick method and compares the fields it leaves behind. A started
 * command passes from the queue into the destination and the claimed tile, while an Advancer order
 * also sets an action, a building and a ray kind that later ticks act on. The map grids, the game
 * clock, g_NetGame and g_LocalPlayer are shared globals, so a table that needs a fresh world calls
 * Reset or Place for each row.
 */
#include <gtest/gtest.h>

#include "battlefield/buildings/building.h"
#include "battlefield/projectiles/bullet.h"
#include "ingame/announcements.h"
#include "unit_fixture.h"

namespace {

using CommandTest = UnitTest;

// Two commands are queued before SetCommand, so a size of one afterwards proves replacement rather
// than appending. A point off the map is still stored in the queue head; only the chassis
// destination refuses it.
TEST_F(CommandTest, SetCommandReplacesTheQueueDelaysNetworkTimeAndRefusesOffMapPoints) {
  struct Case {
    const char* name;
    int net;
    bool moving;
    int kind, x, y, seconds, tick;
    uint32_t destX, destY;  // expected; 0 keeps the old destination
    // In a network game a move from rest gets one second more and the same tick, so 10 s tick 59
    // becomes 11 s tick 59 with no carry.
    CGameTime moveTime;
  } cases[] = {
      {"single play", 0, false, 1, 500, 600, 10, 30, 500, 600, {10, 30}},
      {"network: one second later", 1, false, 1, 500, 600, 10, 30, 500, 600, {11, 30}},
      {"network at tick 59", 1, false, 3, 500, 600, 10, 59, 500, 600, {11, 59}},
      {"moving keeps its move time", 1, true, 1, 500, 600, 10, 30, 500, 600, {2, 7}},
      {"negative x", 0, false, 1, -5, 600, 10, 30, 0, 0, {10, 30}},
      {"x past the map", 0, false, 1, 40 * 32, 600, 10, 30, 0, 0, {10, 30}},
      {"y past the map", 0, false, 1, 500, 30 * 32, 10, 30, 0, 0, {10, 30}},
      {"last pixel",
       0,
       false,
       1,
       40 * 32 - 1,
       30 * 32 - 1,
       10,
       30,
       40 * 32 - 1,
       30 * 32 - 1,
       {10, 30}},
  };
  for (const Case& c : cases) {
    Reset();
    // The map is 40 by 30 tiles of 32 pixels, so x runs from 0 to 1279 and y from 0 to 959. The
    // rows with 1280 and 960 use the first points outside.
    g_MapWidth = 40;
    g_MapHeight = 30;
    g_NetGame = c.net;
    CUnit* unit = Make(kKindLightPanzer, 10, 10);
    CUnitChassis& chassis = *unit->m_Chassis;
    // Marker values: the checks below can tell a field that SetCommand wrote from one it left
    // alone.
    chassis.m_MoveTime = {2, 7};
    chassis.m_Heading = 13;
    chassis.m_AttackingBuilding = 1;
    chassis.m_ReplanCountdown = 4;
    // A unit counts as moving when its destination differs from its position, so a shift of one
    // tile is enough. The old destination is read after the shift because that is the value
    // SetCommand finds.
    if (c.moving) chassis.m_DestX += 32;
    const uint32_t oldX = chassis.m_DestX, oldY = chassis.m_DestY;
    chassis.AppendCommand(1, 1, 1, 0, 0);
    chassis.AppendCommand(2, 2, 2, 0, 0);
    chassis.SetCommand(c.kind, c.x, c.y, c.seconds, c.tick);
    ASSERT_EQ(chassis.m_CommandQueue.GetSize(), 1) << c.name;
    const CUnitCommand& head = chassis.m_CommandQueue[0];
    EXPECT_EQ(head.m_Kind, c.kind) << c.name;
    EXPECT_EQ(head.m_X, c.x) << c.name;
    EXPECT_EQ(head.m_Y, c.y) << c.name;
    EXPECT_EQ(head.m_Spare1, 0);
    EXPECT_EQ(head.m_Valid, 1);
    // Zero can stand for "unchanged" because no row expects an accepted coordinate of 0.
    EXPECT_EQ(chassis.m_DestX, c.destX ? c.destX : oldX) << c.name;
    EXPECT_EQ(chassis.m_DestY, c.destY ? c.destY : oldY) << c.name;
    EXPECT_EQ(chassis.m_MoveTime.seconds, c.moveTime.seconds) << c.name;
    EXPECT_EQ(chassis.m_MoveTime.tick, c.moveTime.tick) << c.name;
    // The heading is recorded only when a move starts from rest; a unit already under way keeps
    // the 0 it had.
    EXPECT_EQ(chassis.m_HeadingAtMoveStart, c.moving ? 0 : 13) << c.name;
    EXPECT_EQ(chassis.m_AttackingBuilding, 0);
    // kind 3 keeps the re-plan countdown, kind 1 plans the next tile at once
    EXPECT_EQ(chassis.m_ReplanCountdown, c.kind == 3 ? 4 : 0) << c.name;
  }
}

// The steps share one chassis and depend on their order: each starts from the queue, claim and
// destination that the step before left.
TEST_F(CommandTest, StartCommandByKind) {
  CUnit* unit = Make(kKindLightPanzer, 10, 10);
  CUnitChassis& chassis = *unit->m_Chassis;
  // an empty queue becomes one idle command, which changes nothing
  chassis.m_CommandQueue.RemoveAll();
  chassis.StartCommand();
  ASSERT_EQ(chassis.m_CommandQueue.GetSize(), 1);
  EXPECT_EQ(chassis.m_CommandQueue[0].m_Kind, kCommandIdle);
  EXPECT_EQ(chassis.m_DestX, unit->m_X);

  // a move to its own point empties the fine path; the next tile is its claimed one
  chassis.m_FinePath.Add(PathPoint{1, 2});
  // The unit stands on tile 10, so a claim of 50 can only disappear if starting the move
  // overwrites it.
  chassis.m_ReservedNextX = 50;
  chassis.SetCommand(kCommandMove, unit->m_X, unit->m_Y, 0, 0);
  EXPECT_TRUE(chassis.m_FinePath.IsEmpty());
  EXPECT_EQ(chassis.m_ReservedNextX, chassis.m_ClaimedX);

  // a straight line claims the destination's tile at once
  chassis.SetCommand(kCommandStraight, 20 * 32 + 5, 12 * 32 + 9, 0, 0);
  // The destination keeps its pixel offset while the claim is the tile around it: 645 / 32 = 20
  // and 393 / 32 = 12.
  EXPECT_EQ(chassis.m_DestX, 20u * 32 + 5);
  EXPECT_EQ(chassis.m_ClaimedX, 20);
  EXPECT_EQ(chassis.m_ClaimedY, 12);
  EXPECT_EQ(chassis.m_ReservedNextX, 20);
  EXPECT_EQ(chassis.m_ReservedNextY, 12);
  EXPECT_EQ(chassis.m_ReplanCountdown, 0);

  // appending queues behind the head without starting anything
  chassis.AppendCommand(kCommandMove, 100, 100, 7, 8);
  EXPECT_EQ(chassis.m_CommandQueue.GetSize(), 2);
  EXPECT_EQ(chassis.m_DestX, 20u * 32 + 5);
  // The last two arguments land in the spare fields in order. SetCommand takes a time in the same
  // positions and leaves m_Spare1 at 0.
  EXPECT_EQ(chassis.m_CommandQueue[1].m_Spare1, 7);
  EXPECT_EQ(chassis.m_CommandQueue[1].m_Spare2, 8);
}

TEST_F(CommandTest, ApproachMovesOnlyWhenOutOfRangeAndRemembersABuilding) {
  CUnit* unit = Make(kKindMediumArtillery, 20, 20);
  CUnitChassis& chassis = *unit->m_Chassis;
  // With a range of 5, the target 4 tiles away at column 24 is in reach, while the one 5 tiles
  // away at column 25 already counts as out of it.
  chassis.m_AttackRange = 5;
  CUnit* near = Make(kKindLightPanzer, 24, 20, 1);
  unit->m_AttackTarget = near->m_Id;
  chassis.ApproachTarget(g_GameTime);
  // The idle command is still at the head, so no move was ordered.
  EXPECT_EQ(chassis.m_CommandQueue[0].m_Kind, kCommandIdle);
  EXPECT_EQ(unit->m_AttackTarget, near->m_Id);
  EXPECT_EQ(chassis.m_AttackingBuilding, 0);

  // out of range with no tile to fire from (the unit is walled in): it stops where it is
  CUnit* far = Make(kKindLightPanzer, 25, 20, 1);
  for (int dx = -1; dx <= 1; ++dx)
    for (int dy = -1; dy <= 1; ++dy)
      if (dx || dy) g_GroundPosGrid.cells[MapCell(20 + dx, 20 + dy)] = kBlockedCell;
  unit->m_AttackTarget = far->m_Id;
  // A destination far from the unit, so the check shows that ApproachTarget reset it to the unit's
  // own position and did not just leave it alone.
  chassis.m_DestX = 5 * 32 + 16;
  chassis.ApproachTarget(g_GameTime);
  EXPECT_EQ(chassis.m_DestX, unit->m_X);
  EXPECT_EQ(chassis.m_DestY, unit->m_Y);
  EXPECT_EQ(unit->m_AttackTarget, far->m_Id);

  // a building in range: remembered, then only checked while it stands
  CBuilding* mine = CreateBuilding(22, 21, 1, kKindGoldMine, true, 0);
  ASSERT_NE(mine, nullptr);
  unit->m_AttackTarget = mine->m_Id;
  chassis.ApproachTarget(g_GameTime);
  EXPECT_EQ(chassis.m_AttackingBuilding, 1);
  chassis.ApproachTarget(g_GameTime);
  EXPECT_EQ(unit->m_AttackTarget, mine->m_Id);
  // The id is copied first so that nothing has to be read through the pointer once the building is
  // removed.
  const ObjectId mineId = mine->m_Id;
  RemoveBuilding(1, ObjectIdSlot(mineId));
  chassis.ApproachTarget(g_GameTime);
  EXPECT_EQ(unit->m_AttackTarget, 0u);

  // vanished units and ids of other categories are cleared
  const ObjectId nearId = near->m_Id;
  RemoveUnit(1, ObjectIdSlot(nearId));
  unit->m_AttackTarget = nearId;
  // The mark is dropped by hand so that the target is judged by its id and not by the check for a
  // remembered building.
  chassis.m_AttackingBuilding = 0;
  chassis.ApproachTarget(g_GameTime);
  EXPECT_EQ(unit->m_AttackTarget, 0u);
  unit->m_AttackTarget = MakeObjectId(kCategoryBullet, 0, 1, 4);
  chassis.ApproachTarget(g_GameTime);
  EXPECT_EQ(unit->m_AttackTarget, 0u);
}

// The mine is 40 tiles away on both axes, yet neither the destination nor the building mark
// changes. The Advancer reaches buildings through its own orders, which set a work point.
TEST_F(CommandTest, AdvancerNeverApproachesABuilding) {
  CUnit* advancer = Make(kKindAdvancer, 20, 20);
  CBuilding* mine = CreateBuilding(60, 60, 1, kKindGoldMine, true, 0);
  advancer->m_AttackTarget = mine->m_Id;
  const uint32_t destX = advancer->m_Chassis->m_DestX;
  advancer->m_Chassis->ApproachTarget(g_GameTime);
  EXPECT_EQ(advancer->m_AttackTarget, mine->m_Id);
  EXPECT_EQ(advancer->m_Chassis->m_AttackingBuilding, 0);
  EXPECT_EQ(advancer->m_Chassis->m_DestX, destX);
  // For the artillery above, this mark led to the check that clears a vanished building. The
  // Advancer keeps the stale id even then.
  advancer->m_Chassis->m_AttackingBuilding = 1;
  const ObjectId mineId = mine->m_Id;
  RemoveBuilding(1, ObjectIdSlot(mineId));
  advancer->m_Chassis->ApproachTarget(g_GameTime);
  EXPECT_EQ(advancer->m_AttackTarget, mineId);
}

// The Advancer standing on the work point of a damaged, lower-level mine.
class AdvancerTest : public UnitTest {
 protected:
  void SetUp() override {
    UnitTest::SetUp();
    Place();
  }
  // Builds the whole scene anew, so a table can call it for each row. It must set all three
  // pointers again because Reset clears the registry the old objects were in.
  void Place() {
    Reset();
    mine_ = CreateBuilding(18, 18, 0, kKindGoldMine, true, 0);
    // Half the hit points leave something to repair, and level 1 of 3 leaves room for an upgrade.
    // The rows that spoil these values rely on both.
    mine_->m_MaxHitPoints = 1000;
    mine_->m_HitPoints = 500;
    mine_->m_Level = 1;
    mine_->m_SlotsConfigured = 3;
    advancer_ = Make(kKindAdvancer, 20, 20);
    chassis_ = advancer_->m_Chassis.get();
    // A ray needs an enabled tool that is idle; firing moves the state to reloading, which is how
    // the tests see that a ray was sent.
    chassis_->m_Tool.m_Enabled = 1;
    chassis_->m_Tool.m_State = kWeaponIdle;
    // The Advancer finds its building through the id in the path grid cell below it, so the cell
    // of its own tile gets the mine's id.
    g_GroundPathGrid.cells[MapCell(20, 20)] = static_cast<int32_t>(mine_->m_Id);
    // Any command but idle keeps the idle counter at 0 and the work going when the Advancer is off
    // its tile.
    chassis_->m_CurrentCommand.m_Kind = kCommandMove;
  }
  void Tick() {
    chassis_->UpdateAdvancer(static_cast<int>(advancer_->m_X), static_cast<int>(advancer_->m_Y));
  }
  CBuilding* mine_ = nullptr;
  CUnit* advancer_ = nullptr;
  CUnitChassis* chassis_ = nullptr;
};

TEST_F(AdvancerTest, WorkFiresARayAndEveryThirdIsHeard) {
  // The work point is the Advancer's own position, so it has already arrived and the first tick
  // can fire.
  chassis_->OrderRepair(advancer_->m_X, advancer_->m_Y, mine_->m_Id);
  EXPECT_EQ(chassis_->m_Action, kActionRepair);
  EXPECT_EQ(chassis_->m_Tool.m_BulletKind, kBulletRepairRay);
  std::vector<int> heard;
  for (int ray = 0; ray < 5; ++ray) {
    Tick();
    EXPECT_EQ(chassis_->m_Tool.m_State, kWeaponReloading);
    EXPECT_EQ(chassis_->m_Action, kActionRepair);
    heard.push_back(chassis_->m_RaySoundCountdown);
    chassis_->m_Tool.m_State = kWeaponIdle;  // the reload has run out
  }
  // The first ray sets the countdown to 3, the third leaves it at 1 and the fourth sets it again,
  // a cycle of three rays.
  EXPECT_EQ(heard, (std::vector<int>{3, 2, 1, 3, 2}));
  // away from the work point (the destination differs) nothing is fired
  chassis_->m_DestX += 32;
  Tick();
  EXPECT_EQ(chassis_->m_Tool.m_State, kWeaponIdle);
  EXPECT_EQ(chassis_->m_Action, kActionRepair);
}

// The damage is done after the order was accepted and before the tick, so the conditions must be
// checked again at firing time. A failed check clears action and building and leaves the tool
// idle.
TEST_F(AdvancerTest, WorkThatCannotBeDoneClearsTheAction) {
  struct Case {
    const char* name;
    int action;
    // Lambdas without captures convert to this pointer type, so a row can reach only its argument
    // and globals such as the path grid.
    void (*spoil)(CBuilding*);
  } cases[] = {
      {"repair of a whole building", kActionRepair,
       [](CBuilding* b) { b->m_HitPoints = b->m_MaxHitPoints; }},
      {"upgrade at the last level", kActionUpgrade,
       [](CBuilding* b) { b->m_Level = b->m_SlotsConfigured; }},
      {"destroyed", kActionCapture, [](CBuilding* b) { b->m_Destroyed = 1; }},
      {"another building under the work point", kActionCapture,
       [](CBuilding*) { g_GroundPathGrid.cells[MapCell(20, 20)] = 0x812345; }},
  };
  for (const Case& c : cases) {
    Place();
    if (c.action == kActionRepair)
      chassis_->OrderRepair(advancer_->m_X, advancer_->m_Y, mine_->m_Id);
    if (c.action == kActionUpgrade)
      chassis_->OrderUpgrade(advancer_->m_X, advancer_->m_Y, mine_->m_Id);
    if (c.action == kActionCapture)
      chassis_->OrderCapture(advancer_->m_X, advancer_->m_Y, mine_->m_Id);
    c.spoil(mine_);
    Tick();
    EXPECT_EQ(chassis_->m_Action, kActionNone) << c.name;
    EXPECT_EQ(chassis_->m_ActionBuilding, 0u) << c.name;
    EXPECT_EQ(chassis_->m_Tool.m_State, kWeaponIdle) << c.name;
  }
}

TEST_F(AdvancerTest, UpgradeMarkFollowsTheToolOnTheWorkTile) {
  chassis_->OrderUpgrade(advancer_->m_X, advancer_->m_Y, mine_->m_Id);
  Tick();
  EXPECT_EQ(chassis_->m_UpgradeMark, 0);  // the tool was idle before this tick's ray
  Tick();
  EXPECT_EQ(chassis_->m_UpgradeMark, 1);
  // sent away while working: off the work tile the mark drops, an idle command ends the work
  advancer_->m_X += 64;
  Tick();
  EXPECT_EQ(chassis_->m_UpgradeMark, 0);
  chassis_->m_CurrentCommand.m_Kind = kCommandIdle;
  Tick();
  EXPECT_EQ(chassis_->m_Action, kActionNone);
}

TEST_F(AdvancerTest, BodyFrameEveryThreeTicksAndIdleCounterCycle) {
  chassis_->m_SpriteIndex = 30;
  chassis_->m_AdvancerFrameCountdown = 0;
  std::vector<int> frames;
  for (int i = 0; i < 7; ++i) {
    Tick();
    frames.push_back(chassis_->m_SpriteIndex);
  }
  // A countdown of 0 steps the frame on the first tick, from 30 to 31. Each frame then lasts three
  // ticks, and 31 wraps to 0.
  EXPECT_EQ(frames, (std::vector<int>{31, 31, 31, 0, 0, 0, 1}));

  // idle: announced after 420 ticks, then every 1260
  chassis_->m_CurrentCommand.m_Kind = kCommandIdle;
  chassis_->m_IdleCounter = 0;
  std::vector<int> announced;
  for (int tick = 1; tick <= 3000; ++tick) {
    Tick();
    // The counter falls to -840 on the announcing tick and climbs again to 420, which takes 1260
    // ticks: 420, 1680, 2940.
    if (chassis_->m_IdleCounter == -840) announced.push_back(tick);
  }
  EXPECT_EQ(announced, (std::vector<int>{420, 1680, 2940}));
  int rows = 0;
  for (const CActionSituationRow& row : g_ActionSituation[0].m_Rows)
    rows += row.m_Text == CString(kAnnouncementEvents[kEventAdvancerDisengaged].text);
  EXPECT_GE(rows, 1);
  EXPECT_EQ(g_ActionSituation[0].m_LastEventX, static_cast<int>(advancer_->m_X));
  EXPECT_EQ(g_ActionSituation[0].m_LastEventY, static_cast<int>(advancer_->m_Y));
  // a command (or a busy tool) restarts the count
  chassis_->m_CurrentCommand.m_Kind = kCommandMove;
  Tick();
  EXPECT_EQ(chassis_->m_IdleCounter, 0);
  // a network client counts nothing
  chassis_->m_CurrentCommand.m_Kind = kCommandIdle;
  g_NetGame = 1;
  g_LocalPlayer = 1;
  Tick();
  // The tick before left the counter at 0, so a single count on the client would show as 1.
  EXPECT_EQ(chassis_->m_IdleCounter, 0);
}

TEST_F(AdvancerTest, UnitOrdersSendTheAdvancerToTheDoorOrQueueThemOnAClient) {
  CUnit* tank = Make(kKindLightPanzer, 5, 5);
  // A tank ignores the order although the mine is damaged and could be repaired.
  tank->OrderRepair(mine_->m_Id);
  EXPECT_EQ(tank->m_AttackTarget, 0u);
  EXPECT_EQ(tank->m_Chassis->m_Action, kActionNone);

  advancer_->OrderCapture(mine_->m_Id);
  // The work point is the middle of a tile, in the column of the building's centre and the row of
  // its door.
  const int x = mine_->CentreTileX() * 32 + 16, y = mine_->DoorTileY() * 32 + 16;
  EXPECT_EQ(advancer_->m_AttackTarget, mine_->m_Id);
  EXPECT_EQ(chassis_->m_Action, kActionCapture);
  EXPECT_EQ(chassis_->m_ActionX, x);
  EXPECT_EQ(chassis_->m_ActionY, y);
  EXPECT_EQ(chassis_->m_Tool.m_BulletKind, kBulletCaptureRay);
  ASSERT_EQ(chassis_->m_CommandQueue.GetSize(), 1);
  EXPECT_EQ(chassis_->m_CommandQueue[0].m_Kind, kCommandMove);
  EXPECT_EQ(chassis_->m_CommandQueue[0].m_X, x);
  EXPECT_EQ(chassis_->m_CommandQueue[0].m_Y, y);

  // an order for a building that no longer exists does nothing
  const ObjectId gone = mine_->m_Id;
  RemoveBuilding(0, ObjectIdSlot(gone));
  // The capture order left this same id as the target, so without the reset the check for 0 would
  // fail even when the order is ignored.
  advancer_->m_AttackTarget = 0;
  advancer_->OrderUpgrade(gone);
  EXPECT_EQ(advancer_->m_AttackTarget, 0u);

  CBuilding* lab = CreateBuilding(40, 40, 1, kKindResearchLab, true, 0);
  g_NetGame = 1;
  g_LocalPlayer = 1;
  advancer_->OrderUpgrade(lab->m_Id);
  advancer_->OrderRepair(lab->m_Id);
  // On a client the unit itself stays unchanged; the order goes into the list of its kind, with
  // the unit and building ids.
  EXPECT_EQ(advancer_->m_AttackTarget, 0u);
  ASSERT_EQ(g_UpgradeOrders.GetSize(), 1);
  EXPECT_EQ(g_UpgradeOrders[0].unitId, advancer_->m_Id);
  EXPECT_EQ(g_UpgradeOrders[0].buildingId, lab->m_Id);
  ASSERT_EQ(g_RepairOrders.GetSize(), 1);
  // The capture order was given before g_NetGame was set, so it was carried out directly and never
  // listed.
  EXPECT_TRUE(g_CaptureOrders.IsEmpty());
}

}  // namespace
