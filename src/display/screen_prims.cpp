/*
 * Writes 16-bit pixels straight into a caller's buffer: bars, lines, highlights and darkening.
 * Both status bars turn a value and its maximum into a width and a colour band and leave the box
 * to DrawBar; both line functions share one stepping routine and differ only in what they plot.
 * Colours follow g_PixelFormat and some darkening goes through lookup tables built for that
 * format, so BuildColourTables must have run after the format was set.
 */
#include "display/screen_prims.h"

#include <cstdlib>

#include "display/blitters.h"
#include "display/pixel_ops.h"
#include "display/sprites.h"

namespace {

inline bool Inside(int x, int y, int right) {
  return x >= 0 && x < right && y >= 0 && y < g_ScreenHeight;
}

// Clips at g_ViewWidth, while the line functions below clip at g_ScreenWidth, so bars cannot spill
// into columns right of the view.
inline void Put(int x, int y, uint16_t c, int pitch, uint16_t* pixels) {
  if (Inside(x, y, g_ViewWidth)) pixels[static_cast<ptrdiff_t>(y) * pitch + x] = c;
}

// A bar of border rows and fill rows: W + 2 border pixels on the first and last row, on the
// rows between a border pixel at each end, `filled` pixels of the row's fill colour, then the
// empty colour up to W.
void DrawBar(int x0, int y0, int w, int filled, const uint16_t* fills, int fillRows,
             uint16_t border, uint16_t empty, int pitch, uint16_t* pixels) {
  for (int i = 0; i < w + 2; ++i) {
    Put(x0 + i, y0, border, pitch, pixels);
    Put(x0 + i, y0 + fillRows + 1, border, pitch, pixels);
  }
  // The row loop needs no clamp on `filled`: above w the whole row takes the fill colour, at 0 or
  // below it is all empty.
  for (int r = 1; r <= fillRows; ++r) {
    const int y = y0 + r;
    Put(x0, y, border, pitch, pixels);
    Put(x0 + w + 1, y, border, pitch, pixels);
    for (int i = 0; i < w; ++i)
      Put(x0 + 1 + i, y, i < filled ? fills[r - 1] : empty, pitch, pixels);
  }
}

// 0: more than half, 1: more than a quarter, 2: the rest.
int RatioBand(int maximum, int value) {
  // Exact halves and quarters fall to the lower band: of 100, 51 gives 0, 50 and 26 give 1, 25
  // gives 2.
  if (value > maximum / 2) return 0;
  if (value > maximum / 4) return 1;
  return 2;
}

// Steps along the longer axis and moves the other one whenever the error reaches 0. The start
// point is not plotted and the end point is, so (0,0) to (4,2) plots (1,1), (2,1), (3,2), (4,2),
// and a line of zero length plots nothing.
template <bool k565, class Plot>
void Bresenham(int x0, int y0, int x1, int y1, Plot plot) {
  const int dx = std::abs(x1 - x0), dy = std::abs(y1 - y0);
  // Equal coordinates give a step of -1, which is never taken: with no distance on that axis the
  // error stays negative.
  const int stepX = x1 > x0 ? 1 : -1, stepY = y1 > y0 ? 1 : -1;
  int x = x0, y = y0;
  if (dy >= dx) {
    int error = 2 * dx - dy;
    for (int i = 0; i < dy; ++i) {
      if (error >= 0) {
        x += stepX;
        error += 2 * (dx - dy);
      } else {
        error += 2 * dx;
      }
      y += stepY;
      plot(x, y);
    }
  } else {
    int error = 2 * dy - dx;
    for (int i = 0; i < dx; ++i) {
      if (error >= 0) {
        y += stepY;
        error += 2 * (dy - dx);
      } else {
        error += 2 * dy;
      }
      x += stepX;
      plot(x, y);
    }
  }
}

uint16_t AddInFormat(uint16_t a, uint16_t b) {
  return g_PixelFormat == kPixelFormat565 ? AddColour565(a, b) : AddColour555(a, b);
}

}  // namespace

// Drops the low bits of each channel: 255, 165, 150 becomes 31, 41, 18 in 565, or 0xFD32. Channels
// must lie in 0 to 255, as a larger one would spill into its neighbour's bits.
uint16_t PackColour(int red, int green, int blue) {
  if (g_PixelFormat == kPixelFormat565)
    return static_cast<uint16_t>(((red >> 3) << 11) | ((green >> 2) << 5) | (blue >> 3));
  return static_cast<uint16_t>(((red >> 3) << 10) | ((green >> 3) << 5) | (blue >> 3));
}

