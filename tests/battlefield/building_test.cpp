#include <gtest/gtest.h>

#include <vector>

#include "app/globals.h"
#include "battlefield/effects/effect_lists.h"
#include "battlefield/map/level_script.h"
#include "battlefield/projectiles/bullet.h"
#include "battlefield/units/unit.h"
#include "building_fixture.h"
#include "display/display.h"
#include "display/save_under.h"
#include "frontend/statistic.h"
#include "net/net_exchange.h"

namespace {

using BuildingTest = BuildingWorldTest;

struct ConstructionCase {
  int kind;
  int stateStarts[4];  // tick at which states 0, 1, 2 and 3 are first shown
  int gunTop;          // 0 for none
  int gunTopDy;        // tiles below the top tile
};

TEST_F(BuildingTest, ConstructionRisesThroughItsThirdsAndEndsWithTheGunTop) {
  const ConstructionCase cases[] = {
      {kKindGuardCannon, {1, 2, 4, 6}, kKindTopSentryG10, 0},
      {kKindAADefence, {1, 3, 6, 9}, kKindTopSentryA20, 0},
      {kKindPlasmaMob, {1, 4, 7, 11}, kKindTopSentryG30, 0},
      {kKindLedStorm, {1, 5, 10, 14}, kKindTopSentryG40, 1},
      {kKindDefragmentator, {1, 6, 12, 18}, kKindTopSentryG50, 1},
      {kKindHeadquarters, {1, 31, 61, 91}, 0, 0},
      {kKindLightFactory, {1, 31, 61, 91}, 0, 0},
  };
  for (const bool client : {false, true}) {
    for (const ConstructionCase& c : cases) {
      ResetWorld();
      g_NetGame = client ? 1 : 0;
      g_LocalPlayer = client ? 1 : 0;
      CBuilding* b = CreateBuilding(20, 30, 0, c.kind, false, 0);
      ASSERT_NE(b, nullptr);
      int starts[4] = {-1, -1, -1, -1};
      for (int tick = 1; tick <= 100; ++tick) {
        RunFrames(b, 1);
        if (b->m_AnimState >= 0 && b->m_AnimState < 4 && starts[b->m_AnimState] < 0)
          starts[b->m_AnimState] = tick;
        if (tick < c.stateStarts[3]) {
          EXPECT_TRUE(b->m_Constructing) << c.kind << " " << tick;
        }
      }
      for (int s = 0; s < 4; ++s) EXPECT_EQ(starts[s], c.stateStarts[s]) << c.kind << " " << s;
      EXPECT_FALSE(b->m_Constructing);
      EXPECT_EQ(b->m_HitPoints, b->m_MaxHitPoints + 1) << c.kind;
      // The map object follows the intact state's frames, hidden while they animate.
      ASSERT_EQ(g_Map.m_Objects.size(), 1u);
      EXPECT_EQ(g_Map.m_Objects[0]->m_Frame, b->m_FrameTable[kAnimIntact] + b->m_FrameInState);
      EXPECT_EQ(g_Map.m_Objects[0]->m_HidePicture, c.kind == kKindLightFactory ? 1 : 0);
      const CUnit* top = g_Units[0][0];
      if (c.gunTop == 0 || client) {
        EXPECT_EQ(top, nullptr) << c.kind;
        continue;
      }
      ASSERT_NE(top, nullptr) << c.kind;
      EXPECT_EQ(top->m_Type, c.gunTop);
      EXPECT_EQ(top->m_CreationCellX, 20);
      EXPECT_EQ(top->m_CreationCellY, 30 + c.gunTopDy);
      EXPECT_EQ(top->m_OwningBuilding, b->m_Id);
      EXPECT_EQ(g_UnitCount[0], 1);
    }
  }
}

TEST_F(BuildingTest, CreationStampsItsFootprintAndRevealsForTheLocalSideOnly) {
  std::fill(std::begin(g_Map.m_LayerC), std::end(g_Map.m_LayerC), uint8_t{0xFF});
  CBuilding* own = CreateBuilding(10, 20, 0, kKindMediumFactory, true, 0);
  CBuilding* other = CreateBuilding(60, 20, 1, kKindMediumFactory, true, 0);
  ASSERT_NE(own, nullptr);
  ASSERT_NE(other, nullptr);
  // Rows ----- / ooooo / ooooo / oooo-
  for (int row = 0; row < 4; ++row) {
    for (int col = 0; col < 5; ++col) {
      const bool occupied = row > 0 && !(row == 3 && col == 4);
      const int cell = MapCell(10 + col, 20 + row);
      const int32_t expected = occupied ? static_cast<int32_t>(own->m_Id) : 0;
      EXPECT_EQ(g_Map.m_LayerA[cell], expected) << col << "," << row;
      EXPECT_EQ(g_Map.m_LayerF[cell], expected) << col << "," << row;
      EXPECT_EQ(g_Map.m_LayerE[cell], occupied ? 1 : 0) << col << "," << row;
      // the grids were rebuilt with it
      EXPECT_EQ(g_GroundPathGrid.cells[cell], expected) << col << "," << row;
    }
  }
  EXPECT_EQ(own->m_Right, 15);
  EXPECT_EQ(own->m_Bottom, 24);
  EXPECT_EQ(own->m_HealthBarY, 20 * 32);
  EXPECT_EQ(own->m_Level, 1);
  EXPECT_EQ(own->m_SatelliteProtection, 0);
  ASSERT_EQ(g_Map.m_Objects.size(), 2u);
  const CPlayMapObject* object = g_Map.m_Objects[0];
  if (object->m_BuildingId != static_cast<int32_t>(own->m_Id)) object = g_Map.m_Objects[1];
  EXPECT_EQ(object->m_BuildingId, static_cast<int32_t>(own->m_Id));
  EXPECT_EQ(object->m_X, 10 * 32 + 79);
  EXPECT_EQ(object->m_Y, 20 * 32 + 44);
  EXPECT_EQ(object->m_GraphicsKind, 2);
  // Ring points two tiles outside the corners, the top row being the first occupied one.
  const int ring[8][2] = {{14, 19}, {16, 21}, {16, 23}, {14, 25},
                          {10, 25}, {8, 23},  {8, 21},  {10, 19}};
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(own->m_RingPointX[i], ring[i][0]) << i;
    EXPECT_EQ(own->m_RingPointY[i], ring[i][1]) << i;
  }
  // Corners and, being wider than 3 and taller than 3, the points between them.
  for (const auto& [x, y] :
       {std::pair{10, 20}, {14, 20}, {10, 23}, {14, 23}, {12, 20}, {12, 23}, {10, 22}, {14, 22}})
    EXPECT_EQ(g_Map.m_LayerC[MapCell(x, y)], 0) << x << "," << y;
  EXPECT_EQ(g_Map.m_LayerC[MapCell(60, 20)], 0xFF);
  EXPECT_TRUE(system_.boxes.empty());

