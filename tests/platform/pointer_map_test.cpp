// The picture's place in the window and the pointer mapped into it.
#include "platform/input/pointer_map.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace platform;

TEST(PointerMapTest, LetterboxKeepsTheShapeAndCentres) {
  struct Case {
    int ww, wh, sw, sh;
    PictureArea want;
  };
  const Case cases[] = {
      {1024, 768, 640, 480, {0, 0, 1024, 768, 640, 480}},      // same shape
      {1280, 1024, 640, 480, {0, 32, 1280, 960, 640, 480}},    // bars above and below
      {1920, 1080, 640, 480, {240, 0, 1440, 1080, 640, 480}},  // bars at the sides
      {1920, 1080, 800, 600, {240, 0, 1440, 1080, 800, 600}},
      {640, 480, 640, 480, {0, 0, 640, 480, 640, 480}},
      {320, 240, 640, 480, {0, 0, 320, 240, 640, 480}},  // smaller than the surface
      {0, 768, 640, 480, {}},
      {1024, 768, 0, 480, {}},
  };
  for (const Case& c : cases) {
    const PictureArea got = LetterboxArea(c.ww, c.wh, c.sw, c.sh);
    EXPECT_EQ(got, c.want) << c.ww << "x" << c.wh << " " << c.sw << "x" << c.sh;
    EXPECT_EQ(got.Valid(), c.want.width > 0);
  }
}

TEST(PointerMapTest, WindowPointsMapIntoTheSurfaceAndReportItsEdges) {
  const PictureArea area = LetterboxArea(1920, 1080, 640, 480);  // x 240..1679, scale 2.25
  struct Case {
    int wx, wy, sx, sy, edgeX, edgeY;
  };
  const Case cases[] = {
      {240, 0, 0, 0, -1, -1},        // the picture's corner
      {100, 500, 0, 222, -1, 0},     // in the left bar
      {-50, -50, 0, 0, -1, -1},      // outside the window
      {242, 2, 0, 0, -1, -1},        // still the first pixel
      {243, 3, 1, 1, 0, 0},          // the second
      {960, 540, 320, 240, 0, 0},    // the middle
      {1679, 1079, 639, 479, 1, 1},  // the last pixel
      {1800, 1079, 639, 479, 1, 1},  // in the right bar
      {1677, 1077, 638, 478, 0, 0},
  };
  for (const Case& c : cases) {
    int sx = -1, sy = -1, ex = 9, ey = 9;
    WindowToSurface(area, c.wx, c.wy, &sx, &sy, &ex, &ey);
    EXPECT_EQ(sx, c.sx) << c.wx << "," << c.wy;
    EXPECT_EQ(sy, c.sy) << c.wx << "," << c.wy;
    EXPECT_EQ(ex, c.edgeX) << c.wx << "," << c.wy;
    EXPECT_EQ(ey, c.edgeY) << c.wx << "," << c.wy;
  }
}

TEST(PointerMapTest, EverySurfacePixelComesBackFromItsWindowPoint) {
  const int windows[][2] = {{640, 480}, {1024, 768}, {1280, 1024}, {1920, 1080}, {1366, 768}};
  const int surfaces[][2] = {{640, 480}, {800, 600}};
  for (const auto& w : windows) {
    for (const auto& s : surfaces) {
      const PictureArea area = LetterboxArea(w[0], w[1], s[0], s[1]);
      if (area.width < s[0]) continue;  // a picture smaller than the surface cannot show each
      for (int x = 0; x < s[0]; ++x) {
        int wx = 0, wy = 0, sx = -1, sy = -1;
        SurfaceToWindow(area, x, std::min(x, s[1] - 1), &wx, &wy);
        WindowToSurface(area, wx, wy, &sx, &sy);
        ASSERT_EQ(sx, x) << w[0] << "x" << w[1] << " " << s[0];
        ASSERT_EQ(sy, std::min(x, s[1] - 1)) << w[0] << "x" << w[1] << " " << s[0];
      }
    }
  }
}

TEST(PointerMapTest, TrackerMotionFollowsThePointerAndPushesAtTheEdges) {
  PointerTracker tracker;
  int dx = 1, dy = 1;
  tracker.Move(500, 500, &dx, &dy);
  EXPECT_EQ(dx, 0);  // no area yet: nothing to map into
  EXPECT_EQ(dy, 0);

  tracker.SetArea(LetterboxArea(1024, 768, 640, 480));  // scale 1.6
  tracker.Home(&dx, &dy);
  EXPECT_LE(dx, -640);
  EXPECT_LE(dy, -480);
  EXPECT_EQ(tracker.CursorX(), 0);

  // The sum of the motion is where the pointer is; an edge adds a push past it.
  struct Step {
    int wx, wy, cx, cy, pushX, pushY;
  };
  const Step steps[] = {
      {512, 384, 320, 240, 0, 0}, {513, 385, 320, 240, 0, 0}, {160, 80, 100, 50, 0, 0},
      {0, 80, 0, 50, -1, 0},      {2000, 80, 639, 50, 1, 0},  {800, 767, 500, 479, 0, 1},
      {160, 80, 100, 50, 0, 0},
  };
  int x = tracker.CursorX(), y = tracker.CursorY();
  for (const Step& s : steps) {
    tracker.Move(s.wx, s.wy, &dx, &dy);
    const int pushX = dx - (s.cx - x), pushY = dy - (s.cy - y);
    EXPECT_EQ(pushX == 0 ? 0 : pushX / std::abs(pushX), s.pushX) << s.wx;
    EXPECT_EQ(pushY == 0 ? 0 : pushY / std::abs(pushY), s.pushY) << s.wx;
    EXPECT_GE(std::abs(pushX), s.pushX ? 640 : 0);
    EXPECT_GE(std::abs(pushY), s.pushY ? 480 : 0);
    EXPECT_EQ(tracker.CursorX(), s.cx);
    EXPECT_EQ(tracker.CursorY(), s.cy);
    x = s.cx;
    y = s.cy;
  }

  // A new picture keeps the cursor's pixel, clamped into a smaller surface.
  tracker.Move(1000, 700, &dx, &dy);
  tracker.SetArea(LetterboxArea(1024, 768, 320, 240));
  EXPECT_EQ(tracker.CursorX(), 319);
  EXPECT_EQ(tracker.CursorY(), 239);
}

}  // namespace
