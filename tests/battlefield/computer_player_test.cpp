// The computer player on small worlds set up by hand: the sentry it buys for the threat round a
// building and its credits, the tactic schedule and its draws, the air-strike target, the flood
// that finds what a unit can reach, the Advancers' scores and orders, and slot upgrades.
#include "battlefield/ai/computer_player.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <vector>

#include "app/globals.h"
#include "battlefield/buildings/building.h"
#include "battlefield/map/map_grids.h"
#include "battlefield/units/unit_chassis.h"
#include "battlefield/world.h"
#include "ingame/panel.h"
#include "unit_fixture.h"

namespace {

class ComputerPlayerTest : public UnitTest {
 protected:
  void SetUp() override {
    UnitTest::SetUp();
    ResetPanels();
    g_AiStrikeCountdown = 0;
  }
  void TearDown() override {
    ResetPanels();
    g_Map.DeleteObjects();
    ClearLayers();
    UnitTest::TearDown();
  }
  static void ResetPanels() {
    for (int side = 0; side < kMaxSides; ++side) {
      g_Panels[side].ClearStrikes();
      g_Panels[side].m_AiTactic = g_Panels[side].m_AiTacticTime = 0;
      std::fill(std::begin(g_Panels[side].m_SupportEnabled),
                std::end(g_Panels[side].m_SupportEnabled), uint8_t{1});
      g_Credits[side] = g_Research[side] = 0;
    }
  }
  static void ClearLayers() {
    std::fill(std::begin(g_Map.m_LayerA), std::end(g_Map.m_LayerA), 0);
    std::fill(std::begin(g_Map.m_LayerE), std::end(g_Map.m_LayerE), uint8_t{0});
    std::fill(std::begin(g_Map.m_LayerF), std::end(g_Map.m_LayerF), 0);
  }
  // An empty world again for the next case of a table.
  static void ResetWorld() {
    Reset();
    g_Map.DeleteObjects();
    ClearLayers();
  }
  static CBuilding* Place(int kind, int x, int y, int side) {
    return CreateBuilding(x, y, side, kind, true, 0);
  }
  // Air units in every table (the launch decides the side).
  static int AirUnits() {
    int n = 0;
    for (int side = 0; side < kMaxSides; ++side)
      for (int i = 0; i < g_AirUnitCount[side]; ++i) n += g_AirUnits[side][i] != nullptr;
    return n;
  }
  // The sentries of the side, in slot order.
  static std::vector<const CBuilding*> Sentries(int side) {
    std::vector<const CBuilding*> found;
    for (int i = 0; i < g_BuildingCount[side]; ++i)
      if (const CBuilding* b = g_Buildings[side][i]; b && IsSentryKind(b->m_Kind))
        found.push_back(b);
    return found;
  }
};

// The threat round a green Headquarters decides the sentry, the credits and the level's
// switches decide how far the wish steps down.
TEST_F(ComputerPlayerTest, SentryChoiceFollowsThreatAndCredits) {
  struct Case {
    int credits;
    int enemies;       // Light Panzers in the threat box
    int walkers;       // Kodiaks in the box, each counting twice
    int own;           // green units in the box
    bool advancer;     // a blue Advancer on the work cell (also counts as an enemy)
    int aaDefences;    // blue A.A. Defences on ring points
    int disabledKind;  // a support item the level does not allow (0 none)
    int built;         // kind bought, 0 none
  };
  const Case cases[] = {
      {1000, 7, 0, 0, false, 0, 0, kKindDefragmentator},
      {999, 7, 0, 0, false, 0, 0, kKindLedStorm},
      {1000, 6, 0, 0, false, 0, 0, kKindLedStorm},
      {1000, 5, 0, 0, false, 0, 0, kKindPlasmaMob},
      {1000, 4, 0, 0, false, 0, 0, kKindGuardCannon},
      {1000, 3, 0, 0, false, 0, 0, kKindGuardCannon},
      {1000, 2, 0, 0, false, 0, 0, 0},
      {1000, 3, 0, 1, false, 0, 0, 0},
      {200, 3, 0, 0, false, 0, 0, kKindGuardCannon},
      {199, 3, 0, 0, false, 0, 0, 0},
      {1200, 6, 0, 0, false, 0, 0, kKindDefragmentator},
      {1200, 5, 0, 0, false, 0, 0, kKindLedStorm},
      {1200, 4, 0, 0, false, 0, 0, kKindPlasmaMob},
      {1200, 2, 0, 0, false, 0, 0, kKindGuardCannon},
      {1200, 1, 0, 0, false, 0, 0, 0},
      {1600, 4, 0, 0, false, 0, 0, kKindDefragmentator},
      {1600, 0, 2, 0, false, 0, 0, kKindDefragmentator},
      {1600, 3, 0, 0, false, 0, 0, kKindPlasmaMob},
      {1600, 1, 0, 0, false, 0, 0, 0},
      {1000, 7, 0, 0, false, 0, kKindDefragmentator, kKindLedStorm},
      {1000, 5, 0, 0, false, 0, kKindPlasmaMob, kKindGuardCannon},
      {1000, 3, 0, 0, false, 0, kKindGuardCannon, 0},
      // An enemy Advancer on the work cell: threat 6, less 2 for each A.A. Defence round it.
      {1000, 0, 0, 0, true, 0, 0, kKindAADefence},
      {1000, 0, 0, 0, true, 1, 0, kKindAADefence},
      {1000, 0, 0, 0, true, 2, 0, 0},
      {1200, 0, 0, 0, true, 2, 0, 0},
      {1600, 0, 0, 0, true, 2, 0, kKindAADefence},
      {1000, 0, 0, 0, true, 0, kKindAADefence, 0},
      // Below 400 credits the Advancer is only one more enemy unit.
      {399, 2, 0, 0, true, 0, 0, kKindGuardCannon},
      {399, 1, 0, 0, true, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "credits " << c.credits << " enemies " << c.enemies << " walkers " << c.walkers
                 << " advancer " << c.advancer << " aa " << c.aaDefences);
    ResetWorld();
    ResetPanels();
    CBuilding* hq = Place(kKindHeadquarters, 60, 60, 1);
    ASSERT_NE(hq, nullptr);
    // The box runs from 4 tiles before the footprint to 3 tiles after it.
    for (int i = 0; i < c.enemies; ++i) Make(kKindLightPanzer, 56, 56, 0);
    for (int i = 0; i < c.walkers; ++i) Make(kKindKodiak, 67, 67, 0);
    for (int i = 0; i < c.own; ++i) Make(kKindLightPanzer, 56, 67, 1);
    if (c.advancer) Make(kKindAdvancer, hq->CentreTileX(), hq->DoorTileY(), 0);
    for (int i = 0; i < c.aaDefences; ++i)
      Place(kKindAADefence, hq->m_RingPointX[7 - i], hq->m_RingPointY[7 - i], 0);
    // Units just outside the box count for nothing.
    Make(kKindLightPanzer, 55, 60, 0);
    Make(kKindLightPanzer, 60, 68, 0);
    g_Map.BuildAllGrids();
    if (c.disabledKind) g_Panels[1].m_SupportEnabled[c.disabledKind - kKindGuardCannon] = 0;
    g_Credits[1] = c.credits;
    SetSharedRandom({0, 1, 2, 3, 4, 5, 6, 7});

    BuildComputerDefence(1);

    const std::vector<const CBuilding*> built = Sentries(1);
    if (c.built == 0) {
      EXPECT_TRUE(built.empty());
      EXPECT_EQ(g_Credits[1], c.credits);
      continue;
    }
    ASSERT_EQ(built.size(), 1u);
    EXPECT_EQ(built[0]->m_Kind, c.built);
    EXPECT_EQ(g_Credits[1], c.credits - SupportItemPrice(c.built));
    // On the first free ring point, the tall sentries one tile higher.
    const bool tall = c.built == kKindLedStorm || c.built == kKindDefragmentator;
    EXPECT_EQ(built[0]->m_TileX, hq->m_RingPointX[0]);
    EXPECT_EQ(built[0]->m_TileY, hq->m_RingPointY[0] - tall);
    EXPECT_TRUE(built[0]->m_Constructing);
  }
}

// The first candidate whose score or threat reaches the best gets the sentry; with every ring
// point taken, eight draws are made and nothing is paid.
TEST_F(ComputerPlayerTest, SentryGoesToTheMostThreatenedBuildingWhereThereIsRoom) {
  CBuilding* mine = Place(kKindGoldMine, 20, 20, 1);
  CBuilding* hq = Place(kKindHeadquarters, 60, 60, 1);
  Place(kKindGuardCannon, 40, 40, 1);  // sentries are never candidates
  for (int i = 0; i < 3; ++i) Make(kKindLightPanzer, 40, 41, 0);
  for (int i = 0; i < 3; ++i) Make(kKindLightPanzer, 20, 18, 0);
  for (int i = 0; i < 4; ++i) Make(kKindLightPanzer, 58, 58, 0);
  g_Map.BuildAllGrids();
  g_Credits[1] = 1000;
  SetSharedRandom({3});
  BuildComputerDefence(1);
  EXPECT_EQ(mine->m_AiScore, 3);
  EXPECT_EQ(hq->m_AiScore, 4);
  ASSERT_EQ(Sentries(1).size(), 2u);
  const CBuilding* cannon = Sentries(1)[1];
  EXPECT_EQ(cannon->m_Kind, kKindGuardCannon);
  EXPECT_EQ(cannon->m_TileX, hq->m_RingPointX[3]);
  EXPECT_EQ(cannon->m_TileY, hq->m_RingPointY[3]);
  EXPECT_EQ(g_Credits[1], 800);

  // Every ring point of the Headquarters blocked by a unit: eight failed tries.
  ResetWorld();
  hq = Place(kKindHeadquarters, 60, 60, 1);
  for (int r = 0; r < kBuildingRingPoints; ++r)
    Make(kKindLightPanzer, hq->m_RingPointX[r], hq->m_RingPointY[r], 0);
  g_Map.BuildAllGrids();
  g_Credits[1] = 1000;
  SetSharedRandom({0, 1, 2, 3, 4, 5, 6, 7, 0});
  BuildComputerDefence(1);
  EXPECT_TRUE(Sentries(1).empty());
  EXPECT_EQ(g_Credits[1], 1000);
  EXPECT_EQ(g_SyncRandom, 8);
}

// Tactic draws: first the tactic, then its time; no enemy sentries turn a 2 into a 4, more than
// four turn every draw into a 2, and a tactic that no longer fits is dropped at once.
TEST_F(ComputerPlayerTest, TacticScheduleAndDrawOrder) {
  CPanel2& panel = g_Panels[1];
  // Frames of the given ticks, none reaching a strike decision.
  auto run = [](int ticks) {
    g_AiStrikeCountdown = kAiStrikeTicks;
    g_StepsThisFrame = ticks;
    RunComputerPlayer(1);
  };
  // Tactic 0 is drawn at the first tick: 1 + 3 % 4 = 4, then the time 900 + 250.
  SetSharedRandom({3, 250, 2, 601, 0});
  run(1);
  EXPECT_EQ(panel.m_AiTactic, kTacticBuildingsFirst);
  EXPECT_EQ(panel.m_AiTacticTime, 1150);
  EXPECT_EQ(g_SyncRandom, 2);
  run(575);
  run(574);
  EXPECT_EQ(panel.m_AiTacticTime, 1);
  EXPECT_EQ(g_SyncRandom, 2);
  // The next draw at the first of two ticks: 1 + 2 % 4 = 3, 900 + 601 % 600, less one tick.
  run(2);
  EXPECT_EQ(panel.m_AiTactic, kTacticUnitsFirst);
  EXPECT_EQ(panel.m_AiTacticTime, 900);
  EXPECT_EQ(g_SyncRandom, 4);

  // Sentries first without enemy sentries: dropped at the next frame, and a drawn 2 becomes 4.
  panel.m_AiTactic = kTacticSentriesFirst;
  panel.m_AiTacticTime = 500;
  SetSharedRandom({1, 0, 0});
  run(1);
  EXPECT_EQ(panel.m_AiTactic, kTacticBuildingsFirst);
  EXPECT_EQ(panel.m_AiTacticTime, 900);

  // Four enemy sentries change nothing; a fifth drops the tactic and every draw becomes 2.
  for (int i = 0; i < 4; ++i) Place(kKindGuardCannon, 10 + 2 * i, 10, i % 2 == 0 ? 0 : 2);
  SetSharedRandom({0, 0, 0});
  run(1);
  EXPECT_EQ(panel.m_AiTactic, kTacticBuildingsFirst);
  EXPECT_EQ(g_SyncRandom, 0);
  Place(kKindAADefence, 30, 10, 0);
  SetSharedRandom({0, 5, 0});
  run(1);
  EXPECT_EQ(panel.m_AiTactic, kTacticSentriesFirst);
  EXPECT_EQ(panel.m_AiTacticTime, 905);
  // Sentries first is kept while they stand.
  run(1);
  EXPECT_EQ(panel.m_AiTacticTime, 904);
  EXPECT_EQ(g_SyncRandom, 2);
}

// Idle fighting units attack by the tactic's order of what their flood meets, else the enemy
// Headquarters; anti-aircraft units go after the enemy Advancer.
TEST_F(ComputerPlayerTest, IdleUnitsAttackInTheTacticsOrder) {
  struct Case {
    int level, tactic;
    bool withUnit, withSentry;
    char target;  // 'U' unit, 'B' building, 'S' sentry, 'H' Headquarters
  };
  const Case cases[] = {
      {1, kTacticHeadquarters, true, true, 'H'},   {1, kTacticSentriesFirst, true, true, 'S'},
      {1, kTacticUnitsFirst, false, false, 'B'},   {1, kTacticUnitsFirst, true, true, 'U'},
      {1, kTacticUnitsFirst, false, true, 'S'},    {1, kTacticBuildingsFirst, true, true, 'B'},
      {3, kTacticBuildingsFirst, true, true, 'U'}, {8, kTacticSentriesFirst, false, true, 'H'},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "level " << c.level << " tactic " << c.tactic);
    ResetWorld();
    g_LevelNumber = c.level;
    // Far apart on an open map: the approach tile tells which one was chosen.
    const CBuilding* hq = Place(kKindHeadquarters, 10, 10, 0);
    const CBuilding* factory = Place(kKindLightFactory, 20, 100, 0);
    const CBuilding* cannon = c.withSentry ? Place(kKindGuardCannon, 100, 100, 0) : nullptr;
    const CUnit* enemy = c.withUnit ? Make(kKindLightPanzer, 100, 20, 0) : nullptr;
    CUnit* tank = Make(kKindLightPanzer, 60, 60, 1);
    CUnit* antiAir = Make(kKindLightAntiAir, 62, 60, 1);
    const CUnit* advancer = Make(kKindAdvancer, 110, 60, 0);
    g_Map.BuildAllGrids();
    g_Panels[1].m_AiTactic = c.tactic;
    g_Panels[1].m_AiTacticTime = 100000;
    g_AiStrikeCountdown = kAiStrikeTicks;
    RunComputerPlayer(1);

    int x = 0, y = 0;
    switch (c.target) {
      case 'U':
        x = enemy->m_X / 32, y = enemy->m_Y / 32;
        break;
      case 'B':
        x = factory->m_TileX + 1, y = factory->m_TileY + 1;
        break;
      case 'S':
        x = cannon->m_TileX, y = cannon->m_TileY;
        break;
      default:
        x = hq->m_TileX + 2, y = hq->m_TileY + 2;
        break;
    }
    const int destX = static_cast<int>(tank->m_Chassis->m_DestX / 32);
    const int destY = static_cast<int>(tank->m_Chassis->m_DestY / 32);
    EXPECT_LE(std::abs(destX - x) + std::abs(destY - y), 16) << destX << "," << destY;
    // Orders leave no target behind: the chassis carries the approach.
    EXPECT_EQ(tank->m_AttackTarget, 0u);
    const int aaX = static_cast<int>(antiAir->m_Chassis->m_DestX / 32);
    EXPECT_GT(aaX, 90);
    EXPECT_LE(std::abs(aaX - static_cast<int>(advancer->m_X / 32)), 16);
  }
}

