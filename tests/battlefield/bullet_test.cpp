// Bullets in flight: the path table (straight lines, the 800-point cut, the arcs per kind, start
// offsets), the debris paths, flight timing and its independence of how ticks fall into frames,
// the catch-up of a bullet registered with an id, trails, the wreck smoke and the Rogon chain.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "battlefield/map/map_grids.h"
#include "battlefield/registry/object_id.h"
#include "shots_fixture.h"

namespace {

using BulletFlightTest = ShotsTest;

struct PathCase {
  const char* name;
  int kind, x0, y0, x1, y1;
  uint16_t random;  // the shared stream's value (kind 2 draws its start offset)
  int points, index;
  int probe;  // a point whose position and height are checked
  int probeX, probeY, probeHeight;
};

TEST_F(BulletFlightTest, PathsRunStraightOrArcAndStartAtTheirOffset) {
  const PathCase cases[] = {
      // x-major line: one point per column, the start left out and the end taken.
      {"straight", 6, 100, 100, 400, 160, 0, 300, 0, 299, 400, 160, 0},
      {"straight first", 6, 100, 100, 400, 160, 0, 300, 0, 0, 101, 100, 0},
      {"y-major", 7, 50, 50, 40, 10, 0, 40, 0, 39, 40, 10, 0},
      // 1000 columns: cut at 800 points, short of the target.
      {"cut", 6, 0, 0, 1000, 500, 0, 800, 0, 799, 800, 400, 0},
      {"no points", 6, 50, 50, 50, 50, 0, 0, 0, -1, 0, 0, 0},
      // Arcs over 100 points: h = j - j*j/n, times 20/13 for kind 4, 4j - 4j*j/n for 15, 16.
      {"light arc", 3, 0, 400, 100, 400, 0, 100, 0, 50, 51, 375, 25},
      {"light arc end", 3, 0, 400, 100, 400, 0, 100, 0, 99, 100, 399, 1},
      {"heavy arc", 4, 0, 400, 100, 400, 0, 100, 0, 50, 51, 362, 38},
      {"turret arc", 15, 0, 400, 100, 400, 0, 100, 0, 50, 51, 300, 100},
      {"turret arc green", 16, 0, 400, 100, 400, 0, 100, 0, 25, 26, 325, 75},
      // A cut path flies straight.
      {"cut arc", 3, 0, 400, 900, 400, 0, 800, 0, 400, 401, 400, 0},
      // Start offsets: kind 2 draws 0-4 points, kind 21 skips 5 when the path is long enough.
      {"sentry shell offset", 2, 0, 400, 100, 400, 3, 100, 6, 3, 4, 397, 3},
      {"capture ray offset", 21, 0, 0, 0, -100, 0, 100, 10, 5, 0, -6, 0},
      {"offset past the end", 21, 0, 0, 3, 0, 0, 3, 0, 0, 1, 0, 0},
  };
  for (const PathCase& c : cases) {
    SCOPED_TRACE(c.name);
    SetSharedRandom({c.random});
    CBullet* b = Fire(c.kind, 10, c.x0, c.y0, c.x1, c.y1);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->m_PathEnd, 2 * c.points);
    EXPECT_EQ(b->m_PathIndex, c.index);
    if (c.probe >= 0) {
      EXPECT_EQ(b->m_Path[2 * c.probe], c.probeX);
      EXPECT_EQ(b->m_Path[2 * c.probe + 1], c.probeY);
      EXPECT_EQ(b->m_Heights[c.probe], c.probeHeight);
    }
    if (c.points > 0) {
      // Launched onto the point at its index.
      EXPECT_EQ(b->m_X, b->m_Path[c.index]);
      EXPECT_EQ(b->m_Y, b->m_Path[c.index + 1]);
    } else {
      EXPECT_EQ(b->m_X, c.x0);
      AdvanceClock(1);
      EXPECT_FALSE(b->Update());
    }
    ResetWorld();
  }
}

