// The blitters as they were before the run walk was vectorised: a library memcpy per opaque
// run and the per-pixel members one pixel at a time, with the colour tables. The benchmark
// times them in the same run as the game's, on the same scenes, as the reference of its
// speed_vs_old counters.
#include "reference_blitters.h"

#include <cstring>

#include "display/blitters.h"
#include "display/pixel_ops.h"
#include "display/sprites.h"

namespace reference_blitters {

namespace {

// Columns left .. right - 1 and rows top .. bottom - 1 may be written.
struct Clip {
  int left, top, right, bottom;
};

Clip ScreenClip() {
  return Clip{0, 0, g_ViewWidth, g_ScreenHeight};
}

// Walks the rows of a frame whose top-left lies at (sx, sy). op(row, col, src, n) receives
// each visible piece of an opaque run: n pixels from screen column col of screen row row, src
// pointing at the first of its pixel words (colour frames). With kTest the runs are cut to the
// clip columns; without it the frame lies wholly between them. False on a bad run type.
template <bool kColour, bool kTest, class Op>
bool WalkRows(const SpriteFrame* f, int sx, int sy, const Clip& c, Op& op) {
  const int h = FrameHeight(f);
  int firstRow = 0, row = sy;
  if (sy < c.top) {
    firstRow = c.top - sy;
    row = c.top;
  }
  int rows = h - firstRow;
  if (row + rows > c.bottom) rows = c.bottom - row;
  if (rows <= 0) return true;
  const uint8_t* p = FrameRow(f, firstRow);
  for (int r = 0; r < rows; ++r, ++row) {
    const int runs = ReadU16(p);
    int type = ReadU16(p + 2);
    p += 4;
    int col = sx;
    for (int i = 0; i < runs; ++i, type ^= 1) {
      if (type > 1) return false;
      if (type == 0) {
        col += ReadU16(p);
        p += 2;
        continue;
      }
      const int n = static_cast<int16_t>(ReadU16(p));
      p += 2;
      if (n <= 0) continue;
      if constexpr (kTest) {
        int a = col, b = col + n;
        const uint8_t* s = p;
        if (a < c.left) {
          if constexpr (kColour) s += 2 * (c.left - a);
          a = c.left;
        }
        if (b > c.right) b = c.right;
        if (b > a) op(row, a, s, b - a);
      } else {
        op(row, col, p, n);
      }
      col += n;
      if constexpr (kColour) p += 2 * n;
    }
  }
  return true;
}

// The common walk: rejects a frame wholly outside, picks the tested or the untested path.
template <bool kColour, class Op>
bool WalkAt(const SpriteFrame* f, int sx, int sy, const Clip& c, Op&& op) {
  if (!f) return false;
  const int w = FrameWidth(f), h = FrameHeight(f);
  if (sx + w < c.left || sx > c.right || sy + h < c.top || sy > c.bottom) return false;
  if (sx < c.left || sx + w > c.right) return WalkRows<kColour, true>(f, sx, sy, c, op);
  return WalkRows<kColour, false>(f, sx, sy, c, op);
}

// World drawing: the frame's hot spot at world point (x, y).
template <bool kColour, class Op>
bool Walk(const SpriteFrame* f, int x, int y, Op&& op) {
  if (!f) return false;
  return WalkAt<kColour>(f, x - FrameHotX(f) - g_ViewX, y - FrameHotY(f) - g_ViewY, ScreenClip(),
                         op);
}

inline uint16_t Src(const uint8_t* s, int i) {
  return ReadU16(s + 2 * i);
}
inline const uint8_t* MaskAt(const uint8_t* mask, int row, int col) {
  return mask + static_cast<size_t>(row) * static_cast<size_t>(g_MaskRowLength) + col;
}

// A member that combines each source pixel with its destination pixel.
template <bool kColour, bool kMasked, class Fn>
void Combine(int x, int y, const SpriteFrame* f, int pitch, uint16_t* pixels, Fn fn) {
  const uint8_t level = g_OcclusionLevel;
  Walk<kColour>(f, x, y, [&](int row, int col, const uint8_t* s, int n) {
    uint16_t* d = pixels + static_cast<ptrdiff_t>(row) * pitch + col;
    if constexpr (kMasked) {
      const uint8_t* m = MaskAt(g_OcclusionMask, row, col);
      for (int i = 0; i < n; ++i)
        if (m[i] < level) d[i] = fn(d[i], kColour ? Src(s, i) : 0);
    } else {
      for (int i = 0; i < n; ++i) d[i] = fn(d[i], kColour ? Src(s, i) : 0);
    }
  });
}

// Picks the member's code for the display's pixel format.
template <bool kColour, bool kMasked, template <bool> class Fn>
void CombineInFormat(int x, int y, const SpriteFrame* f, int pitch, uint16_t* pixels) {
  if (g_PixelFormat == kPixelFormat565)
    Combine<kColour, kMasked>(x, y, f, pitch, pixels, Fn<true>{});
  else
    Combine<kColour, kMasked>(x, y, f, pitch, pixels, Fn<false>{});
}

template <bool k565>
struct AddOp {
  uint16_t operator()(uint16_t d, uint16_t s) const { return pixel::AddSat<k565>(d, s); }
};
template <bool k565>
struct HalfAddOp {
  uint16_t operator()(uint16_t d, uint16_t s) const {
    return pixel::AddSat<k565>(d, pixel::Half<k565>(s));
  }
};
template <bool k565>
struct SubQuarterOp {
  uint16_t operator()(uint16_t d, uint16_t s) const {
    return pixel::SubFloor<k565>(d, pixel::Quarter<k565>(s));
  }
};
template <bool k565>
struct SubHalfOp {
  uint16_t operator()(uint16_t d, uint16_t s) const {
    return pixel::SubFloor<k565>(d, pixel::Half<k565>(s));
  }
};
template <bool k565>
struct Blend50Op {
  uint16_t operator()(uint16_t d, uint16_t s) const {
    if constexpr (k565) return pixel::Average<true>(d, s);
    return pixel::Average<false>(g_Darken6Table[d], s);
  }
};

template <bool k565>
void GlyphAdd(int x, int y, const SpriteFrame* f, uint16_t colour, int pitch, uint16_t* pixels) {
  Walk<false>(f, x, y, [&](int row, int col, const uint8_t*, int n) {
    uint16_t* d = pixels + static_cast<ptrdiff_t>(row) * pitch + col;
    for (int i = 0; i < n; ++i) d[i] = pixel::AddSat<k565>(d[i], colour);
  });
}

}  // namespace

void DrawSprite(int x, int y, uint8_t mask, const SpriteFrame* f, int pitch, uint16_t* pixels) {
  if (mask) {
    Combine<true, true>(x, y, f, pitch, pixels, [](uint16_t, uint16_t s) { return s; });
    return;
  }
  Walk<true>(f, x, y, [&](int row, int col, const uint8_t* s, int n) {
    std::memcpy(pixels + static_cast<ptrdiff_t>(row) * pitch + col, s, static_cast<size_t>(n) * 2);
  });
}

void DrawSpriteAdditive(int x, int y, uint8_t, const SpriteFrame* f, int pitch, uint16_t* pixels) {
  CombineInFormat<true, false, AddOp>(x, y, f, pitch, pixels);
}

void DrawSpriteAdditiveMasked(int x, int y, uint8_t, const SpriteFrame* f, int pitch,
                              uint16_t* pixels) {
  CombineInFormat<true, true, AddOp>(x, y, f, pitch, pixels);
}

void DrawSpriteHalfAdd(int x, int y, uint8_t, const SpriteFrame* f, int pitch, uint16_t* pixels) {
  CombineInFormat<true, false, HalfAddOp>(x, y, f, pitch, pixels);
}

void DrawSpriteSubtractQuarter(int x, int y, uint8_t mask, const SpriteFrame* f, int pitch,
                               uint16_t* pixels) {
  if (mask)
    CombineInFormat<true, true, SubQuarterOp>(x, y, f, pitch, pixels);
  else
    CombineInFormat<true, false, SubQuarterOp>(x, y, f, pitch, pixels);
}

void DrawSpriteSubtractHalf(int x, int y, uint8_t, const SpriteFrame* f, int pitch,
                            uint16_t* pixels) {
  CombineInFormat<true, false, SubHalfOp>(x, y, f, pitch, pixels);
}

void DrawSpriteBlend50(int x, int y, const SpriteFrame* f, int pitch, uint16_t* pixels) {
  CombineInFormat<true, false, Blend50Op>(x, y, f, pitch, pixels);
}

void DrawSpriteShaded(int x, int y, uint8_t, const SpriteFrame* f, int pitch, uint16_t* pixels) {
  const uint8_t occlusion = g_OcclusionLevel, shade = g_ShadeLevel;
  Walk<true>(f, x, y, [&](int row, int col, const uint8_t* s, int n) {
    uint16_t* d = pixels + static_cast<ptrdiff_t>(row) * pitch + col;
    const uint8_t* mo = MaskAt(g_OcclusionMask, row, col);
    const uint8_t* ms = MaskAt(g_ShadeMask, row, col);
    for (int i = 0; i < n; ++i) {
      if (mo[i] >= occlusion) continue;
      const uint16_t v = Src(s, i);
      d[i] = ms[i] < shade ? v : g_Darken12Table[v];
    }
  });
}

namespace {

template <bool k565>
void AdditiveDouble(int x, int y, const SpriteFrame* f, int pitch, uint16_t* pixels) {
  const int w = FrameWidth(f), h = FrameHeight(f);
  const int sx = x - 2 * FrameHotX(f) - g_ViewX, sy = y - 2 * FrameHotY(f) - g_ViewY;
  const int right = g_ViewWidth, bottom = g_ScreenHeight;
  if (sx + 2 * w < 0 || sx > right || sy + 2 * h < 0 || sy > bottom) return;
  const bool test = sx < 0 || sx + 2 * w > right;
  const int cut = sy < 0 ? -sy : 0;
  const int firstRow = sy < 0 ? 0 : sy;
  int rows = 2 * h - cut;
  if (firstRow + rows > bottom) rows = bottom - firstRow;
  // Cutting k rows skips k / 2 source rows; the pairs start afresh at the first drawn row.
  for (int j = 0; j < rows; ++j) {
    const uint8_t* p = FrameRow(f, cut / 2 + j / 2);
    uint16_t* d = pixels + static_cast<ptrdiff_t>(firstRow + j) * pitch;
    const int runs = ReadU16(p);
    int type = ReadU16(p + 2);
    p += 4;
    int col = sx;
    for (int i = 0; i < runs; ++i, type ^= 1) {
      if (type > 1) return;
      if (type == 0) {
        col += 2 * ReadU16(p);
        p += 2;
        continue;
      }
      const int n = static_cast<int16_t>(ReadU16(p));
      p += 2;
      for (int k = 0; k < n; ++k, col += 2) {
        const uint16_t s = Src(p, k);
        if (!test || static_cast<unsigned>(col) < static_cast<unsigned>(right))
          d[col] = pixel::AddSat<k565>(d[col], s);
        if (!test || static_cast<unsigned>(col + 1) < static_cast<unsigned>(right))
          d[col + 1] = pixel::AddSat<k565>(d[col + 1], s);
      }
      if (n > 0) p += 2 * n;
    }
  }
}

}  // namespace

void DrawSpriteAdditiveDouble(int x, int y, uint8_t, const SpriteFrame* f, int pitch,
                              uint16_t* pixels) {
  if (!f) return;
  if (g_PixelFormat == kPixelFormat565)
    AdditiveDouble<true>(x, y, f, pitch, pixels);
  else
    AdditiveDouble<false>(x, y, f, pitch, pixels);
}

void DrawShadow(int x, int y, const SpriteFrame* f, int pitch, uint16_t* pixels,
                uint8_t hasPixels) {
  auto darken = [](uint16_t d, uint16_t) { return g_Darken6Table[d]; };
  if (hasPixels)
    Combine<true, false>(x, y, f, pitch, pixels, darken);
  else
    Combine<false, false>(x, y, f, pitch, pixels, darken);
}

void DrawShadowMasked(int x, int y, const SpriteFrame* f, int pitch, uint16_t* pixels) {
  Combine<false, true>(x, y, f, pitch, pixels,
                       [](uint16_t d, uint16_t) { return g_Darken6Table[d]; });
}

void DrawHeatHaze(int x, int y, const SpriteFrame* f, int pitch, uint16_t* pixels) {
  const int lastCol = g_ViewWidth - 1, lastRow = g_ScreenHeight - 1;
  Walk<true>(f, x, y, [&](int row, int col, const uint8_t*, int n) {
    const int sampleRow = row + 3 > lastRow ? lastRow : row + 3;
    const uint16_t* sample = pixels + static_cast<ptrdiff_t>(sampleRow) * pitch;
    uint16_t* d = pixels + static_cast<ptrdiff_t>(row) * pitch;
    for (int c = col; c < col + n; ++c) {
      const int sc = c + 2 > lastCol ? lastCol : c + 2;
      d[c] = g_BrightenTable[sample[sc]];
    }
  });
}

void DrawGlyphAdd(int x, int y, const SpriteFrame* f, uint16_t colour, int pitch,
                  uint16_t* pixels) {
  if (g_PixelFormat == kPixelFormat565)
    GlyphAdd<true>(x, y, f, colour, pitch, pixels);
  else
    GlyphAdd<false>(x, y, f, colour, pitch, pixels);
}

}  // namespace reference_blitters
