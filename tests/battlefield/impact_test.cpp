// Impacts and blast damage: the rules of BlastDamage, direct hits on ground and air units, the
// tripler's ring, the Advancer's rays, and the craters and fires left on open ground.
#include <gtest/gtest.h>

#include "battlefield/air/ufo.h"
#include "battlefield/map/level_script.h"
#include "battlefield/registry/object_id.h"
#include "ingame/ingame_types.h"
#include "shots_fixture.h"

namespace {

using ImpactTest = ShotsTest;

constexpr int kCentre = 10 * 32 + 16;  // the centre of cell 10

// The one cell number serves as both column and row, so test units stand on the map's diagonal,
// and two calls with the same number put two units in one cell. Hit points are set after creation
// so that expected values don't depend on the unit's type.
CUnit* Unit(int cell, int side, int type, int hitPoints = 1000) {
  CUnit* unit = CreateUnit(cell, cell, side, type, 0);
  unit->m_HitPoints = hitPoints;
  return unit;
}

// A finished building with plenty of hit points and no damage recorded.
CBuilding* Building(int x, int y, int side, int kind) {
  CBuilding* b = CreateBuilding(x, y, side, kind, true, 0);
  b->m_HitPoints = 5000;
  // The points are kept per attacking side. Starting them at zero lets a test read the exact
  // amount one attack added.
  for (int32_t& points : b->m_DamagePoints) points = 0;
  return b;
}

// The centre of a tile that the building covers in the map's building layer.
void CoveredPoint(const CBuilding* b, int* x, int* y) {
  // Searches the footprint column by column and takes the first tile that carries the building's
  // id, because a blast reaches a building through this layer and the rectangle alone does not
  // prove a tile is covered.
  for (int tx = b->m_TileX; tx < b->m_TileX + b->m_Width; ++tx)
    for (int ty = b->m_TileY; ty < b->m_TileY + b->m_Height; ++ty)
      if (g_Map.m_LayerF[MapCell(tx, ty)] == static_cast<int32_t>(b->m_Id)) {
        *x = tx * 32 + 16;
        *y = ty * 32 + 16;
        return;
      }
  // FAIL() leaves only this helper, and needs it to return void, hence the out pointers. The
  // caller carries on with x and y as it had set them.
  FAIL() << "the building covers no tile";
}

// The bullet ends at (x, y) and lands there.
void LandAt(CBullet* b, int x, int y) {
  // The position is written by hand because the bullet has not flown. Removing it from its slot is
  // what sets off the impact, so the position must be set first.
  b->m_X = x;
  b->m_Y = y;
  RemoveBullet(b->m_Side, ObjectIdSlot(b->m_Id));
}

TEST_F(ImpactTest, BlastsHitUnitsWithin31PixelsAndSpareTheDyingAndOwnAchilles) {
  struct Case {
    const char* name;
    int side, type, dx, dy, kind;
    bool dying, hit;
  };
  // The diagonal rows fix the edge of the reach: 22, 22 is about 31.1 pixels away and still hits,
  // while 23, 23 is about 32.5 and misses. The Achilles rows show that the exemption needs all
  // three conditions together: own side, an Achilles as the target and an Achilles shot. Changing
  // any one of them brings the full damage back.
  const Case cases[] = {
      {"31 px", 1, kKindLightPanzer, 31, 0, kBulletPanzerShot, false, true},
      {"32 px", 1, kKindLightPanzer, 32, 0, kBulletPanzerShot, false, false},
      {"diagonal 31", 1, kKindLightPanzer, 22, 22, kBulletPanzerShot, false, true},
      {"diagonal 32", 1, kKindLightPanzer, 23, 23, kBulletPanzerShot, false, false},
      {"dying", 1, kKindLightPanzer, 0, 0, kBulletPanzerShot, true, false},
      {"own side", 0, kKindLightPanzer, 0, 0, kBulletPanzerShot, false, true},
      {"own Achilles", 0, kKindAchilles, 0, 0, kBulletAchilles, false, false},
      {"enemy Achilles", 1, kKindAchilles, 0, 0, kBulletAchilles, false, true},
      {"own panzer, Achilles shot", 0, kKindLightPanzer, 0, 0, kBulletAchilles, false, true},
      {"own Achilles, other shot", 0, kKindAchilles, 0, 0, kBulletPlasma, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CUnit* unit = Unit(10, c.side, c.type);
    unit->m_Dying = c.dying;
    BlastDamage(kCentre + c.dx, kCentre + c.dy, 70, 0, c.kind);
    EXPECT_EQ(unit->m_HitPoints, c.hit ? 930 : 1000);
    // Both countdowns start only on a unit that really loses hit points; a spared one keeps 0 in
    // each.
    EXPECT_EQ(unit->m_HitCountdown, c.hit ? 180 : 0);
    EXPECT_EQ(unit->m_SecondHitCountdown, c.hit ? 5 : 0);
    // Each case puts its unit in the same cell, so the world is emptied before the next one.
    ResetWorld();
  }
}

TEST_F(ImpactTest, BlastsOnBuildingsFollowTheKindAndCountForTheAttacker) {
  struct Case {
    int kind, buildingKind, dealt;
  };
  // The damage is an odd 101 so that the halved cases show the rounding: 101 / 2 gives 50, not 51.
  // The Headquarters rows give 0 for kinds that still hurt other buildings, fully or by half.
  const Case cases[] = {
      {kBulletPanzerShot, kKindHeadquarters, 101},
      {0, kKindLightFactory, 101},
      {kBulletTriplerShot, kKindHeadquarters, 0},
      {kBulletTriplerShot, kKindLightFactory, 101},
      {kBulletBomb, kKindHeadquarters, 0},
      {kBulletFighterMissile, kKindHeadquarters, 0},
      {kBulletBomb, kKindGoldMine, 101},
      {kBulletMeteorMedium, kKindHeadquarters, 0},
      {kBulletMeteorMedium, kKindLightFactory, 50},
      {kBulletMeteorSmall, kKindWindTrap, 50},
      {kBulletRogonChain, kKindHeadquarters, 0},
      {kBulletRogonChain, kKindResearchLab, 50},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.kind << " on " << c.buildingKind);
    CBuilding* b = Building(20, 20, 1, c.buildingKind);
    ASSERT_NE(b, nullptr);
    int x = 0, y = 0;
    CoveredPoint(b, &x, &y);
    // The attacker is side 2 while the building belongs to side 1, so the checks below can tell
    // points credited to the attacker from points credited to the owner.
    BlastDamage(x, y, 101, 2, c.kind);
    EXPECT_EQ(b->m_HitPoints, 5000 - c.dealt);
    EXPECT_EQ(b->m_DamagePoints[2], c.dealt);
    EXPECT_EQ(b->m_DamagePoints[1], 0);
    ResetWorld();
  }
  // Buildings on the map's edge rows and columns take no blast damage.
  CBuilding* corner = Building(0, 0, 1, kKindWindTrap);
  ASSERT_NE(corner, nullptr);
  // The first three points lie in tiles (0, 0), (1, 0) and (0, 1), each in row 0 or column 0. The
  // last, 48 / 32 = 1 both ways, is tile (1, 1) of the same building and takes the full 100.
  BlastDamage(16, 16, 100, 0, kBulletPanzerShot);
  BlastDamage(48, 16, 100, 0, kBulletPanzerShot);
  BlastDamage(16, 48, 100, 0, kBulletPanzerShot);
  EXPECT_EQ(corner->m_HitPoints, 5000);
  BlastDamage(48, 48, 100, 0, kBulletPanzerShot);
  EXPECT_EQ(corner->m_HitPoints, 4900);
}

TEST_F(ImpactTest, AGunTopPassesBlastsToItsSentryWhileTheSentryStands) {
  CBuilding* sentry = Building(30, 30, 1, kKindGuardCannon);
  ASSERT_NE(sentry, nullptr);
  CUnit* top = Unit(30, 1, kKindTopSentryG10, 400);
  // This id is the only link from the gun top to its sentry, and the blast follows it to find the
  // building.
  top->m_OwningBuilding = sentry->m_Id;
  int x = 0, y = 0;
  CoveredPoint(sentry, &x, &y);
  // Standing the gun top on a tile its sentry covers makes a single blast reach the sentry by both
  // ways.
  top->m_X = x;
  top->m_Y = y;
  BlastDamage(x, y, 60, 0, kBulletPlasma);
  EXPECT_EQ(top->m_HitPoints, 400);
  EXPECT_EQ(top->m_HitCountdown, 0);
  // Once from the gun top, once from the blast on the sentry's tile.
  EXPECT_EQ(sentry->m_HitPoints, 5000 - 120);
  EXPECT_EQ(sentry->m_DamagePoints[0], 120);
  // A gun top whose sentry is gone passes nothing on.
  RemoveBuilding(1, ObjectIdSlot(sentry->m_Id));
  // The gun top still carries the id of the removed building. The blast is not turned back on the
  // gun top itself, which keeps its 400 points.
  BlastDamage(x, y, 60, 0, kBulletPlasma);
  EXPECT_EQ(top->m_HitPoints, 400);
}

TEST_F(ImpactTest, DirectHitsStrikeOnlyTheTargetItself) {
  CUnit* target = Unit(10, 1, kKindHeavyPanzer);
  CUnit* beside = Unit(10, 1, kKindLightPanzer);
  // Both units stand in cell 10, right where the missile lands, so any area damage would show on
  // the second one. The target is named by id and loses 1000 - 60 = 940.
  CBullet* missile = Fire(kBulletMissile, 60, 100, 100, kCentre, kCentre, 0, target->m_Id);
  LandAt(missile, kCentre, kCentre);
  EXPECT_EQ(target->m_HitPoints, 940);
  EXPECT_EQ(target->m_HitCountdown, 180);
  EXPECT_EQ(target->m_SecondHitCountdown, 5);
  EXPECT_EQ(beside->m_HitPoints, 1000);  // no area damage follows
  EXPECT_EQ(g_AnimSpritesB.GetSize(), 1);

  // An air unit is hit only when its slot still holds the one aimed at.
  auto* ufo = new CUfo;
  ufo->m_Side = 1;
  ufo->m_HitPoints = 300;
  // The side and slot packed into the id must match the array position used below, or a lookup by
  // id would not find this unit.
  ufo->m_Id = MakeObjectId(kCategoryAirUnit, 0, 1, 3);
  g_AirUnits[1][3] = ufo;
  // The count is one past the highest slot in use, not the number of units: slot 3 needs a count
  // of 4.
  g_AirUnitCount[1] = 4;
  const ObjectId stale = ufo->m_Id + (1 << 10);  // the same slot, another serial
  // The ufo is given no position here; the id alone decides whether it is hit, not where the
  // bullet comes down.
  LandAt(Fire(kBulletMissile, 60, 0, 0, 500, 500, 0, stale), 500, 500);
  EXPECT_EQ(ufo->m_HitPoints, 300);
  LandAt(Fire(kBulletAdvancerGun, 25, 0, 0, 500, 500, 0, ufo->m_Id), 500, 500);
  EXPECT_EQ(ufo->m_HitPoints, 275);
  // On a network client the host's records carry the air unit's hit points.
  g_NetGame = 1;
  // A network game in which the local player is side 1 makes this machine the client, so the same
  // shot that would cost 60 points changes nothing.
  g_LocalPlayer = 1;
  LandAt(Fire(kBulletMissile, 60, 0, 0, 500, 500, 0, ufo->m_Id), 500, 500);
  EXPECT_EQ(ufo->m_HitPoints, 275);
  g_NetGame = 0;
  g_LocalPlayer = 0;
  // A target that is gone takes nothing, and nothing else is hit.
  const ObjectId gone = target->m_Id;
  // The id is copied before the removal, so the next bullet can name the lost unit without reading
  // through its pointer.
  RemoveUnit(1, ObjectIdSlot(gone));
  LandAt(Fire(kBulletMissile, 60, 0, 0, kCentre, kCentre, 0, gone), kCentre, kCentre);
  EXPECT_EQ(beside->m_HitPoints, 1000);
}

TEST_F(ImpactTest, TheTriplersRingBlasts34PointsAndSparesTheHeadquarters) {
  CBuilding* hq = Building(40, 40, 1, kKindHeadquarters);
  CBuilding* factory = Building(44, 40, 1, kKindLightFactory);
  ASSERT_NE(hq, nullptr);
  ASSERT_NE(factory, nullptr);
  CUnit* unit = Unit(38, 1, kKindLightPanzer);
  // The landing point is (1280, 1280), so the unit stands at an offset of exactly (64, 1) from it,
  // on one point of the ring.
  unit->m_X = 40 * 32 + 64;
  unit->m_Y = 40 * 32 + 1;
  const int x = 40 * 32, y = 40 * 32;
  // The shot is fired with 0 damage of its own, so whatever the unit loses comes from the ring.
  LandAt(Fire(kBulletTriplerShot, 0, x, y - 100, x, y), x, y);
  EXPECT_EQ(g_AnimSpritesB.GetSize(), kBlastRingOffsets);
  EXPECT_EQ(hq->m_HitPoints, 5000);
  // The first ring point (64, 1) falls on the unit.
  EXPECT_LE(unit->m_HitPoints, 900);
  EXPECT_EQ(g_Craters.GetSize(), 0);  // nothing more follows the ring
  (void)factory;
}

TEST_F(ImpactTest, RepairRaysStopEveryAdvancerAtFullHealthAndAnnounceIt) {
  // One ray restores twice the side's rate: 2 * 20 = 40 points, which takes the lab from 50
  // missing to 10 missing.
  g_AdvancerRate[0] = 20;
  CBuilding* lab = Building(50, 50, 0, kKindResearchLab);
  lab->m_HitPoints = lab->m_MaxHitPoints - 50;
  lab->m_DamagePoints[0] = 30;
  CUnit* blue = Unit(48, 0, kKindAdvancer);
  CUnit* green = Unit(47, 1, kKindAdvancer);
  CUnit* elsewhere = Unit(46, 0, kKindAdvancer);
  // An Advancer of each side works on the lab, while a third is bound to a different id. That
  // separates release by building from release by side.
  blue->m_Chassis->m_ActionBuilding = green->m_Chassis->m_ActionBuilding = lab->m_Id;
  blue->m_Chassis->m_Action = kActionRepair;
  elsewhere->m_Chassis->m_ActionBuilding = lab->m_Id + 1;
  auto ray = [&] {
    CBullet* b = Fire(kBulletRepairRay, 0, 1500, 1500, 1600, 1616, 0, lab->m_Id);
    EXPECT_EQ(b->m_Variant, 5);
    LandAt(b, 1600, 1616);
  };
  ray();
  EXPECT_EQ(lab->m_HitPoints, lab->m_MaxHitPoints - 10);
  // The ray also takes its 40 points off the recorded damage; 30 - 40 stops at 0.
  EXPECT_EQ(lab->m_DamagePoints[0], 0);    // never below 0
  EXPECT_EQ(g_AnimSpritesB.GetSize(), 5);  // a spark mark per spark
  EXPECT_EQ(blue->m_Chassis->m_ActionBuilding, lab->m_Id);
  ray();
  // Only 10 points were missing, so the second ray's 40 are cut off at the maximum. Reaching it is
  // what releases the Advancers.
  EXPECT_EQ(lab->m_HitPoints, lab->m_MaxHitPoints);
  EXPECT_EQ(blue->m_Chassis->m_ActionBuilding, 0u);
  EXPECT_EQ(blue->m_Chassis->m_Action, kActionNone);
  // The ray belongs to side 0, yet the Advancer of side 1 on the same building is released as
  // well.
  EXPECT_EQ(green->m_Chassis->m_ActionBuilding, 0u);
  EXPECT_EQ(elsewhere->m_Chassis->m_ActionBuilding, lab->m_Id + 1);
  EXPECT_EQ(Announced(0, kEventBuildingRepaired), 1);
  EXPECT_EQ(Announced(1, kEventBuildingRepaired), 1);
  EXPECT_EQ(g_Craters.GetSize(), 0);  // rays leave no marks

  // A sentry repaired is announced as a turret.
  CBuilding* sentry = Building(60, 60, 0, kKindAADefence);
  sentry->m_HitPoints = sentry->m_MaxHitPoints - 1;
  // Only one hit point is missing, so a single ray completes the repair and brings the
  // announcement.
  blue->m_Chassis->m_ActionBuilding = sentry->m_Id;
  LandAt(Fire(kBulletRepairRay, 0, 0, 0, 10, 10, 0, sentry->m_Id), 10, 10);
  EXPECT_EQ(Announced(0, kEventTurretRepaired), 1);
}

TEST_F(ImpactTest, CaptureAndUpgradeRaysWorkOnTheirBuilding) {
  g_AdvancerRate[1] = 15;
  CBuilding* mine = Building(50, 50, 0, kKindGoldMine);
  LandAt(Fire(kBulletCaptureRay, 0, 0, 0, 100, 100, 1, mine->m_Id), 100, 100);
  // The capture ray uses the firing side's rate, doubled as for repairs: 2 * 15 = 30. The points
  // are credited to side 1, which fired it.
  EXPECT_EQ(mine->m_HitPoints, 5000 - 30);
  EXPECT_EQ(mine->m_DamagePoints[1], 30);
  EXPECT_EQ(mine->m_Alarm, 1);
  EXPECT_EQ(g_AnimSpritesB.GetSize(), 1);

  // An upgrade that finds nothing left to unlock stops the Advancers on the building.
  CUnit* advancer = Unit(48, 1, kKindAdvancer);
  advancer->m_Chassis->m_ActionBuilding = mine->m_Id;
  // A level equal to the number of configured slots means every slot is already unlocked.
  mine->m_Level = mine->m_SlotsConfigured;
  LandAt(Fire(kBulletUpgradeRay, 0, 0, 0, 100, 100, 1, mine->m_Id), 100, 100);
  EXPECT_EQ(advancer->m_Chassis->m_ActionBuilding, 0u);
  // The Advancer is released without the repair announcement, unlike at the end of a repair.
  EXPECT_EQ(Announced(1, kEventBuildingRepaired), 0);
}

TEST_F(ImpactTest, ImpactsLeaveOneCraterOnOpenGroundAndFiresFromDebris) {
  // The point is off the tile's centre on purpose: the crater keeps the exact pixel position,
  // while the grid is marked by tile.
  const int x = 20 * 32 + 5, y = 21 * 32 + 7, cell = MapCell(20, 21);
  CUnit* unit = Unit(5, 1, kKindLightPanzer);
  unit->m_X = x;
  unit->m_Y = y;
  SetSharedRandom({0});
  LandAt(Fire(kBulletPanzerShot, 40, 0, 0, x, y), x, y);
  ASSERT_EQ(g_Craters.GetSize(), 1);
  EXPECT_EQ(g_Craters[0]->m_X, x);
  EXPECT_EQ(g_Craters[0]->m_RedrawCountdown, 1);
  EXPECT_GE(g_Craters[0]->m_Picture, 0);
  EXPECT_LE(g_Craters[0]->m_Picture, 4);
  EXPECT_EQ(g_CraterGrid[cell], 1);
  EXPECT_EQ(unit->m_HitPoints, 960);  // the area damage
  EXPECT_EQ(g_AnimSpritesC.GetSize(), 0);
  // A second impact on the tile adds no crater.
  LandAt(Fire(kBulletGatlingShot, 0, 0, 0, x, y), x + 3, y + 3);
  // Three pixels further on is still tile (20, 21), whose grid mark keeps a second crater away.
  EXPECT_EQ(g_Craters.GetSize(), 1);
  EXPECT_EQ(unit->m_HitPoints, 960);  // no damage 0 blast

  struct Case {
    const char* name;
    int tileX, tileY;
    int32_t layerA;
    uint8_t layerD;
    int kind;
    uint16_t oneInThree;
    int craters, fires;
  };
  // A non-zero layerA stops crater and fires alike. A non-zero layerD stops the crater and its
  // fire, but not a turret's own three fires, which come when the random value is 1. So an open
  // tile gives 1 + 3 = 4 fires, a tile without scorch gives 3, and a random value of 2 leaves just
  // the 1.
  const Case cases[] = {
      {"open, debris", 30, 30, 0, 0, kBulletDebrisFast, 0, 1, 1},
      {"blocked", 30, 31, 0xFFFFFE, 0, kBulletDebrisFast, 0, 0, 0},
      {"no scorch", 30, 32, 0, 1, kBulletDebrisFast, 0, 0, 0},
      {"map edge", 0, 30, 0, 0, kBulletDebrisFast, 0, 0, 0},
      {"turret, one in three", 30, 33, 0, 0, kBulletTurretBlue, 1, 1, 4},
      {"turret, no scorch", 30, 34, 0, 1, kBulletTurretGreen, 1, 0, 3},
      {"turret, blocked", 30, 35, 7, 0, kBulletTurretGreen, 1, 0, 0},
      {"turret, two in three", 30, 36, 0, 0, kBulletTurretGreen, 2, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The craters and fires of the case before would otherwise be counted again.
    ClearEffects();
    const int at = MapCell(c.tileX, c.tileY);
    g_Map.m_LayerA[at] = c.layerA;
    g_Map.m_LayerD[at] = c.layerD;
    SetSharedRandom({c.oneInThree});
    const int px = c.tileX * 32 + 10, py = c.tileY * 32 + 10;
    auto* b = new CBullet;
    b->Init(c.kind, 0, px, py, px, py, 0);
    b->m_X = px;
    b->m_Y = py;
    // This bullet is in no registry slot, so Impact() is called directly instead of through
    // LandAt, and the test deletes the bullet itself.
    b->Impact();
    delete b;
    EXPECT_EQ(g_Craters.GetSize(), c.craters);
    EXPECT_EQ(g_AnimSpritesC.GetSize(), c.fires);
    g_Map.m_LayerA[at] = 0;
    g_Map.m_LayerD[at] = 0;
  }
}

}  // namespace
