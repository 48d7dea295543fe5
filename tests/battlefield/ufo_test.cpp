/*
 * Flies each kind of air strike tick by tick and checks its path, its shots and when it is
 * removed. Most tests launch a unit outside the table and drive it with Step, which advances the
 * global clock by one tick before calling Update. Effects are read from shared globals: bullets,
 * units, animation sprites, statistics and the random counter. Since the tests do not update the
 * bullets, these pile up and their number tells how many were fired. The last two tests cover a
 * network client, which flies the strike without creating anything, and a unit registered some
 * time after its launch.
 */
#include "battlefield/air/ufo.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "battlefield/projectiles/bullet.h"
#include "frontend/statistic.h"
#include "ingame/panel.h"
#include "net/net_exchange.h"
#include "unit_fixture.h"

namespace {

class AirTest : public UnitTest {
 protected:
  // These globals carry over between launches: the pack counter decides the next carrier's cargo,
  // and the cooldown and statistics are compared with exact values.
  void SetUp() override {
    UnitTest::SetUp();
    BuildSpeedStepTable();
    g_CarrierPackCounter = 0;
    g_ViewX = g_ViewY = 0;
    for (CStatistic& s : g_Statistic) s.Reset();
    for (CPanel2& p : g_Panels) p.m_StrikeCooldown = 0;
  }
  // A launched air unit that is not in the table: the tests step it themselves.
  static CUfo Launched(int kind, int targetX, int targetY, int side = 0) {
    // Launch still acts on shared state although the unit is not registered: it draws a random
    // slot, counts the strike and, for a carrier, advances the pack counter.
    CUfo u;
    u.Launch(kind, targetX, targetY, side);
    return u;
  }
  // One tick of the game clock, then the unit's update; false once it must be removed.
  static bool Step(CUfo& u) {
    // The previous time is taken before the clock moves, so Update sees exactly one elapsed tick.
    // After tick 59 the clock goes to tick 0 of the next second.
    g_PrevGameTime = g_GameTime;
    if (++g_GameTime.tick == 60) {
      g_GameTime.tick = 0;
      ++g_GameTime.seconds;
    }
    return u.Update();
  }
  // Steps until the unit is removed (at most `limit` steps); the number of steps it ran.
  static int RunOut(CUfo& u, int limit = 20000) {
    // Starts at 1 because the step that returns false is counted too; a unit removed at once gives
    // 1.
    int n = 1;
    while (Step(u) && n < limit) ++n;
    return n;
  }
  // Empty slots are skipped, and the pointers still belong to the global table.
  std::vector<CBullet*> Bullets(int side = 0) const {
    std::vector<CBullet*> out;
    for (int i = 0; i < g_BulletCount[side]; ++i)
      if (g_Bullets[side][i]) out.push_back(g_Bullets[side][i]);
    return out;
  }
  // Map width in pixels plus the entry margin: a right-flying unit must be beyond this x when it
  // is removed.
  static int MapRight() { return g_MapWidth * 32 + kUfoEntryMargin; }
};

// Direction 1 flies right from x -400, direction 0 flies left from beyond the right edge. For
// bomber and tripler the choice turns between target x 1024 and 1025. The carrier's y is moved to
// its tile's centre: 530 / 32 is row 16, and 16 * 32 + 16 = 528.
TEST_F(AirTest, LaunchChoosesEntrySideStartAndKindValues) {
  struct Case {
    int kind, targetX, targetY;
    int direction, x, y, altitude, hitPoints;
  } cases[] = {
      {kKindBomberAttack, 1024, 500, 1, -400, 500, 200, 480},
      {kKindBomberAttack, 1025, 500, 0, 128 * 32 + 400, 500, 200, 480},
      {kKindTriplerStrafe, 1024, 500, 1, -400, 500, 200, 270},
      {kKindTriplerStrafe, 3000, 500, 0, 128 * 32 + 400, 500, 200, 270},
      // always from the right, on the centre row of the target's tile
      {kKindCarryAll, 200, 530, 0, 128 * 32 + 400, 528, 200, 360},
      // always from the left, lower
      {kKindFighterAssault, 3000, 500, 1, -400, 500, 120, 8000},
      {kKindMeteorStorm, 200, 500, 0, 1000, -8000, 200, 120},
  };
  for (const Case& c : cases) {
    const CUfo u = Launched(c.kind, c.targetX, c.targetY);
    EXPECT_EQ(u.m_Direction, c.direction) << c.kind << " " << c.targetX;
    EXPECT_EQ(u.m_X, c.x) << c.kind;
    EXPECT_EQ(u.m_Y, c.y) << c.kind;
    EXPECT_EQ(u.m_StartX, c.x) << c.kind;
    EXPECT_EQ(u.m_StartY, c.y) << c.kind;
    EXPECT_EQ(u.m_Altitude, c.altitude) << c.kind;
    EXPECT_EQ(u.m_HitPoints, c.hitPoints) << c.kind;
    EXPECT_EQ(u.m_Kind, c.kind);
    EXPECT_EQ(u.m_Speed, 120);
  }
  const CUfo carrier = Launched(kKindCarryAll, 200, 530);
  EXPECT_EQ(carrier.m_TargetY, 528);
  const CUfo right = Launched(kKindBomberAttack, 100, 500);
  EXPECT_EQ(right.m_XOffset, 50);
  EXPECT_EQ(right.m_BombOffset, 45);
  EXPECT_EQ(right.m_DrawOffsetX, 75);
  // The x and bomb offsets are mirrored with the direction, but the draw offset is not: it is 75
  // flying right and 70 flying left.
  const CUfo left = Launched(kKindBomberAttack, 2000, 500);
  EXPECT_EQ(left.m_XOffset, -50);
  EXPECT_EQ(left.m_BombOffset, -45);
  EXPECT_EQ(left.m_DrawOffsetX, 70);
  // Zero means the fighter has no crash flight and goes on the first update after it is shot down;
  // the other value gives 180 ticks of falling.
  EXPECT_EQ(Launched(kKindFighterAssault, 100, 100).m_CrashCountdown, 0);
  EXPECT_EQ(Launched(kKindTriplerStrafe, 100, 100).m_CrashCountdown, 180);
}

TEST_F(AirTest, LaunchCountsTheStrikeDimsTheLocalPanelAndDrawsASlot) {
  g_LocalPlayer = 0;
  // Worked out before the launch, while the generator is still in the state the launch will draw
  // from.
  const int drawn = Drawn(0, 30);
  const CUfo local = Launched(kKindBomberAttack, 100, 100, 0);
  EXPECT_EQ(ObjectIdCategory(local.m_Id), kCategoryAirUnit);
  EXPECT_EQ(ObjectIdSide(local.m_Id), 0);
  EXPECT_EQ(ObjectIdSlot(local.m_Id), drawn);
  EXPECT_EQ(g_SyncRandom, 1);
  EXPECT_EQ(g_Panels[0].m_StrikeCooldown, kStrikeCooldownTicks);
  EXPECT_EQ(g_Statistic[0].Get(kCounterStrikesLaunched), 1);
  // Side 1 is not the local player, so its strike is counted but its panel gets no cooldown.
  Launched(kKindMeteorStorm, 100, 100, 1);
  EXPECT_EQ(g_Panels[1].m_StrikeCooldown, 0);
  EXPECT_EQ(g_Statistic[1].Get(kCounterStrikesLaunched), 1);
  // registered without an id, it takes the first free slot and runs from the frame's start
  auto* u = new CUfo;
  u->Launch(kKindCarryAll, 100, 100, 1);
  EXPECT_EQ(RegisterAirUnit(u, g_GameTime, 0), 0);
  EXPECT_EQ(ObjectIdSlot(u->m_Id), 0);
  EXPECT_EQ(u->m_FirstUpdatePending, 0);
}

// Each band includes its lower edge: at 190 the bomber has full speed, at 189 it uses row 120 - 15
// = 105, and from 149 down row 60. The distance is measured from m_X itself, without the bomb
// offset.
TEST_F(AirTest, BomberSlowsInBandsNearItsTarget) {
  // distance to the target -> slow-down of the speed row
  const struct {
    int d, k;
  } bands[] = {{400, 0},  {190, 0},  {189, 15}, {180, 15}, {179, 30}, {170, 30},
               {169, 40}, {160, 40}, {159, 50}, {150, 50}, {149, 60}, {0, 60}};
  for (const auto& band : bands) {
    CUfo u = Launched(kKindBomberAttack, 2000, 500);  // flying left
    u.m_HitPoints = 0;                                // no bombs, and it keeps flying
    // Longer than the 60 ticks measured, so the crash does not remove the unit during the loop.
    u.m_CrashCountdown = 1000;
    int moved = 0;
    for (int tick = 0; tick < 60; ++tick) {
      // Put back every tick to hold the bomber in one band. The movements of a full second are
      // added up, because a single tick moves whole pixels and would not tell the speeds apart.
      u.m_X = 2000 + band.d;
      g_GameTime = CGameTime{5, tick};
      // The first pass crosses a second boundary, from 4:59 to 5:00, so that it too lasts one
      // tick.
      g_PrevGameTime = tick == 0 ? CGameTime{4, 59} : CGameTime{5, tick - 1};
      ASSERT_TRUE(u.Update());
      moved += 2000 + band.d - u.m_X;
    }
    EXPECT_EQ(moved, g_SpeedStepSums[120 - band.k][60]) << "d " << band.d;
  }
}

TEST_F(AirTest, BomberBombsOnlyInsideItsWindowAndLeavesTheMap) {
  CUfo u = Launched(kKindBomberAttack, 800, 640);
  std::vector<int> bombX;
  int steps = 0;
  while (Step(u)) {
    ++steps;
    if (static_cast<int>(Bullets().size()) > static_cast<int>(bombX.size())) bombX.push_back(u.m_X);
  }
  EXPECT_GT(u.m_X, MapRight());
  ASSERT_GE(bombX.size(), 10u);
  // The window applies to the point where the bomb lands, 45 px ahead of the bomber: abs(x + 45 -
  // 800) < 150 gives x from 606 to 904.
  for (const int x : bombX) EXPECT_LT(std::abs(x + 45 - 800), 150) << x;
  // the first bomb falls on the first step inside the window (x > 605, at most 2 px a tick)
  EXPECT_GE(bombX.front(), 606);
  EXPECT_LE(bombX.front(), 607);
  for (CBullet* b : Bullets()) {
    EXPECT_EQ(b->m_Kind, kBulletBomb);
    EXPECT_EQ(b->m_Damage, 110);
    EXPECT_EQ(b->m_Variant, 1);  // the picture of a right-flying bomber
    EXPECT_EQ(b->m_EndX - b->m_StartX, 45);
    // The fall equals the bomber's altitude of 200.
    EXPECT_EQ(b->m_EndY - b->m_StartY, 200);
    EXPECT_GE(b->m_EndY, 640 - 20);
    EXPECT_LT(b->m_EndY, 640 + 20);
  }
}

TEST_F(AirTest, ShotDownBomberExplodesStopsBombingAndIsRemovedAfter180Ticks) {
  CUfo u = Launched(kKindBomberAttack, 800, 640);
  // This is x 606, where a healthy bomber would start bombing, so the empty bullet list below is
  // due to the zero hit points.
  u.m_X = 800 - 150 - 45 + 1;  // inside the bombing window
  u.m_HitPoints = 0;
  std::vector<int> explosionSteps;
  int steps = 0;
  bool alive = true;
  while (alive) {
    const int before = static_cast<int>(g_AnimSpritesA.GetSize());
    alive = Step(u);
    ++steps;
    if (static_cast<int>(g_AnimSpritesA.GetSize()) > before) explosionSteps.push_back(steps);
    ASSERT_LT(steps, 1000);
  }
  EXPECT_EQ(steps, 180);
  EXPECT_TRUE(Bullets().empty());
  EXPECT_EQ(g_Statistic[0].Get(kCounterAirUnitsLost), 1);
  ASSERT_GE(explosionSteps.size(), 6u);
  EXPECT_EQ(explosionSteps.front(), 1);
  EXPECT_EQ(explosionSteps.back(), 180);  // the final four
  // The last gap is left out because the final burst comes when the countdown ends, not at the
  // usual spacing.
  for (size_t i = 1; i + 1 < explosionSteps.size(); ++i) {
    const int gap = explosionSteps[i] - explosionSteps[i - 1];
    EXPECT_GE(gap, 30);
    EXPECT_LE(gap, 34);
  }
  // the kept flight: it still moved while crashing
  EXPECT_GT(u.m_X, 800 - 150 - 45 + 1 + 100);
}

// The fighter moves 12 px a tick, so it skips over the exact firing points. The first is 774: 97
// steps reach 764, and 98 reach 776. The second is 818: 101 steps reach 812, and 102 reach 824.
TEST_F(AirTest, FighterFiresTwoSalvosAndDiesAtOnceWhenShotDown) {
  CUfo u = Launched(kKindFighterAssault, 1000, 600);
  std::vector<int> salvoX;
  size_t seen = 0;
  while (Step(u)) {
    const size_t n = Bullets().size();
    if (n > seen) {
      EXPECT_EQ(n - seen, 2u);
      salvoX.push_back(u.m_X);
      seen = n;
    }
  }
  ASSERT_EQ(salvoX.size(), 2u);
  // x = -400 + 12 n: the first step at or past 1000 - 226, then at or past 1000 - 182
  EXPECT_EQ(salvoX[0], 776);
  EXPECT_EQ(salvoX[1], 824);
  const std::vector<CBullet*> missiles = Bullets();
  EXPECT_EQ(missiles[0]->m_Kind, kBulletFighterMissile);
  EXPECT_EQ(missiles[0]->m_Damage, 150);
  EXPECT_EQ(missiles[0]->m_StartX, 776 - 4);
  // The two missiles of a salvo start 10 px above and below the fighter's drawn height, 600 + 32 -
  // 120 = 512.
  EXPECT_EQ(missiles[0]->m_StartY, 600 + 32 - 120 - 10);
  EXPECT_EQ(missiles[0]->m_EndX, 776 + 204);
  EXPECT_EQ(missiles[1]->m_StartY, 600 + 32 - 120 + 10);
  EXPECT_EQ(missiles[1]->m_EndY, 600 + 32 - 20);
  // two smoke trails per tick
  EXPECT_GT(g_AnimSpritesA.GetSize(), 100);

  CUfo shot = Launched(kKindFighterAssault, 1000, 600);
  shot.m_HitPoints = 0;
  EXPECT_FALSE(Step(shot));
  // Exactly 1: the first fighter left the map alive and was not counted as lost.
  EXPECT_EQ(g_Statistic[0].Get(kCounterAirUnitsLost), 1);
}

// With the view at x 1000, the sound is due once the fighter passes 600. Its positions are -400 +
// 12 n, so the loop ends at 596 with the sound still pending, and the next step to 608 clears it.
TEST_F(AirTest, FighterFlyBySoundWaitsForTheView) {
  g_ViewX = 1000;
  CUfo u = Launched(kKindFighterAssault, 2000, 600);
  while (u.m_X + 12 <= 600) ASSERT_TRUE(Step(u));
  EXPECT_EQ(u.m_FighterSoundPending, 1);
  ASSERT_TRUE(Step(u));
  EXPECT_EQ(u.m_FighterSoundPending, 0);
}

TEST_F(AirTest, TriplerStopsOverItsTargetFiresSixStagesThenLeaves) {
  CUfo u = Launched(kKindTriplerStrafe, 700, 640);
  bool stopped = false;
  int minDistance = 1 << 20;
  while (Step(u)) {
    if (u.m_Firing) {
      stopped = true;
      EXPECT_LE(std::abs(u.m_X - 700), 6);
    }
    // Stage 1111 is excluded, since by then the tripler is flying away.
    if (u.m_Stage < 100) minDistance = std::min(minDistance, std::abs(u.m_X - 700));
  }
  EXPECT_TRUE(stopped);
  EXPECT_GT(u.m_X, MapRight());
  EXPECT_EQ(u.m_Stage, 1111);
  EXPECT_EQ(u.m_Firing, 0);
  const std::vector<CBullet*> shots = Bullets();
  ASSERT_EQ(shots.size(), 6u);
  // Landing offsets in the order fired, relative to the tripler's drawn position on the ground.
  const int offsets[6][2] = {{-80, -55}, {-23, 83}, {96, -30}, {-109, 9}, {69, 66}, {41, -72}};
  // The exact stopping x may vary by a few pixels, so the origin is recovered from the first shot
  // by undoing its offset (-80, -55), and the others are measured from it.
  const int x = shots[0]->m_EndX + 80, y = shots[0]->m_EndY + 55;  // x + draw x, y + draw y
  EXPECT_EQ(y, 640 + 35);
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(shots[i]->m_Kind, kBulletTriplerShot);
    EXPECT_EQ(shots[i]->m_EndX, x + offsets[i][0]) << i;
    EXPECT_EQ(shots[i]->m_EndY, y + offsets[i][1]) << i;
    EXPECT_EQ(shots[i]->m_StartY, shots[i]->m_EndY - 200 + 20) << i;
  }
}