// The strike grid: enemy units weigh 3 in their cell, 2 left and right, 1 above and below;
// own units subtract the same. Weight 9 strikes, 8 does not.
TEST_F(ComputerPlayerTest, AirStrikeTargetNeedsWeightNine) {
  struct Placed {
    int type, cellX, cellY, side;
  };
  struct Case {
    const char* name;
    std::vector<Placed> units;
    bool found;
    int x, y;
  };
  // Tile (4c + 1, 4r + 1) lies in strike cell (c, r).
  const Case cases[] = {
      {"three in a cell",
       {{7, 9, 9, 0}, {7, 9, 10, 0}, {7, 10, 9, 0}},
       true,
       2 * 128 + 64,
       2 * 128 + 64},
      {"eight", {{7, 9, 9, 0}, {7, 9, 10, 0}, {7, 13, 9, 0}}, false, 0, 0},
      {"two and one beside",
       {{7, 9, 9, 0}, {7, 9, 10, 0}, {7, 13, 9, 0}, {7, 5, 9, 0}},
       true,
       2 * 128 + 64,
       2 * 128 + 64},
      {"an own unit weakens",
       {{7, 9, 9, 0}, {7, 9, 10, 0}, {7, 10, 9, 0}, {7, 5, 9, 1}},
       false,
       0,
       0},
      {"Advancers count nothing", {{7, 9, 9, 0}, {7, 9, 10, 0}, {40, 10, 9, 0}}, false, 0, 0},
      {"a resting walker counts twice",
       {{41, 9, 9, 0}, {41, 9, 10, 0}},
       true,
       2 * 128 + 64,
       2 * 128 + 64},
      // Row 10, column 17: index 257, above the enemy range.
      {"enemies past cell 256",
       {{7, 69, 41, 0}, {7, 69, 42, 0}, {7, 70, 41, 0}, {7, 70, 42, 0}},
       false,
       0,
       0},
      // Cell 256 itself still counts.
      {"enemies in cell 256",
       {{7, 65, 41, 0}, {7, 65, 42, 0}, {7, 66, 41, 0}},
       true,
       16 * 128 + 64,
       10 * 128 + 64},
      {"the first best cell wins",
       {{7, 9, 9, 0}, {7, 9, 10, 0}, {7, 10, 9, 0}, {7, 29, 9, 0}, {7, 29, 10, 0}, {7, 30, 9, 0}},
       true,
       2 * 128 + 64,
       2 * 128 + 64},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Reset();
    for (const Placed& p : c.units) ASSERT_NE(Make(p.type, p.cellX, p.cellY, p.side), nullptr);
    int x = -1, y = -1;
    EXPECT_EQ(FindAirStrikeTarget(x, y, 1), c.found);
    if (c.found) {
      EXPECT_EQ(x, c.x);
      EXPECT_EQ(y, c.y);
    }
    EXPECT_TRUE(std::all_of(std::begin(g_AiStrikeGrid), std::end(g_AiStrikeGrid),
                            [](int32_t w) { return w == 0; }));
  }

  // Own units below cell 480 still weaken: the enemies of cell 300's neighbours are cancelled.
  Reset();
  for (int i = 0; i < 3; ++i) Make(kKindLightPanzer, 49, 49 + i, 0);  // cell (12, 12): 300
  int x = -1, y = -1;
  EXPECT_FALSE(FindAirStrikeTarget(x, y, 1));

  // Walkers on the move count once.
  Reset();
  for (int i = 0; i < 2; ++i) Make(kKindKodiak, 9, 9 + i, 0)->m_Chassis->m_DestX += 32;
  EXPECT_FALSE(FindAirStrikeTarget(x, y, 1));

  // An enemy Rogon Bomb at rest is struck before any weighting; one of the own side is not.
  Reset();
  for (int i = 0; i < 3; ++i) Make(kKindLightPanzer, 9, 9, 0);
  Make(kKindRogonBomb, 30, 20, 1);
  CUnit* bomb = Make(kKindRogonBomb, 40, 30, 0);
  EXPECT_TRUE(FindAirStrikeTarget(x, y, 1));
  EXPECT_EQ(x, static_cast<int>(bomb->m_X));
  EXPECT_EQ(y, static_cast<int>(bomb->m_Y));
}

