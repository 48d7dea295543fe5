// The effects' timing: how long animations, fires, track marks and smoke emitters last, how
// clouds cross the map and start again, and how the options bring the clouds to their level.
#include <gtest/gtest.h>

#include <vector>

#include "battlefield/effects/anim_sprite.h"
#include "display/sprite_sets.h"
#include "saves/options.h"
#include "shots_fixture.h"

namespace {

class EffectsTest : public ShotsTest {
 protected:
  // Frames of one tick until the update returns false; the ticks it lasted, or -1.
  template <class Effect>
  static int Lifetime(Effect& effect, int limit = 100000) {
    for (int t = 1; t <= limit; ++t) {
      AdvanceClock(1);
      if (!effect.Update()) return t;
    }
    return -1;
  }
};

class LocalRandomTable {
 public:
  explicit LocalRandomTable(std::vector<uint16_t> values) : values_(std::move(values)) {
    g_LocalRandomTable = values_.data();
    g_LocalRandomCount = static_cast<int>(values_.size());
    g_LocalRandom = 0;
  }
  ~LocalRandomTable() {
    g_LocalRandomTable = nullptr;
    g_LocalRandomCount = 0;
  }

 private:
  std::vector<uint16_t> values_;
};

TEST_F(EffectsTest, AnimationsLastTheirFramesTimesTheirDelay) {
  struct Case {
    const char* name;
    int set;  // explosion set, or -1 for a general animation of `frames` frames
    int frames, delay, lifetime;
  };
  const Case cases[] = {
      {"explosion set 4", 4, 0, 0, 23 * 4}, {"explosion set 0", 0, 0, 0, 22 * 4},
      {"explosion set 6", 6, 0, 0, 30 * 4}, {"general", -1, 3, 5, 15},
      {"no frames", -1, 0, 5, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AnimSprite anim;
    if (c.set >= 0)
      anim.InitExplosion(10, 20, c.set);
    else
      anim.Init(10, 20, c.delay, SpriteSet("extras\\blast_small"), 4, 4 + c.frames, 1, 0);
    EXPECT_EQ(anim.m_DrawMode, c.set >= 0 ? kDrawAdditive : kDrawSprite);
    EXPECT_EQ(Lifetime(anim), c.lifetime);
    EXPECT_EQ(anim.m_Frames.GetSize(), 0);
  }
  // Repeats append the range again; skipping more frames than there are empties the list.
  AnimSprite repeated;
  repeated.Init(0, 0, 2, SpriteSet("extras\\bodky_b"), 4, 6, 3, 1);
  EXPECT_EQ(repeated.m_FrameCount, 6);
  repeated.SkipFrames(4);
  EXPECT_EQ(repeated.m_FrameCount, 2);
  repeated.SkipFrames(9);
  EXPECT_EQ(repeated.m_FrameCount, 0);
  EXPECT_EQ(Lifetime(repeated), 1);
}

TEST_F(EffectsTest, AFireBurnsForItsRandomLength) {
  // v = 1 (the second set), s = 7, L = 2 + 4: (9 - 7 + 9 x 6) x 5 ticks.
  LocalRandomTable local({1, 7, 2});
  uint8_t marker = 0;
  SpriteFrame** set = SpriteSet("extras\\fire_sm2");
  set[7] = reinterpret_cast<SpriteFrame*>(&marker);
  AnimSprite fire;
  fire.InitFire(100, 200);
  set[7] = nullptr;
  EXPECT_EQ(fire.m_DrawMode, kDrawAdditiveMasked);
  EXPECT_EQ(fire.m_NoOcclusion, 0);
  EXPECT_EQ(fire.m_FrameCount, 2 + 9 * 6);
  EXPECT_EQ(fire.m_Frames[0], reinterpret_cast<SpriteFrame*>(&marker));
  EXPECT_EQ(Lifetime(fire), (2 + 9 * 6) * 5);
}

TEST_F(EffectsTest, TrackMarksFadeInThreeStagesByWeight) {
  struct Case {
    int kind, stage;
  };
  // Kinds beyond the three, above or below, are light marks.
  const Case cases[] = {{0, 120}, {1, 240}, {2, 360}, {5, 120}, {-1, 120}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    CUnitFoot mark(10, 10, 7, c.kind);
    EXPECT_EQ(Lifetime(mark, c.stage - 1), -1);
    EXPECT_EQ(mark.m_Frame, 7);
    EXPECT_EQ(Lifetime(mark, 1), -1);
    EXPECT_EQ(mark.m_Frame, 7 + 32);
    EXPECT_EQ(Lifetime(mark, c.stage), -1);
    EXPECT_EQ(mark.m_Frame, 7 + 64);
    EXPECT_EQ(Lifetime(mark), c.stage);
  }
}

TEST_F(EffectsTest, AWreckSmokesTwentyPuffsAndGoesTheTickAfterTheLast) {
  Smoke smoke;
  smoke.Init(500, 600, 0, 0, 20, 5);
  std::vector<int> puffTicks;
  int ticks = 0;
  for (bool alive = true; alive && ticks < 1000;) {
    const int before = g_BulletCount[0];
    AdvanceClock(1);
    ++ticks;
    alive = smoke.Update();
    if (g_BulletCount[0] > before) puffTicks.push_back(ticks);
  }
  ASSERT_EQ(puffTicks.size(), 20u);
  EXPECT_EQ(puffTicks.front(), 5);
  EXPECT_EQ(puffTicks[1], 25);
  EXPECT_EQ(puffTicks.back(), 385);
  EXPECT_EQ(ticks, 386);
  CBullet* puff = g_Bullets[0][0];
  EXPECT_EQ(puff->m_Kind, kBulletWreckSmoke);
  EXPECT_EQ(puff->m_StartX, 500);
  EXPECT_GE(puff->m_EndX, 580);
  EXPECT_LE(puff->m_EndY, 520);

  // A suppressed emitter counts down just the same but launches nothing.
  ClearRegistry();
  Smoke quiet;
  quiet.Init(500, 600, 0, 1, 2, 1);
  EXPECT_EQ(Lifetime(quiet), 22);
  EXPECT_EQ(g_BulletCount[0], 0);
}

TEST_F(EffectsTest, CloudsCrossTheMapAndStartAgainOnTheLeft) {
  CCloud cloud;
  EXPECT_GE(cloud.m_X, -800);
  EXPECT_LE(cloud.m_X, -401);
  cloud.m_X = -800;
  cloud.m_Speed = 10;
  int ticks = 0;
  AdvanceClock(1);
  while (cloud.Move() && ticks < 40000) {
    AdvanceClock(1);
    ++ticks;
  }
  // From -800 to past 4896 at 10 pixels per second: about 570 seconds.
  EXPECT_GT(ticks, 569 * 60);
  EXPECT_LT(ticks, 571 * 60);
  cloud.Respawn();
  EXPECT_LE(cloud.m_X, -401);
  EXPECT_GE(cloud.m_Speed, 10);
  EXPECT_LE(cloud.m_Speed, 39);
  EXPECT_GE(cloud.m_Y, 100);
  EXPECT_LT(cloud.m_Y, 128 * 32 - 100);
}

TEST_F(EffectsTest, TheCloudLevelSetsTheNumberOfClouds) {
  std::vector<uint16_t> spread(5000);
  for (size_t i = 0; i < spread.size(); ++i) spread[i] = static_cast<uint16_t>(i * 7919 % 60000);
  LocalRandomTable local(spread);
  COptions options;
  const int levels[][2] = {{4, 70}, {1, 13}, {2, 32}, {3, 45}, {0, 0}, {5, 0}, {4, 70}};
  for (const auto& [level, clouds] : levels) {
    SCOPED_TRACE(level);
    options.m_cloudLevel = level;
    options.ApplyClouds();
    EXPECT_EQ(g_Clouds.GetSize(), clouds);
  }
  // New clouds are scattered over the map, not lined up on the left.
  int overMap = 0;
  for (const CCloud* cloud : g_Clouds) overMap += cloud->m_X >= 0;
  EXPECT_GT(overMap, 0);
}

}  // namespace
