#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "app/game_frame.h"
#include "battlefield/air/ufo.h"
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

TEST_F(SceneDrawTest, AirUnitsAreDrawnInAscendingYThenInSideOrder) {
  ClearRegistry();
  constexpr int kX = 320, kY = 420;
  // Bombers at one place and altitude, told apart by the frames they show.
  auto bomber = [](int side, int y) {
    auto* ufo = new CUfo;
    ufo->Launch(kKindBomberAttack, kX, kY, side);
    ufo->m_Frame = side == 0 ? 0 : 8;
    ufo->m_X = kX;
    ufo->m_Y = y;
    ufo->m_Altitude = 200;
    ufo->m_DrawOffsetX = ufo->m_DrawOffsetY = 0;
    RegisterAirUnit(ufo, g_GameTime, 0);
    return ufo;
  };
  // The bodies only: the shadows lie on the ground, an altitude lower.
  auto bodyPixels = [](auto f) {
    for (int y = kY - 260; y < kY - 140; ++y)
      for (int x = 0; x < g_ScreenWidth; ++x) f(static_cast<size_t>(y) * g_ScreenWidth + x);
  };
  const std::vector<uint16_t> empty = Draw();
  struct Case {
    int blueY, greenY;
    bool blueOnTop;
  };
  for (const Case& c : {Case{kY, kY, false}, Case{kY + 1, kY, true}, Case{kY, kY + 1, false}}) {
    SCOPED_TRACE(testing::Message() << c.blueY << " " << c.greenY);
    ClearRegistry();
    bomber(0, c.blueY);
    const std::vector<uint16_t> blue = Draw();
    ClearRegistry();
    bomber(1, c.greenY);
    const std::vector<uint16_t> green = Draw();
    ASSERT_NE(blue, green);
    ClearRegistry();
    bomber(0, c.blueY);
    bomber(1, c.greenY);
    const std::vector<uint16_t> both = Draw();
    const std::vector<uint16_t>& upper = c.blueOnTop ? blue : green;
    int mismatches = 0, overlap = 0;
    bodyPixels([&](size_t i) {
      mismatches += upper[i] != empty[i] && both[i] != upper[i];
      // The two pictures cover each other, or the order would not show.
      overlap += blue[i] != empty[i] && green[i] != empty[i] && blue[i] != green[i];
    });
    EXPECT_EQ(mismatches, 0);
    EXPECT_GT(overlap, 0);
  }
  // One at y 5000 or more is left out.
  ClearRegistry();
  CUfo* far = bomber(0, 5000);
  CUfo* near = bomber(1, 4999);
  Draw();
  EXPECT_EQ(far->m_Drawn, 0);
  EXPECT_EQ(near->m_Drawn, 1);
}

}  // namespace