void DrawStatusBar(int maximum, int value, int scale, int x, int y, int pitch, uint16_t* pixels,
                   int) {
  static const int kFills[3][3][3] = {{{210, 253, 158}, {100, 150, 70}, {55, 100, 30}},
                                      {{255, 240, 160}, {180, 176, 30}, {125, 110, 0}},
                                      {{255, 165, 150}, {195, 70, 15}, {130, 15, 0}}};
  // One pixel stands for `scale` units, so scale must not be 0. Maximum 200 at scale 10 gives w =
  // 20 and a box from x - 11 to x + 10 before the view offset is taken off.
  const int w = maximum / scale;
  const int band = RatioBand(maximum, value);
  uint16_t fills[3];
  for (int r = 0; r < 3; ++r)
    fills[r] = PackColour(kFills[band][r][0], kFills[band][r][1], kFills[band][r][2]);
  DrawBar(x - w / 2 - g_ViewX - 1, y - g_ViewY, w, value / scale, fills, 3, 0x0001, 0x0066, pitch,
          pixels);
}

// Surrounds the box of DrawStatusBar with a small margin and must change along with it. The size
// hangs on maximum and scale alone, so the rectangle stays the same while the value changes.
void GetStatusBarRect(RECT* out, int maximum, int, int scale, int x, int y) {
  const int w = maximum / scale;
  out->left = x - w / 2 - g_ViewX - 2;
  out->top = y - g_ViewY - 2;
  out->right = x + w / 2 - g_ViewX + 3;
  out->bottom = y - g_ViewY + 5;
}

void DrawThinStatusBar(int maximum, int value, int scale, int x, int y, int pitch, uint16_t* pixels,
                       int type) {
  const bool is565 = g_PixelFormat == kPixelFormat565;
  uint16_t fill;
  // Type 1 colours the bar by its ratio band, type 2 has one fixed colour, and other types draw
  // nothing.
  if (type == 1) {
    static const uint16_t kByBand[3][2] = {{0x07E0, 0x03E0}, {0xFFE0, 0x7FE0}, {0xF800, 0x7C00}};
    fill = kByBand[RatioBand(maximum, value)][is565 ? 0 : 1];
  } else if (type == 2) {
    fill = is565 ? 0x64BF : 0x325F;
  } else {
    return;
  }
  const int w = maximum / scale;
  // The darkening table is indexed by a pixel in the display's format, which is why the fill is
  // chosen per format first.
  const uint16_t fills[2] = {g_Darken12Table[fill], g_Darken12Table[fill]};
  DrawBar(x - w / 2 - g_ViewX, y - g_ViewY, w, value / scale, fills, 2, 0x0001,
          g_Darken12Table[0x0066], pitch, pixels);
}

// Style 0 draws the first `length` columns, any other style the rest of a 33-column bar: with
// length 20 they cover columns 0 to 19 and 20 to 32. Nothing is clipped here, so the caller keeps
// the columns and all four rows inside the buffer.
void DrawPanelBar(int x, int y, int length, int pitch, uint16_t* pixels, uint8_t style) {
  static const uint16_t kColours[2][4][2] = {
      {{0xD7F4, 0x6BF4}, {0x960C, 0x4B0C}, {0x6467, 0x3227}, {0x3AE3, 0x1D63}},
      {{0xA534, 0x5294}, {0x632C, 0x318C}, {0x528A, 0x294A}, {0x39C7, 0x1CE7}}};
  const int format = g_PixelFormat == kPixelFormat565 ? 0 : 1;
  int from, to;  // columns from .. to - 1
  if (style == 0) {
    from = x;
    to = x + length;
  } else {
    from = x + length;
    to = x + 33;
  }
  if (from >= to) return;
  const int s = style == 0 ? 0 : 1;
  for (int r = 0; r < 4; ++r) {
    uint16_t* row = pixels + static_cast<ptrdiff_t>(y + r) * pitch;
    for (int c = from; c < to; ++c) row[c] = kColours[s][r][format];
  }
}

void DrawLine(int x0, int y0, int x1, int y1, uint16_t colour, int pitch, uint16_t* pixels) {
  Bresenham<true>(x0, y0, x1, y1, [&](int x, int y) {
    if (Inside(x, y, g_ScreenWidth)) pixels[static_cast<ptrdiff_t>(y) * pitch + x] = colour;
  });
}

