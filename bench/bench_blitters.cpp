// A screen full of typical sprites drawn into a 1024 x 768 back buffer by the three busiest
// blitters, as pixels per second, next to a memcpy of the same number of bytes.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "display/blitters.h"
#include "display/sprites.h"
#include "mkdata/sprite_writer.h"

namespace {

constexpr int kWidth = 1024, kHeight = 768, kPitch = 1024;

struct Scene {
  std::vector<std::vector<uint8_t>> colour, shape;
  std::vector<int> x, y;
  int64_t pixels = 0;  // opaque pixels drawn per pass
  std::vector<uint16_t> screen = std::vector<uint16_t>(kPitch * kHeight, 0x4208);

  Scene() {
    g_PixelFormat = kPixelFormat565;
    BuildColourTables();
    g_ViewWidth = g_ScreenWidth = kWidth;
    g_ScreenHeight = kHeight;
    g_ViewX = g_ViewY = 0;
    AllocateMasks(kWidth, kHeight);
    uint32_t seed = 12345;
    auto next = [&] { return seed = seed * 1103515245u + 12345u, (seed >> 16) & 0x7FFF; };
    for (int i = 0; i < 300; ++i) {
      const int w = 32 + static_cast<int>(next() % 33), h = 32 + static_cast<int>(next() % 33);
      // Mixed runs: a round body with a few holes, transparent corners.
      auto pic = [&](int px, int py) {
        const int dx = 2 * px - w, dy = 2 * py - h;
        if (dx * dx + dy * dy > w * h) return mkdata::kTransparent;
        if ((px * 5 + py * 3) % 11 == 0) return mkdata::kTransparent;
        return (px * 2113 + py * 37) & 0xFFFF;
      };
      colour.push_back(
          mkdata::SpriteFrameBytes(mkdata::FrameFromPicture(w, h, w / 2, h / 2, true, pic)));
      shape.push_back(
          mkdata::SpriteFrameBytes(mkdata::FrameFromPicture(w, h, w / 2, h / 2, false, pic)));
      x.push_back(static_cast<int>(next() % kWidth));
      y.push_back(static_cast<int>(next() % kHeight));
      for (int py = 0; py < h; ++py)
        for (int px = 0; px < w; ++px) {
          const int sx = x.back() - w / 2 + px, sy = y.back() - h / 2 + py;
          if (pic(px, py) != mkdata::kTransparent && sx >= 0 && sx < kWidth && sy >= 0 &&
              sy < kHeight)
            ++pixels;
        }
    }
  }
  const SpriteFrame* C(size_t i) const {
    return reinterpret_cast<const SpriteFrame*>(colour[i].data());
  }
  const SpriteFrame* S(size_t i) const {
    return reinterpret_cast<const SpriteFrame*>(shape[i].data());
  }
};

Scene& TheScene() {
  static Scene scene;
  return scene;
}

template <int kRoutine>
void BM_Blit(benchmark::State& state) {
  Scene& s = TheScene();
  uint16_t* px = s.screen.data();
  for (auto _ : state) {
    for (size_t i = 0; i < s.colour.size(); ++i) {
      if constexpr (kRoutine == 0) DrawSprite(s.x[i], s.y[i], 0, s.C(i), kPitch, px);
      if constexpr (kRoutine == 1) DrawSpriteAdditive(s.x[i], s.y[i], 0, s.C(i), kPitch, px);
      if constexpr (kRoutine == 2) DrawShadowMasked(s.x[i], s.y[i], s.S(i), kPitch, px);
    }
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * s.pixels);
  state.SetBytesProcessed(state.iterations() * s.pixels * 2);
}

void BM_MemcpyReference(benchmark::State& state) {
  Scene& s = TheScene();
  const size_t bytes = static_cast<size_t>(s.pixels) * 2;
  std::vector<uint8_t> from(bytes, 1), to(bytes);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), bytes);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * s.pixels);
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes));
}

}  // namespace

BENCHMARK_TEMPLATE(BM_Blit, 0)->Name("DrawSprite");
BENCHMARK_TEMPLATE(BM_Blit, 1)->Name("DrawSpriteAdditive");
BENCHMARK_TEMPLATE(BM_Blit, 2)->Name("DrawShadowMasked");
BENCHMARK(BM_MemcpyReference);