// Stages 0, 2 and 4 fire on frame 0, stages 1, 3 and 5 on frame 6; with another frame, stage and
// countdown stay as they are. A shot is followed by a wait of 12, but going from stage 4 to 1
// takes 52. Stage 5 leads to 1111 and ends the firing.
TEST_F(AirTest, TriplerStagesWaitForTheirFrameAndSpaceTheirShots) {
  CUfo u = Launched(kKindTriplerStrafe, 700, 640);
  u.m_Firing = 1;
  const struct {
    int frame, stageBefore, stageAfter, countdown;
  } cases[] = {{0, 0, 2, 12}, {3, 2, 2, 0},  {0, 2, 4, 12}, {0, 4, 1, 52},
               {0, 1, 1, 0},  {6, 1, 3, 12}, {6, 3, 5, 12}, {6, 5, 1111, 12}};
  for (const auto& c : cases) {
    u.m_Stage = c.stageBefore;
    // A countdown of zero means the next shot is ready, so the frame alone decides whether the
    // stage fires.
    u.m_ShotCountdown = 0;
    u.m_Firing = 1;
    u.Fire(c.frame);
    EXPECT_EQ(u.m_Stage, c.stageAfter) << c.stageBefore << " frame " << c.frame;
    EXPECT_EQ(u.m_ShotCountdown, c.countdown) << c.stageBefore;
  }
  EXPECT_EQ(u.m_Firing, 0);
}