  CBuilding* sentry = CreateBuilding(40, 40, 0, kKindLedStorm, false, 0);
  EXPECT_EQ(sentry->m_Level, 0);
  EXPECT_EQ(sentry->m_BurstCount, 2);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(sentry->m_RingPointX[i], -1);
  EXPECT_EQ(CreateBuilding(50, 50, 0, kKindHeadquarters, true, 0)->m_SatelliteProtection, 1);

  // An unknown kind keeps the defaults after its two boxes.
  CBuilding* unknown = CreateBuilding(70, 70, 0, 99, true, 0);
  ASSERT_NE(unknown, nullptr);
  EXPECT_EQ(unknown->m_Width, 0);
  EXPECT_EQ(unknown->m_MaxHitPoints, 50);
  ASSERT_EQ(system_.boxes.size(), 2u);
  EXPECT_EQ(system_.boxes[0].text, "Korvanth: The building is not found");
  EXPECT_EQ(system_.boxes[1].text, "Korvanth: Asking for the building that does not exist!");
}

TEST(BuildingWorkCellTest, AdvancersWorkFromTheMiddleColumnsFirstOccupiedRow) {
  const struct {
    int kind, dx, dy;
  } cases[] = {
      {kKindHeadquarters, 2, 1}, {kKindLightFactory, 1, 1},  {kKindMediumFactory, 2, 1},
      {kKindResearchLab, 1, 0},  {kKindWalkerFactory, 2, 1}, {kKindLedStorm, 0, 1},
      {kKindGuardCannon, 0, 0},  {kKindWindTrap, 1, 1},
  };
  for (const auto& c : cases) {
    CBuilding b;
    b.m_TileX = 7;
    b.m_TileY = 9;
    b.m_Kind = c.kind;
    BuildingFootprint f;
    ASSERT_TRUE(GetBuildingFootprint(c.kind, &f));
    b.m_Width = f.width;
    b.m_Height = f.height;
    std::copy(std::begin(f.mask), std::end(f.mask), std::begin(b.m_OccupancyMask));
    EXPECT_EQ(b.CentreTileX(), 7 + c.dx) << c.kind;
    EXPECT_EQ(b.DoorTileY(), 9 + c.dy) << c.kind;
  }
  // No occupied cell in the middle column: the middle row.
  CBuilding empty;
  empty.m_Width = 3;
  empty.m_Height = 4;
  EXPECT_EQ(empty.DoorTileY(), 2);
}

