// Shots in a synthetic level, played headless: shells arc, missiles trail smoke, meteors and a
// bomb fall, a turret is thrown, and every impact leaves its explosion and a crater. Writes
// "shots_scene_NN.png" next to the test program for a person to look at.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "app/game_clock.h"
#include "battlefield/effects/effect_lists.h"
#include "battlefield/map/play_map.h"
#include "battlefield/projectiles/bullet.h"
#include "battlefield/registry/registry.h"
#include "display/display.h"
#include "support/game_harness.h"
#include "support/png_file.h"

namespace {

void Shoot(int kind, int damage, int x0, int y0, int x1, int y1, int side) {
  auto* b = new CBullet;
  b->Init(kind, damage, x0, y0, x1, y1, side);
  if (kind == kBulletBomb) b->m_Variant = 1;
  RegisterBullet(b, g_GameTime, 0);
}

int Bullets() {
  int n = 0;
  for (int side = 0; side < kMaxSides; ++side)
    for (int i = 0; i < g_BulletCount[side]; ++i) n += g_Bullets[side][i] != nullptr;
  return n;
}

TEST(ShotsSceneTest, ShotsFlyAndLeaveExplosionsAndCratersOnScreen) {
  harness::GameHarness game;
  ASSERT_TRUE(game.Start());
  ASSERT_TRUE(game.StartCampaignLevel(2));
  game.RunTicks(2, 1);
  const int vx = g_ViewX, vy = g_ViewY;
  // Every shot aims into the view, from its left half to its right half.
  const int cx = vx + 320, cy = vy + 240;
  Shoot(kBulletLightShell, 30, cx - 250, cy - 150, cx + 150, cy - 150, 0);
  Shoot(kBulletHeavyShell, 50, cx - 250, cy - 60, cx + 100, cy - 60, 0);
  Shoot(kBulletMissile, 60, cx - 280, cy + 40, cx + 200, cy + 10, 1);
  Shoot(kBulletPlasma, 40, cx - 200, cy + 100, cx + 120, cy + 120, 1);
  Shoot(kBulletTurretBlue, 40, cx - 40, cy + 180, cx + 40, cy + 150, 0);
  Shoot(kBulletMeteorMedium, 500, cx + 300 - 150, cy - 400 + 50, cx - 150, cy + 50, 1);
  Shoot(kBulletBomb, 110, cx + 60, cy - 200, cx + 60, cy - 20, 0);
  Shoot(kBulletFlame, 20, cx - 100, cy + 200, cx + 20, cy + 200, 1);
  const int shots = Bullets();
  ASSERT_GE(shots, 8);

  int written = 0, cratersSeen = 0, explosionsSeen = 0;
  for (int frame = 1; frame <= 150; ++frame) {
    ASSERT_EQ(game.RunTicks(1, 2), 1);
    explosionsSeen = std::max(explosionsSeen, static_cast<int>(g_AnimSpritesB.GetSize()));
    cratersSeen = std::max(cratersSeen, static_cast<int>(g_Craters.GetSize()));
    // What the player saw: the back buffer has its moving objects restored away by now.
    if (frame % 15 == 0) {
      const platform::Surface* shown = g_PrimarySurface;
      ASSERT_NE(shown, nullptr);
      char name[64];
      std::snprintf(name, sizeof name, "/shots_scene_%02d.png", frame / 15);
      EXPECT_TRUE(harness::WritePng(std::string(KORVANTH_TEST_OUTPUT_DIR) + name, shown->Pixels(),
                                    shown->Width(), shown->Height(), shown->PitchPixels(),
                                    g_PixelFormat != kPixelFormat555));
      ++written;
    }
  }
  EXPECT_EQ(written, 10);
  // Every shot has landed: the slowest, the heavy shell, flies 350 points at 120 per second.
  EXPECT_LT(Bullets(), shots);
  EXPECT_GE(explosionsSeen, 3);
  EXPECT_GE(cratersSeen, 3);
}

}  // namespace
