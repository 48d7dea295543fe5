// The blitters on scenes of 64 x 64 sprites tiled over a whole destination, each figure next to
// a reference timed in the same run on the same destination:
// - "rows": a memcpy of every sprite row (64 pixels) from a plain picture into the same place;
//   the counter speed_vs_rows is that time over the blitter's (1 is memcpy speed).
// - "screen" (the 1024 x 768 scene only): one memcpy of the whole screen; time_vs_screen is the
//   blitter's time over it.
// - "old": the same scene drawn by the blitters before their runs were vectorised
//   (reference_blitters.cpp); speed_vs_old is that time over the blitter's.
// Scenes: "opaque" sprites whose rows are one opaque run of 64 pixels, and "mixed" ones, a round
// body with a hole every 9 pixels (opaque runs of about 8 pixels) and transparent corners.
// Destinations: 512 x 256 (inside the second-level cache), 1024 x 768 (the play screen),
// 4096 x 4096 (32 MB, about the last-level cache) and 8192 x 8192 (128 MB, beyond it).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "display/blitters.h"
#include "display/frame_blocks.h"
#include "display/sprites.h"
#include "mkdata/sprite_writer.h"
#include "reference_blitters.h"

namespace {

constexpr int kTile = 64;
constexpr int kPictures = 16;

enum SceneKind { kOpaque = 0, kMixed = 1 };
struct Size {
  int width, height;
};
constexpr Size kSizes[] = {{512, 256}, {1024, 768}, {4096, 4096}, {8192, 8192}};
constexpr int kScreenSize = 1;

struct Scene {
  int width = 0, height = 0;
  std::vector<std::vector<uint8_t>> colour, shape;  // one frame per picture
  std::vector<std::vector<uint16_t>> plain;         // the pictures as plain rows
  std::vector<uint16_t> screen;
  std::vector<uint16_t> screenCopy;

