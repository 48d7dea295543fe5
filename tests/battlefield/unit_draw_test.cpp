/*
 * Checks clicking, rubber-band selection and the health bar by placing units at known pixels and
 * probing the edges of their boxes. The selection byte of each player links these parts: the band
 * sets or clears it, and the bar is drawn only while it is set. Drawing goes into a plain pixel
 * buffer that is searched for nonzero values.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "display/display.h"
#include "unit_fixture.h"

namespace {

using SelectionTest = UnitTest;

// The tank's box spans 84 to 116 across and 184 to 214 down. A hit must lie strictly inside, so 85
// to 115 and 185 to 213 count.
TEST_F(SelectionTest, HitTestExcludesBothEdgesOfTheBox) {
  CUnit* tank = Make(kKindLightPanzer, 3, 6);
  tank->m_X = 100;
  tank->m_Y = 200;
  struct Case {
    uint32_t x, y;
    bool hit;
  } cases[] = {{84, 200, false},  {85, 200, true},  {115, 200, true}, {116, 200, false},
               {100, 184, false}, {100, 185, true}, {100, 213, true}, {100, 214, false}};
  for (const Case& c : cases) EXPECT_EQ(tank->HitTest(c.x, c.y), c.hit) << c.x << "," << c.y;
  // the Advancer is hit 64 px above its position
  CUnit* advancer = Make(kKindAdvancer, 3, 6);
  advancer->m_X = 100;
  advancer->m_Y = 200;
  EXPECT_FALSE(advancer->HitTest(100, 200));
  EXPECT_TRUE(advancer->HitTest(100, 136));
  EXPECT_FALSE(advancer->HitTest(100, 120));
  // wrecks and gun tops cannot be clicked
  tank->m_Dying = 1;
  EXPECT_FALSE(tank->HitTest(100, 200));
  CUnit* gunTop = Make(kKindTopSentryG10, 3, 6);
  gunTop->m_X = 100;
  gunTop->m_Y = 200;
  EXPECT_FALSE(gunTop->HitTest(100, 200));
}

// The third is a whole number on both axes, 32 / 3 = 10 pixels and 30 / 3 = 10 rows, so an overlap
// of 9 on either axis is too little.
TEST_F(SelectionTest, RubberBandNeedsAThirdOfTheBoxOnEachAxis) {
  CUnit* tank = Make(kKindLightPanzer, 3, 6);
  tank->m_X = 100;  // box 84..116 x 184..214
  tank->m_Y = 200;
  struct Case {
    int x1, y1, x2, y2;
    bool additive, before, taken, after;
  } cases[] = {
      {106, 0, 300, 500, false, false, true, true},    // 10 of 32 px
      {300, 500, 106, 0, false, false, true, true},    // corners in any order
      {107, 0, 300, 500, false, true, false, false},   // 9 px: cleared
      {107, 0, 300, 500, true, true, false, true},     // additive keeps it
      {0, 204, 300, 500, false, false, true, true},    // 10 of 30 rows
      {0, 205, 300, 500, false, false, false, false},  // 9 rows
      {200, 0, 300, 500, false, true, false, false},   // apart
  };
  for (const Case& c : cases) {
    tank->m_Selected[1] = c.before;
    EXPECT_EQ(tank->IsInRect(c.x1, c.y1, c.x2, c.y2, 1, c.additive), c.taken)
        << c.x1 << "," << c.y1;
    EXPECT_EQ(tank->m_Selected[1], c.after) << c.x1 << "," << c.y1;
    // The band belongs to player 1, so player 0's byte must not change.
    EXPECT_EQ(tank->m_Selected[0], 0);
  }
  // flying units keep their byte, gun tops lose it
  CUnit* advancer = Make(kKindAdvancer, 3, 6);
  advancer->m_Selected[1] = 1;
  EXPECT_FALSE(advancer->IsInRect(0, 0, 4000, 4000, 1, false));
  EXPECT_EQ(advancer->m_Selected[1], 1);
  CUnit* gunTop = Make(kKindTopSentryA20, 3, 6);
  gunTop->m_Selected[1] = 1;
  EXPECT_FALSE(gunTop->IsInRect(0, 0, 4000, 4000, 1, true));
  EXPECT_EQ(gunTop->m_Selected[1], 0);
}

TEST_F(SelectionTest, HealthBarOfASelectedAdvancerBobsAboveIt) {
  const int w = 640, h = 480;
  g_ScreenWidth = g_ViewWidth = w;
  g_ScreenHeight = h;
  g_ViewX = g_ViewY = 0;
  CUnit* advancer = Make(kKindAdvancer, 3, 6);
  advancer->m_X = 100;
  advancer->m_Y = 200;
  advancer->m_HitPoints = 400;
  struct Case {
    // The resting row is 200 - 23 - 64 = 113, and phases 0, 12 and 21 shift it by -6, 0 and +6.
    int phase, top;  // first row of the bar: 200 - 23 - 64 + bob
  } cases[] = {{0, 107}, {12, 113}, {21, 119}};
  for (const Case& c : cases) {
    std::vector<uint16_t> pixels(static_cast<size_t>(w) * h, 0);
    advancer->m_HoverPhase = c.phase;
    advancer->m_Selected[0] = 0;
    advancer->DrawHealthBar(w, pixels.data());
    EXPECT_EQ(std::count(pixels.begin(), pixels.end(), 0), w * h) << "not selected";
    advancer->m_Selected[0] = 1;
    advancer->DrawHealthBar(w, pixels.data());
    // Column 100 is the Advancer's own x, so the first and last coloured rows there give the bar's
    // height of five rows.
    int first = -1, last = -1;
    for (int y = 0; y < h; ++y)
      if (pixels[static_cast<size_t>(y) * w + 100] != 0) {
        if (first < 0) first = y;
        last = y;
      }
    EXPECT_EQ(first, c.top) << c.phase;
    EXPECT_EQ(last, c.top + 4) << c.phase;
  }
  // a wreck shows no bar
  std::vector<uint16_t> pixels(static_cast<size_t>(w) * h, 0);
  advancer->m_Dying = 1;
  advancer->DrawHealthBar(w, pixels.data());
  EXPECT_EQ(std::count(pixels.begin(), pixels.end(), 0), w * h);
}

}  // namespace