// Every 600 ticks a strike of a random kind from the stock when a target is worth it, then up
// to two sentries while 200 credits remain.
TEST_F(ComputerPlayerTest, StrikeAndSentryDecisionEvery600Ticks) {
  CBuilding* hq = Place(kKindHeadquarters, 60, 60, 1);
  Place(kKindHeadquarters, 10, 10, 0);
  for (int i = 0; i < 3; ++i) Make(kKindLightPanzer, 9, 9, 0);
  for (int i = 0; i < 3; ++i) Make(kKindLightPanzer, 56, 56, 0);
  g_Map.BuildAllGrids();
  g_Panels[1].AddStrike(kKindFighterAssault);
  g_Panels[1].m_AiTactic = kTacticHeadquarters;
  g_Panels[1].m_AiTacticTime = 100000;
  g_Credits[1] = 400;
  // Bomber not in stock: nothing launched, two Guard Cannons bought.
  SetSharedRandom({0, 0, 1, 0});
  RunComputerPlayer(1);
  EXPECT_EQ(g_AiStrikeCountdown, 600);
  EXPECT_EQ(AirUnits(), 0);
  ASSERT_EQ(Sentries(1).size(), 2u);
  EXPECT_EQ(Sentries(1)[0]->m_TileX, hq->m_RingPointX[0]);
  EXPECT_EQ(Sentries(1)[1]->m_TileX, hq->m_RingPointX[1]);
  EXPECT_EQ(g_Credits[1], 0);
  EXPECT_EQ(g_SyncRandom, 3);

  // 599 ticks pass without a decision, the 600th launches the Fighter Assault.
  g_Credits[1] = 200;
  // The kind, the launch's slot of the air unit's id, then the sentries.
  SetSharedRandom({1, 0, 2, 3, 0});
  g_StepsThisFrame = 599;
  RunComputerPlayer(1);
  EXPECT_EQ(g_AiStrikeCountdown, 1);
  EXPECT_EQ(g_SyncRandom, 0);
  g_StepsThisFrame = 1;
  RunComputerPlayer(1);
  EXPECT_EQ(AirUnits(), 1);
  EXPECT_EQ(g_Panels[1].GetStrikeCount(kKindFighterAssault), 0);
  // Exactly 200 credits: one Guard Cannon and no second one.
  EXPECT_EQ(Sentries(1).size(), 3u);
  EXPECT_EQ(g_Credits[1], 0);
  EXPECT_EQ(g_SyncRandom, 3);

  // A countdown above 600 counts as 600; a weight below 9 keeps the stock.
  g_Panels[1].AddStrike(kKindTriplerStrafe);
  RemoveUnit(0, 0);
  g_AiStrikeCountdown = 5000;
  SetSharedRandom({2, 0});
  g_StepsThisFrame = 600;
  RunComputerPlayer(1);
  EXPECT_EQ(AirUnits(), 1);
  EXPECT_EQ(g_Panels[1].GetStrikeCount(kKindTriplerStrafe), 1);
  EXPECT_EQ(g_SyncRandom, 1);
}