  Scene(SceneKind kind, Size size) : width(size.width), height(size.height) {
    for (int i = 0; i < kPictures; ++i) {
      auto pic = [&](int px, int py) {
        const int v = (px * 2113 + py * 37 + i * 4099) & 0xFFFF;
        if (kind == kOpaque) return v;
        const int dx = 2 * px + 1 - kTile, dy = 2 * py + 1 - kTile;
        if (dx * dx + dy * dy > kTile * kTile) return mkdata::kTransparent;
        if ((px + 4 * py + i) % 9 == 0) return mkdata::kTransparent;
        return v;
      };
      // As the loaders leave them: with their block forms.
      colour.push_back(WithFrameBlocks(
          mkdata::SpriteFrameBytes(mkdata::FrameFromPicture(kTile, kTile, 0, 0, true, pic)), true));
      shape.push_back(WithFrameBlocks(
          mkdata::SpriteFrameBytes(mkdata::FrameFromPicture(kTile, kTile, 0, 0, false, pic)),
          false));
      std::vector<uint16_t> rows(kTile * kTile);
      for (int py = 0; py < kTile; ++py)
        for (int px = 0; px < kTile; ++px) rows[py * kTile + px] = uint16_t(pic(px, py) & 0xFFFF);
      plain.push_back(std::move(rows));
    }
    screen.assign(size_t(width) * size_t(height), 0x4208);
    screenCopy = screen;
  }
  const SpriteFrame* C(int i) const {
    return reinterpret_cast<const SpriteFrame*>(colour[i % kPictures].data());
  }
  const SpriteFrame* S(int i) const {
    return reinterpret_cast<const SpriteFrame*>(shape[i % kPictures].data());
  }
  // Calls draw(x, y, index) for every tile of the destination.
  template <class Fn>
  void Tiles(Fn&& draw) const {
    int i = 0;
    for (int y = 0; y + kTile <= height; y += kTile)
      for (int x = 0; x + kTile <= width; x += kTile) draw(x, y, i++);
  }
};

Scene& TheScene(SceneKind kind, int size) {
  static std::unique_ptr<Scene> scenes[2][4];
  auto& s = scenes[kind][size];
  if (!s) {
    // A scene at a time: the large destinations do not all fit in memory together.
    for (auto& row : scenes)
      for (auto& other : row) other.reset();
    s = std::make_unique<Scene>(kind, kSizes[size]);
  }
  g_PixelFormat = kPixelFormat565;
  static bool tables = (BuildColourTables(), true);
  (void)tables;
  g_ViewWidth = g_ScreenWidth = s->width;
  g_ScreenHeight = s->height;
  g_ViewX = g_ViewY = 0;
  if (g_MaskRowLength != s->width || g_MaskRows != s->height) AllocateMasks(s->width, s->height);
  return *s;
}

using Clock = std::chrono::steady_clock;

// Runs fn and then each reference in every iteration, so that all see the same machine; the
// benchmark's time is fn's alone, and the counters compare the sums: speed_vs_rows (row
// copies' time over fn's), time_vs_screen (fn's over the screen copy's) and speed_vs_old (the
// earlier blitters' time over fn's), for the references given.
struct References {
  std::function<void()> rows, screen, old;
};

template <class Fn>
void Compare(benchmark::State& state, int64_t pixels, Fn fn, const References& refs) {
  double own = 0, rows = 0, screen = 0, old = 0;
  auto timed = [](const std::function<void()>& ref, double& sum) {
    if (!ref) return;
    const auto t0 = Clock::now();
    ref();
    benchmark::ClobberMemory();
    sum += std::chrono::duration<double>(Clock::now() - t0).count();
  };
  for (auto _ : state) {
    const auto t0 = Clock::now();
    fn();
    benchmark::ClobberMemory();
    const double spent = std::chrono::duration<double>(Clock::now() - t0).count();
    state.SetIterationTime(spent);
    own += spent;
    timed(refs.rows, rows);
    timed(refs.screen, screen);
    timed(refs.old, old);
  }
  if (refs.rows) state.counters["speed_vs_rows"] = rows / own;
  if (refs.screen) state.counters["time_vs_screen"] = own / screen;
  if (refs.old) state.counters["speed_vs_old"] = old / own;
  state.SetItemsProcessed(int64_t(state.iterations()) * pixels);
}

// The reference of every scene: each tile's 64 rows copied from its plain picture.
void RowCopies(Scene& s) {
  uint16_t* px = s.screen.data();
  s.Tiles([&](int x, int y, int i) {
    const uint16_t* from = s.plain[i % kPictures].data();
    for (int r = 0; r < kTile; ++r)
      std::memcpy(px + size_t(y + r) * size_t(s.width) + x, from + r * kTile, kTile * 2);
  });
}

void ScreenCopy(Scene& s) {
  std::memcpy(s.screen.data(), s.screenCopy.data(), s.screen.size() * 2);
}

enum Routine {
  kDraw,
  kDrawMasked,
  kAdditive,
  kAdditiveMasked,
  kHalfAdd,
  kSubtractQuarter,
  kSubtractHalf,
  kBlend50,
  kShaded,
  kShadow,
  kShadowMasked,
  kHeatHaze,
  kAdditiveDouble,
  kGlyphAdd,
};

// The game's blitters, or with kOld the earlier ones.
template <bool kOld>
void Draw(Routine r, Scene& s) {
  uint16_t* px = s.screen.data();
  const int pitch = s.width;
  s.Tiles([&](int x, int y, int i) {
    switch (r) {
      case kDraw:
        kOld ? reference_blitters::DrawSprite(x, y, 0, s.C(i), pitch, px)
             : DrawSprite(x, y, 0, s.C(i), pitch, px);
        break;
      case kDrawMasked:
        kOld ? reference_blitters::DrawSprite(x, y, 1, s.C(i), pitch, px)
             : DrawSprite(x, y, 1, s.C(i), pitch, px);
        break;
      case kAdditive:
        kOld ? reference_blitters::DrawSpriteAdditive(x, y, 0, s.C(i), pitch, px)
             : DrawSpriteAdditive(x, y, 0, s.C(i), pitch, px);
        break;
      case kAdditiveMasked:
        kOld ? reference_blitters::DrawSpriteAdditiveMasked(x, y, 0, s.C(i), pitch, px)
             : DrawSpriteAdditiveMasked(x, y, 0, s.C(i), pitch, px);
        break;
      case kHalfAdd:
        kOld ? reference_blitters::DrawSpriteHalfAdd(x, y, 0, s.C(i), pitch, px)
             : DrawSpriteHalfAdd(x, y, 0, s.C(i), pitch, px);
        break;
      case kSubtractQuarter:
        kOld ? reference_blitters::DrawSpriteSubtractQuarter(x, y, 1, s.C(i), pitch, px)
             : DrawSpriteSubtractQuarter(x, y, 1, s.C(i), pitch, px);
        break;
      case kSubtractHalf:
        kOld ? reference_blitters::DrawSpriteSubtractHalf(x, y, 0, s.C(i), pitch, px)
             : DrawSpriteSubtractHalf(x, y, 0, s.C(i), pitch, px);
        break;
      case kBlend50:
        kOld ? reference_blitters::DrawSpriteBlend50(x, y, s.C(i), pitch, px)
             : DrawSpriteBlend50(x, y, s.C(i), pitch, px);
        break;
      case kShaded:
        kOld ? reference_blitters::DrawSpriteShaded(x, y, 0, s.C(i), pitch, px)
             : DrawSpriteShaded(x, y, 0, s.C(i), pitch, px);
        break;
      case kShadow:
        kOld ? reference_blitters::DrawShadow(x, y, s.C(i), pitch, px, 1)
             : DrawShadow(x, y, s.C(i), pitch, px, 1);
        break;
      case kShadowMasked:
        kOld ? reference_blitters::DrawShadowMasked(x, y, s.S(i), pitch, px)
             : DrawShadowMasked(x, y, s.S(i), pitch, px);
        break;
      case kHeatHaze:
        kOld ? reference_blitters::DrawHeatHaze(x, y, s.C(i), pitch, px)
             : DrawHeatHaze(x, y, s.C(i), pitch, px);
        break;
      case kAdditiveDouble:
        // Half as many sprites at twice the size cover the same screen.
        if ((x / kTile) % 2 == 0 && (y / kTile) % 2 == 0)
          kOld ? reference_blitters::DrawSpriteAdditiveDouble(x, y, 0, s.C(i), pitch, px)
               : DrawSpriteAdditiveDouble(x, y, 0, s.C(i), pitch, px);
        break;
      case kGlyphAdd:
        kOld ? reference_blitters::DrawGlyphAdd(x, y, s.S(i), 0x0841, pitch, px)
             : DrawGlyphAdd(x, y, s.S(i), 0x0841, pitch, px);
        break;
    }
  });
}

int64_t Pixels(const Scene& s) {
  return int64_t(s.width / kTile) * (s.height / kTile) * kTile * kTile;
}

const char* const kSizeNames[] = {"L2", "screen", "LLC", "beyond"};

struct Member {
  const char* name;
  Routine routine;
};
const Member kMembers[] = {
    {"DrawSprite_masked", kDrawMasked},
    {"DrawSpriteAdditive", kAdditive},
    {"DrawSpriteAdditiveMasked", kAdditiveMasked},
    {"DrawSpriteHalfAdd", kHalfAdd},
    {"DrawSpriteSubtractQuarter_masked", kSubtractQuarter},
    {"DrawSpriteSubtractHalf", kSubtractHalf},
    {"DrawSpriteBlend50", kBlend50},
    {"DrawSpriteShaded", kShaded},
    {"DrawShadow", kShadow},
    {"DrawShadowMasked", kShadowMasked},
    {"DrawHeatHaze", kHeatHaze},
    {"DrawSpriteAdditiveDouble", kAdditiveDouble},
    {"DrawGlyphAdd", kGlyphAdd},
};

// DrawSprite on either scene at every size against the row copies and the earlier code, then
// every other member on the mixed scene inside L2 and on the play screen likewise, and
// DrawSprite on the mixed play screen against the screen copy.
void Register(const std::string& name, Routine routine, SceneKind kind, int size, bool screenRef) {
  benchmark::RegisterBenchmark(name.c_str(),
                               [=](benchmark::State& state) {
                                 Scene& s = TheScene(kind, size);
                                 if (routine == kShaded) {
                                   // A shade over the right half of the screen: half the
                                   // pixels are darkened.
                                   std::memset(g_ShadeMask, 0, size_t(s.width) * size_t(s.height));
                                   for (int y = 0; y < s.height; ++y)
                                     std::memset(
                                         g_ShadeMask + size_t(y) * size_t(s.width) + s.width / 2,
                                         g_ShadeLevel, size_t(s.width / 2));
                                 }
                                 References refs;
                                 if (screenRef) {
                                   refs.screen = [&] { ScreenCopy(s); };
                                 } else {
                                   refs.rows = [&] { RowCopies(s); };
                                   refs.old = [&] { Draw<true>(routine, s); };
                                 }
                                 Compare(
                                     state, Pixels(s), [&] { Draw<false>(routine, s); }, refs);
                               })
      ->UseManualTime()
      ->Unit(benchmark::kMicrosecond);
}

const bool kRegistered = [] {
  for (SceneKind kind : {kOpaque, kMixed})
    for (int size = 0; size < 4; ++size)
      Register(std::string("DrawSprite/") + (kind == kOpaque ? "opaque64/" : "mixed/") +
                   kSizeNames[size],
               kDraw, kind, size, false);
  for (const Member& m : kMembers)
    for (int size : {0, kScreenSize})
      Register(std::string(m.name) + "/mixed/" + kSizeNames[size], m.routine, kMixed, size, false);
  Register("DrawSprite/mixed/screen/vs_screen_copy", kDraw, kMixed, kScreenSize, true);
  return true;
}();

}  // namespace