TEST_F(BuildingTest, PlacementNeedsAnOwnBuildingNearAndFreeCells) {
  const int kUnset = 7;
  int mask[25];
  bool ok = true;
  std::fill(std::begin(mask), std::end(mask), kUnset);
  // Off the map (the last column and row count as off): nothing written.
  for (const auto& [x, y] : {std::pair{-1, 5}, {127, 5}, {5, 126}}) {
    ok = true;
    CheckBuildingPlacement(x, y, 1, 2, 0, mask, &ok);
    EXPECT_FALSE(ok) << x << "," << y;
  }
  EXPECT_EQ(mask[0], kUnset);

  // Nobody of side 0 near: every cell blocked.
  CheckBuildingPlacement(30, 31, 1, 2, 0, mask, &ok);
  EXPECT_FALSE(ok);
  EXPECT_EQ(mask[0], kPlacementBlocked);
  EXPECT_EQ(mask[1], kPlacementBlocked);

  CreateBuilding(30, 33, 0, kKindGoldMine, true, 0);  // occupies rows 34 and 35
  CheckBuildingPlacement(30, 31, 1, 2, 0, mask, &ok);
  EXPECT_TRUE(ok);
  EXPECT_EQ(mask[0], kPlacementFree);
  EXPECT_EQ(mask[1], kPlacementFree);
  EXPECT_EQ(mask[2], kUnset);
  // Two tiles is the reach; the other side's building does not count.
  CheckBuildingPlacement(30, 30, 1, 2, 0, mask, &ok);
  EXPECT_FALSE(ok);
  CheckBuildingPlacement(30, 31, 1, 2, 1, mask, &ok);
  EXPECT_FALSE(ok);

  // A 3 x 2 rectangle over a unit, the mine's own cells and a building mask.
  const CUnit* tank = CreateUnit(29, 34, 0, kKindLightPanzer, 0);
  g_Map.BuildAllGrids();
  g_Map.m_LayerE[MapCell(28, 33)] = 1;
  CheckBuildingPlacement(28, 33, 3, 2, 0, mask, &ok);
  EXPECT_FALSE(ok);
  ASSERT_NE(tank, nullptr);
  // rows 33 and 34, columns 28..30: the mine covers (30, 34) only, its top row being free
  const int expected[6] = {kPlacementBlocked, kPlacementFree,    kPlacementFree,
                           kPlacementFree,    kPlacementBlocked, kPlacementBlocked};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(mask[i], expected[i]) << i;
}

struct ExitCase {
  const char* name;
  int kind;
  int tileY;
  bool spawnUnit, exit1Taken, exit2Taken, client;
  bool result, unitMade;
};