TEST_F(BulletFlightTest, DebrisPathsFollowTheSharedStreamAndDebrisCopiesOne) {
  // A counting table: path 0 aims at (-150, -149) and takes the high arc (2 mod 3 is not 0).
  std::vector<uint16_t> counting(700);
  for (size_t i = 0; i < counting.size(); ++i) counting[i] = static_cast<uint16_t>(i);
  SetSharedRandom(counting);
  BuildDebrisPaths();
  EXPECT_EQ(g_SyncRandom, 3 * kDebrisPaths);
  const DebrisPath& first = g_DebrisPaths[0];
  ASSERT_EQ(first.count, 150);
  EXPECT_EQ(first.points[0][0], -1);
  EXPECT_EQ(first.points[0][1], -1);
  // h = 2j - 2j*j/n: 75 at the middle, 2 at the last point.
  EXPECT_EQ(first.heights[75], 75);
  EXPECT_EQ(first.heights[149], 2);
  EXPECT_EQ(first.points[149][0], -150);
  EXPECT_EQ(first.points[149][1], -149 - 2);
  // Path 1 aims at (-147, -146).
  EXPECT_EQ(g_DebrisPaths[1].count, 147);
  EXPECT_EQ(g_DebrisPaths[1].points[146][0], -147);

  // Zeros: every path aims at (-150, -150) with the low arc h = j - j*j/n.
  SetSharedRandom({0});
  BuildDebrisPaths();
  EXPECT_EQ(g_DebrisPaths[7].heights[75], 75 - 75 * 75 / 150);
  EXPECT_EQ(g_DebrisPaths[7].points[149][1], -150 - (149 - 149 * 149 / 150));

  // Debris draws its speed, its picture variant and then its path, offset from the start.
  SetSharedRandom({50, 1, 7});
  CBullet* debris = Fire(kBulletDebris, 80, 1000, 1000, 1000, 1000);
  ASSERT_NE(debris, nullptr);
  EXPECT_EQ(debris->m_Speed, 30 + 50);
  EXPECT_EQ(debris->m_Variant, 1);
  EXPECT_EQ(debris->m_PathEnd, 2 * g_DebrisPaths[7].count);
  EXPECT_EQ(debris->m_Path[2 * 149], 1000 + g_DebrisPaths[7].points[149][0]);
  EXPECT_EQ(debris->m_Path[2 * 149 + 1], 1000 + g_DebrisPaths[7].points[149][1]);
  EXPECT_EQ(debris->m_Heights[149], g_DebrisPaths[7].heights[149]);
}

TEST_F(BulletFlightTest, APanzerShotArrivesAfterTenTicksWhateverTheFrames) {
  // 1800 pixels per second are 30 points per tick: 300 points take 10 ticks.
  for (const int ticks : {1, 3, 10, 60}) {
    SCOPED_TRACE(ticks);
    CBullet* b = Fire(kBulletPanzerShot, 40, 100, 100, 400, 100);
    ASSERT_NE(b, nullptr);
    const int flown = FlyTicks(b, 120, ticks);
    EXPECT_EQ(flown, (10 + ticks - 1) / ticks * ticks);
    // It ends on its last point: no point beyond is taken.
    EXPECT_EQ(b->m_X, 400);
    EXPECT_EQ(b->m_PathIndex, b->m_PathEnd);
    ResetWorld();
  }
}

TEST_F(BulletFlightTest, AnArcFliesTheSameWhateverTheFrameSplit) {
  // A light shell at 180 pixels per second over 300 points, in frames of 1 and of 7 ticks.
  struct Sample {
    int x, y, height;
    bool alive;
  };
  auto fly = [&](int ticks) {
    std::vector<Sample> samples;
    CBullet* b = Fire(kBulletLightShell, 30, 100, 300, 400, 300);
    bool alive = true;
    for (int t = 0; t < 126 && alive; t += ticks) {
      AdvanceClock(ticks);
      alive = b->Update();
      samples.push_back({b->m_X, b->m_Y, b->m_Height, alive});
    }
    ResetWorld();
    return samples;
  };
  const std::vector<Sample> single = fly(1), split = fly(7);
  for (size_t i = 0; i < split.size(); ++i) {
    // The last frame runs past the landing, where the single-tick flight already stopped.
    const Sample& a = single[std::min((i + 1) * 7, single.size()) - 1];
    EXPECT_EQ(split[i].x, a.x) << i;
    EXPECT_EQ(split[i].y, a.y) << i;
    EXPECT_EQ(split[i].height, a.height) << i;
  }
  // 300 points at 3 per tick: it lands on the 100th tick, in the frame that holds it.
  ASSERT_EQ(single.size(), 100u);
  EXPECT_FALSE(single.back().alive);
  ASSERT_EQ(split.size(), 15u);
  EXPECT_FALSE(split.back().alive);
  EXPECT_TRUE(split[13].alive);
}

TEST_F(BulletFlightTest, ABulletGivenAnIdCatchesUpFromItsLaunchTime) {
  g_GameTime = g_PrevGameTime = CGameTime{3, 55};
  auto* b = new CBullet;
  b->Init(kBulletPanzerShot, 40, 100, 100, 700, 100, 1);
  const ObjectId id = MakeObjectId(kCategoryBullet, 0, 1, 7);
  EXPECT_EQ(RegisterBullet(b, CGameTime{3, 50}, id), 7);
  EXPECT_EQ(b->m_FirstUpdatePending, 1);
  AdvanceClock(1);
  ASSERT_TRUE(b->Update());
  // Six ticks, 3:50 to 3:55, of 30 points each.
  EXPECT_EQ(b->m_X, 100 + 180);
  EXPECT_EQ(b->m_FirstUpdatePending, 0);
  AdvanceClock(1);
  ASSERT_TRUE(b->Update());
  EXPECT_EQ(b->m_X, 100 + 210);
  // Without an id the bullet starts from the frame, whatever launch time it was given.
  auto* fresh = new CBullet;
  fresh->Init(kBulletPanzerShot, 40, 100, 200, 700, 200, 1);
  RegisterBullet(fresh, CGameTime{3, 0}, 0);
  EXPECT_EQ(fresh->m_FirstUpdatePending, 0);
  AdvanceClock(1);
  ASSERT_TRUE(fresh->Update());
  EXPECT_EQ(fresh->m_X, 100 + 30);
}

