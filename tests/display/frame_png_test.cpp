// Draws one frame of synthetic sprites headless, presents it and writes it out as
// "display_frame.png" next to the test program, for a person to look at.
#include <gtest/gtest.h>

#include <cmath>

#include "display/blitters.h"
#include "display/display_links.h"
#include "display/input/mouse_thread.h"
#include "display/screen_prims.h"
#include "display/sprite_font.h"
#include "display/sprites.h"
#include "display_fixture.h"
#include "mkdata/font_sprites.h"
#include "mkdata/sprite_writer.h"
#include "support/png_file.h"

namespace {

using displaytest::DisplayTest;

// The lit part is the upper left, where dx + dy is below -radius / 2: for radius 20 that is below
// -10. The colours used here leave room for the added light, so no channel carries into the next:
// 0xC000 becomes 0xF186.
std::vector<uint8_t> Ball(int radius, uint16_t colour, bool shape) {
  const int d = 2 * radius;
  return mkdata::SpriteFrameBytes(
      mkdata::FrameFromPicture(d, d, radius, radius, !shape, [&](int x, int y) {
        const int dx = x - radius, dy = y - radius;
        if (dx * dx + dy * dy >= radius * radius) return mkdata::kTransparent;
        const int light = dx + dy < -radius / 2 ? 0x0841 * 6 : 0;
        return static_cast<int>((colour + light) & 0xFFFF);
      }));
}

// The result points into the vector's own bytes, so the vector must outlive it and must not be
// resized meanwhile.
const SpriteFrame* F(const std::vector<uint8_t>& b) {
  return reinterpret_cast<const SpriteFrame*>(b.data());
}

TEST_F(DisplayTest, AFrameOfSyntheticSpritesIsWrittenAsPng) {
  ASSERT_TRUE(Init());
  EnableMouseThread();
  int pitch = 0;
  uint16_t* px = nullptr;
  ASSERT_TRUE(LockBackBuffer(&pitch, &px));
  // Ground: a checker of two greens with a gradient.
  for (int y = 0; y < g_ScreenHeight; ++y)
    for (int x = 0; x < g_ScreenWidth; ++x)
      px[y * pitch + x] = PackColour(40 + y / 8, ((x / 32 + y / 32) % 2) ? 110 : 90, 40);
  // g_FontGlyphs keeps raw pointers into these vectors, so they have to live until the last text
  // is drawn.
  std::vector<std::vector<uint8_t>> glyphs;
  glyphs.reserve(13 * 100);
  for (int f = 0; f < kFontCount; ++f)
    for (int c = 32; c < 132; ++c) {
      glyphs.push_back(mkdata::SpriteFrameBytes(mkdata::FontGlyph(f, c)));
      // Slots count from code 32 within a font: 'A' (65) of font 0 goes to slot 33.
      g_FontGlyphs[f * kGlyphsPerFont + c - 32] =
          reinterpret_cast<SpriteFrame*>(glyphs.back().data());
    }
  const auto red = Ball(20, 0xC000, false), blue = Ball(14, 0x0018, false),
             glow = Ball(24, 0x4208, false), shadow = Ball(20, 0, true);
  for (int i = 0; i < 12; ++i) {
    const int x = 40 + i * 50, y = 120 + static_cast<int>(40 * std::sin(i * 0.7));
    // The shadow goes first, so that the ball covers the part of it lying underneath.
    DrawShadowMasked(x + 8, y + 10, F(shadow), pitch, px);
    DrawSprite(x, y, 0, F(i % 2 ? red : blue), pitch, px);
  }
  for (int i = 0; i < 6; ++i) DrawSpriteAdditive(60 + i * 100, 260, 0, F(glow), pitch, px);
  DrawSpriteAdditiveDouble(600, 400, 0, F(blue), pitch, px);
  DrawSprite(-10, 470, 0, F(red), pitch, px);  // straddling two edges
  // The values fall from 100 to 9 in steps of 13, so the row shows bars above half (100 to 61),
  // above a quarter (48, 35) and below it (22, 9).
  for (int i = 0; i < 8; ++i) DrawStatusBar(100, 100 - i * 13, 4, 60 + i * 70, 200, pitch, px, 0);
  DrawLine(10, 300, 630, 340, PackColour(255, 255, 0), pitch, px);
  DarkenRect(20, 360, 340, 440, pitch, px, 1);
  DrawSpriteText(30, 370, "KORVANTH 0123456789", 1, pitch, px, 5, 0, 0, 0, 0, 0);
  // Drawn over the font 5 text at the same position, so the order of the two calls decides which
  // is on top.
  DrawSpriteText(30, 370, "KORVANTH 0123456789", 1, pitch, px, 4, 255, 220, 90, 0, 0);
  DrawSpriteText(30, 410, "SCORE: 1500", 1, pitch, px, 0, 255, 60, 60, 0, 0);
  DrawSpriteText(200, 410, "BRIEFING", 1, pitch, px, 12, 0, 0, 0, 0, 1);
  ASSERT_TRUE(UnlockBackBuffer());

  frame->PresentFrame();
  ASSERT_FALSE(game.draw.presents.empty());
  const auto& shown = game.draw.presents.back();
  ASSERT_EQ(shown.width, 640);
  const std::string path = std::string(KORVANTH_TEST_OUTPUT_DIR) + "/display_frame.png";
  ASSERT_TRUE(harness::WritePng(path, shown.pixels.data(), shown.width, shown.height, shown.width,
                                g_PixelFormat == kPixelFormat565));
  int w = 0, h = 0;
  std::vector<uint8_t> rgb;
  ASSERT_TRUE(harness::ReadPng(path, &w, &h, &rgb));
  EXPECT_EQ(w, 640);
  EXPECT_EQ(h, 480);
  // The centre of the first ball (blue) is blue in the picture.
  const size_t at = (static_cast<size_t>(120) * 640 + 40) * 3;
  // 0x0018 is 24 of 31 in blue, about 197 of 255, with no red; the centre lies outside the lit
  // part.
  EXPECT_GT(rgb[at + 2], 150);
  EXPECT_LT(rgb[at], 60);
  // The glyph bytes die with this function, so the table must not go on pointing at them.
  for (auto& g : g_FontGlyphs) g = nullptr;
}

}  // namespace
