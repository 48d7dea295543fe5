// A frame drawn from its block form comes out exactly as drawn from its runs: every blitter,
// both pixel formats, both lane widths, at and across every edge.
#include "display/frame_blocks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <span>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "display/blitters.h"
#include "display/display.h"
#include "display/sprites.h"
#include "mkdata/sprite_writer.h"

namespace {

using mkdata::Bytes;
using mkdata::kTransparent;
using mkdata::SpriteFrameDesc;
using mkdata::SpriteRun;

// The view is narrower than the screen, and the pitch wider still; rows below the screen are
// part of the canvas too, so that a write outside the clip shows.
constexpr int kViewW = 80, kScreenW = 88, kH = 40, kPitch = kScreenW + 5, kRows = kH + 4;

uint32_t Hash(uint32_t a, uint32_t b, uint32_t c) {
  uint32_t h = a * 0x9E3779B1u ^ (b + 0x7F4A7C15u) * 0x85EBCA77u ^ (c + 0x165667B1u) * 0xC2B2AE3Du;
  h ^= h >> 15;
  h *= 0x2C1B3C6Du;
  h ^= h >> 12;
  h *= 0x297A2D39u;
  return h ^ (h >> 15);
}

// A random picture whose rows take one of several shapes: noise (many runs of 1 pixel), one
// run, empty, long runs with single gaps, or opaque from edge to edge.
std::function<int(int, int)> RandomPicture(uint32_t seed, int width) {
  return [seed, width](int x, int y) {
    const uint32_t row = Hash(seed, static_cast<uint32_t>(y), 1);
    const uint32_t v = Hash(seed, static_cast<uint32_t>(x), static_cast<uint32_t>(y) + 2);
    const int pixel = static_cast<int>(v & 0xFFFF);
    switch (row % 5) {
      case 0:
        return (v >> 16) % 3 == 0 ? kTransparent : pixel;
      case 1: {
        const int a = static_cast<int>((row >> 3) % static_cast<uint32_t>(width));
        const int b = a + 1 + static_cast<int>((row >> 11) % static_cast<uint32_t>(width - a));
        return x >= a && x < b ? pixel : kTransparent;
      }
      case 2:
        return kTransparent;
      case 3:
        return x % 23 == static_cast<int>((row >> 3) % 23) ? kTransparent : pixel;
      default:
        return pixel;
    }
  };
}

// Opaque runs of 40 pixels and more: from column 2, after a run of 1, flush with the right
// edge, the whole row, and between gaps.
int LongRuns(int x, int y) {
  const int pixel =
      static_cast<int>(Hash(7, static_cast<uint32_t>(x), static_cast<uint32_t>(y)) & 0xFFFF);
  bool opaque = false;
  switch (y) {
    case 0:
      opaque = x >= 2 && x < 47;
      break;
    case 1:
      opaque = x == 0 || (x >= 3 && x < 44);
      break;
    case 2:
      opaque = x >= 8;
      break;
    case 3:
      opaque = true;
      break;
    default:
      opaque = x >= 3 && x != 47;
      break;
  }
  return opaque ? pixel : kTransparent;
}

// Rows the loaders accept but the writer never makes: opaque runs of length 0 and negative
// (they draw nothing and carry no pixels), a row that is one such run, and two opaque runs
// with a transparent run of 0 between them.
SpriteFrameDesc OddRuns(bool colour) {
  SpriteFrameDesc f{20, 6, 3, 2, colour, {}};
  uint32_t next = 1;
  auto run = [&](bool opaque, int length) {
    SpriteRun r{opaque, length, {}};
    if (opaque && colour)
      for (int i = 0; i < length; ++i)
        r.pixels.push_back(static_cast<uint16_t>(Hash(9, next++, 0)));
    return r;
  };
  f.rows = {
      {run(true, 0), run(false, 2), run(true, 3)},
      {run(false, 1), run(true, -3), run(false, 2), run(true, 4), run(false, 0), run(true, 2)},
      {run(true, 5), run(false, 1), run(true, -32768), run(false, 4), run(true, 9)},
      {run(true, 0)},
      {run(false, 9), run(true, 1), run(false, 3), run(true, -1)},
      {run(true, 6), run(false, 0), run(true, 7)},
  };
  return f;
}

// A picture with holes and no empty row.
int Holed(int x, int y) {
  if ((x + 2 * y) % 5 == 0) return kTransparent;
  return static_cast<int>(Hash(11, static_cast<uint32_t>(x), static_cast<uint32_t>(y)) & 0xFFFF);
}

struct FrameCase {
  std::string name;
  Bytes plain;                // the runs only
  std::vector<uint8_t> form;  // the same with its block form
  int stopRow = -1;           // the row given a bad run type
  const SpriteFrame* Plain() const { return reinterpret_cast<const SpriteFrame*>(plain.data()); }
  const SpriteFrame* Blocked() const { return reinterpret_cast<const SpriteFrame*>(form.data()); }
};

// The frame's bytes, the first run type of row `stopRow` made 2.
Bytes BytesWithStop(const SpriteFrameDesc& desc, int stopRow) {
  Bytes bytes = mkdata::SpriteFrameBytes(desc);
  if (stopRow >= 0) {
    const uint8_t* row = FrameRow(reinterpret_cast<const SpriteFrame*>(bytes.data()), stopRow);
    WriteU16(bytes.data() + (row - bytes.data()) + 2, 2);
  }
  return bytes;
}

// Every frame of the comparison, in colour or as a shape.
std::vector<FrameCase> Frames(bool colour) {
  struct Desc {
    std::string name;
    SpriteFrameDesc desc;
    int stopRow;
  };
  std::vector<Desc> descs;
  const int sizes[][2] = {{1, 1},  {2, 3},  {5, 4},  {7, 6},  {8, 5},  {9, 7},
                          {12, 6}, {16, 4}, {17, 9}, {24, 5}, {31, 8}, {50, 6}};
  uint32_t seed = colour ? 100 : 200;
  for (const auto& s : sizes) {
    const int w = s[0], h = s[1];
    descs.push_back(
        {"random " + std::to_string(w) + "x" + std::to_string(h),
         mkdata::FrameFromPicture(w, h, w / 3, h / 2 - 1, colour, RandomPicture(seed++, w)), -1});
  }
  descs.push_back(
      {"transparent",
       mkdata::FrameFromPicture(12, 5, 1, 1, colour, [](int, int) { return kTransparent; }), -1});
  descs.push_back({"long runs", mkdata::FrameFromPicture(48, 5, 4, 2, colour, LongRuns), -1});
  descs.push_back({"odd runs", OddRuns(colour), -1});
  descs.push_back({"stop in row 4", mkdata::FrameFromPicture(13, 8, 2, 3, colour, Holed), 4});
  descs.push_back({"stop in row 0", mkdata::FrameFromPicture(10, 3, 0, 0, colour, Holed), 0});
  std::vector<FrameCase> out;
  for (const Desc& d : descs) {
    FrameCase c{d.name, BytesWithStop(d.desc, d.stopRow), {}, d.stopRow};
    c.form = WithFrameBlocks(c.plain, colour);
    out.push_back(std::move(c));
  }
  return out;
}

// A blitter as the comparison calls it: a colour or a shape frame, drawn at `scale` times its
// size; the result is DrawSpriteOpaque's (true for the others).
struct Routine {
  const char* name;
  bool shape;
  bool masked;  // reads the masks, so is run at several levels
  int scale;
  std::function<bool(int x, int y, const SpriteFrame*, uint16_t*)> draw;
};

template <class Fn>
std::function<bool(int, int, const SpriteFrame*, uint16_t*)> Void(Fn fn) {
  return [fn](int x, int y, const SpriteFrame* f, uint16_t* p) {
    fn(x, y, f, p);
    return true;
  };
}

constexpr uint16_t kGlyph = 0x5AB3;

std::vector<Routine> Routines() {
  return {
      {"DrawSprite", false, false, 1,
       Void([](int x, int y, auto f, auto p) { DrawSprite(x, y, 0, f, kPitch, p); })},
      {"DrawSprite masked", false, true, 1,
       Void([](int x, int y, auto f, auto p) { DrawSprite(x, y, 1, f, kPitch, p); })},
      {"DrawSpriteOpaque", false, false, 1,
       [](int x, int y, auto f, auto p) { return DrawSpriteOpaque(x, y, f, kPitch, p); }},
      {"DrawSpriteAdditive", false, false, 1,
       Void([](int x, int y, auto f, auto p) { DrawSpriteAdditive(x, y, 0, f, kPitch, p); })},
      {"DrawSpriteAdditiveMasked", false, true, 1,
       Void([](int x, int y, auto f, auto p) { DrawSpriteAdditiveMasked(x, y, 0, f, kPitch, p); })},
      {"DrawSpriteHalfAdd", false, false, 1,
       Void([](int x, int y, auto f, auto p) { DrawSpriteHalfAdd(x, y, 0, f, kPitch, p); })},
      {"DrawSpriteSubtractQuarter", false, false, 1, Void([](int x, int y, auto f, auto p) {
         DrawSpriteSubtractQuarter(x, y, 0, f, kPitch, p);
       })},
      {"DrawSpriteSubtractQuarter masked", false, true, 1, Void([](int x, int y, auto f, auto p) {
         DrawSpriteSubtractQuarter(x, y, 1, f, kPitch, p);
       })},
      {"DrawSpriteSubtractHalf", false, false, 1,
       Void([](int x, int y, auto f, auto p) { DrawSpriteSubtractHalf(x, y, 0, f, kPitch, p); })},
      {"DrawSpriteBlend50", false, false, 1,
       Void([](int x, int y, auto f, auto p) { DrawSpriteBlend50(x, y, f, kPitch, p); })},
      {"DrawSpriteShaded", false, true, 1,
       Void([](int x, int y, auto f, auto p) { DrawSpriteShaded(x, y, 0, f, kPitch, p); })},
      {"DrawSpriteAdditiveDouble", false, false, 2,
       Void([](int x, int y, auto f, auto p) { DrawSpriteAdditiveDouble(x, y, 0, f, kPitch, p); })},
      {"DrawShadow colour", false, false, 1,
       Void([](int x, int y, auto f, auto p) { DrawShadow(x, y, f, kPitch, p, 1); })},
      {"DrawShadow shape", true, false, 1,
       Void([](int x, int y, auto f, auto p) { DrawShadow(x, y, f, kPitch, p, 0); })},
      {"DrawShadowMasked", true, true, 1,
       Void([](int x, int y, auto f, auto p) { DrawShadowMasked(x, y, f, kPitch, p); })},
      {"DrawHeatHaze", false, false, 1,
       Void([](int x, int y, auto f, auto p) { DrawHeatHaze(x, y, f, kPitch, p); })},
      {"DrawGlyphSolid", true, false, 1,
       Void([](int x, int y, auto f, auto p) { DrawGlyphSolid(x, y, f, kGlyph, kPitch, p); })},
      {"DrawGlyphAdd", true, false, 1,
       Void([](int x, int y, auto f, auto p) { DrawGlyphAdd(x, y, f, kGlyph, kPitch, p); })},
      {"DrawGlyphAddHalf", true, false, 1,
       Void([](int x, int y, auto f, auto p) { DrawGlyphAddHalf(x, y, f, kGlyph, kPitch, p); })},
  };
}

// Top-left corners of a frame of w x h screen pixels whose blocks span columns bl .. br - 1:
// wholly outside, touching and straddling each edge of the screen and of the blocks, 2 and 3
// columns from the right edge, the bottom rows, and the rows round a stopping row.
std::vector<int> Columns(int w, int bl, int br) {
  std::vector<int> xs = {-w - 1, -w, -w + 1,           -bl - 1,    -bl,    -1,        0,
                         1,      3,  (kViewW - w) / 2, kViewW - 1, kViewW, kViewW + 1};
  for (int k = -3; k <= 1; ++k) {
    xs.push_back(kViewW - w + k);
    xs.push_back(kViewW - br + k);
  }
  std::sort(xs.begin(), xs.end());
  xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
  return xs;
}
std::vector<int> Rows(int h, int stopRow, int scale) {
  std::vector<int> ys = {
      -h - 1,         -h,         -h + 1,     -h / 2,     -1,     0,          1,
      kH / 2 - h / 2, kH - h - 4, kH - h - 3, kH - h - 1, kH - h, kH - h + 1, kH - 4,
      kH - 3,         kH - 2,     kH - 1,     kH,         kH + 1};
  if (stopRow >= 0)
    for (int k = -1; k <= 1; ++k) ys.push_back(-scale * stopRow + k);
  std::sort(ys.begin(), ys.end());
  ys.erase(std::unique(ys.begin(), ys.end()), ys.end());
  return ys;
}

struct Canvas {
  std::vector<uint16_t> pixels = std::vector<uint16_t>(static_cast<size_t>(kPitch) * kRows);
};

Canvas Filled() {
  Canvas c;
  for (size_t i = 0; i < c.pixels.size(); ++i)
    c.pixels[i] = static_cast<uint16_t>(Hash(3, static_cast<uint32_t>(i), 0));
  return c;
}

// Mask bytes mostly of the low levels, some high (above 127, where a signed reading differs).
void FillMasks() {
  const size_t bytes = static_cast<size_t>(g_MaskRowLength) * (g_MaskRows + 26) + 100;
  for (size_t i = 0; i < bytes; ++i) {
    const uint32_t v = Hash(5, static_cast<uint32_t>(i), 0);
    g_OcclusionMask[i] = static_cast<uint8_t>(v % 16 == 0 ? 128 + (v >> 8) % 128 : (v >> 8) % 6);
    g_ShadeMask[i] = static_cast<uint8_t>(v % 16 == 1 ? 128 + (v >> 16) % 128 : (v >> 16) % 5);
  }
}

std::string FirstDifference(const Canvas& a, const Canvas& b) {
  for (size_t i = 0; i < a.pixels.size(); ++i)
    if (a.pixels[i] != b.pixels[i]) {
      std::ostringstream s;
      s << "first difference at column " << i % kPitch << " row " << i / kPitch << ": runs 0x"
        << std::hex << a.pixels[i] << ", blocks 0x" << b.pixels[i];
      return s.str();
    }
  return "";
}

// Parameters: RGB565 (else RGB555), and the sixteen-lane code (else eight).
class FrameBlocksTest : public ::testing::TestWithParam<std::tuple<bool, bool>> {
 protected:
  void SetUp() override {
    std::tie(is565, avx2) = GetParam();
    savedAvx2 = g_UseAvx2Blitters;
#if defined(__x86_64__) || defined(__i386__)
    if (avx2 && !__builtin_cpu_supports("avx2")) GTEST_SKIP() << "no AVX2 on this machine";
#else
    if (avx2) GTEST_SKIP() << "no AVX2 on this machine";
#endif
    g_UseAvx2Blitters = avx2;
    g_PixelFormat = is565 ? kPixelFormat565 : kPixelFormat555;
    BuildColourTables();
    g_ViewWidth = kViewW;
    g_ScreenWidth = kScreenW;
    g_ScreenHeight = kH;
    AllocateMasks(kScreenW, kH);
    FillMasks();
    g_ViewX = 13;
    g_ViewY = -6;
  }
  void TearDown() override {
    g_UseAvx2Blitters = savedAvx2;
    g_ViewX = g_ViewY = 0;
    FreeMasks();
  }