// The flood runs over free ground only: walls and wrecks stop it, occupants end it on their
// cell, own units are passed, and the first enemy unit, building and sentry met are kept.
TEST_F(ComputerPlayerTest, ReachableEnemiesFloodTheMaze) {
  // A maze of 12 x 7 tiles at (10, 10); '#' blocked, 'w' a wreck, 'S' the start, 'o' a green
  // unit, 'u' a blue unit, 'b' a blue factory cell, 'g' a blue Guard Cannon, 'a' a blue A.A.
  // Defence, 'n' a neutral unit.
  const char* maze[] = {
      "############",  //
      "#S..#u#...n#",  //
      "#.#o#w#.#a##",  //
      "#.#.#.#.####",  //
      "#.#.....#.g#",  //
      "#.......b..#",  //
      "############",  //
  };
  const ObjectId green = 0x400000 | (1 << 16) | 5;
  const ObjectId blueUnit = 0x400000 | 7;
  const ObjectId blueFactory = 0x800000 | (7 << 19) | 3;
  const ObjectId blueCannon = 0x800000 | (3 << 19) | 4;
  const ObjectId blueAA = 0x800000 | (6 << 19) | 6;
  const ObjectId neutral = 0x400000 | (2 << 16) | 9;
  MapGrid& grid = g_GroundPosGrid;
  grid.counter = 100;
  int startX = 0, startY = 0;
  for (int row = 0; row < 7; ++row) {
    for (int col = 0; col < 12; ++col) {
      int32_t& cell = grid.cells[MapCell(10 + col, 10 + row)];
      switch (maze[row][col]) {
        case '#':
          cell = kBlockedCell;
          break;
        case 'w':
          cell = kWreckCell;
          break;
        case 'o':
          cell = static_cast<int32_t>(green);
          break;
        case 'u':
          cell = static_cast<int32_t>(blueUnit);
          break;
        case 'b':
          cell = static_cast<int32_t>(blueFactory);
          break;
        case 'g':
          cell = static_cast<int32_t>(blueCannon);
          break;
        case 'a':
          cell = static_cast<int32_t>(blueAA);
          break;
        case 'n':
          cell = static_cast<int32_t>(neutral);
          break;
        case 'S':
          startX = 10 + col;
          startY = 10 + row;
          cell = static_cast<int32_t>(green + 1);  // the scanning unit itself
          break;
        default:
          cell = 42;
          break;  // an old stamp: free
      }
    }
  }
  ObjectId unitId = 1, buildingId = 1, sentryId = 1;
  ScanReachableEnemies(startX * 32 + 5, startY * 32 + 30, 1, unitId, buildingId, sentryId);
  // The blue unit behind the wreck is out of reach, and so is the Guard Cannon behind the
  // factory; the neutral unit and the A.A. Defence are met at the end of the long corridor.
  EXPECT_EQ(unitId, neutral);
  EXPECT_EQ(buildingId, blueFactory);
  EXPECT_EQ(sentryId, blueAA);
  EXPECT_EQ(grid.cells[MapCell(startX, startY)], static_cast<int32_t>(green + 1));
  EXPECT_EQ(grid.cells[MapCell(16, 11)], kBlockedCell);
  EXPECT_EQ(grid.cells[MapCell(15, 12)], kWreckCell);
  EXPECT_EQ(grid.cells[MapCell(13, 12)], static_cast<int32_t>(green));
  // Every free cell got a stamp of this scan, below the new counter; the counter moved past the
  // last stamp by two.
  const uint32_t counter = grid.counter;
  EXPECT_GT(counter, 102u);
  EXPECT_EQ(static_cast<uint32_t>(grid.cells[MapCell(11, 15)]), 104u);  // 4 steps from S
  for (int row = 0; row < 7; ++row)
    for (int col = 0; col < 12; ++col)
      if (maze[row][col] == '.') {
        EXPECT_LT(static_cast<uint32_t>(grid.cells[MapCell(10 + col, 10 + row)]), counter);
      }

  // The walled-in blue unit reaches nothing, and its own cell holds it again.
  unitId = buildingId = sentryId = 1;
  ScanReachableEnemies(15 * 32 + 16, 11 * 32 + 16, 0, unitId, buildingId, sentryId);
  EXPECT_EQ(unitId, 0u);
  EXPECT_EQ(buildingId, 0u);
  EXPECT_EQ(sentryId, 0u);
  EXPECT_EQ(grid.cells[MapCell(15, 11)], static_cast<int32_t>(blueUnit));
}