TEST_F(BuildingTest, AUnitLeavesByTheFirstFreeExit) {
  const ExitCase cases[] = {
      {"spawn holds a unit", kKindLightFactory, 10, true, false, false, false, false, false},
      {"exit 1 free", kKindLightFactory, 10, false, false, false, false, true, true},
      {"no exit 2", kKindLightFactory, 10, false, true, false, false, false, false},
      {"exit 2", kKindMediumFactory, 10, false, true, false, false, true, true},
      {"both taken", kKindMediumFactory, 10, false, true, true, false, false, false},
      {"walker exit 2 is its own cell", kKindWalkerFactory, 10, false, true, false, false, false,
       false},
      {"walker exit 1", kKindWalkerFactory, 10, false, false, false, false, true, true},
      {"client: the host makes it", kKindLightFactory, 10, false, false, false, true, true, false},
      {"client, exits taken", kKindMediumFactory, 10, false, true, true, true, false, false},
      {"exit 1 off the map", kKindLightFactory, 125, false, false, false, false, false, false},
      {"no spawn", kKindHeadquarters, 10, false, false, false, false, false, false},
  };
  for (const ExitCase& c : cases) {
    ResetWorld();
    g_Statistic[0].Reset();
    g_NetGame = c.client ? 1 : 0;
    g_LocalPlayer = c.client ? 1 : 0;
    CBuilding* b = CreateBuilding(10, c.tileY, 0, c.kind, true, 0);
    ASSERT_NE(b, nullptr) << c.name;
    const CUnit* blocker = CreateUnit(90, 90, 0, kKindLightPanzer, 0);
    auto set = [&](int dx, int dy, int32_t value) {
      if (dx >= 0) g_GroundPosGrid.cells[MapCell(10 + dx, c.tileY + dy)] = value;
    };
    if (c.spawnUnit) set(b->m_SpawnDx, b->m_SpawnDy, static_cast<int32_t>(blocker->m_Id));
    if (c.exit1Taken) set(b->m_Exit1Dx, b->m_Exit1Dy, kWreckCell);
    if (c.exit2Taken) set(b->m_Exit2Dx, b->m_Exit2Dy, static_cast<int32_t>(blocker->m_Id));
    b->m_RallyX = 200;
    b->m_RallyY = 900;
    EXPECT_EQ(b->ProduceUnit(kKindLightPanzer, CGameTime{3, 4}), c.result) << c.name;
    const CUnit* made = g_Units[0][1];
    EXPECT_EQ(made != nullptr, c.unitMade) << c.name;
    EXPECT_EQ(g_Statistic[0].Get(kCounterUnitsProduced), c.unitMade ? 1 : 0) << c.name;
    if (made) {
      EXPECT_EQ(made->m_Type, kKindLightPanzer);
      EXPECT_EQ(made->m_CreationCellX, 10 + b->m_SpawnDx) << c.name;
      EXPECT_EQ(made->m_CreationCellY, c.tileY + b->m_SpawnDy) << c.name;
      // Straight to the exit's centre, on past it, then to the rally point.
      const bool second = c.exit1Taken;
      const int exitX = (10 + (second ? b->m_Exit2Dx : b->m_Exit1Dx)) * 32 + 16;
      const int exitY = (c.tileY + (second ? b->m_Exit2Dy : b->m_Exit1Dy)) * 32 + 16;
      const int expected[3][3] = {{kCommandStraight, exitX, exitY},
                                  {kCommandMove, exitX, exitY + (second ? -64 : 64)},
                                  {kCommandMove, 200, 900}};
      const CArray<CUnitCommand>& queue = made->m_Chassis->m_CommandQueue;
      ASSERT_EQ(queue.GetSize(), 3) << c.name;
      for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(queue[i].m_Kind, expected[i][0]) << c.name << " " << i;
        EXPECT_EQ(queue[i].m_X, expected[i][1]) << c.name << " " << i;
        EXPECT_EQ(queue[i].m_Y, expected[i][2]) << c.name << " " << i;
      }
    }
    EXPECT_EQ(g_AnimSpritesB.GetSize(), c.kind == kKindWalkerFactory && c.unitMade ? 5 : 0)
        << c.name;
  }
}