TEST_F(BulletFlightTest, TrailsFollowTheirPeriodsAndTheBombSpeedsUp) {
  // A missile leaves smoke at points 4, 6, 8, ...: after 60 points, 29 puffs.
  CBullet* missile = Fire(kBulletMissile, 60, 100, 100, 1000, 100);
  ASSERT_EQ(FlyTicks(missile, 10), -1);
  EXPECT_EQ(missile->m_PathIndex, 2 * 60);
  EXPECT_EQ(g_AnimSpritesB.GetSize(), 29);
  EXPECT_EQ(g_AnimSpritesB[0]->m_DrawMode, kDrawSubtractQuarter);
  ClearEffects();
  ResetWorld();

  // The bomb adds the pixels of each frame to its speed; its frame follows the points flown.
  CBullet* bomb = Fire(kBulletBomb, 110, 500, 100, 500, 700);
  int speed = bomb->m_Speed, flown = 0;
  for (int i = 0; i < 40 && bomb->m_PathIndex < bomb->m_PathEnd; ++i) {
    const int before = bomb->m_PathIndex;
    AdvanceClock(1);
    if (!bomb->Update()) break;
    flown = (bomb->m_PathIndex - before) / 2;
    EXPECT_EQ(bomb->m_Speed, speed + flown);
    speed = bomb->m_Speed;
    EXPECT_EQ(bomb->m_Frame, std::min((bomb->m_PathIndex - 2) / 50, 8));
  }
  EXPECT_GT(speed, 60);
  EXPECT_EQ(bomb->m_Height, 700);  // the target's row, for the shadow
}

TEST_F(BulletFlightTest, WreckSmokeEndsWithItsAnimationAndLeavesNothing) {
  CUnit* unit = CreateUnit(10, 10, 1, kKindLightPanzer, 0);
  unit->m_HitPoints = 100;
  CBullet* puff = Fire(kBulletWreckSmoke, 0, 336, 336, 1000, 200);
  ASSERT_NE(puff, nullptr);
  EXPECT_EQ(puff->m_Frame, 10);
  const int flown = FlyTicks(puff, 3000);
  ASSERT_GT(flown, 0);
  EXPECT_LT(puff->m_PathIndex, puff->m_PathEnd);  // the animation ended first
  EXPECT_EQ(puff->m_Frame, 0);
  puff->m_X = puff->m_Y = 336;
  Land(puff);
  EXPECT_EQ(g_AnimSpritesB.GetSize(), 0);
  EXPECT_EQ(g_Craters.GetSize(), 0);
  EXPECT_EQ(unit->m_HitPoints, 100);
}

TEST_F(BulletFlightTest, TheRogonChainBlastsRingByRing) {
  BuildCircleTables();
  CUnit* near = CreateUnit(20, 20, 0, kKindHeavyPanzer, 0);
  near->m_HitPoints = 1000;
  CBullet* chain = Fire(kBulletRogonChain, 0, 20 * 32, 20 * 32, 20 * 32, 20 * 32, 1);
  ASSERT_NE(chain, nullptr);
  EXPECT_EQ(chain->m_PathEnd, 0);
  // 100 pixels per second: the first tick moves 1 or 2; 19 steps and one per pixel.
  AdvanceClock(1);
  const int pixels = g_SpeedSteps[100][g_StepTicks[0]];
  ASSERT_TRUE(chain->Update());
  EXPECT_EQ(chain->m_ChainStep, 19 + pixels);
  EXPECT_EQ(g_AnimSpritesB.GetSize(), 19 + pixels);
  // Step 1 reads (value 1, value 2) = (0, 0): the bomb's own tile centre, 369 damage; the unit
  // there is hit again by every later blast within 32 pixels.
  EXPECT_LE(near->m_HitPoints, 1000 - 369);
  EXPECT_EQ(near->m_HitCountdown, 180);
  int ticks = 1;
  while (chain->Update() && ticks < 600) {
    AdvanceClock(1);
    ++ticks;
  }
  // The chain ends when its step reaches the end of ring 7.
  EXPECT_EQ(chain->m_ChainStep, g_RingEnd[7]);
  EXPECT_EQ(g_AnimSpritesB.GetSize(), g_RingEnd[7] - 1);
}

}  // namespace