// A counter near the identifier range rebuilds the grid first; a corridor longer than 8000
// steps ends the flood before its far end.
TEST_F(ComputerPlayerTest, FloodRebuildsNearTheIdRangeAndStopsAfter8000Steps) {
  Make(kKindLightPanzer, 20, 20, 0);
  Make(kKindLightPanzer, 24, 20, 1);
  g_GroundPosGrid.counter = 0x200000;
  ObjectId unitId, buildingId, sentryId;
  ScanReachableEnemies(24 * 32 + 16, 20 * 32 + 16, 1, unitId, buildingId, sentryId);
  EXPECT_EQ(unitId, g_Units[0][0]->m_Id);
  EXPECT_LT(g_GroundPosGrid.counter, 0x1000u);

  // A serpentine over the whole map: free rows at even y joined at alternating ends.
  MapGrid& grid = g_GroundPosGrid;
  grid.counter = 1;
  int steps = 0, endX = 0, endY = 0;
  std::vector<std::pair<int, int>> path;
  for (int y = 0; y < kMapSize; ++y)
    for (int x = 0; x < kMapSize; ++x) grid.cells[MapCell(x, y)] = kBlockedCell;
  for (int y = 0; y < kMapSize; y += 2) {
    const bool right = (y / 2) % 2 == 0;
    for (int i = 0; i < kMapSize; ++i) path.emplace_back(right ? i : kMapSize - 1 - i, y);
    if (y + 1 < kMapSize) path.emplace_back(right ? kMapSize - 1 : 0, y + 1);
  }
  for (const auto& [x, y] : path) grid.cells[MapCell(x, y)] = 0;
  auto enemyAt = [&](int step) {
    steps = step;
    endX = path[step].first;
    endY = path[step].second;
    grid.cells[MapCell(endX, endY)] = static_cast<int32_t>(0x400000 | 3);
  };
  enemyAt(7999);
  ScanReachableEnemies(0, 0, 1, unitId, buildingId, sentryId);
  EXPECT_EQ(unitId, 0x400003u) << steps;
  grid.cells[MapCell(endX, endY)] = 0;
  enemyAt(8000);
  ScanReachableEnemies(0, 0, 1, unitId, buildingId, sentryId);
  EXPECT_EQ(unitId, 0u);
}

