// The sprite file loaders on damaged files, then every blitter and the hit test on each frame
// that loaded. Input: one selector byte, then the file's bytes. Selector bits 0-2: the kind of
// file (0 a loose colour file with the default extension, converted on an RGB555 display;
// 1 ".ps6"; 2 ".msk"; 3 ".sha"; 4 ".til"; others as 0), bit 3: an RGB555 display, bit 4: read
// through the data package instead of a loose file.
#include <cstdint>
#include <string>

#include "datafiles/mega_file.h"
#include "fuzz_scratch.h"
#include "fuzz_screen.h"
#include "mkdata/package_writer.h"

namespace {

constexpr int kCapacity = 64;

const char* const kNames[] = {"x", "x.ps6", "x.msk", "x.sha", "x.til"};

void DrawColourFrame(const SpriteFrame* f, int x, int y, uint16_t* p) {
  constexpr int pitch = fuzz::kScreenPitch;
  DrawSprite(x, y, 0, f, pitch, p);
  DrawSprite(x, y, 1, f, pitch, p);
  DrawSpriteOpaque(x, y, f, pitch, p);
  DrawSpriteAdditive(x, y, 0, f, pitch, p);
  DrawSpriteAdditiveMasked(x, y, 0, f, pitch, p);
  DrawSpriteHalfAdd(x, y, 0, f, pitch, p);
  DrawSpriteSubtractQuarter(x, y, 1, f, pitch, p);
  DrawSpriteSubtractHalf(x, y, 0, f, pitch, p);
  DrawSpriteBlend50(x, y, f, pitch, p);
  DrawSpriteShaded(x, y, 0, f, pitch, p);
  DrawSpriteAdditiveDouble(x, y, 0, f, pitch, p);
  DrawShadow(x, y, f, pitch, p, 1);
  DrawHeatHaze(x, y, f, pitch, p);
  DrawSpriteInRect(x - FrameHotX(f), y - FrameHotY(f), RECT{0, 4, 50, 40}, f, pitch, p);
}

void DrawShapeFrame(const SpriteFrame* f, int x, int y, uint16_t* p) {
  constexpr int pitch = fuzz::kScreenPitch;
  DrawShadow(x, y, f, pitch, p, 0);
  DrawShadowMasked(x, y, f, pitch, p);
  DrawGlyphSolid(x, y, f, 0x1234, pitch, p);
  DrawGlyphAdd(x, y, f, 0x4321, pitch, p);
  DrawGlyphAddHalf(x, y, f, 0x7BEF, pitch, p);
  StampOcclusionMask(x, y, f);
  StampShadeMask(x, y, f);
  EraseOcclusionMask(x, y, f);
  EraseShadeMask(x, y, f);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Scratch();
  if (size < 1) return 0;
  const uint8_t selector = data[0];
  const int kind = (selector & 7) < 5 ? selector & 7 : 0;
  const bool colour = kind <= 1;
  const bool package = selector & 16;
  uint16_t* pixels = fuzz::Screen(!(selector & 8)).data();

  SpriteFrame* frames[kCapacity] = {};
  void* slot = nullptr;
  bool loaded = false;
  if (package) {
    mkdata::PackageWriter writer;
    std::string entry = kNames[kind];
    if (kind == 0) entry += ".ps6";
    writer.Add(entry, mkdata::Bytes(data + 1, data + size));
    const mkdata::Bytes dir = writer.DirectoryBytes(), blob = writer.BlobBytes();
    fuzz::WriteFile("data\\sprites.info", dir.data(), dir.size());
    fuzz::WriteFile("data\\sprites.data", blob.data(), blob.size());
    loaded =
        g_MegaFile.Open("data\\sprites.inf") && LoadSpritePackage(kNames[kind], frames, kCapacity);
  } else {
    const std::string path = std::string("data\\") + kNames[kind] + (kind == 0 ? ".tsp" : "");
    fuzz::WriteFile(path.c_str(), data + 1, size - 1);
    loaded = LoadSpriteFile(kNames[kind], frames, kCapacity, &slot);
  }
  if (loaded) {
    for (const SpriteFrame* f : frames) {
      if (!f) break;
      // Hot spot at the top-left corner, across each edge and in the middle.
      const int w = FrameWidth(f), h = FrameHeight(f);
      const int at[][2] = {{0, 0},
                           {-w / 2, -h / 2},
                           {fuzz::kScreenWidth - w / 2, 20},
                           {10, fuzz::kScreenHeight - h / 2},
                           {-w, -h}};
      for (const auto& [dx, dy] : at) {
        const int x = dx + FrameHotX(f), y = dy + FrameHotY(f);
        if (colour)
          DrawColourFrame(f, x, y, pixels);
        else
          DrawShapeFrame(f, x, y, pixels);
        for (int px = -1; px <= w; px += w / 4 + 1)
          for (int py = -1; py <= h; py += h / 4 + 1)
            SpriteHitTest(x - FrameHotX(f) + px, y - FrameHotY(f) + py, x, y, f, colour);
      }
    }
  }
  std::free(slot);
  ReleaseSpritePackageBuffers();
  g_MegaFile.Close();
  return 0;
}