TEST_F(BuildingTest, ABlockedUnitWaitsAndCountsOnWhileOnlyItsFirstSlotsRun) {
  CBuilding* b = Standing(10, 10, 0, kKindMediumFactory);
  b->SetProductionSlots(kKindLightPanzer, 0, kKindLightFlamer, 0, 0, 0, 0, 0, 0, 0);
  b->m_Slots[0].m_Progress = b->m_Slots[0].m_Cost - 1;
  b->m_Slots[1].m_Progress = b->m_Slots[1].m_Cost - 1;
  g_GroundPosGrid.cells[MapCell(14, 13)] = kWreckCell;
  g_GroundPosGrid.cells[MapCell(11, 10)] = kWreckCell;
  RunFrames(b, 1);
  // Ready at the first tick and refused at once: the count starts at 2.
  EXPECT_EQ(b->m_Slots[0].m_Ready, 2);
  // Level 1: the second slot does not run.
  EXPECT_EQ(b->m_Slots[1].m_Ready, 0);
  EXPECT_EQ(b->m_Slots[1].m_Progress, b->m_Slots[1].m_Cost - 1);
  RunFrames(b, 237, 1);
  EXPECT_EQ(b->m_Slots[0].m_Ready, 239);
  EXPECT_EQ(Announced(0, kEventNoSpaceForUnits), 0);
  // 239 ticks after it became ready, the owner is told once, at the building's centre.
  RunFrames(b, 1, 1);
  EXPECT_EQ(Announced(0, kEventNoSpaceForUnits), 1);
  EXPECT_EQ(g_ActionSituation[0].m_LastEventX, 10 * 32 + 5 * 16);
  EXPECT_EQ(g_ActionSituation[0].m_LastEventY, 10 * 32 + 4 * 16);
  RunFrames(b, 61, 1);
  EXPECT_EQ(b->m_Slots[0].m_Ready, 301);
  EXPECT_EQ(Announced(0, kEventNoSpaceForUnits), 1);
  EXPECT_EQ(g_UnitCount[0], 0);
  // The exit clears: the unit leaves and the slot starts over.
  g_GroundPosGrid.cells[MapCell(14, 13)] = 0;
  RunFrames(b, 1);
  EXPECT_EQ(b->m_Slots[0].m_Ready, 0);
  ASSERT_EQ(g_UnitCount[0], 1);
  // Without a rally point the unit only drives out.
  EXPECT_EQ(g_Units[0][0]->m_Chassis->m_CommandQueue.GetSize(), 2);
  // No unit updates run here: the new unit stands on the spawn cell until it is moved off.
  g_GroundPosGrid.cells[g_Units[0][0]->PositionCell()] = 0;

  // An upgrade unlocks the second slot.
  g_AdvancerRate[0] = 1000;
  EXPECT_FALSE(b->AddUpgradeProgress());
  EXPECT_EQ(Announced(0, kEventBuildingUpgraded), 0);
  EXPECT_TRUE(b->AddUpgradeProgress());
  EXPECT_EQ(b->m_Level, 2);
  EXPECT_EQ(b->m_UpgradeProgress, 0);
  EXPECT_EQ(Announced(0, kEventBuildingUpgraded), 1);
  RunFrames(b, 2);  // one of two ticks of speed 30 gives a point
  EXPECT_EQ(g_UnitCount[0], 2);
  EXPECT_EQ(g_Units[0][1]->m_Type, kKindLightFlamer);
  // Both configured slots are open: nothing left to unlock.
  EXPECT_TRUE(b->AddUpgradeProgress());
  EXPECT_EQ(b->m_Level, 2);
  EXPECT_EQ(b->m_UpgradeProgress, 0);
}