// An idle Advancer scores every building and works on the best: the draw, the Headquarters'
// and unlocked buildings' penalty, the enemy bonuses, the distance and the lost Advancers.
TEST_F(ComputerPlayerTest, AdvancerScoresBuildingsAndWorksOnTheBest) {
  CUnit* advancer = Make(kKindAdvancer, 30, 30, 1);
  CBuilding* ownHq = Place(kKindHeadquarters, 26, 26, 1);        // centre (28, 28)
  CBuilding* ownFactory = Place(kKindLightFactory, 40, 30, 1);   // centre (41, 31)
  CBuilding* doneFactory = Place(kKindLightFactory, 30, 40, 1);  // centre (31, 41)
  CBuilding* ownCannon = Place(kKindGuardCannon, 33, 30, 1);     // centre (33, 30)
  CBuilding* enemyAA = Place(kKindAADefence, 20, 30, 0);         // centre (20, 30)
  CBuilding* enemyMine = Place(kKindGoldMine, 30, 18, 0);        // centre (31, 19)
  CBuilding* neutralLab = Place(kKindResearchLab, 45, 45, 2);    // centre (46, 46)
  ownFactory->SetProductionSlots(7, 0, 4, 0, 0, 0, 0, 0, 0, 0);
  doneFactory->SetProductionSlots(7, 0, 0, 0, 0, 0, 0, 0, 0, 0);
  enemyMine->m_Level = 3;
  neutralLab->m_SatelliteProtection = 1;
  g_AdvancerLossX[1].Add(35);  // near the mine's centre: -2 each
  g_AdvancerLossY[1].Add(14);
  g_AdvancerLossX[1].Add(26);
  g_AdvancerLossY[1].Add(24);
  g_AdvancerLossX[1].Add(37);  // six tiles off in x: nothing
  g_AdvancerLossY[1].Add(19);
  g_Map.BuildAllGrids();
  SetSharedRandom({2, 1, 0, 2, 1, 2, 0, 0});
  OrderComputerAdvancers(1);
  // Slot order of sides 0, 1, 2: the AA and the mine, then HQ, factories, cannon, the lab.
  EXPECT_EQ(enemyAA->m_AiScore, 2 + 4 + 0 - 10);
  EXPECT_EQ(enemyMine->m_AiScore, 1 + 3 - 11 - 2 - 2);
  EXPECT_EQ(ownHq->m_AiScore, -10000 - 2 - 2);
  EXPECT_EQ(ownFactory->m_AiScore, 2 - 11);
  EXPECT_EQ(doneFactory->m_AiScore, -10000 - 11);
  EXPECT_EQ(ownCannon->m_AiScore, -10000 - 3);
  EXPECT_EQ(neutralLab->m_AiScore, -10000 + 1 - 22);
  EXPECT_EQ(g_SyncRandom, 7);
  // The A.A. Defence wins (-4 before the mine's -11 and the factory's -9).
  EXPECT_EQ(advancer->m_Chassis->m_Action, kActionCapture);
  EXPECT_EQ(advancer->m_Chassis->m_ActionBuilding, enemyAA->m_Id);

  // Busy Advancers are passed over; an own sentry is repaired, an own building upgraded.
  SetSharedRandom({0});
  OrderComputerAdvancers(1);
  EXPECT_EQ(g_SyncRandom, 0);
  struct Case {
    int kind, side, action;
  };
  for (const Case& c :
       {Case{kKindGuardCannon, 1, kActionRepair}, Case{kKindLightFactory, 1, kActionUpgrade},
        Case{kKindHeadquarters, 1, kActionUpgrade}, Case{kKindHeadquarters, 0, kActionCapture}}) {
    ResetWorld();
    g_AdvancerLossX[1].RemoveAll();
    g_AdvancerLossY[1].RemoveAll();
    advancer = Make(kKindAdvancer, 30, 30, 1);
    CBuilding* b = Place(c.kind, 34, 30, c.side);
    if (c.kind == kKindLightFactory) b->SetProductionSlots(7, 0, 4, 0, 0, 0, 0, 0, 0, 0);
    // With only Headquarters on the map the best is still taken.
    if (c.kind == kKindHeadquarters) Place(kKindHeadquarters, 80, 80, 1 - c.side);
    g_Map.BuildAllGrids();
    SetSharedRandom({0, 0});
    OrderComputerAdvancers(1);
    EXPECT_EQ(advancer->m_Chassis->m_Action, c.action) << c.kind << " " << c.side;
    EXPECT_EQ(advancer->m_Chassis->m_ActionBuilding, b->m_Id);
  }

  // A destroyed best building gets no order.
  ResetWorld();
  advancer = Make(kKindAdvancer, 30, 30, 1);
  Place(kKindGoldMine, 34, 30, 0)->m_Destroyed = 1;
  Place(kKindGoldMine, 60, 30, 0);
  g_Map.BuildAllGrids();
  SetSharedRandom({0, 0});
  OrderComputerAdvancers(1);
  EXPECT_EQ(advancer->m_Chassis->m_Action, kActionNone);
}