TEST_F(AirTest, MeteorStormDropsTwentyMeteorsAt61Plus25kTicks) {
  CUfo u = Launched(kKindMeteorStorm, 1500, 1200);
  std::vector<int> meteorSteps;
  int steps = 0;
  bool alive = true;
  while (alive) {
    const size_t before = Bullets().size();
    // The storm's final step both drops a meteor and returns false, so the bullets are compared
    // after the step even when the unit is finished.
    alive = Step(u);
    ++steps;
    if (Bullets().size() > before) meteorSteps.push_back(steps);
    ASSERT_LT(steps, 2000);
  }
  ASSERT_EQ(meteorSteps.size(), 20u);
  for (int k = 0; k < 20; ++k) EXPECT_EQ(meteorSteps[k], 61 + 25 * k) << k;
  EXPECT_EQ(steps, 61 + 25 * 19);  // the storm ends with its last meteor
  for (CBullet* m : Bullets()) {
    EXPECT_TRUE(m->m_Kind == kBulletMeteorMedium || m->m_Kind == kBulletMeteorSmall);
    EXPECT_EQ(m->m_Damage, 500);
    EXPECT_GE(m->m_EndX, 1500 - 150);
    EXPECT_LT(m->m_EndX, 1500 + 150);
    EXPECT_GE(m->m_EndY, 1200 - 150);
    EXPECT_LT(m->m_EndY, 1200 + 150);
    // Meteors start 300 px to the right of their impact point and 400 px above it, so they fall
    // down and to the left.
    EXPECT_EQ(m->m_StartX - m->m_EndX, 300);
    EXPECT_EQ(m->m_StartY - m->m_EndY, -400);
  }
  // on a map too narrow for its x it still does not count as gone
  g_MapWidth = 10;
  // The storm's x is 1000, far beyond the 10 * 32 = 320 px of this map and its margin; a kind that
  // leaves by crossing the edge would be removed here.
  CUfo narrow = Launched(kKindMeteorStorm, 100, 100);
  EXPECT_TRUE(Step(narrow));
}

