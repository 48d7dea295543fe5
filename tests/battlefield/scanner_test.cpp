// The target choice of the four scans: ring band, sides, the ordered and previous targets,
// the priority of units, sentries and buildings, and the air scan's pixel band.
#include <gtest/gtest.h>

#include <vector>

#include "turret_fixture.h"

namespace {

using ScannerTest = TurretTest;

// Both come to 20 * 32 + 16 = 656, the centre of tile (20, 20). The tests place ground objects by
// tile, so (21, 21) is one step away diagonally; they place air units by adding pixels to these
// values.
constexpr int kX = 20 * 32 + 16, kY = 20 * 32 + 16;  // the scanning unit, tile (20, 20)

TEST_F(ScannerTest, GroundScanPriorities) {
  // The values double as indexes into ids, so kTank is 0 and kFar is 6. kNone is -1 and must be
  // turned into object id 0 before any lookup.
  enum Thing { kNone = -1, kTank, kFactory, kSentry, kAASentry, kOwnTank, kOwnFactory, kFar };
  // The default range of 0 to 6 leaves kFar, in ring 7, out of reach. Only the case that keeps it
  // as previous target widens the range to 8.
  struct Case {
    const char* name;
    std::vector<Thing> things;
    Thing ordered, previous, expected;
    int rangeMin = 0, rangeMax = 6;
    bool destroySentry = false;
  } cases[] = {
      {"a unit before buildings", {kFactory, kSentry, kTank}, kNone, kNone, kTank},
      {"a sentry before other buildings", {kFactory, kSentry}, kNone, kNone, kSentry},
      {"an anti-air sentry counts as one", {kFactory, kAASentry}, kNone, kNone, kAASentry},
      {"any building last", {kFactory}, kNone, kNone, kFactory},
      {"destroyed buildings are not listed",
       {kFactory, kSentry},
       kNone,
       kNone,
       kFactory,
       0,
       6,
       true},
      {"own objects are skipped", {kOwnTank, kOwnFactory}, kNone, kNone, kNone},
      {"an ordered own building is attacked",
       {kTank, kOwnFactory},
       kOwnFactory,
       kNone,
       kOwnFactory},
      {"the ordered target before everything", {kTank, kFactory}, kFactory, kTank, kFactory},
      {"the previous target is kept", {kTank, kFar}, kNone, kFar, kFar, 0, 8},
      {"a previous target out of range is not", {kTank, kFar}, kNone, kFar, kTank},
      {"an ordered target out of range is not taken", {kTank, kFar}, kFar, kNone, kTank},
      {"inside range min nothing is seen", {kTank, kSentry}, kNone, kNone, kNone, 4, 6},
  };
  for (const Case& c : cases) {
    Reset();
    std::vector<ObjectId> ids(7, 0);
    for (Thing t : c.things) {
      switch (t) {
        case kTank:
          ids[t] = Make(kKindLightPanzer, 21, 21, 1)->m_Id;
          break;  // ring 2
        case kFactory:
          ids[t] = Building(kKindLightFactory, 17, 17, 1)->m_Id;
          break;
        case kSentry:
          // Both kinds of sentry stand on this tile, so a case may list one or the other but not
          // both.
          ids[t] = Building(kKindGuardCannon, 22, 19, 1)->m_Id;
          break;
        case kAASentry:
          ids[t] = Building(kKindAADefence, 22, 19, 1)->m_Id;
          break;
        case kOwnTank:
          ids[t] = Make(kKindLightPanzer, 19, 21, 0)->m_Id;
          break;
        case kOwnFactory:
          ids[t] = Building(kKindLightFactory, 23, 21, 0)->m_Id;
          break;
        case kFar:
          ids[t] = Make(kKindLightPanzer, 20, 27, 1)->m_Id;
          break;  // ring 7
        default:
          break;
      }
      // Id 0 also means "no target", so an object that failed to appear could make a case
      // expecting kNone pass for the wrong reason.
      ASSERT_NE(ids[t], 0u) << c.name;
    }
    // Only the flag changes: the sentry stays registered and its cells still hold its id, so the
    // scan has to look at the flag to fall back to the factory.
    if (c.destroySentry) FindBuildingById(ids[kSentry])->m_Destroyed = 1;
    // The scan reads found as the previous target and overwrites it with its choice, so it must be
    // seeded afresh for each case.
    ObjectId found = c.previous == kNone ? 0 : ids[c.previous];
    // The last argument is the scanning side. Side 0 makes kOwnTank and kOwnFactory its own, and
    // the objects of side 1 its enemies.
    ScanGroundTargets(kX, kY, c.ordered == kNone ? 0 : ids[c.ordered], found, c.rangeMin,
                      c.rangeMax, 0);
    EXPECT_EQ(found, c.expected == kNone ? 0u : ids[c.expected]) << c.name;
  }
}

TEST_F(ScannerTest, GroundScanWithRangeOneCoversAllEightNeighbours) {
  // The Achilles' range: every neighbour, the first one of the table included, and no farther.
  const int neighbours[][2] = {{-1, 0},  {1, 0},  {0, -1}, {0, 1},
                               {-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
  // Each neighbour stands alone in a fresh world with no previous target, so a cell missing from
  // the ring table shows as found staying 0.
  for (const auto& n : neighbours) {
    Reset();
    const ObjectId id = Make(kKindLightPanzer, 20 + n[0], 20 + n[1], 1)->m_Id;
    ObjectId found = 0;
    ScanGroundTargets(kX, kY, 0, found, 0, 1, 0);
    EXPECT_EQ(found, id) << n[0] << "," << n[1];
  }
  Reset();
  Make(kKindLightPanzer, 22, 20, 1);
  ObjectId found = 0;
  ScanGroundTargets(kX, kY, 0, found, 0, 1, 0);
  EXPECT_EQ(found, 0u);
  // At the map's corner the cells outside are left out.
  Reset();
  const ObjectId corner = Make(kKindLightPanzer, 1, 0, 1)->m_Id;
  // Pixel (16, 16) is the centre of tile (0, 0), so most of its neighbours lie off the map. The
  // unit at (1, 0) is one that does not.
  ScanGroundTargets(16, 16, 0, found, 0, 1, 0);
  EXPECT_EQ(found, corner);
  // found still holds the corner unit here, so this scan starts with it as the previous target and
  // must keep it while the wide range runs far off the map.
  ScanGroundTargets(16, 16, 0, found, 0, 97, 0);
  EXPECT_EQ(found, corner);
}

TEST_F(ScannerTest, AirScanBandNearestAndOrderedTarget) {
  struct Air {
    int side, kind, dx, dy, xOffset, hitPoints;
  };
  // The band is in pixels, 50 to a range step: range 9 ends at 450 and range min 2 starts at 100.
  // Candidates at exactly those distances count, but an ordered target at 450 does not get its
  // precedence. With dx 460 and x offset -100 an ordered unit is measured at 360 and wins,
  // although 460 alone would be beyond the band.
  struct Case {
    const char* name;
    std::vector<Air> air;
    int ordered;   // index into air, -1 none
    int expected;  // index, -1 none
    int rangeMin = 0, rangeMax = 9;
  } cases[] = {
      {"the nearest", {{1, 30, 300, 0, 0, 9}, {1, 30, 0, 200, 0, 9}}, -1, 1},
      {"ties go to the later one", {{1, 30, 0, 200, 0, 9}, {2, 33, -200, 0, 0, 9}}, -1, 1},
      {"fighters are ignored", {{1, 32, 0, 100, 0, 9}, {1, 30, 0, 300, 0, 9}}, -1, 1},
      {"own side and shot down are ignored",
       {{0, 30, 0, 100, 0, 9}, {1, 30, 0, 120, 0, 0}},
       -1,
       -1},
      {"both ends of the band count", {{1, 30, 0, 450, 0, 9}}, -1, 0},
      {"beyond the band", {{1, 30, 0, 451, 0, 9}}, -1, -1},
      {"inside range min", {{1, 30, 0, 99, 0, 9}}, -1, -1, 2, 9},
      {"range min itself counts", {{1, 30, 0, 100, 0, 9}}, -1, 0, 2, 9},
      // The ordered target is measured at its x offset and needs the open band.
      {"ordered before a nearer one", {{1, 30, 0, 100, 0, 9}, {1, 30, 0, 400, 0, 9}}, 1, 1},
      {"ordered beyond the band is only a candidate",
       {{1, 30, 0, 100, 0, 9}, {1, 30, 0, 460, 0, 9}},
       1,
       0},
      {"ordered by x offset in band", {{1, 30, 0, 440, 0, 9}, {1, 30, 460, 0, -100, 9}}, 1, 1},
      {"ordered on the band's end is only a candidate",
       {{1, 30, 0, 300, 0, 9}, {1, 30, 0, 450, 0, 9}},
       1,
       0},
  };
  for (const Case& c : cases) {
    Reset();
    std::vector<ObjectId> ids;
    for (const Air& a : c.air) {
      CUfo* ufo = Ufo(a.side, kX + a.dx, kY + a.dy, a.kind);
      ufo->m_XOffset = a.xOffset;
      // Zero hit points stand for a unit shot down but still registered; the scan must pass over
      // it even when it is the only enemy in the band.
      ufo->m_HitPoints = a.hitPoints;
      ufo->m_Altitude = 5000;  // altitude does not count
      ids.push_back(ufo->m_Id);
    }
    // Passed by reference: the scan may replace the order with its own choice, or with 0 when
    // nothing is in the band.
    ObjectId ordered = c.ordered < 0 ? 0 : ids[c.ordered];
    // A leftover id that belongs to no unit here. Unlike the ground scan's previous target it must
    // not survive, so even an empty scan has to write 0.
    ObjectId found = 0x470001;
    ScanAirTargets(kX, kY, ordered, found, c.rangeMin, c.rangeMax, 0);
    const ObjectId expected = c.expected < 0 ? 0 : ids[c.expected];
    EXPECT_EQ(found, expected) << c.name;
    // The choice of the candidates becomes the ordered target too.
    EXPECT_EQ(ordered, c.ordered >= 0 && expected == ids[c.ordered] ? ids[c.ordered] : expected)
        << c.name;
  }
}

TEST_F(ScannerTest, AntiAirAndFlyingUnitScansListOnlyTheirKind) {
  const ObjectId tank = Make(kKindLightPanzer, 21, 20, 1)->m_Id;
  // This unit and the avenger are both three tiles away, one to the right and one below, so
  // distance alone does not decide between them.
  const ObjectId antiAir = Make(kKindMediumAntiAir, 23, 20, 1)->m_Id;
  const ObjectId avenger = Make(kKindAAAvenger, 20, 23, 1)->m_Id;
  Make(kKindHeavyAntiAir, 19, 20, 0);  // own
  ObjectId found = 0;
  ScanAntiAirTargets(kX, kY, tank, found, 0, 10, 0);
  EXPECT_EQ(found, antiAir);  // the ordered tank is not of the kind
  // Two entries: the ordered tank and the own anti-air unit never enter the list, though both
  // stand nearer than the listed ones.
  EXPECT_EQ(g_ScanUnits.GetSize(), 2);
  ScanAntiAirTargets(kX, kY, 0, found, 0, 10, 0);
  EXPECT_EQ(found, antiAir);  // kept
  // A fresh scan picked the other unit, so getting the avenger back shows that the previous target
  // outweighs the scan order.
  found = avenger;
  ScanAntiAirTargets(kX, kY, 0, found, 0, 10, 0);
  EXPECT_EQ(found, avenger);
  ScanAntiAirTargets(kX, kY, avenger, found, 0, 10, 0);
  EXPECT_EQ(found, avenger);

  // Flying units are only in the air grid.
  found = 0;
  ScanFlyingUnitTargets(kX, kY, 0, found, 0, 10, 0);
  EXPECT_EQ(found, 0u);
  const ObjectId advancer = Make(kKindAdvancer, 22, 22, 1)->m_Id;
  // Nearer than the enemy Advancer, so it would be found first if the side were not checked.
  Make(kKindAdvancer, 21, 21, 0);  // own
  ScanFlyingUnitTargets(kX, kY, 0, found, 0, 10, 0);
  EXPECT_EQ(found, advancer);
  EXPECT_EQ(g_ScanUnits.GetSize(), 1);
  // The ring equal to range min is already too close, while the air scan accepts its range min.
  // found enters holding the Advancer and must be cleared, since a previous target has to lie in
  // the band as well.
  ScanFlyingUnitTargets(kX, kY, 0, found, 3, 10, 0);  // (2, 2) lies in ring 3
  EXPECT_EQ(found, 0u);
}

TEST_F(ScannerTest, UnitsChooseTheirScanByClass) {
  // An anti-air tank takes an air unit first, a flying Advancer when there is none; a flying
  // unit hunts anti-air units; others scan the ground.
  CUnit* antiAir = Make(kKindLightAntiAir, 20, 20, 0);
  const ObjectId advancer = Make(kKindAdvancer, 22, 20, 1)->m_Id;
  const ObjectId tank = Make(kKindLightPanzer, 20, 22, 1)->m_Id;
  ObjectId found = 0;
  antiAir->FindTarget(found, 0, 9);
  EXPECT_EQ(found, advancer);
  // 300 px is inside the 450 px that range 9 allows. The Advancer is still in found as the
  // previous target, yet the air unit displaces it.
  CUfo* bomber = Ufo(1, kX, kY + 300);
  antiAir->FindTarget(found, 0, 9);
  EXPECT_EQ(found, bomber->m_Id);
  // The air scan writes its choice back as the ordered target, and the unit keeps that in
  // m_AirTarget.
  EXPECT_EQ(antiAir->m_AirTarget, bomber->m_Id);

  CUnit* hunter = Make(kKindAdvancer, 21, 21, 1);
  found = 0;
  hunter->FindTarget(found, 0, 10);
  EXPECT_EQ(found, antiAir->m_Id);

  // The flying hunter at (21, 21) is nearer than the tank at (20, 22), but the ground scan does
  // not see flying units.
  CUnit* panzer = Make(kKindLightPanzer, 21, 19, 0);
  found = 0;
  panzer->FindTarget(found, 0, 6);
  EXPECT_EQ(found, tank);
}

}  // namespace
