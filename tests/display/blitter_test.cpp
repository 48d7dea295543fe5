/*
 * Draws sprites with the game's blitters and again with a slow per-pixel reference, then compares
 * the two whole buffers, so a stray write fails as surely as a wrong colour. Routines() pairs each
 * draw call with its reference, and the sweeps run that table over positions at and beyond the
 * screen edges. The blitters take format, view origin, masks and levels from globals, which SetUp
 * resets before each test and the references read too. Further tests cover double size, int
 * limits, rectangle clipping, mask stamping and fixed colour values, each in both pixel formats.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "display/blitters.h"
#include "display/sprites.h"
#include "mkdata/sprite_writer.h"

namespace {

// Pixel rows are 47 apart while mask rows are 40 apart, so code that mixes up the two strides
// drifts by 7 per row. The 7 extra columns are compared too and must stay as filled.
constexpr int kW = 40, kH = 30, kPitch = kW + 7;  // the pitch differs from the width

// Channels taken apart and put together again, independently of the game's code.
struct Rgb {
  // Plain ints, so a channel may go below 0 or above its maximum between Split and Pack.
  int r, g, b;
};
// Green has 6 bits in 565 and 5 in 555. In 555 the top bit is dropped, so a value that passes
// through Split and Pack loses it, while a plain copy keeps it.
Rgb Split(int v, bool is565) {
  if (is565) return {v >> 11, (v >> 5) & 63, v & 31};
  return {(v >> 10) & 31, (v >> 5) & 31, v & 31};
}
uint16_t Pack(Rgb c, bool is565) {
  const int gMax = is565 ? 63 : 31;
  // Out-of-range channels saturate instead of wrapping: 20 + 15 = 35 becomes 31, and 3 - 6 becomes
  // 0. Without this a sum would spill into the neighbouring channel.
  auto cl = [](int v, int max) { return v < 0 ? 0 : v > max ? max : v; };
  c = {cl(c.r, 31), cl(c.g, gMax), cl(c.b, 31)};
  return static_cast<uint16_t>(is565 ? (c.r << 11) | (c.g << 5) | c.b
                                     : (c.r << 10) | (c.g << 5) | c.b);
}
// Calls f once per channel, with the destination's value first and the source's second; the order
// matters for the subtracting references.
uint16_t Per(int d, int s, bool is565, const std::function<int(int, int)>& f) {
  const Rgb a = Split(d, is565), b = Split(s, is565);
  return Pack({f(a.r, b.r), f(a.g, b.g), f(a.b, b.b)}, is565);
}

// A 9 x 6 picture with holes, rows that end early and a fully transparent row.
int Picture(int x, int y) {
  // The frames are built from this function and the reference asks it again, so it must depend on
  // x and y alone. The second test makes holes at x = 0 and 5 in row 0; in row 1 the hole is at x
  // = 1 and the third test ends the row after x = 5.
  if (y == 3) return mkdata::kTransparent;
  if ((x * 7 + y * 3) % 5 == 0) return mkdata::kTransparent;
  if (y == 1 && x > 5) return mkdata::kTransparent;
  return static_cast<int>((x * 7919u + y * 104729u + 12345u) & 0xFFFF);
}
constexpr int kFw = 9, kFh = 6, kHotX = 2, kHotY = 1;

struct Canvas {
  // Four spare rows follow the screen. Fill leaves them at 0 and the comparison includes them, so
  // writing a little past the bottom is caught.
  std::vector<uint16_t> pixels = std::vector<uint16_t>(kPitch * kH + kPitch * 4);
  std::vector<uint8_t> occlusion, shade;
};

// The background varies with position, so a pixel taken from or put in the wrong place shows. The
// global masks are rewritten with the same values on each call, so it doesn't matter which canvas
// was filled last, and changes a draw made to them are undone.
void Fill(Canvas& c) {
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kPitch; ++x)
      c.pixels[y * kPitch + x] = static_cast<uint16_t>((x * 40503u + y * 9973u) & 0xFFFF);
  for (int i = 0; i < kW * kH; ++i) {
    // With g_OcclusionLevel at 3, the values 3 and 4 cover a pixel, two in every five. Shade
    // values run from 0 to 3, and with g_ShadeLevel at 2 half the pixels are shaded.
    g_OcclusionMask[i] = static_cast<uint8_t>((i * 7) % 5);  // levels 0..4
    g_ShadeMask[i] = static_cast<uint8_t>((i * 3) % 4);
  }
}

class BlitterTest : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    is565 = GetParam();
    // The format is set before BuildColourTables, which takes no argument and has to build for the
    // current format. AllocateMasks must also come before any Fill, which writes kW * kH bytes
    // into each mask.
    g_PixelFormat = is565 ? kPixelFormat565 : kPixelFormat555;
    BuildColourTables();
    g_ViewWidth = g_ScreenWidth = kW;
    g_ScreenHeight = kH;
    AllocateMasks(kW, kH);
    g_OcclusionLevel = 3;
    g_ShadeLevel = 2;
    // An origin other than 0, with different signs on the two axes, exposes a routine that ignores
    // it or swaps the axes.
    g_ViewX = 5;
    g_ViewY = -3;
    colourBytes =
        mkdata::SpriteFrameBytes(mkdata::FrameFromPicture(kFw, kFh, kHotX, kHotY, true, Picture));
    // The last flag chooses whether colours are stored. A shape frame keeps only which pixels are
    // opaque, so its routines take their colour from elsewhere.
    shapeBytes =
        mkdata::SpriteFrameBytes(mkdata::FrameFromPicture(kFw, kFh, kHotX, kHotY, false, Picture));
    ASSERT_TRUE(
        ValidateSpriteFrame(colourBytes.data(), static_cast<uint32_t>(colourBytes.size()), true));
    ASSERT_TRUE(
        ValidateSpriteFrame(shapeBytes.data(), static_cast<uint32_t>(shapeBytes.size()), false));
  }
  // The pointer leads into the fixture's own vector and is good only as long as that vector is
  // left alone.
  const SpriteFrame* Colour() const {
    return reinterpret_cast<const SpriteFrame*>(colourBytes.data());
  }
  const SpriteFrame* Shape() const {
    return reinterpret_cast<const SpriteFrame*>(shapeBytes.data());
  }
  // Top-left positions around both edges. For size 9 and limit 40 they are -10 and -9 (fully
  // outside), -8 (one column left), -1, 0, 1, 20, 31 (flush with the far edge), 32 (one column
  // cut), 39 (one column left) and 40 (outside).
  static std::vector<int> Positions(int size, int limit) {
    return {-size - 1, -size,        -size + 1,        -1,        0,    1,
            limit / 2, limit - size, limit - size + 1, limit - 1, limit};
  }

  bool is565 = true;
  std::vector<uint8_t> colourBytes, shapeBytes;
};

// What a routine does to the destination pixel d at (x, y) for source pixel s; false: no write.
using Reference = std::function<bool(uint16_t& d, int s, int x, int y, const Canvas& before)>;

// One row of the comparison table: shape tells which kind of frame draw expects, and reference
// makes the per-pixel rule for a given format.
struct Routine {
  const char* name;
  bool shape;
  std::function<void(int x, int y, const SpriteFrame*, uint16_t*)> draw;
  std::function<Reference(bool is565)> reference;
};

// A pixel is hidden when its mask value has reached the level, equality included. The level is
// read at the time of the call, and the index uses kW because the masks have no padding.
bool Covered(int x, int y) {
  return g_OcclusionMask[y * kW + x] >= g_OcclusionLevel;
}

std::vector<Routine> Routines() {
  auto add = [](bool f) {
    return [f](int d, int s) { return Per(d, s, f, [](int a, int b) { return a + b; }); };
  };
  // The same 16 bits are drawn in both formats: channels 11, 21, 19 in 565 and 22, 21, 19 in 555.
  // The odd ones show how halving rounds, since 19 / 2 gives 9.
  const uint16_t glyph = 0x5AB3;
  return {
      {"DrawSprite", false, [](int x, int y, auto f, auto p) { DrawSprite(x, y, 0, f, kPitch, p); },
       [](bool) {
         return Reference([](uint16_t& d, int s, int, int, auto&) {
           d = s;
           return true;
         });
       }},
      {"DrawSprite masked", false,
       [](int x, int y, auto f, auto p) { DrawSprite(x, y, 1, f, kPitch, p); },
       [](bool) {
         return Reference([](uint16_t& d, int s, int x, int y, auto&) {
           if (Covered(x, y)) return false;
           d = s;
           return true;
         });
       }},
      {"DrawSpriteOpaque", false,
       [](int x, int y, auto f, auto p) { DrawSpriteOpaque(x, y, f, kPitch, p); },
       [](bool) {
         return Reference([](uint16_t& d, int s, int, int, auto&) {
           d = s;
           return true;
         });
       }},
      {"DrawSpriteAdditive", false,
       [](int x, int y, auto f, auto p) { DrawSpriteAdditive(x, y, 1, f, kPitch, p); },
       [add](bool f) {
         // The draw call passes 1, the value that turns masking on for DrawSprite, yet no covered
         // pixel is skipped here. DrawSpriteAdditiveMasked below gets 0 and still skips them: for
         // this pair the routine decides, not the argument.
         return Reference([=](uint16_t& d, int s, int, int, auto&) {
           d = add(f)(d, s);
           return true;
         });
       }},
      {"DrawSpriteAdditiveMasked", false,
       [](int x, int y, auto f, auto p) { DrawSpriteAdditiveMasked(x, y, 0, f, kPitch, p); },
       [add](bool f) {
         return Reference([=](uint16_t& d, int s, int x, int y, auto&) {
           if (Covered(x, y)) return false;
           d = add(f)(d, s);
           return true;
         });
       }},
      {"DrawSpriteHalfAdd", false,
       [](int x, int y, auto f, auto p) { DrawSpriteHalfAdd(x, y, 0, f, kPitch, p); },
       [](bool f) {
         return Reference([=](uint16_t& d, int s, int, int, auto&) {
           // The source is halved, rounding down, before it is added: 31 counts as 15. Halving the
           // sum instead would be the blend of DrawSpriteBlend50.
           d = Per(d, s, f, [](int a, int b) { return a + b / 2; });
           return true;
         });
       }},
      {"DrawSpriteSubtractQuarter", false,
       [](int x, int y, auto f, auto p) { DrawSpriteSubtractQuarter(x, y, 0, f, kPitch, p); },
       [](bool f) {
         return Reference([=](uint16_t& d, int s, int, int, auto&) {
           d = Per(d, s, f, [](int a, int b) { return a - b / 4; });
           return true;
         });
       }},
      {"DrawSpriteSubtractQuarter masked", false,
       [](int x, int y, auto f, auto p) { DrawSpriteSubtractQuarter(x, y, 1, f, kPitch, p); },
       [](bool f) {
         return Reference([=](uint16_t& d, int s, int x, int y, auto&) {
           if (Covered(x, y)) return false;
           d = Per(d, s, f, [](int a, int b) { return a - b / 4; });
           return true;
         });
       }},
      {"DrawSpriteSubtractHalf", false,
       [](int x, int y, auto f, auto p) { DrawSpriteSubtractHalf(x, y, 1, f, kPitch, p); },
       [](bool f) {
         return Reference([=](uint16_t& d, int s, int, int, auto&) {
           d = Per(d, s, f, [](int a, int b) { return a - b / 2; });
           return true;
         });
       }},
      {"DrawSpriteBlend50", false,
       [](int x, int y, auto f, auto p) { DrawSpriteBlend50(x, y, f, kPitch, p); },
       [](bool f) {
         return Reference([=](uint16_t& d, int s, int, int, auto&) {
           // The formats differ: 555 first takes 6 from each destination channel, 565 doesn't.
           // Blending 16 with 16 thus gives (10 + 16) / 2 = 13 in 555 and 16 in 565.
           const int base = f ? d : Per(d, 0, false, [](int a, int) { return a - 6; });
           d = Per(base, s, f, [](int a, int b) { return (a + b) / 2; });
           return true;
         });
       }},
      {"DrawSpriteShaded", false,
       [](int x, int y, auto f, auto p) { DrawSpriteShaded(x, y, 0, f, kPitch, p); },
       [](bool f) {
         return Reference([=](uint16_t& d, int s, int x, int y, auto&) {
           if (Covered(x, y)) return false;
           // Below the shade level the sprite is copied unchanged. From the level on, the source
           // is darkened, not the destination, which never enters the result.
           if (g_ShadeMask[y * kW + x] < g_ShadeLevel) {
             d = s;
             return true;
           }
           // Green in 565 has twice as many steps, so 12 there matches 6 in the other channels.
           const int dark = f ? 12 : 6;
           auto twice = [&](int v) {
             Rgb c = Split(v, f);
             c = {c.r - 6, c.g - dark, c.b - 6};
             return Pack(c, f);
           };
           // Two separate steps, each clamped at 0: a red of 31 goes to 25 and then 19, a red of 8
           // to 2 and then 0.
           d = twice(twice(s));
           return true;
         });
       }},
      {"DrawShadow colour", false,
       [](int x, int y, auto f, auto p) { DrawShadow(x, y, f, kPitch, p, 1); },
       [](bool f) {
         return Reference([=](uint16_t& d, int, int, int, auto&) {
           // The source colour is ignored; an opaque frame pixel just darkens what is already on
           // the screen. The last argument of DrawShadow has to match the frame, 1 for colour and
           // 0 for shape.
           Rgb c = Split(d, f);
           d = Pack({c.r - 6, c.g - (f ? 12 : 6), c.b - 6}, f);
           return true;
         });
       }},
      {"DrawShadow shape", true,
       [](int x, int y, auto f, auto p) { DrawShadow(x, y, f, kPitch, p, 0); },
       [](bool f) {
         return Reference([=](uint16_t& d, int, int, int, auto&) {
           Rgb c = Split(d, f);
           d = Pack({c.r - 6, c.g - (f ? 12 : 6), c.b - 6}, f);
           return true;
         });
       }},
      {"DrawShadowMasked", true,
       [](int x, int y, auto f, auto p) { DrawShadowMasked(x, y, f, kPitch, p); },
       [](bool f) {
         return Reference([=](uint16_t& d, int, int x, int y, auto&) {
           if (Covered(x, y)) return false;
           Rgb c = Split(d, f);
           d = Pack({c.r - 6, c.g - (f ? 12 : 6), c.b - 6}, f);
           return true;
         });
       }},
      {"DrawHeatHaze", false,
       [](int x, int y, auto f, auto p) { DrawHeatHaze(x, y, f, kPitch, p); },
       [](bool f) {
         return Reference([=](uint16_t& d, int, int x, int y, const Canvas& now) {
           // Takes the pixel 2 to the right and 3 below, held to the last column and row. In row
           // order that pixel is not drawn yet, or is the pixel itself at the corner (39, 29), so
           // the haze never feeds on its own output. Drawing in another order would change the
           // result.
           const int sx = x + 2 > kW - 1 ? kW - 1 : x + 2, sy = y + 3 > kH - 1 ? kH - 1 : y + 3;
           Rgb c = Split(now.pixels[sy * kPitch + sx], f);
           d = Pack({c.r + 1, c.g + (f ? 2 : 1), c.b + 1}, f);
           return true;
         });
       }},
      {"DrawGlyphSolid", true,
       [=](int x, int y, auto f, auto p) { DrawGlyphSolid(x, y, f, glyph, kPitch, p); },
       [=](bool) {
         return Reference([=](uint16_t& d, int, int, int, auto&) {
           d = glyph;
           return true;
         });
       }},
      {"DrawGlyphAdd", true,
       [=](int x, int y, auto f, auto p) { DrawGlyphAdd(x, y, f, glyph, kPitch, p); },
       [=](bool f) {
         return Reference([=](uint16_t& d, int, int, int, auto&) {
           d = Per(d, glyph, f, [](int a, int b) { return a + b; });
           return true;
         });
       }},
      {"DrawGlyphAddHalf", true,
       [=](int x, int y, auto f, auto p) { DrawGlyphAddHalf(x, y, f, glyph, kPitch, p); },
       [=](bool f) {
         return Reference([=](uint16_t& d, int, int, int, auto&) {
           d = Per(d, glyph, f, [](int a, int b) { return a + b / 2; });
           return true;
         });
       }},
  };
}

// Draws the picture pixel by pixel, in row order, with the frame's top-left at (sx, sy).
void ReferenceDraw(Canvas& c, int sx, int sy, const Reference& ref) {
  for (int fy = 0; fy < kFh; ++fy)
    for (int fx = 0; fx < kFw; ++fx) {
      // Called with the frame's own coordinates for the picture and screen coordinates for
      // everything else, so clipping is just a range check per pixel.
      const int v = Picture(fx, fy), x = sx + fx, y = sy + fy;
      if (v == mkdata::kTransparent || x < 0 || x >= kW || y < 0 || y >= kH) continue;
      uint16_t d = c.pixels[y * kPitch + x];
      // The rule works on a copy, stored only if it returns true. It also gets the canvas as drawn
      // so far, not a snapshot from before the sprite.
      if (ref(d, v, x, y, c)) c.pixels[y * kPitch + x] = d;
    }
}

TEST_P(BlitterTest, EveryRoutineMatchesThePerPixelReferenceAtEveryEdge) {
  for (const Routine& r : Routines()) {
    const Reference ref = r.reference(is565);
    for (int sy : Positions(kFh, kH))
      for (int sx : Positions(kFw, kW)) {
        Canvas got, want;
        Fill(got);
        want = got;
        // The routines subtract hot spot and view origin, so both are added here to land the
        // top-left at (sx, sy). For (0, 0) the call gets x = 0 + 2 + 5 = 7 and y = 0 + 1 - 3 = -2.
        const int wx = sx + kHotX + g_ViewX, wy = sy + kHotY + g_ViewY;
        r.draw(wx, wy, r.shape ? Shape() : Colour(), got.pixels.data());
        ReferenceDraw(want, sx, sy, ref);
        ASSERT_EQ(got.pixels, want.pixels) << r.name << " at " << sx << "," << sy;
      }
  }
}

TEST_P(BlitterTest, DoubleSizeAdditiveMatchesTheReferenceIncludingTheTopCut) {
  for (int sy : {-13, -12, -3, -2, -1, 0, 1, kH / 2, kH - 12, kH - 1, kH})
    for (int sx : {-19, -18, -17, -1, 0, 1, kW / 2, kW - 18, kW - 17, kW - 1, kW}) {
      Canvas got, want;
      Fill(got);
      want = got;
      // The hot spot doubles with the picture, so it is added twice, while the view origin is not
      // scaled.
      DrawSpriteAdditiveDouble(sx + 2 * kHotX + g_ViewX, sy + 2 * kHotY + g_ViewY, 0, Colour(),
                               kPitch, got.pixels.data());
      const int cut = sy < 0 ? -sy : 0;
      for (int y = std::max(sy, 0); y < std::min(sy + 2 * kFh, kH); ++y) {
        // Cutting k rows skips k / 2 source rows; the pairs start again at the first drawn row.
        const int fy = sy < 0 ? cut / 2 + y / 2 : (y - sy) / 2;
        for (int x = std::max(sx, 0); x < std::min(sx + 2 * kFw, kW); ++x) {
          const int v = Picture((x - sx) / 2, fy);
          if (v == mkdata::kTransparent) continue;
          uint16_t& d = want.pixels[y * kPitch + x];
          d = Per(d, v, is565, [](int a, int b) { return a + b; });
        }
      }
      ASSERT_EQ(got.pixels, want.pixels) << sx << "," << sy;
    }
}

// Opaque runs of every length from 1 to 17, and of 31 and 34, one transparent pixel apart:
// the lengths where the routines change how many pixels they take at once.
int LongRuns(int x, int y) {
  // The runs and the gaps between them fill 34 columns, except in the last row: its run of length
  // 0 makes column 0 transparent, then 31 opaque pixels follow and two transparent ones end the
  // row.
  static const std::vector<std::vector<int>> rows = {
      {1, 2, 3, 4, 5, 6, 7}, {8, 9, 15}, {16, 17}, {34}, {0, 31}};
  int start = 0;
  for (int n : rows[static_cast<size_t>(y)]) {
    // Walks the runs until one holds x. In row 0, x = 3 passes the run at 0 and the gap at 1, then
    // falls in the run of 2 that starts at 2, so it is opaque.
    if (x < start + n) return static_cast<int>((x * 7919u + y * 104729u + 12345u) & 0xFFFF);
    if (x == start + n) break;
    start += n + 1;
  }
  return mkdata::kTransparent;
}
constexpr int kLongW = 34, kLongH = 5;

TEST_P(BlitterTest, EveryRoutineMatchesThePerPixelReferenceOnLongRuns) {
  const auto colour = mkdata::SpriteFrameBytes(
      mkdata::FrameFromPicture(kLongW, kLongH, kHotX, kHotY, true, LongRuns));
  const auto shape = mkdata::SpriteFrameBytes(
      mkdata::FrameFromPicture(kLongW, kLongH, kHotX, kHotY, false, LongRuns));
  for (const Routine& r : Routines()) {
    const Reference ref = r.reference(is565);
    for (int sy : Positions(kLongH, kH))
      for (int sx : {-kLongW - 1, -kLongW, -20, -9, -1, 0, 1, 3, kW - kLongW, kW - kLongW + 1,
                     kW - 17, kW - 2, kW - 1, kW}) {
        Canvas got, want;
        Fill(got);
        want = got;
        r.draw(sx + kHotX + g_ViewX, sy + kHotY + g_ViewY,
               reinterpret_cast<const SpriteFrame*>((r.shape ? shape : colour).data()),
               got.pixels.data());
        // The loop of ReferenceDraw again, for this larger picture; ReferenceDraw itself is tied
        // to Picture and its size.
        for (int fy = 0; fy < kLongH; ++fy)
          for (int fx = 0; fx < kLongW; ++fx) {
            const int v = LongRuns(fx, fy), x = sx + fx, y = sy + fy;
            if (v == mkdata::kTransparent || x < 0 || x >= kW || y < 0 || y >= kH) continue;
            uint16_t d = want.pixels[y * kPitch + x];
            if (ref(d, v, x, y, want)) want.pixels[y * kPitch + x] = d;
          }
        ASSERT_EQ(got.pixels, want.pixels) << r.name << " at " << sx << "," << sy;
      }
  }
}

TEST_P(BlitterTest, DoubleSizeAdditiveMatchesTheReferenceOnLongRuns) {
  const auto colour = mkdata::SpriteFrameBytes(
      mkdata::FrameFromPicture(kLongW, kLongH, kHotX, kHotY, true, LongRuns));
  // Doubled, the picture is 68 wide and would not fit the usual 40 columns, so this buffer has a
  // pitch of 94. The view is set to 72 wide, which makes sx = 4 end flush with its right edge, and
  // sx = -3 cuts an odd number of columns.
  std::vector<uint16_t> wide(static_cast<size_t>(kPitch) * 2 * kPitch);
  g_ViewWidth = g_ScreenWidth = 2 * kLongW + 4;
  g_ViewX = g_ViewY = 0;
  for (int sx : {-3, 0, 1, 4}) {
    for (size_t i = 0; i < wide.size(); ++i) wide[i] = static_cast<uint16_t>(i * 40503u);
    std::vector<uint16_t> want = wide;
    DrawSpriteAdditiveDouble(sx + 2 * kHotX, 2 * kHotY, 0,
                             reinterpret_cast<const SpriteFrame*>(colour.data()), 2 * kPitch,
                             wide.data());
    for (int y = 0; y < 2 * kLongH; ++y)
      for (int x = std::max(sx, 0); x < std::min(sx + 2 * kLongW, g_ViewWidth); ++x) {
        // The sprite starts at screen row 0, so no rows are cut and y / 2 is the source row.
        const int v = LongRuns((x - sx) / 2, y / 2);
        if (v == mkdata::kTransparent) continue;
        uint16_t& d = want[static_cast<size_t>(y) * 2 * kPitch + x];
        d = Per(d, v, is565, [](int a, int b) { return a + b; });
      }
    ASSERT_EQ(wide, want) << sx;
  }
}

// Positions anywhere in int range, the view origin too, clip without overflow (the sanitizer
// build stops at an overflow): far away nothing is drawn, and a frame brought into view from
// the far end of the range draws as it does near 0.
TEST_P(BlitterTest, ExtremePositionsClipWithoutOverflow) {
  constexpr int kMin = std::numeric_limits<int>::min(), kMax = std::numeric_limits<int>::max();
  const std::vector<int> far = {kMin, kMin + 1, kMin + 40, kMax - 40, kMax - 1, kMax};
  const RECT clip{10, 5, 30, 20};
  for (int view : {0, -7, 7, kMin, kMax}) {
    g_ViewX = g_ViewY = view;
    for (int x : far)
      for (int y : {0, 10, kMin, kMax}) {
        Canvas got;
        Fill(got);
        const Canvas before = got;
        // The routines draw one after another on the same canvas without a refill, because the
        // check is only that none of them leaves a mark.
        for (const Routine& r : Routines())
          r.draw(x, y, r.shape ? Shape() : Colour(), got.pixels.data());
        DrawSpriteAdditiveDouble(x, y, 0, Colour(), kPitch, got.pixels.data());
        DrawSpriteInRect(x, y, clip, Colour(), kPitch, got.pixels.data());
        StampOcclusionMask(x, y, Shape());
        EraseShadeMask(x, y, Shape());
        auto within = [&](int v, int size) {
          // Widened first, since v - view may itself overflow an int, as with the smallest int and
          // a view of 7. The bounds are looser than the screen plus a frame, so borderline
          // positions are left out of the check but still drawn.
          const int64_t screen = static_cast<int64_t>(v) - view;
          return screen > -size && screen < 2 * size;
        };
        if (!within(x, kW) || !within(y, kH)) {
          ASSERT_EQ(got.pixels, before.pixels) << x << "," << y << " view " << view;
        }
      }
  }
  // The far end of the range, brought into view by the view origin.
  for (int view : {kMax - 12, kMin}) {
    Canvas moved, plain;
    Fill(moved);
    Fill(plain);
    g_ViewX = g_ViewY = view;
    // For a view of kMax - 12 this is kMax itself, the last position an int can hold; for kMin it
    // is kMin + 12. Both put the hot spot at 12 on the screen, like the plain draw.
    const int64_t to = static_cast<int64_t>(view) + 12;
    DrawSprite(static_cast<int>(to), static_cast<int>(to), 0, Colour(), kPitch,
               moved.pixels.data());
    g_ViewX = g_ViewY = 0;
    DrawSprite(12, 12, 0, Colour(), kPitch, plain.pixels.data());
    EXPECT_EQ(moved.pixels, plain.pixels) << view;
  }
}

TEST_P(BlitterTest, InRectClipsToTheRectangleButNotItsLeftEdge) {
  const RECT clip{10, 5, 30, 20};
  for (int y : {-10, 0, 3, 4, 5, 15, 19, 20, 21})
    for (int x : {-9, -8, -3, 0, 5, 10, 21, 22, 25, 30, 31}) {
      Canvas got, want;
      Fill(got);
      want = got;
      // Takes the top-left corner directly: the fixture's view origin and the frame's hot spot are
      // both non-zero, and neither enters the expected position.
      DrawSpriteInRect(x, y, clip, Colour(), kPitch, got.pixels.data());
      for (int fy = 0; fy < kFh; ++fy)
        for (int fx = 0; fx < kFw; ++fx) {
          const int v = Picture(fx, fy), px = x + fx, py = y + fy;
          // Right and bottom are exclusive and the top is applied, but on the left only column 0
          // cuts. At x = 5 all nine columns, 5 to 13, are drawn although the rectangle starts at
          // 10.
          if (v == mkdata::kTransparent || px < 0 || px >= clip.right || py < clip.top ||
              py >= clip.bottom)
            continue;
          want.pixels[py * kPitch + px] = static_cast<uint16_t>(v);
        }
      ASSERT_EQ(got.pixels, want.pixels) << x << "," << y;
    }
}

TEST_P(BlitterTest, MasksStampAtTheLevelAndRaisingTheLevelUncovers) {
  ClearOcclusionMask();
  ClearShadeMask();
  // Clearing also sets the level back to 1, from the 3 given in SetUp.
  EXPECT_EQ(g_OcclusionLevel, 1);
  const SpriteFrame* solid = nullptr;
  const auto bytes = mkdata::SpriteFrameBytes(mkdata::SolidFrame(4, 4, 0, 0, 0, false));
  solid = reinterpret_cast<const SpriteFrame*>(bytes.data());
  const auto pixel = mkdata::SpriteFrameBytes(mkdata::SolidFrame(4, 4, 0, 0, 0x1234, true));
  const auto* sprite = reinterpret_cast<const SpriteFrame*>(pixel.data());
  g_ViewX = g_ViewY = 0;
  std::vector<uint16_t> px(kPitch * kH, 0);
  // Stamped at the current level: a masked sprite is hidden there, a plain one is not.
  g_OcclusionLevel = 5;
  // Two of the four columns fall off the left edge, so the stamp covers columns 0 and 1 of rows 10
  // to 13.
  StampOcclusionMask(-2, 10, solid);
  EXPECT_EQ(g_OcclusionMask[10 * kW + 1], 5);
  EXPECT_EQ(g_OcclusionMask[10 * kW + 2], 0);
  DrawSprite(0, 10, 1, sprite, kPitch, px.data());
  EXPECT_EQ(px[10 * kPitch + 1], 0);
  EXPECT_EQ(px[10 * kPitch + 2], 0x1234);
  // The stamped 5 is now below the level of 6 and no longer hides anything, so old stamps lapse
  // without the mask being cleared.
  ++g_OcclusionLevel;
  DrawSprite(0, 10, 1, sprite, kPitch, px.data());
  EXPECT_EQ(px[10 * kPitch + 1], 0x1234);
  // Erasing writes 0; the shade mask works the same way.
  EraseOcclusionMask(-2, 10, solid);
  EXPECT_EQ(g_OcclusionMask[10 * kW + 1], 0);
  // At the bottom right corner just one of the 16 pixels is inside; the rest must be clipped, not
  // wrapped to the next row.
  StampShadeMask(kW - 1, kH - 1, solid);
  EXPECT_EQ(g_ShadeMask[(kH - 1) * kW + kW - 1], g_ShadeLevel);
  EraseShadeMask(kW - 1, kH - 1, solid);
  EXPECT_EQ(g_ShadeMask[(kH - 1) * kW + kW - 1], 0);
}

TEST_P(BlitterTest, PixelOperationTable) {
  g_ViewX = g_ViewY = 0;
  ClearOcclusionMask();
  ClearShadeMask();
  const uint16_t white = is565 ? 0xFFFF : 0x7FFF;
  const uint16_t grey = is565 ? 0x8410 : 0x4210;  // mid grey: every channel at 16 (green 32)
  struct Case {
    const char* what;
    uint16_t dest, source;
    std::function<void(const SpriteFrame*, uint16_t*)> draw;
    uint16_t expect;
  };
  // Uses the game's own table, so the shaded case checks how many darkening steps are taken, not
  // the table's values.
  auto darken = [&](uint16_t v) { return g_Darken6Table[v]; };
  // The expected values by channel: 16 + 16 / 2 = 24, with green 32 + 32 / 2 = 48 in 565; and 16 -
  // 31 / 2 = 1, with green 32 - 63 / 2 = 1.
  const Case cases[] = {
      {"white added saturates", static_cast<uint16_t>(0x1234 & white), white,
       [](auto f, auto p) { DrawSpriteAdditive(0, 0, 0, f, kPitch, p); }, white},
      {"a quarter of black takes nothing", static_cast<uint16_t>(0x4567 & white), 0,
       [](auto f, auto p) { DrawSpriteSubtractQuarter(0, 0, 0, f, kPitch, p); },
       static_cast<uint16_t>(0x4567 & white)},
      {"half of grey added to grey", grey, grey,
       [](auto f, auto p) { DrawSpriteHalfAdd(0, 0, 0, f, kPitch, p); },
       static_cast<uint16_t>(is565 ? (24 << 11) | (48 << 5) | 24 : (24 << 10) | (24 << 5) | 24)},
      {"half of white taken from grey", grey, white,
       [](auto f, auto p) { DrawSpriteSubtractHalf(0, 0, 0, f, kPitch, p); },
       static_cast<uint16_t>(is565 ? (1 << 11) | (1 << 5) | 1 : (1 << 10) | (1 << 5) | 1)},
      {"blend of a pixel with itself", grey, grey,
       [](auto f, auto p) { DrawSpriteBlend50(0, 0, f, kPitch, p); },
       static_cast<uint16_t>(is565 ? grey : (13 << 10) | (13 << 5) | 13)},
      {"shaded under a stamped shade", 0, white,
       [&](auto f, auto p) {
         // The shade is stamped inside the draw call, so the cases before it run with clear masks.
         // It stays afterwards, which would matter to a shaded case added after this one.
         const auto s = mkdata::SpriteFrameBytes(mkdata::SolidFrame(1, 1, 0, 0, 0, false));
         StampShadeMask(0, 0, reinterpret_cast<const SpriteFrame*>(s.data()));
         DrawSpriteShaded(0, 0, 0, f, kPitch, p);
       },
       darken(darken(white))},
  };
  for (const Case& c : cases) {
    const auto bytes = mkdata::SpriteFrameBytes(mkdata::SolidFrame(1, 1, 0, 0, c.source, true));
    std::vector<uint16_t> px(kPitch * kH, 0);
    px[0] = c.dest;
    c.draw(reinterpret_cast<const SpriteFrame*>(bytes.data()), px.data());
    EXPECT_EQ(px[0], c.expect) << c.what;
  }
  // Red and blue are already 31 and stay there when 1 is added, while green goes from 0 to 1, with
  // no carry from blue into it.
  EXPECT_EQ(AddColour565(0xF81F, 0x0821), 0xF83F);
  EXPECT_EQ(AddColour555(0x7C1F, 0x0421), 0x7C3F);
}

// Runs every BlitterTest case twice, with true for 565 and false for 555, and names the runs after
// the format.
INSTANTIATE_TEST_SUITE_P(Formats, BlitterTest, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Rgb565" : "Rgb555"; });

}  // namespace