TEST_F(AirTest, CarryAllDescendsDropsItsPackOnceAndClimbsAway) {
  g_CarrierPackCounter = 4;  // the next pack is 5: eight Light AntiAir
  CUfo u = Launched(kKindCarryAll, 640, 640);
  ASSERT_EQ(u.m_Pack, 5);
  int drops = 0, lowest = 1000;
  int unitsBefore = 0;
  while (Step(u)) {
    lowest = std::min(lowest, u.m_Altitude);
    int units = 0;
    for (int i = 0; i < g_UnitCount[0]; ++i) units += g_Units[0][i] != nullptr;
    // Counts the steps in which units appear, not the units: eight arriving together make one
    // drop, while a drop spread over several steps would give more.
    if (units > unitsBefore) {
      ++drops;
      EXPECT_LT(std::abs(u.m_X - 640), 6);
      unitsBefore = units;
    }
  }
  EXPECT_LT(u.m_X, -400);
  EXPECT_EQ(drops, 1);
  EXPECT_EQ(unitsBefore, 8);
  // The descent from altitude 200 bottoms out at 41, so the carrier does not reach the ground.
  EXPECT_EQ(lowest, 41);
  EXPECT_EQ(u.m_Flags[0], 1);  // landing and take-off sounds played
  EXPECT_EQ(u.m_Flags[1], 1);
  EXPECT_EQ(u.m_ShotCountdown, 600);
}