  bool is565 = true, avx2 = false, savedAvx2 = false;
};

TEST_P(FrameBlocksTest, EveryBlitterDrawsTheBlockFormAsItDrawsTheRuns) {
  const std::vector<FrameCase> colour = Frames(true), shape = Frames(false);
  for (const auto* frames : {&colour, &shape})
    for (const FrameCase& c : *frames) {
      ASSERT_TRUE(ValidateSpriteFrame(c.plain.data(), static_cast<uint32_t>(c.plain.size()),
                                      frames == &colour))
          << c.name;
      ASSERT_EQ(FrameBlocksOf(c.Plain()), nullptr) << c.name;
      ASSERT_NE(FrameBlocksOf(c.Blocked()), nullptr) << c.name;
    }
  const Canvas base = Filled();
  struct Levels {
    uint8_t occlusion, shade;
  };
  const Levels plainLevels[] = {{1, 1}}, maskLevels[] = {{1, 1}, {3, 2}, {200, 130}};
  Canvas runs, blocks;
  for (const Routine& r : Routines())
    for (const FrameCase& c : r.shape ? shape : colour) {
      const FrameBlocks* form = FrameBlocksOf(c.Blocked());
      const SpriteFrame* f = c.Plain();
      const int s = r.scale;
      const std::vector<int> xs = Columns(s * FrameWidth(f), s * form->left, s * form->right);
      const std::vector<int> ys = Rows(s * FrameHeight(f), c.stopRow, s);
      for (const Levels& l :
           r.masked ? std::span<const Levels>(maskLevels) : std::span<const Levels>(plainLevels)) {
        g_OcclusionLevel = l.occlusion;
        g_ShadeLevel = l.shade;
        for (int sy : ys)
          for (int sx : xs) {
            runs = base;
            blocks = base;
            const int x = sx + s * FrameHotX(f) + g_ViewX, y = sy + s * FrameHotY(f) + g_ViewY;
            const bool drewRuns = r.draw(x, y, c.Plain(), runs.pixels.data());
            const bool drewBlocks = r.draw(x, y, c.Blocked(), blocks.pixels.data());
            ASSERT_EQ(drewRuns, drewBlocks)
                << r.name << ", frame " << c.name << " at " << sx << "," << sy;
            ASSERT_TRUE(runs.pixels == blocks.pixels)
                << r.name << ", frame " << c.name << " at " << sx << "," << sy << ", levels "
                << int{l.occlusion} << "/" << int{l.shade} << ": " << FirstDifference(runs, blocks);
          }
      }
    }
}

// A frame whose block form is a solid picture and whose runs draw nothing: inside the screen
// every blitter draws the blocks (so the comparison above compares the two ways), across an
// edge it falls back to the runs.
TEST_P(FrameBlocksTest, TheBlockFormIsDrawnInsideAndTheRunsAcrossAnEdge) {
  constexpr int kW = 16, kHeight = 4;
  for (const Routine& r : Routines()) {
    const bool colour = !r.shape;
    std::vector<uint8_t> form = WithFrameBlocks(
        mkdata::SpriteFrameBytes(mkdata::SolidFrame(kW, kHeight, 0, 0, 0x4A69, colour)), colour);
    const Bytes solid =
        mkdata::SpriteFrameBytes(mkdata::SolidFrame(kW, kHeight, 0, 0, 0x4A69, colour));
    const Bytes empty = mkdata::SpriteFrameBytes(
        mkdata::FrameFromPicture(kW, kHeight, 0, 0, colour, [](int, int) { return kTransparent; }));
    // The empty frame's runs over the solid one's, its block form kept.
    ASSERT_LE(empty.size(), solid.size());
    std::memcpy(form.data(), empty.data(), 8);
    std::memcpy(form.data() + 16, empty.data() + 16, empty.size() - 16);
    const auto* poisoned = reinterpret_cast<const SpriteFrame*>(form.data());
    ASSERT_NE(FrameBlocksOf(poisoned), nullptr);
    const Canvas base = Filled();
    g_ViewX = g_ViewY = 0;
    g_OcclusionLevel = g_ShadeLevel = 1;
    for (const int sx : {10, -1}) {
      Canvas got = base, want = base;
      r.draw(sx, 10, poisoned, got.pixels.data());
      r.draw(sx, 10, reinterpret_cast<const SpriteFrame*>((sx < 0 ? empty : solid).data()),
             want.pixels.data());
      EXPECT_TRUE(got.pixels == want.pixels) << r.name << " at " << sx;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(FormatsAndLanes, FrameBlocksTest,
                         ::testing::Combine(::testing::Bool(), ::testing::Bool()),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param) ? "Rgb565" : "Rgb555") +
                                  (std::get<1>(info.param) ? "Lanes16" : "Lanes8");
                         });

// The form itself: plain bytes have none, clearing forgets it, and a buffer's forms are
// appended up to the budget, the frames moved with the grown buffer.
TEST(FrameBlocksForm, IsFoundClearedAndAppendedWithinTheBudget) {
  const Bytes small = mkdata::SpriteFrameBytes(mkdata::FrameFromPicture(9, 4, 1, 1, true, Holed));
  const Bytes big = mkdata::SpriteFrameBytes(mkdata::FrameFromPicture(40, 12, 0, 0, true, Holed));
  EXPECT_EQ(FrameBlocksOf(reinterpret_cast<const SpriteFrame*>(small.data())), nullptr);
  std::vector<uint8_t> form = WithFrameBlocks(small, true);
  auto* f = reinterpret_cast<SpriteFrame*>(form.data());
  const FrameBlocks* blocks = FrameBlocksOf(f);
  ASSERT_NE(blocks, nullptr);
  EXPECT_EQ(blocks->rows, 4u);
  EXPECT_EQ(blocks->colour, 1u);
  ClearFrameBlocks(f);
  EXPECT_EQ(FrameBlocksOf(f), nullptr);

  // Three frames back to back, a big one between two small ones; the budget holds the forms
  // of the two small ones but not the big one's, so only the first frame gets its form.
  std::vector<size_t> at;
  Bytes all;
  for (const Bytes* b : {&small, &big, &small}) {
    at.push_back(all.size());
    all.insert(all.end(), b->begin(), b->end());
  }
  auto* buffer = static_cast<uint8_t*>(std::malloc(all.size()));
  ASSERT_NE(buffer, nullptr);
  std::memcpy(buffer, all.data(), all.size());
  SpriteFrame* frames[3];
  for (int i = 0; i < 3; ++i) frames[i] = reinterpret_cast<SpriteFrame*>(buffer + at[i]);
  const size_t smallForm = FrameBlocksBytes(frames[0], true);
  ASSERT_LT(2 * smallForm, FrameBlocksBytes(frames[1], true));

  uint8_t* grown = AppendFrameBlocks(buffer, all.size(), frames, 3, true, 2 * smallForm);
  ASSERT_NE(grown, nullptr);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(FrameBytes(frames[i]), grown + at[i]) << i;
    EXPECT_EQ(std::memcmp(FrameBytes(frames[i]) + 16, all.data() + at[i] + 16,
                          (i == 1 ? big : small).size() - 16),
              0)
        << i;
  }
  const FrameBlocks* first = FrameBlocksOf(frames[0]);
  ASSERT_NE(first, nullptr);
  EXPECT_GE(reinterpret_cast<const uint8_t*>(first), grown + all.size());
  EXPECT_EQ(reinterpret_cast<uintptr_t>(first) % 16, 0u);
  EXPECT_EQ(FrameBlocksOf(frames[1]), nullptr);
  EXPECT_EQ(FrameBlocksOf(frames[2]), nullptr);

  // The appended form draws as the runs do.
  g_ViewWidth = g_ScreenWidth = kViewW;
  g_ScreenHeight = kH;
  g_ViewX = g_ViewY = 0;
  Canvas a = Filled(), b = a;
  DrawSprite(20, 10, 0, reinterpret_cast<const SpriteFrame*>(small.data()), kPitch,
             a.pixels.data());
  DrawSprite(20, 10, 0, frames[0], kPitch, b.pixels.data());
  EXPECT_TRUE(a.pixels == b.pixels) << FirstDifference(a, b);
  std::free(grown);
}

}  // namespace
