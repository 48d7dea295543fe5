// A small screen for the drawing fuzz targets: the clip size, both masks, the colour tables of
// the pixel format asked for (rebuilt only when it changes) and a pixel buffer whose pitch
// differs from its width.
#pragma once

#include <cstdint>
#include <vector>

#include "display/blitters.h"
#include "display/display.h"
#include "display/sprites.h"

namespace fuzz {

constexpr int kScreenWidth = 64, kScreenHeight = 48, kScreenPitch = kScreenWidth + 5;

inline std::vector<uint16_t>& Screen(bool is565) {
  static std::vector<uint16_t> pixels(kScreenPitch * kScreenHeight);
  static int format = 0;
  const int wanted = is565 ? kPixelFormat565 : kPixelFormat555;
  if (!g_OcclusionMask) AllocateMasks(kScreenWidth, kScreenHeight);
  g_ViewWidth = g_ScreenWidth = kScreenWidth;
  g_ScreenHeight = kScreenHeight;
  g_ViewX = g_ViewY = 0;
  g_PixelFormat = wanted;
  if (format != wanted) {
    BuildColourTables();
    format = wanted;
  }
  return pixels;
}

}  // namespace fuzz