// The counter moves on before it is used, so a counter of 0 gives pack 1 first, and pack 0 comes
// after 9.
TEST_F(AirTest, PackCounterCyclesOneToNineThenZero) {
  std::vector<int> packs;
  for (int i = 0; i < 11; ++i) packs.push_back(Launched(kKindCarryAll, 640, 640).m_Pack);
  EXPECT_EQ(packs, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 1}));
  // other kinds leave it alone
  Launched(kKindBomberAttack, 640, 640);
  EXPECT_EQ(g_CarrierPackCounter, 1);
}

// Cells are filled column by column, upper row first, from one column left of the target to two
// right of it. A blocked cell uses up its entry in the pack: column 10 is blocked in both rows, so
// both 7s are lost, and the first 13 is lost at (11, 20), while the second lands at (11, 21).
TEST_F(AirTest, DropCargoFillsOnlyFreeCellsInsideTheMap) {
  CUfo u = Launched(kKindCarryAll, 0, 0);
  u.m_Pack = 3;  // 4 4 7 7 13 13 10 10
  // cells of target tile (10, 20): columns 9..12, rows 20 and 21
  g_Map.m_LayerA[MapCell(10, 20)] = 0xFFFFFE;
  g_Map.m_LayerD[MapCell(10, 21)] = 1;
  g_GroundPosGrid.cells[MapCell(11, 20)] = 0x480001;  // a unit stands there
  g_GroundPosGrid.cells[MapCell(11, 21)] = 5;         // a search stamp: free
  u.DropCargo(10, 20);
  const struct {
    int x, y, type;
  } expected[] = {{9, 20, 4}, {9, 21, 4}, {11, 21, 13}, {12, 20, 10}, {12, 21, 10}};
  ASSERT_EQ(g_UnitCount[0], 5);
  for (int i = 0; i < 5; ++i) {
    const CUnit* unit = g_Units[0][i];
    ASSERT_NE(unit, nullptr);
    EXPECT_EQ(unit->m_X / 32, static_cast<uint32_t>(expected[i].x)) << i;
    EXPECT_EQ(unit->m_Y / 32, static_cast<uint32_t>(expected[i].y)) << i;
    EXPECT_EQ(unit->m_Type, expected[i].type) << i;
  }
  Reset();
  // at the map's edge: columns and rows 0 and the map size are outside
  u.m_Pack = 5;
  u.DropCargo(1, 0);  // columns 0..3, rows 0 and 1: only (1..3, 1)
  EXPECT_EQ(g_UnitCount[0], 3);
  Reset();
  u.DropCargo(127, 126);  // columns 126..129, rows 126, 127: (126, 126), (126, 127), (127, ...)
  int n = 0;
  // Counts occupied slots, since g_UnitCount bounds the slots in use and may include empty ones.
  for (int i = 0; i < g_UnitCount[0]; ++i) n += g_Units[0][i] != nullptr;
  EXPECT_EQ(n, 4);
  Reset();
  // an unknown pack becomes pack 1 and the shared counter 1, with the units of pack 0
  u.m_Pack = 18;
  g_CarrierPackCounter = 7;
  u.DropCargo(10, 10);
  EXPECT_EQ(u.m_Pack, 1);
  EXPECT_EQ(g_CarrierPackCounter, 1);
  ASSERT_EQ(g_UnitCount[0], 8);
  EXPECT_EQ(g_Units[0][0]->m_Type, kKindLightPanzer);
  EXPECT_EQ(g_Units[0][7]->m_Type, kKindLightFlamer);
}