TEST_F(BuildingTest, UnlockingAnEmptySlotCostsAsMuchAsAUnitSlot) {
  CBuilding* b = Standing(10, 10, 0, kKindLightFactory);
  // The second slot is empty but counted below the third's configured one.
  b->SetProductionSlots(kKindLightPanzer, 0, 0, 0, kKindBomberAttack, 0, 0, 0, 0, 0);
  EXPECT_EQ(b->m_SlotsConfigured, 2);
  g_AdvancerRate[0] = 500;
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(b->AddUpgradeProgress());
  EXPECT_TRUE(b->AddUpgradeProgress());
  EXPECT_EQ(b->m_Level, 2);
  EXPECT_TRUE(b->AddUpgradeProgress());  // level 2 = slots configured
}

TEST_F(BuildingTest, DestructionBurnsFourBurstsAndHandsTheBuildingToItsWorstEnemy) {
  std::vector<uint16_t> zeros(2000, 0);
  SetSharedRandom(zeros);
  CBuilding* b = Standing(40, 50, 0, kKindLightFactory);
  const ObjectId oldId = b->m_Id;
  b->m_Selected[0] = b->m_Selected[1] = 1;
  b->m_DamagePoints[1] = 100;
  b->m_DamagePoints[2] = 300;
  b->m_HitPoints = -20;
  g_Map.m_ScrollActive[0] = 0;

  std::vector<int> burstTicks;
  int tick = 0, bursts = 0;
  bool alive = true;
  while (alive && tick < 400) {
    ++tick;
    alive = RunFrames(b, 1);
    if (g_AnimSpritesB.GetSize() != bursts) {
      bursts = g_AnimSpritesB.GetSize();
      burstTicks.push_back(tick);
    }
    if (tick == 1) {
      EXPECT_TRUE(b->m_Destroyed);
      EXPECT_EQ(b->m_AnimState, kAnimDestroyed);
      EXPECT_EQ(b->m_HitPoints, 0);
      EXPECT_EQ(b->m_Selected[0] + b->m_Selected[1], 0);
      EXPECT_EQ(g_Map.m_ShakesLeft[0], 175 / 2);
      EXPECT_EQ(g_Map.m_ScrollActive[0], 0);  // only a Headquarters centres the views
      EXPECT_EQ(Announced(0, kEventBuildingLost), 1);
      EXPECT_EQ(g_ActionSituation[0].m_LastEventX, 40 * 32 + 48);
      EXPECT_EQ(g_ActionSituation[0].m_LastEventY, 50 * 32 + 48);
    }
  }
  EXPECT_FALSE(alive);
  // 90 half-ticks between bursts with a zero table; the fifth count-down ends the burning.
  EXPECT_EQ(burstTicks, (std::vector<int>{1, 46, 91, 136}));
  EXPECT_EQ(tick, 181);
  EXPECT_TRUE(b->m_DestructionBurstsDone);
  EXPECT_EQ(b->m_BurstMode, kBurstNone);
  // Three fast and three slow debris bullets per burst, at 80 damage.
  ASSERT_EQ(g_BulletCount[0], 24);
  int fast = 0;
  for (int i = 0; i < 24; ++i) {
    const CBullet* debris = g_Bullets[0][i];
    fast += debris->m_Kind == kBulletDebrisFast;
    EXPECT_EQ(debris->m_Kind == kBulletDebrisFast || debris->m_Kind == kBulletDebris, true);
    EXPECT_EQ(debris->m_Damage, 80);
    EXPECT_EQ(debris->m_StartX, 40 * 32 + 10);  // a zero draw: the burst's top-left spot
  }
  EXPECT_EQ(fast, 12);
  EXPECT_EQ(g_Bullets[0][0]->m_Kind, kBulletDebrisFast);
  EXPECT_EQ(g_Bullets[0][3]->m_Kind, kBulletDebris);
  EXPECT_EQ(g_Statistic[0].Get(kCounterBuildingsLost), 1);

  // The tick hands it over to the side with the most damage points.
  CBuilding* taken = TransferBuilding(0, ObjectIdSlot(oldId), 0);
  ASSERT_NE(taken, nullptr);
  EXPECT_EQ(taken->m_Side, 2);
  EXPECT_EQ(Announced(2, kEventBuildingCaptured), 1);
  EXPECT_EQ(Announced(0, kEventBuildingLost), 1);
  EXPECT_EQ(FindBuildingById(oldId), nullptr);
  EXPECT_EQ(g_Map.m_LayerF[MapCell(40, 51)], static_cast<int32_t>(taken->m_Id));
  ASSERT_EQ(g_Map.m_Objects.size(), 1u);
  EXPECT_EQ(g_Map.m_Objects[0]->m_BuildingId, static_cast<int32_t>(taken->m_Id));
}

