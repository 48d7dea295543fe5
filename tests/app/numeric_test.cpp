/*
 * Checks the pixel step table, the two distance functions, the two line steppers and the free disk
 * space query against fixed expected values. The tables are globals, so each test that reads one
 * builds it first and depends on no other test. The distance and line tests run lists of cases and
 * print the inputs of a failing one.
 */
#include "app/numeric.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <set>

#include "platform/system/system_headless.h"

namespace {

// Adds up the 60 entries of row v by value, so an entry of 2 counts twice: row 61 gives 59 + 2 =
// 61.
int Ones(int v) {
  return std::accumulate(g_SpeedSteps[v], g_SpeedSteps[v] + 60, 0);
}

TEST(SpeedStepTest, RowsOneToSixtyKeepTheDoubleSumPattern) {
  BuildSpeedStepTable();
  // The v-th sum lands just above 60.0 for these speeds: one pixel less per second.
  const std::set<int> shortRows = {17, 18, 23, 28, 29, 31, 33, 34, 35, 38, 39, 42,
                                   43, 44, 45, 47, 50, 51, 53, 54, 55, 57, 58, 59};
  // In these rows the last one falls on entry 58.
  const std::set<int> lastOn58 = {7,  9,  11, 13, 14, 19, 21, 22, 25,
                                  26, 27, 36, 37, 41, 46, 49, 52, 56};
  EXPECT_EQ(Ones(0), 0);
  for (int v = 1; v <= 60; ++v) {
    SCOPED_TRACE(v);
    // With no entry above 1, the sum below is also the number of entries that move a pixel.
    for (int t = 0; t < 60; ++t) ASSERT_LE(g_SpeedSteps[v][t], 1);
    const bool isShort = shortRows.count(v) != 0;
    EXPECT_EQ(Ones(v), isShort ? v - 1 : v);
    if (!isShort) {
      const int last = lastOn58.count(v) ? 58 : 59;
      EXPECT_EQ(g_SpeedSteps[v][last], 1);
      // Entry 59 must be 0 as well, or the 1 on entry 58 would not be the last.
      if (last == 58) {
        EXPECT_EQ(g_SpeedSteps[v][59], 0);
      }
    }
  }
  EXPECT_EQ(Ones(1), 1);
  EXPECT_EQ(g_SpeedSteps[1][59], 1);
  EXPECT_EQ(Ones(60), 60);
}

TEST(SpeedStepTest, FasterRowsAddOnePerSixty) {
  BuildSpeedStepTable();
  for (int t = 0; t < 59; ++t) EXPECT_EQ(g_SpeedSteps[61][t], 1) << t;
  EXPECT_EQ(g_SpeedSteps[61][59], 2);
  EXPECT_EQ(Ones(77), 60 + 16);  // inherits row 17's missing pixel
  // 2398 = 39 * 60 + 58, so each entry is 39 more than in row 58.
  for (int t = 0; t < 60; ++t) EXPECT_EQ(g_SpeedSteps[2398][t], 39 + g_SpeedSteps[58][t]) << t;
}

TEST(DistanceTest, ApproxAndExactDistances) {
  BuildSquaresTable();
  EXPECT_EQ(g_Squares[999], 998001);
  struct Case {
    int x1, y1, x2, y2, approx, exact;
  };
  // The approximation gives 200 once either axis differs by more than 200, yet 150,150 still gives
  // 212, so 200 is no upper limit. In the last case the squares add up to 5,000,000,000, which
  // does not fit in 32 bits.
  const Case cases[] = {
      {0, 0, 3, 4, 5, 5},         {10, 10, 7, 6, 5, 5},
      {0, 0, 1, 1, 1, 1},         {0, 0, 201, 0, 200, 201},
      {0, 0, 0, -201, 200, 201},  {0, 0, 200, 0, 200, 200},
      {0, 0, 150, 150, 212, 212}, {5, 5, 5, 5, 0, 0},
      {0, 0, 300, 400, 200, 500}, {0, 0, 50000, 50000, 200, 70710},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ApproxDistance(c.x1, c.y1, c.x2, c.y2), c.approx)
        << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2;
    EXPECT_EQ(Distance(c.x1, c.y1, c.x2, c.y2), c.exact)
        << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2;
  }
}

TEST(LineStepTest, StepTowardWalksTheLine) {
  struct Case {
    int x, y, tx, ty, n, ex, ey;
  };
  const Case cases[] = {
      {0, 0, 3, 3, 10, 3, 3},  // stops at the target
      {0, 0, 3, 3, 2, 2, 2},  {0, 0, 3, 3, 0, 0, 0}, {0, 0, 3, 3, -1, 0, 0},
      {0, 0, 5, 2, 10, 5, 2}, {0, 0, 5, 2, 3, 3, 1},  // x major
      {0, 0, 2, 5, 3, 1, 3},  {5, 5, 0, 5, 2, 3, 5},  // y major, then backwards in x
      {4, 4, 4, 4, 5, 4, 4},
  };
  for (const Case& c : cases) {
    // The stepper writes the new position into its first two arguments, so it gets copies of the
    // constant case.
    int x = c.x, y = c.y;
    StepToward(x, y, c.tx, c.ty, c.n);
    EXPECT_EQ(x, c.ex) << c.tx << "," << c.ty << " n=" << c.n;
    EXPECT_EQ(y, c.ey) << c.tx << "," << c.ty << " n=" << c.n;
  }
}

TEST(LineStepTest, StepTowardShortContinuesBeyondThePoint) {
  struct Case {
    int x, y, fx, fy, n, ex, ey;
  };
  // The point moves away from fx,fy by n along the longer axis: 4,2 with n = 2 becomes 6,3. A step
  // of 10 is carried out in full, while 11 leaves the point where it was.
  const Case cases[] = {
      {5, 0, 0, 0, 2, 7, 0},  {5, 0, 0, 0, 10, 15, 0},
      {5, 0, 0, 0, 11, 5, 0}, {5, 0, 0, 0, 0, 5, 0},
      {4, 2, 0, 0, 2, 6, 3},  // the line keeps its slope
      {0, 4, 0, 0, 1, 0, 5},  {-3, -6, 0, 0, 1, -4, -7},
      {3, 3, 3, 3, 2, 5, 5},  // on the start point: diagonal
  };
  for (const Case& c : cases) {
    int x = c.x, y = c.y;
    StepTowardShort(x, y, c.fx, c.fy, c.n);
    EXPECT_EQ(x, c.ex) << c.x << "," << c.y << " n=" << c.n;
    EXPECT_EQ(y, c.ey) << c.x << "," << c.y << " n=" << c.n;
  }
}

TEST(FreeDiskSpaceTest, CountsThousandsInSixtyFourBits) {
  platform::HeadlessSystem sys;
  sys.freeDiskBytes = 5'000'000'999ull;  // above 4 GB
  // A thousand here is 1000 bytes, not 1024, and the remaining 999 bytes are dropped.
  EXPECT_EQ(GetFreeDiskSpaceKB("\\"), 5'000'000u);
  sys.freeDiskBytes = 5'000'000'000'000'000ull;  // too much for 32 bits: the most it can say
  EXPECT_EQ(GetFreeDiskSpaceKB("\\"), 0xFFFFFFFFu);
  // A failed query reads as no free space.
  sys.diskQueryFails = true;
  EXPECT_EQ(GetFreeDiskSpaceKB("\\"), 0u);
  sys.diskQueryFails = false;
  EXPECT_EQ(GetFreeDiskSpaceKB("c:\\"), 0u);  // there are no drives
}

}  // namespace
