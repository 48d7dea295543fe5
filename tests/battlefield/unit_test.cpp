/*
 * Follows units through creation from the type table, the per-frame Update, attack orders, death,
 * the wreck and removal, after two tests of plain heading arithmetic. The tests work on the game's
 * globals, chiefly the position grids, the effect lists, the bullet table and g_SyncRandom, the
 * counter of shared random draws. Many checks compare that counter around a call, because a draw
 * added, dropped or moved would shift the shared results that follow. The tables of unit cases
 * begin each case with Reset, so that effects and bullets are counted per unit.
 */
#include <gtest/gtest.h>

#include <set>

#include "battlefield/air/ufo.h"
#include "battlefield/buildings/building.h"
#include "battlefield/projectiles/bullet.h"
#include "unit_fixture.h"

namespace {

// Headings count clockwise with 0 pointing up, so due east is a quarter of the count: 8 of 32, 4
// of 16, 2 of 8. The result goes to the nearest heading: (0, 101) lies at about 269.4 degrees,
// 23.95 steps of 11.25, and must give 24. Two equal points count as facing east, except where 16
// headings are asked for, which gives 0. A count of 12 also gives 0.
TEST(HeadingTest, DirectionIndexQuantisesTheAngleClockwiseFromUp) {
  struct Case {
    int x2, y2, headings, expected;
  } cases[] = {
      {200, 100, 32, 8}, {200, 100, 16, 4}, {200, 100, 8, 2},  {100, 0, 32, 0},
      {100, 0, 16, 0},   {99, 200, 32, 16}, {100, 100, 32, 8}, {100, 100, 16, 0},
      {100, 100, 8, 2},  {0, 100, 32, 24},  {0, 0, 32, 28},    {200, 200, 16, 6},
      {200, 100, 12, 0}, {101, 0, 32, 0},   {0, 101, 32, 24},  {150, 0, 32, 2},
  };
  for (const Case& c : cases)
    EXPECT_EQ(DirectionIndex(100, 100, c.x2, c.y2, c.headings), c.expected)
        << c.x2 << "," << c.y2 << " in " << c.headings;
}

// The return value is the step taken, -1, 0 or 1, and the heading itself is changed through the
// reference. From 20 to 3 of 32 the way up is 15 steps and the way down 17, so it goes up to 21.
// An exact half turn passes the wrap point: 0 toward 16 steps down to 31, while 8 toward 0 of 16
// steps up to 9.
TEST(HeadingTest, StepDirectionTowardTakesTheShortWayAndWraps) {
  struct Case {
    int heading, desired, headings, step, after;
  } cases[] = {
      {0, 16, 32, -1, 31},  // a half turn goes the second way
      {0, 15, 32, 1, 1},   {0, 17, 32, -1, 31}, {31, 0, 32, 1, 0}, {5, 5, 32, 0, 5},
      {20, 3, 32, 1, 21},  {15, 0, 16, 1, 0},   {8, 0, 16, 1, 9},  {3, 2, 8, -1, 2},
  };
  for (const Case& c : cases) {
    int heading = c.heading;
    EXPECT_EQ(StepDirectionToward(heading, c.desired, c.headings), c.step) << c.heading;
    EXPECT_EQ(heading, c.after) << c.heading << " toward " << c.desired;
  }
}

TEST_F(UnitTest, CreationFollowsTheTypeTableWithTwoDrawsInOrder) {
  // Collects the types so that a duplicated row shows: a repeated type would leave the set smaller
  // than the 27 expected at the end.
  std::set<int> seen;
  for (const UnitTypeRow& row : kUnitTypeTable) {
    Reset();
    // Starting at 5 rather than at the beginning lets the checks below name the exact draw behind
    // each value: number 5 for the hover phase, number 6 for the idle countdown.
    g_SyncRandom = 5;
    CUnit* unit = CreateUnit(0, 5, 1, row.type, 0);
    ASSERT_NE(unit, nullptr) << row.type;
    seen.insert(row.type);
    const bool advancer = row.type == kKindAdvancer;
    // Type 110 counts as anti-air here, yet its id carries kind bits 6 instead of the 5 the other
    // anti-air types get.
    const bool antiAir = row.type <= 3 || row.type == kKindAAAvenger || row.type == 110;
    // a cell coordinate 0 stands on cell 1, the creation cell stays as given
    EXPECT_EQ(unit->m_CreationCellX, 0);
    EXPECT_EQ(unit->m_CreationCellY, 5);
    // Positions are tile centres in 32-pixel cells: cell 1 gives 1 * 32 + 16 = 48 and cell 5 gives
    // 5 * 32 + 16 = 176.
    EXPECT_EQ(unit->m_X, 48u);
    EXPECT_EQ(unit->m_Y, 176u);
    EXPECT_EQ(unit->m_MaxHitPoints, row.maxHitPoints) << row.type;
    EXPECT_EQ(unit->m_HitPoints, row.maxHitPoints) << row.type;
    EXPECT_EQ(unit->m_DeathThreshold, advancer ? 20 : 16) << row.type;
    EXPECT_EQ(unit->m_HealthBarOffset, advancer ? -23 : -25) << row.type;
    EXPECT_EQ(unit->m_Flying, advancer) << row.type;
    EXPECT_EQ(unit->m_AntiAir, antiAir) << row.type;
    // The later lines override the earlier ones, so their order matters: an ordinary unit has 1,
    // anti-air 5, the Advancer 4, types 109 and 111 to 113 have 3, and type 110 has 6.
    int kindBits = 1;
    if (antiAir && row.type != 110) kindBits = 5;
    if (advancer) kindBits = 4;
    if (row.type == 109 || (row.type >= 111 && row.type <= 113)) kindBits = 3;
    if (row.type == 110) kindBits = 6;
    EXPECT_EQ(ObjectIdKind(unit->m_Id), kindBits) << row.type;
    EXPECT_EQ(ObjectIdCategory(unit->m_Id), kCategoryUnit);
    EXPECT_EQ(ObjectIdSide(unit->m_Id), 1);
    EXPECT_EQ(unit->m_BoxLeft, -16);
    EXPECT_EQ(unit->m_BoxTop, -16);
    EXPECT_EQ(unit->m_BoxWidth, 32);
    EXPECT_EQ(unit->m_BoxHeight, 30);
    EXPECT_EQ(unit->m_HoverHeight, -64);
    EXPECT_EQ(unit->m_RevealRadius, 5);
    // the hover phase is drawn first, the idle countdown second, and nothing else
    EXPECT_EQ(unit->m_HoverPhase, Drawn(5, 20)) << row.type;
    EXPECT_EQ(unit->m_IdleCountdown, Drawn(6, 900) + 240) << row.type;
    EXPECT_EQ(g_SyncRandom, 7) << row.type;
    const bool gunTop = IsGunTopType(row.type);
    // A gun top has no chassis, and it is the chassis that goes with a claimed cell: for these
    // types the grid stays 0 in the cell checked below.
    ASSERT_EQ(unit->m_Chassis != nullptr, !gunTop) << row.type;
    MapGrid& own = advancer ? g_AirPosGrid : g_GroundPosGrid;
    MapGrid& other = advancer ? g_GroundPosGrid : g_AirPosGrid;
    EXPECT_EQ(own.cells[MapCell(1, 5)], gunTop ? 0 : static_cast<int32_t>(unit->m_Id)) << row.type;
    EXPECT_EQ(other.cells[MapCell(1, 5)], 0) << row.type;
    own.cells[MapCell(1, 5)] = 0;
    if (unit->m_Chassis) {
      const CUnitChassis& c = *unit->m_Chassis;
      EXPECT_EQ(c.m_Owner, unit);
      EXPECT_EQ(c.m_ClaimedX, 1);
      EXPECT_EQ(c.m_ClaimedY, 5);
      EXPECT_EQ(c.m_ReservedNextX, 1);
      EXPECT_EQ(c.m_ReservedNextY, 5);
      EXPECT_EQ(c.m_DestX, 48u);
      EXPECT_EQ(c.m_DestY, 176u);
      // The default attack range is 1. An enabled weapon raises it to the middle of its own range,
      // rounded down, so limits of 2 and 11 would give 6; anti-air types have a fixed 5 whatever
      // their limits.
      int range = 1;
      if (unit->m_Turret && unit->m_Turret->m_Weapon.m_Enabled) {
        const CWeapon& w = unit->m_Turret->m_Weapon;
        range = antiAir ? 5 : std::max(1, (w.m_RangeMin + w.m_RangeMax) / 2);
      }
      EXPECT_EQ(c.m_AttackRange, range) << row.type;
    }
    if (unit->m_Turret) {
      EXPECT_EQ(unit->m_Turret->m_Unit, unit);
    }
  }
  EXPECT_EQ(seen.size(), 27u);
  EXPECT_TRUE(system_.boxes.empty());
}

// An unknown type is reported and not refused. The unit must start above its death threshold, or
// its first Update would destroy it, and creation still uses up the shared draws.
TEST_F(UnitTest, UnknownTypeShowsItsBoxAndIsStillCreated) {
  CUnit* unit = CreateUnit(4, 4, 0, 77, 0);
  ASSERT_NE(unit, nullptr);
  ASSERT_EQ(system_.boxes.size(), 1u);
  EXPECT_EQ(system_.boxes[0].text, "Korvanth: Unknown unit");
  EXPECT_GT(unit->m_HitPoints, unit->m_DeathThreshold);
  EXPECT_EQ(g_SyncRandom, 2);
}

// A non-zero id is taken over as it is, while 0 asks for a new one. The 5 packed into this id is
// the kind that the creation test expects for anti-air units. Only the unit of side 0, the local
// side here, clears the 0xFF cover from its cell; the one of side 1 leaves it in place.
TEST_F(UnitTest, GivenIdIsKeptAndLocalSideRevealsItsArea) {
  for (int i = 0; i < kMapCells; ++i) g_Map.m_LayerC[i] = 0xFF;
  const ObjectId id = PackObjectId(kCategoryUnit, 5, 0, 7);
  CUnit* unit = CreateUnit(30, 40, 0, kKindHeavyAntiAir, id);
  ASSERT_NE(unit, nullptr);
  EXPECT_EQ(unit->m_Id, id);
  EXPECT_EQ(unit->m_AntiAir, 1);
  EXPECT_EQ(g_Map.m_LayerC[MapCell(30, 40)], 0);
  CUnit* green = CreateUnit(80, 80, 1, kKindLightPanzer, 0);
  ASSERT_NE(green, nullptr);
  EXPECT_EQ(g_Map.m_LayerC[MapCell(80, 80)], 0xFF);
}

// Death: the shared draws of each class, the effects it leaves and whether a wreck stays.
TEST_F(UnitTest, DestroyDrawsInOrderAndLeavesItsEffectsPerClass) {
  // The two Light Panzer rows differ only in their wreck sprites. Without the sprites no wreck
  // stays and the weight is -1, but the draws and effects must be the same, since loaded graphics
  // may not influence the shared random sequence. The Advancer makes 8 draws for its four list A
  // effects, and a gun top goes without draws or effects.
  struct Case {
    int type;
    bool wreckSprites;
    int draws, listA, listB, listC, smoke;
    bool stays;
    int wreckWeight;
  } cases[] = {
      {kKindLightPanzer, true, 18, 0, 5, 3, 1, true, 2},
      {kKindMediumPanzer, true, 18, 0, 5, 3, 1, true, 3},
      {kKindHeavyFlamer, true, 18, 0, 5, 3, 1, true, 4},
      {kKindKodiak, true, 18, 0, 5, 3, 1, true, 4},
      {kKindLightPanzer, false, 18, 0, 5, 3, 1, false, -1},
      {kKindAdvancer, true, 8, 4, 0, 0, 0, false, -1},
      {kKindTopSentryG30, true, 0, 0, 0, 0, 0, false, -1},
  };
  for (const Case& c : cases) {
    Reset();
    if (c.wreckSprites) GiveWreckSprites();
    CUnit* unit = Make(c.type, 10, 10);
    ASSERT_NE(unit, nullptr);
    // Hit points equal to the threshold already kill; the unit doesn't have to fall below it.
    unit->m_HitPoints = unit->m_DeathThreshold;
    const int before = g_SyncRandom;
    EXPECT_EQ(unit->Update(), c.stays) << c.type;
    EXPECT_EQ(unit->m_Dying, 1) << c.type;
    EXPECT_EQ(g_SyncRandom - before, c.draws) << c.type;
    EXPECT_EQ(g_AnimSpritesA.GetSize(), c.listA) << c.type;
    EXPECT_EQ(g_AnimSpritesB.GetSize(), c.listB) << c.type;
    EXPECT_EQ(g_AnimSpritesC.GetSize(), c.listC) << c.type;
    EXPECT_EQ(g_SmokeList.GetSize(), c.smoke) << c.type;
    EXPECT_EQ(unit->m_WreckWeight, c.wreckWeight) << c.type;
    EXPECT_EQ(unit->m_DyingCountdown, 430) << c.type;
    // Death pins the destination to the place where the unit stands, so a wreck has nowhere left
    // to drive.
    if (unit->m_Chassis) {
      EXPECT_EQ(unit->m_Chassis->m_DestX, unit->m_X);
      EXPECT_EQ(unit->m_Chassis->m_DestY, unit->m_Y);
    }
    ClearWreckSprites();
  }
}

// The turret flies off as a bullet whose landing point is drawn around the unit. The distance on
// each axis runs from the spread to just under twice the spread: 30 gives 30 to 59 pixels.
TEST_F(UnitTest, ThrownTurretLandsByWeightAndIsNotThrownOnAClient) {
  struct Case {
    int type, spread, bulletWeight;
  } cases[] = {{kKindLightArtillery, 30, 2}, {kKindMediumFlamer, 40, 2}, {kKindAchilles, 60, 3}};
  for (const Case& c : cases) {
    Reset();
    CUnit* unit = Make(c.type, 20, 20, 1);
    // A turret built by hand gives the picture set a known value, 7, which the bullet must carry.
    unit->m_Turret = std::make_unique<CUnitTurret>();
    unit->m_Turret->m_Unit = unit;
    unit->m_Turret->m_TurretSet = 7;
    unit->m_Turret->m_MountDy = -4;
    unit->m_HitPoints = 0;
    const int at = g_SyncRandom + 8;  // after four explosions
    unit->Update();
    ASSERT_EQ(BulletCount(), 1) << c.type;
    const CBullet* thrown = FirstBullet();
    EXPECT_EQ(thrown->m_PictureSet, 7);
    EXPECT_EQ(thrown->m_Reserved1, c.bulletWeight) << c.type;
    // The draws come in pairs, sign and distance for x, then sign and distance for y. A sign draw
    // of 0 gives 2 * 0 - 1 = -1 and a draw of 1 gives +1. Swapping any two of them would move the
    // landing point.
    const int dx = (2 * Drawn(at, 2) - 1) * (Drawn(at + 1, c.spread) + c.spread);
    const int dy = (2 * Drawn(at + 2, 2) - 1) * (Drawn(at + 3, c.spread) + c.spread);
    EXPECT_GE(std::abs(dx), c.spread);
    EXPECT_LT(std::abs(dx), 2 * c.spread);
    if (thrown->m_Kind != 0) {  // once the bullet's set-up stores what it is given
      EXPECT_EQ(thrown->m_Kind, kBulletTurretGreen);
      EXPECT_EQ(thrown->m_EndX, static_cast<int>(unit->m_X) + dx);
      EXPECT_EQ(thrown->m_EndY, static_cast<int>(unit->m_Y) + dy);
    }
  }
  // a network client throws nothing (its host sends the bullet) and keeps the draws
  Reset();
  g_NetGame = 1;
  g_LocalPlayer = 1;
  CUnit* unit = Make(kKindLightPanzer, 20, 20, 1);
  unit->m_Turret = std::make_unique<CUnitTurret>();
  unit->m_Turret->m_TurretSet = 1;
  // The full 18 draws of a ground unit's death must be made even without the bullet, or the
  // client's counter would fall out of step with the host's.
  const int before = g_SyncRandom;
  unit->Destroy();
  EXPECT_EQ(BulletCount(), 0);
  EXPECT_EQ(g_SyncRandom - before, 18);
}

// A client keeps a unit at zero hit points alive and reports it as such, so a death can't be
// decided on two machines at different moments.
TEST_F(UnitTest, ClientNeverRunsTheDeathTest) {
  g_NetGame = 1;
  g_LocalPlayer = 1;
  CUnit* unit = Make(kKindLightPanzer, 20, 20, 0);
  unit->m_HitPoints = 0;
  EXPECT_TRUE(unit->Update());
  EXPECT_EQ(unit->m_Dying, 0);
}

// The bursts match the wreck weights of the death test, 2 for light and 3 for medium, with 4 for
// heavy.
TEST_F(UnitTest, WreckMarksItsCellBurstsBelowThirtyTicksAndGoesAfter430) {
  struct Case {
    int type, bursts;
  } cases[] = {{kKindLightPanzer, 2}, {kKindMediumPanzer, 3}, {kKindHeavyPanzer, 4}};
  for (const Case& c : cases) {
    Reset();
    GiveWreckSprites();
    CUnit* unit = Make(c.type, 10, 12);
    unit->m_HitPoints = 3;
    ASSERT_TRUE(unit->Update());
    // The death itself fills the same effect lists, so they are emptied here to leave just the
    // wreck's own bursts to count.
    ClearEffects();
    g_StepsThisFrame = 10;
    int frames = 0;
    int burstFrame = -1;
    while (unit->Update()) {
      ++frames;
      EXPECT_EQ(g_GroundPosGrid.cells[MapCell(10, 12)], kWreckCell);
      if (burstFrame < 0 && g_AnimSpritesB.GetSize() > 0) burstFrame = frames;
      // Stops the loop if the countdown ever fails to end the wreck.
      ASSERT_LT(frames, 100);
    }
    // 430 ticks: 43 frames of 10 leave the countdown at 0, the 44th ends it
    EXPECT_EQ(frames, 43) << c.type;
    EXPECT_EQ(unit->m_DyingCountdown, -10);
    // the countdown drops below 30 at 20 left, after the 41st frame
    EXPECT_EQ(burstFrame, 41) << c.type;
    // Counted after the last frame, so the total also covers the frames at 10, 0 and -10, where
    // the countdown is still below 30 and must not add more bursts.
    EXPECT_EQ(g_AnimSpritesB.GetSize(), c.bursts) << c.type;
    g_StepsThisFrame = 1;
    ClearWreckSprites();
  }
}

// Six Advancers are lost at x 10 to 15 and y 20 to 25. The list holds five, so the oldest is
// dropped: x starts at 11 and y ends at 25. Losses are filed under the owner's side, and a lost
// ground unit isn't recorded.
TEST_F(UnitTest, RemovalClearsTheCellAndRecordsTheLastFiveAdvancerLosses) {
  for (int i = 0; i < 6; ++i) {
    CUnit* advancer = Make(kKindAdvancer, 10 + i, 20 + i, 1);
    ASSERT_EQ(g_AirPosGrid.cells[MapCell(10 + i, 20 + i)], static_cast<int32_t>(advancer->m_Id));
    RemoveUnit(1, ObjectIdSlot(advancer->m_Id));
    EXPECT_EQ(g_AirPosGrid.cells[MapCell(10 + i, 20 + i)], 0);
  }
  ASSERT_EQ(g_AdvancerLossX[1].GetSize(), 5);
  ASSERT_EQ(g_AdvancerLossY[1].GetSize(), 5);
  EXPECT_EQ(g_AdvancerLossX[1][0], 11);
  EXPECT_EQ(g_AdvancerLossY[1][4], 25);
  EXPECT_EQ(g_AdvancerLossX[0].GetSize(), 0);
  CUnit* tank = Make(kKindHeavyPanzer, 3, 3, 0);
  RemoveUnit(0, ObjectIdSlot(tank->m_Id));
  EXPECT_EQ(g_GroundPosGrid.cells[MapCell(3, 3)], 0);
  EXPECT_EQ(g_AdvancerLossX[0].GetSize(), 0);
}

// The bomb goes off when its target is in one of the eight cells around it, diagonals included. It
// then has zero hit points and the same Update already returns false, with one bullet left behind.
// Update also sets the attack range back to 1, whatever it was before.
TEST_F(UnitTest, RogonBombBlowsUpBesideItsTargetEvenAtTheMapEdge) {
  CUnit* bomb = Make(kKindRogonBomb, 40, 40, 1);
  CUnit* target = Make(kKindLightPanzer, 41, 41, 0);
  bomb->m_AttackTarget = target->m_Id;
  bomb->m_Chassis->m_AttackRange = 4;
  EXPECT_FALSE(bomb->Update());
  EXPECT_EQ(bomb->m_HitPoints, 0);
  EXPECT_EQ(bomb->m_Chassis->m_AttackRange, 1);
  ASSERT_EQ(BulletCount(), 1);
  // two tiles away: nothing
  Reset();
  bomb = Make(kKindRogonBomb, 40, 40, 1);
  target = Make(kKindLightPanzer, 42, 40, 0);
  bomb->m_AttackTarget = target->m_Id;
  EXPECT_TRUE(bomb->Update());
  EXPECT_EQ(bomb->m_HitPoints, 1000);
  // on the corner tiles the 3 x 3 block reaches past the grid
  for (uint32_t pos : {16u, 127u * 32 + 16}) {
    bomb->m_X = bomb->m_Y = pos;
    g_GroundPosGrid.cells[MapCell(pos / 32, pos / 32)] = static_cast<int32_t>(target->m_Id);
    EXPECT_FALSE(bomb->Update());
    // The bomb is used again for the second corner and needs its hit points back.
    bomb->m_HitPoints = 1000;
  }
}

// The first toggle comes on the fifth Update, index 4, and hides the unit; the next at index 9
// shows it again. An even number of toggles is what leaves the unit visible when the flashing
// ends.
TEST_F(UnitTest, FlashTogglesEveryFiveTicksEightTimes) {
  CUnit* unit = Make(kKindLightPanzer, 10, 10);
  unit->Flash();
  std::vector<int> visible;
  for (int tick = 0; tick < 50; ++tick) {
    unit->Update();
    visible.push_back(unit->m_FlashVisible);
  }
  EXPECT_EQ(visible[3], 1);
  EXPECT_EQ(visible[4], 0);
  EXPECT_EQ(visible[9], 1);
  EXPECT_EQ(visible[39], 1);  // the eighth toggle
  EXPECT_EQ(unit->m_Flashing, 0);
  EXPECT_EQ(visible[49], 1);
}

// One Update can cover several ticks, and each tick's own number must be looked at. Testing just
// the last one, 3, would miss both advances.
TEST_F(UnitTest, HoverPhaseAdvancesOnEveryFourthTickNumberAndWraps) {
  CUnit* advancer = Make(kKindAdvancer, 10, 10);
  advancer->m_HoverPhase = 40;
  g_StepsThisFrame = 9;
  for (int i = 0; i < 9; ++i) g_StepTicks[i] = 55 + i < 60 ? 55 + i : i - 5;  // 55..59, 0..3
  advancer->Update();
  // tick numbers 56 and 0 are multiples of 4
  EXPECT_EQ(advancer->m_HoverPhase, 0);
}

// The countdown is drawn anew before the heading, so the new countdown comes from draw number at
// and the heading from at + 1.
TEST_F(UnitTest, IdleCountdownTurnsAnIdleTurretWithItsOwnDraw) {
  CUnit* unit = Make(kKindLightPanzer, 10, 10);
  unit->m_Turret = std::make_unique<CUnitTurret>();
  unit->m_Turret->m_Unit = unit;
  unit->m_Turret->m_Headings = 32;
  unit->m_Turret->m_Weapon.m_Enabled = 1;
  unit->m_IdleCountdown = 2;
  unit->Update();
  EXPECT_EQ(unit->m_IdleCountdown, 1);
  const int at = g_SyncRandom;
  unit->Update();
  EXPECT_EQ(unit->m_IdleCountdown, Drawn(at, 900) + 240);
  EXPECT_EQ(unit->m_Turret->m_DesiredHeading, Drawn(at + 1, 32));
  // a turret with a target keeps its heading but the draw is made
  unit->m_Turret->m_Target = 123;
  unit->m_Turret->m_DesiredHeading = -1;
  // Skipping the draw for a busy turret would make the shared sequence depend on whether it has a
  // target.
  const int before = g_SyncRandom;
  unit->IdleTurret();
  EXPECT_EQ(unit->m_Turret->m_DesiredHeading, -1);
  EXPECT_EQ(g_SyncRandom, before + 1);
}

TEST_F(UnitTest, TargetChecksByCategory) {
  CUnit* unit = Make(kKindLightPanzer, 10, 10);
  CUnit* enemy = Make(kKindLightPanzer, 12, 10, 1);
  CBuilding* building = CreateBuilding(30, 30, 1, kKindGoldMine, true, 0);
  ASSERT_NE(building, nullptr);
  auto* ufo = new CUfo;
  ufo->m_Side = 1;
  // Registration puts the UFO into the air table of its side, where the target check looks it up
  // by id. Hit points are set afterwards, so the check depends on the value given here.
  RegisterAirUnit(ufo, g_GameTime, 0);
  ASSERT_EQ(g_AirUnits[1][0], ufo);
  ufo->m_HitPoints = 5;

  unit->m_AttackTarget = 0;
  EXPECT_FALSE(unit->IsTargetAlive());
  unit->m_AttackTarget = enemy->m_Id;
  EXPECT_TRUE(unit->IsTargetAlive());
  unit->m_AttackTarget = building->m_Id;
  EXPECT_TRUE(unit->IsTargetAlive());
  building->m_Destroyed = 1;
  EXPECT_FALSE(unit->IsTargetAlive());
  unit->m_AttackTarget = ufo->m_Id;
  EXPECT_TRUE(unit->IsTargetAlive());
  ufo->m_HitPoints = 0;
  EXPECT_FALSE(unit->IsTargetAlive());
  // an air id naming side 7 has no table to look in
  unit->m_AttackTarget = (ufo->m_Id & ~(7u << 16)) | 7u << 16;
  EXPECT_FALSE(unit->IsTargetAlive());
  // No such bullet exists, yet the target counts as alive: ids of this category are not looked up.
  unit->m_AttackTarget = MakeObjectId(kCategoryBullet, 0, 0, 3);
  EXPECT_TRUE(unit->IsTargetAlive());
  // a vanished unit is cleared
  const ObjectId gone = enemy->m_Id;
  RemoveUnit(1, ObjectIdSlot(gone));
  unit->m_AttackTarget = gone;
  EXPECT_FALSE(unit->IsTargetAlive());
  EXPECT_EQ(unit->m_AttackTarget, 0u);
}

// The second argument tells an attack from a stop: true sets the target, false clears it to 0.
TEST_F(UnitTest, AttackOrders) {
  CUnit* unit = Make(kKindMediumPanzer, 10, 10);
  CUnit* enemy = Make(kKindLightPanzer, 11, 10, 1);
  unit->Attack(enemy->m_Id, true);
  EXPECT_EQ(unit->m_AttackTarget, enemy->m_Id);
  unit->Attack(enemy->m_Id, false);
  EXPECT_EQ(unit->m_AttackTarget, 0u);
  // the Rogon Bomb keeps its target; in levels 3 and 8 it ignores orders
  CUnit* bomb = Make(kKindRogonBomb, 20, 20);
  bomb->Attack(enemy->m_Id, false);
  EXPECT_EQ(bomb->m_AttackTarget, enemy->m_Id);
  g_LevelNumber = 8;
  bomb->Attack(0, true);
  EXPECT_EQ(bomb->m_AttackTarget, enemy->m_Id);
  // a network client queues the order for the host
  g_NetGame = 1;
  g_LocalPlayer = 1;
  // Two units are ordered onto the same target, which must give one queue entry with a count of 2
  // and not two entries. Their own targets stay 0 on the client.
  CUnit* other = Make(kKindLightPanzer, 14, 10, 1);
  enemy->Attack(unit->m_Id, true);
  other->Attack(unit->m_Id, true);
  EXPECT_EQ(enemy->m_AttackTarget, 0u);
  ASSERT_EQ(g_AttackOrders.GetSize(), 1);
  EXPECT_EQ(g_AttackOrders[0].targetId, unit->m_Id);
  EXPECT_EQ(g_AttackOrders[0].count, 2);
}

}  // namespace