TEST_F(BuildingTest, ASentryBurnsOnceAndTakesItsGunTop) {
  SetSharedRandom(std::vector<uint16_t>(100, 0));
  CBuilding* b = Standing(40, 50, 0, kKindGuardCannon);
  ASSERT_EQ(g_UnitCount[0], 1);
  b->m_HitPoints = 0;
  int tick = 0;
  while (RunFrames(b, 1)) ++tick;
  EXPECT_EQ(tick, 45);
  EXPECT_EQ(g_AnimSpritesB.GetSize(), 1);
  EXPECT_EQ(g_UnitCount[0], 0);
  EXPECT_EQ(g_Map.m_ShakesLeft[0], 60 / 2);
  EXPECT_EQ(g_Statistic[0].Get(kCounterSentriesLost), 1);
  EXPECT_EQ(g_Statistic[0].Get(kCounterBuildingsLost), 0);
  EXPECT_EQ(Announced(0, kEventTurretDestroyed), 1);
  EXPECT_EQ(Announced(0, kEventBuildingLost), 0);

  // A Headquarters centres the view, and in a network game the peer's too.
  g_NetGame = 1;
  CBuilding* hq = Standing(60, 60, 0, kKindHeadquarters);
  hq->Destroy();
  EXPECT_EQ(g_Map.m_ScrollActive[0], 1);
  EXPECT_EQ(g_Map.m_ScrollActive[1], 1);
}

TEST_F(BuildingTest, TheHeadquartersShootsAnEnemyAdvancerOverItOncePerCooldown) {
  CBuilding* hq = Standing(20, 20, 0, kKindHeadquarters);
  CUnit* enemy = CreateUnit(21, 22, 1, kKindAdvancer, 0);
  CUnit* own = CreateUnit(22, 22, 0, kKindAdvancer, 0);
  enemy->m_HitPoints = own->m_HitPoints = 500;
  g_Map.BuildAllGrids();
  ASSERT_EQ(g_AirPosGrid.cells[MapCell(21, 22)], static_cast<int32_t>(enemy->m_Id));
  hq->m_Alarm = 1;
  RunFrames(hq, 1);
  EXPECT_EQ(hq->m_Alarm, 0);
  EXPECT_EQ(hq->m_AlarmCooldown, 240);
  EXPECT_EQ(enemy->m_HitPoints, 0);
  EXPECT_EQ(own->m_HitPoints, 500);
  // A satellite laser of the Advancer's side falls on it from above.
  ASSERT_EQ(g_BulletCount[0], 0);
  ASSERT_EQ(g_BulletCount[1], 1);
  const CBullet* laser = g_Bullets[1][0];
  EXPECT_EQ(laser->m_Kind, kBulletSatelliteLaser);
  EXPECT_EQ(laser->m_Damage, 1000);
  EXPECT_EQ(laser->m_Target, enemy->m_Id);
  const int top = static_cast<int>(enemy->m_Y) + enemy->m_HoverHeight;
  EXPECT_EQ(laser->m_StartX, static_cast<int>(enemy->m_X));
  EXPECT_EQ(laser->m_StartY, top - 15);
  EXPECT_EQ(laser->m_EndY, top + 10);
  // A second alarm inside the cooldown is dropped.
  enemy->m_HitPoints = 500;
  hq->m_Alarm = 1;
  RunFrames(hq, 1, 239);
  EXPECT_EQ(hq->m_Alarm, 0);
  EXPECT_EQ(enemy->m_HitPoints, 500);
  hq->m_Alarm = 1;
  RunFrames(hq, 1);
  EXPECT_EQ(enemy->m_HitPoints, 0);
  EXPECT_EQ(g_BulletCount[1], 2);
}

