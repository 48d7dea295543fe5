#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "app/game_frame.h"
#include "battlefield/map/play_map.h"
#include "battlefield/registry/registry.h"
#include "battlefield/units/unit.h"
#include "battlefield/world.h"
#include "display/display.h"
#include "support/game_harness.h"

namespace {

class SceneDrawTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(game_.Start());
    ASSERT_TRUE(game_.StartCampaignLevel(2));
    g_Map.SetView(0, 0, 0);
    g_Map.UpdateScroll(0);
  }
  // The back buffer after the ground and the scene are drawn afresh.
  std::vector<uint16_t> Draw() {
    g_Map.m_GroundRedraw = 1;
    g_Map.DrawGround();
    EXPECT_TRUE(game_.Frame()->DrawGameScene());
    int pitch = 0;
    uint16_t* pixels = nullptr;
    std::vector<uint16_t> screen;
    if (!LockBackBuffer(&pitch, &pixels)) return screen;
    for (int y = 0; y < g_ScreenHeight; ++y)
      screen.insert(screen.end(), pixels + y * pitch, pixels + y * pitch + g_ScreenWidth);
    UnlockBackBuffer();
    return screen;
  }
  static int Differences(const std::vector<uint16_t>& a, const std::vector<uint16_t>& b, int x0,
                         int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x)
        if (a[y * g_ScreenWidth + x] != b[y * g_ScreenWidth + x]) ++n;
    return n;
  }

  harness::GameHarness game_;
};

TEST_F(SceneDrawTest, EveryUnitTheTablesHoldIsDrawn) {
  ASSERT_EQ(g_ViewX, 0);
  // The tables filled with units off the screen, but for the last slot of the neutral side,
  // which stands in view.
  for (int side = 0; side < kMaxSides; ++side)
    while (g_UnitCount[side] < kMaxUnits - (side == 2 ? 1 : 0))
      ASSERT_NE(CreateUnit(37, 29, side, kKindLightPanzer, 0), nullptr);
  const std::vector<uint16_t> without = Draw();
  CUnit* last = CreateUnit(12, 12, 2, kKindLightPanzer, 0);
  ASSERT_NE(last, nullptr);
  ASSERT_EQ(g_Units[2][kMaxUnits - 1], last);
  const std::vector<uint16_t> with = Draw();
  ASSERT_EQ(with.size(), without.size());
  EXPECT_GT(Differences(with, without, 12 * 32 - 16, 12 * 32 - 16, 13 * 32 + 16, 13 * 32 + 16), 0);
  EXPECT_TRUE(game_.sys.boxes.empty());
}

}  // namespace