// Research buys the upgrades of unlocked slots: equal to the price is enough, one short is not,
// and a chain that has no next step keeps the price.
TEST_F(ComputerPlayerTest, ResearchBuysSlotUpgrades) {
  g_AiStrikeCountdown = 100000;
  g_Panels[1].m_AiTactic = kTacticHeadquarters;
  g_Panels[1].m_AiTacticTime = 100000;
  CBuilding* factory = Place(kKindLightFactory, 40, 30, 1);
  factory->SetProductionSlots(7, 1, 4, 2, 0, 0, 0, 0, 0, 0);
  factory->m_Level = 1;
  g_Research[1] = 499;
  RunComputerPlayer(1);
  EXPECT_EQ(factory->m_Slots[0].m_Kind, kKindLightPanzer);
  EXPECT_EQ(g_Research[1], 499);
  g_Research[1] = 500;
  RunComputerPlayer(1);
  EXPECT_EQ(factory->m_Slots[0].m_Kind, kKindMediumPanzer);
  EXPECT_EQ(g_Research[1], 0);
  // The second slot is locked until the level reaches it; the first has no upgrade left.
  g_Research[1] = 1200;
  RunComputerPlayer(1);
  EXPECT_EQ(factory->m_Slots[1].m_Kind, kKindLightArtillery);
  EXPECT_EQ(g_Research[1], 1200);
  // One step per slot and frame.
  factory->m_Level = 2;
  RunComputerPlayer(1);
  EXPECT_EQ(factory->m_Slots[1].m_Kind, kKindMediumArtillery);
  EXPECT_EQ(g_Research[1], 700);
  RunComputerPlayer(1);
  EXPECT_EQ(factory->m_Slots[1].m_Kind, kKindHeavyArtillery);
  EXPECT_EQ(g_Research[1], 200);

  // A heavy kind allowed one more step: the price goes, the kind stays.
  factory->SetProductionSlots(9, 1, 0, 0, 0, 0, 0, 0, 0, 0);
  g_Research[1] = 600;
  RunComputerPlayer(1);
  EXPECT_EQ(factory->m_Slots[0].m_Kind, kKindHeavyPanzer);
  EXPECT_EQ(g_Research[1], 100);
}

}  // namespace