// Stage and countdown values must still advance as on the host, so the carrier reaches 600 without
// making units and the tripler reaches 1111 without firing.
TEST_F(AirTest, NetworkClientFliesTheSameStrikeWithoutMakingAnything) {
  g_NetGame = 1;
  g_LocalPlayer = 1;  // the joining machine
  ASSERT_TRUE(IsNetClient(g_LocalPlayer));
  CUfo bomber = Launched(kKindBomberAttack, 800, 640);
  // Taken after the launch, which itself draws a random slot.
  const int before = g_SyncRandom;
  EXPECT_EQ(RunOut(bomber) > 0, true);
  EXPECT_TRUE(Bullets().empty());
  EXPECT_EQ(g_SyncRandom, before);  // not even the bomb's draws
  CUfo carrier = Launched(kKindCarryAll, 640, 640);
  RunOut(carrier);
  EXPECT_EQ(g_UnitCount[0], 0);
  EXPECT_EQ(carrier.m_ShotCountdown, 600);
  CUfo tripler = Launched(kKindTriplerStrafe, 700, 640);
  RunOut(tripler);
  EXPECT_EQ(tripler.m_Stage, 1111);
  EXPECT_TRUE(Bullets().empty());
}

// The given launch time replaces the frame's start for one update. From 9:30 to 10:00 is 30 ticks,
// so x becomes -400 + 360 = -40; counted from the previous frame at 9:59 it would be -388. The
// pending flag is then cleared, and the next step adds a single tick.
TEST_F(AirTest, FirstUpdateAfterAGivenIdCountsFromTheLaunchTime) {
  g_GameTime = CGameTime{10, 0};
  g_PrevGameTime = CGameTime{9, 59};
  auto* u = new CUfo;
  u->Launch(kKindFighterAssault, 2000, 600, 0);
  // a host's unit re-created on the client 30 ticks after its launch
  const CGameTime launch{9, 30};
  ASSERT_EQ(RegisterAirUnit(u, launch, PackObjectId(kCategoryAirUnit, 0, 0, 3)), 3);
  ASSERT_EQ(u->m_FirstUpdatePending, 1);
  ASSERT_TRUE(u->Update());
  EXPECT_EQ(u->m_X, -400 + 30 * 12);
  EXPECT_EQ(u->m_FirstUpdatePending, 0);
  ASSERT_TRUE(Step(*u));  // then from the frame's start
  EXPECT_EQ(u->m_X, -400 + 31 * 12);
}

}  // namespace