// Since the start point is left out, joined segments add their colour only once at a shared joint.
void DrawLineAdditive(int x0, int y0, int x1, int y1, uint16_t colour, int pitch,
                      uint16_t* pixels) {
  Bresenham<true>(x0, y0, x1, y1, [&](int x, int y) {
    if (!Inside(x, y, g_ScreenWidth)) return;
    uint16_t& d = pixels[static_cast<ptrdiff_t>(y) * pitch + x];
    d = AddInFormat(d, colour);
  });
}

void DrawHLineHighlight(int x, int y, int length, int pitch, uint16_t* pixels) {
  // The part left of the screen is cut from the length too, so the right end stays put: x = -5
  // with length 20 becomes 0 with length 15.
  if (x < 0) {
    length += x;
    x = 0;
  }
  if (y < 0 || y >= g_ScreenHeight || x >= g_ScreenWidth || length <= 0) return;
  const uint16_t grey = g_PixelFormat == kPixelFormat565 ? 0x8410 : 0x4210;
  uint16_t* row = pixels + static_cast<ptrdiff_t>(y) * pitch;
  for (int c = x; c < x + length && c < g_ScreenWidth; ++c) row[c] = AddInFormat(row[c], grey);
}

void DrawVLineHighlight(int x, int y, int length, int pitch, uint16_t* pixels) {
  if (y < 0) {
    length += y;
    y = 0;
  }
  if (x < 0 || x >= g_ScreenWidth || y >= g_ScreenHeight || length <= 0) return;
  const uint16_t grey = g_PixelFormat == kPixelFormat565 ? 0x8410 : 0x4210;
  for (int r = y; r < y + length && r < g_ScreenHeight; ++r) {
    uint16_t& d = pixels[static_cast<ptrdiff_t>(r) * pitch + x];
    d = AddInFormat(d, grey);
  }
}

void DimScreen(int pitch, uint16_t* pixels) {
  const bool is565 = g_PixelFormat == kPixelFormat565;
  // Works on row pairs: the upper row keeps its red and loses most green and blue (565 white
  // 0xFFFF becomes 0xF8E7), the lower turns black.
  for (int pair = 0; pair < g_ScreenHeight / 2; ++pair) {
    uint16_t* first = pixels + static_cast<ptrdiff_t>(2 * pair) * pitch;
    uint16_t* second = first + pitch;
    for (int c = 0; c < g_ScreenWidth; ++c) {
      const uint16_t v = first[c];
      if (is565) {
        const int g = (v >> 5) & 63, b = v & 31;
        first[c] = static_cast<uint16_t>((v & 0xF800) | ((g >> 3) << 5) | (b >> 2));
      } else {
        const int g = (v >> 5) & 31, b = v & 31;
        first[c] = static_cast<uint16_t>((v & 0x7C00) | ((g >> 2) << 5) | (b >> 2));
      }
      second[c] = 0;
    }
  }
}

// Blackens the even rows and leaves the odd ones as they are.
void ScanlineBlack(int pitch, uint16_t* pixels) {
  for (int r = 0; r < g_ScreenHeight; r += 2) {
    uint16_t* row = pixels + static_cast<ptrdiff_t>(r) * pitch;
    for (int c = 0; c < g_ScreenWidth; ++c) row[c] = 0;
  }
}

void DarkenRect(int left, int top, int right, int bottom, int pitch, uint16_t* pixels,
                uint8_t offsetCopy) {
  // The size can come from a text of the network peer: held inside the screen.
  if (left < 0) left = 0;
  if (top < 0) top = 0;
  if (right > g_ScreenWidth) right = g_ScreenWidth;
  if (bottom > g_ScreenHeight) bottom = g_ScreenHeight;
  for (int y = top; y < bottom; ++y) {
    uint16_t* row = pixels + static_cast<ptrdiff_t>(y) * pitch;
    if (!offsetCopy) {
      for (int x = left; x < right; ++x) row[x] = g_Darken6Table[row[x]];
      continue;
    }
    // The neighbourhood 4 columns right and 4 rows down, kept on the screen at its edges.
    const int sy = y + 4 < g_ScreenHeight ? y + 4 : g_ScreenHeight - 1;
    const uint16_t* source = pixels + static_cast<ptrdiff_t>(sy) * pitch;
    for (int x = left; x < right; ++x) {
      const int sx = x + 4 < g_ScreenWidth ? x + 4 : g_ScreenWidth - 1;
      row[x] = g_Darken4Table[source[sx]];
    }
  }
}
