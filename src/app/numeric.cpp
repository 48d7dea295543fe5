#include "app/numeric.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "platform/system/paths.h"
#include "platform/system/system.h"

uint8_t g_SpeedSteps[kSpeedStepRows][60];
int32_t g_SpeedStepSums[kSpeedStepRows][61];
int g_Squares[1000];

void BuildSpeedStepTable() {
  std::memset(g_SpeedSteps, 0, sizeof(g_SpeedSteps[0]) * 61);
  for (int v = 1; v <= 60; ++v) {
    // kept on purpose: the double sum lands just above 60.0 for some speeds, which then move
    // one pixel less per second; both machines of a network game build the same table.
    const double step = 60.0 / v;
    double sum = 0.0;
    for (;;) {
      sum += step;
      if (sum > 60.0) break;
      g_SpeedSteps[v][static_cast<int>(sum) - 1] = 1;
    }
  }
  for (int v = 61; v < kSpeedStepRows; ++v)
    for (int t = 0; t < 60; ++t)
      g_SpeedSteps[v][t] = static_cast<uint8_t>(g_SpeedSteps[v - 60][t] + 1);
  for (int v = 0; v < kSpeedStepRows; ++v) {
    g_SpeedStepSums[v][0] = 0;
    for (int t = 0; t < 60; ++t)
      g_SpeedStepSums[v][t + 1] = g_SpeedStepSums[v][t] + g_SpeedSteps[v][t];
  }
}

void BuildSquaresTable() {
  for (int i = 0; i < 1000; ++i) g_Squares[i] = i * i;
}

int ApproxDistance(int x1, int y1, int x2, int y2) {
  const int dx = std::abs(x1 - x2);
  const int dy = std::abs(y1 - y2);
  if (dx > 200 || dy > 200) return 200;
  return static_cast<int>(std::sqrt(static_cast<double>(g_Squares[dx] + g_Squares[dy])));
}

int Distance(int x1, int y1, int x2, int y2) {
  // 64-bit squares: 32-bit ones would overflow for points more than 46,340 pixels apart.
  const int64_t dx = static_cast<int64_t>(x1) - x2;
  const int64_t dy = static_cast<int64_t>(y1) - y2;
  return static_cast<int>(std::sqrt(static_cast<double>(dx * dx + dy * dy)));
}

void StepToward(int& x, int& y, int tx, int ty, int n) {
  if (n <= 0) return;
  int cx = x, cy = y;
  const int dx = tx - cx, dy = ty - cy;
  const int sx = dx < 0 ? -1 : 1, sy = dy < 0 ? -1 : 1;
  const int adx = std::abs(dx), ady = std::abs(dy);
  if (adx > ady) {
    int err = 2 * ady - adx;
    while (cx != tx) {
      cx += sx;
      if (err >= 0) {
        cy += sy;
        err += 2 * (ady - adx);
      } else {
        err += 2 * ady;
      }
      if (--n <= 0) break;
    }
  } else {
    int err = 2 * adx - ady;
    while (cy != ty) {
      cy += sy;
      if (err >= 0) {
        cx += sx;
        err += 2 * (adx - ady);
      } else {
        err += 2 * adx;
      }
      if (--n <= 0) break;
    }
  }
  x = cx;
  y = cy;
}

void StepTowardShort(int& x, int& y, int fx, int fy, int n) {
  if (n < 1 || n > 10) return;
  int wx = fx, wy = fy;
  const int sx = x - fx < 0 ? -1 : 1, sy = y - fy < 0 ? -1 : 1;
  const int adx = std::abs(x - fx), ady = std::abs(y - fy);
  // The walker runs from (fx, fy); counting starts once it passes (x, y) on the major axis.
  bool counting = false;
  if (adx > ady) {
    int err = 2 * ady - adx;
    for (;;) {
      if (wx == x) counting = true;
      wx += sx;
      if (err < 0) {
        err += 2 * ady;
      } else {
        wy += sy;
        err += 2 * (ady - adx);
      }
      if (counting && --n == 0) break;
    }
  } else {
    int err = 2 * adx - ady;
    for (;;) {
      if (wy == y) counting = true;
      wy += sy;
      if (err < 0) {
        err += 2 * adx;
      } else {
        wx += sx;
        err += 2 * (adx - ady);
      }
      if (counting && --n == 0) break;
    }
  }
  x = wx;
  y = wy;
}

uint32_t GetFreeDiskSpaceKB(const char* root) {
  const auto hostPath = platform::ResolvePath(root ? root : "");
  if (!hostPath) return 0;
  uint64_t freeBytes = 0;
  if (!platform::System().GetDiskFreeSpace(hostPath->c_str(), &freeBytes)) return 0;
  const uint64_t kb = freeBytes / 1000;
  // More than the 32-bit result can hold counts as the most it can report, never as a wrap.
  return kb > 0xFFFFFFFFull ? 0xFFFFFFFFu : static_cast<uint32_t>(kb);
}