TEST_F(BuildingTest, FlashRallyFlagAndWindTrapPower) {
  CBuilding* trap = Standing(10, 10, 0, kKindWindTrap);
  CBuilding* building = CreateBuilding(20, 10, 0, kKindWindTrap, false, 0);
  trap->m_Level = 3;
  g_WindTrapPower[0] = 0;
  trap->AddWindTrapPower();
  building->AddWindTrapPower();  // still being built
  EXPECT_EQ(g_WindTrapPower[0], 3);

  trap->Flash();
  std::vector<int> visible;
  for (int t = 0; t < 45; ++t) {
    RunFrames(trap, 1);
    if (t % 5 == 4) visible.push_back(trap->m_Flashing ? trap->m_FlashVisible : -1);
  }
  EXPECT_EQ(visible, (std::vector<int>{0, 1, 0, 1, 0, 1, 0, -1, -1}));
  // A sentry's gun top blinks with it.
  CBuilding* sentry = Standing(30, 30, 0, kKindGuardCannon);
  ASSERT_EQ(g_Units[0][0]->m_OwningBuilding, sentry->m_Id);
  sentry->Flash();
  EXPECT_TRUE(g_Units[0][0]->m_Flashing);

  // The flag advanced at the first of these 46 ticks and every third one after: 16 times,
  // wrapping to frame 0.
  EXPECT_EQ(trap->m_RallyFlagFrame, 0);
}

TEST_F(BuildingTest, ALensFlareRunsFromTheFireThroughTheScreenCentre) {
  g_ScreenWidth = 640;
  g_ScreenHeight = 480;
  g_ViewX = 0;
  g_ViewY = 0;
  CBuilding* b = Standing(2, 2, 0, kKindGoldMine);  // S = (64 + 48 + 16, 64 + 48 + 16)
  b->UpdateLensFlare();
  EXPECT_EQ(b->m_LensFlareVisible, 0);
  b->StartBursts();
  b->UpdateLensFlare();
  ASSERT_EQ(b->m_LensFlareVisible, 1);
  EXPECT_EQ(b->m_LensFlareX[0], 128);
  EXPECT_EQ(b->m_LensFlareY[0], 128);
  EXPECT_EQ(b->m_LensFlareX[9], 640 - 128);
  EXPECT_EQ(b->m_LensFlareY[9], 480 - 128);
  EXPECT_EQ(b->m_LensFlareX[5], 320);  // 50 per cent of 384
  EXPECT_EQ(b->m_LensFlareX[1], 128 + 384 * 15 / 100);
  g_ViewX = 400;  // S is more than 25 pixels left of the view
  b->UpdateLensFlare();
  EXPECT_EQ(b->m_LensFlareVisible, 0);
}

TEST_F(BuildingTest, TheBarsOfASelectedOrHoveredBuildingAreSavedUnder) {
  g_ScreenWidth = g_ViewWidth = 640;
  g_ScreenHeight = 480;
  g_ViewX = g_ViewY = 0;
  g_Map.m_GroundRedraw = 0;
  CBuilding* b = Standing(4, 4, 0, kKindLightFactory);
  g_Map.m_GroundRedraw = 0;
  g_SavedRects.RemoveAll();
  b->SaveBackground(false);
  EXPECT_EQ(g_SavedRects.GetSize(), 0);
  b->SaveBackground(true);
  ASSERT_EQ(g_SavedRects.GetSize(), 1);
  // 94 pixels wide, centred on the footprint, four pixels taller than the bar's own rectangle
  const RECT r = g_SavedRects[0];
  EXPECT_EQ(r.left, 4 * 32 + 48 - 47 - 2);
  EXPECT_EQ(r.right, 4 * 32 + 48 + 47 + 3);
  EXPECT_EQ(r.top, 4 * 32 - 2);
  EXPECT_EQ(r.bottom, 4 * 32 + 9);
  g_SavedRects.RemoveAll();
}

}  // namespace
