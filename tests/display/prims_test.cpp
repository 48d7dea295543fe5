/*
 * Draws bars, lines, rectangles and text into a plain 16-bit buffer in memory and compares single
 * pixels or the whole set of drawn points. The base fixture sets the global pixel format, colour
 * tables and screen size that the drawing code reads; the tests then draw into px and look at the
 * result through At and Drawn. Black is the empty background in most checks, so the buffer is
 * refilled between cases. The font fixture also fills the global glyph table and empties it again
 * afterwards.
 */
#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

#include "display/blitters.h"
#include "display/screen_prims.h"
#include "display/sprite_font.h"
#include "display/sprites.h"
#include "mkdata/font_sprites.h"
#include "mkdata/sprite_writer.h"

namespace {

// The pitch is wider than the screen, so code that steps rows by the width lands on wrong pixels,
// and the 5 spare pixels of a row can reveal writes past the right edge.
constexpr int kW = 64, kH = 48, kPitch = kW + 5;

class PrimsTest : public ::testing::Test {
 protected:
  // The format has to be set before the tables are built from it. Setting the sizes here also
  // undoes the narrower view that one test leaves behind.
  void SetUp() override {
    g_PixelFormat = kPixelFormat565;
    BuildColourTables();
    g_ViewWidth = g_ScreenWidth = kW;
    g_ScreenHeight = kH;
    g_ViewX = g_ViewY = 0;
  }
  uint16_t At(int x, int y) const { return px[y * kPitch + x]; }
  // Points that differ from the background 0.
  std::set<std::pair<int, int>> Drawn() const {
    // A pixel written as 0 can't be told from an untouched one, and the padding is not searched.
    std::set<std::pair<int, int>> out;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x)
        if (At(x, y)) out.insert({x, y});
    return out;
  }
  std::vector<uint16_t> px = std::vector<uint16_t>(kPitch * kH, 0);
};

TEST_F(PrimsTest, StatusBarColoursFollowTheRatioAndTheBarIsClipped) {
  struct Case {
    int value;
    int r, g, b;  // top fill row
  };
  // The values sit on both sides of the two colour changes: 51 against 50, and 26 against 25.
  const Case cases[] = {{51, 210, 253, 158},
                        {50, 255, 240, 160},
                        {26, 255, 240, 160},
                        {25, 255, 165, 150},
                        {0, 255, 165, 150}};
  for (const Case& c : cases) {
    std::fill(px.begin(), px.end(), 0);
    DrawStatusBar(100, c.value, 5, 30, 10, kPitch, px.data(), 0);  // 20 pixels long
    // The bar is centred on x 30: 100 / 5 gives 20 fill pixels at 20 to 39, with the border at 19
    // and 40. Rows 10 and 14 are border too, which leaves 11 to 13 for the fill.
    const int x0 = 30 - 10 - 1;
    EXPECT_EQ(At(x0, 10), 0x0001);
    EXPECT_EQ(At(x0 + 21, 12), 0x0001);
    EXPECT_EQ(At(x0 + 1, 14), 0x0001);
    // At 5 units per pixel a value of 0 lights no pixel, so there is no fill colour to check.
    if (c.value >= 5) {
      EXPECT_EQ(At(x0 + 1, 11), PackColour(c.r, c.g, c.b)) << c.value;
    }
    EXPECT_EQ(At(x0 + 20, 11), c.value == 100 ? PackColour(c.r, c.g, c.b) : 0x0066) << c.value;
  }
  RECT r;
  GetStatusBarRect(&r, 100, 0, 5, 30, 10);
  EXPECT_EQ(r.left, 18);
  EXPECT_EQ(r.right, 43);
  EXPECT_EQ(r.bottom, 15);
  // Over the edges only the screen's pixels are written (the sanitizer sees the rest).
  DrawStatusBar(400, 300, 1, 2, kH - 2, kPitch, px.data(), 0);
  DrawStatusBar(400, 300, 1, kW, -3, kPitch, px.data(), 0);
  // The bar reaches from -20 to 80 and its fill to about 60, so it is the view width of 40, not
  // the screen width of 64, that must cut it.
  g_ViewWidth = 40;
  std::fill(px.begin(), px.end(), 0);
  DrawThinStatusBar(100, 80, 1, 30, 0, kPitch, px.data(), 1);
  for (int y = 0; y < 4; ++y)
    for (int x = 40; x < kW; ++x) ASSERT_EQ(At(x, y), 0);
  EXPECT_EQ(At(1, 1), g_Darken12Table[0x07E0]);
  EXPECT_EQ(At(39, 2), g_Darken12Table[0x07E0]);
}

TEST_F(PrimsTest, LinesSkipTheStartPointAndPlotTheEndPoint) {
  using Points = std::set<std::pair<int, int>>;
  struct Case {
    int x0, y0, x1, y1;
    Points expect;
  };
  // The longer axis gets one point per step, and halves round towards the end point: from (0,0) to
  // (4,2), x 1 lies at y 0.5 and lands on 1, x 3 at 1.5 lands on 2.
  const Case cases[] = {
      {5, 5, 5, 5, {}},
      {5, 5, 6, 5, {{6, 5}}},
      {5, 5, 5, 4, {{5, 4}}},
      {0, 0, 4, 2, {{1, 1}, {2, 1}, {3, 2}, {4, 2}}},
      {0, 0, 3, 3, {{1, 1}, {2, 2}, {3, 3}}},
      {10, 10, 8, 14, {{9, 11}, {9, 12}, {8, 13}, {8, 14}}},
      {-2, 0, 1, 0, {{0, 0}, {1, 0}}},  // points off the screen are skipped
  };
  for (const Case& c : cases) {
    std::fill(px.begin(), px.end(), 0);
    DrawLine(c.x0, c.y0, c.x1, c.y1, 0x1234, kPitch, px.data());
    EXPECT_EQ(Drawn(), c.expect) << c.x0 << "," << c.y0 << " " << c.x1 << "," << c.y1;
  }
  std::fill(px.begin(), px.end(), 0xF800);
  DrawLineAdditive(0, 0, 2, 0, 0x0801, kPitch, px.data());
  // Red is already at 31 and stays there instead of carrying over; blue goes from 0 to 1.
  EXPECT_EQ(At(1, 0), 0xF801);
  EXPECT_EQ(At(0, 0), 0xF800);
}

TEST_F(PrimsTest, DarkenRectIsClippedToTheScreen) {
  std::fill(px.begin(), px.end(), 0xFFFF);
  // A width taken from a peer's text can reach far past the screen.
  DarkenRect(-20, kH - 3, 5000, kH + 900, kPitch, px.data(), 0);
  EXPECT_EQ(At(0, kH - 1), g_Darken6Table[0xFFFF]);
  EXPECT_EQ(At(kW - 1, kH - 3), g_Darken6Table[0xFFFF]);
  EXPECT_EQ(At(kW - 1, kH - 4), 0xFFFF);
  EXPECT_EQ(px[(kH - 1) * kPitch + kW], 0xFFFF);  // the padding beyond the width is untouched
  std::fill(px.begin(), px.end(), 0);
  px[9 * kPitch + 9] = 0xFFFF;
  DarkenRect(0, 0, kW + 10, kH + 10, kPitch, px.data(), 1);
  // This also fixes the order of the work: (9,9) must be read for (5,5) before it is itself
  // replaced by the darkened black from (13,13).
  EXPECT_EQ(At(5, 5), g_Darken4Table[0xFFFF]);  // the pixel 4 right and 4 down
  EXPECT_EQ(At(9, 9), 0);
}

TEST_F(PrimsTest, PanelBarsHighlightsAndScreenDimming) {
  DrawPanelBar(2, 3, 0, kPitch, px.data(), 1);
  EXPECT_EQ(At(2, 3), 0xA534);
  EXPECT_EQ(At(34, 6), 0x39C7);
  EXPECT_EQ(At(35, 3), 0);
  std::fill(px.begin(), px.end(), 0);
  // Neither call may draw: the count is 0 with flag 0, and with flag 1 it uses up the full width
  // of 33 pixels, x 2 to 34.
  DrawPanelBar(2, 3, 0, kPitch, px.data(), 0);
  DrawPanelBar(2, 3, 33, kPitch, px.data(), 1);
  EXPECT_TRUE(Drawn().empty());
  DrawHLineHighlight(-3, 1, 5, kPitch, px.data());
  EXPECT_EQ(Drawn(), (std::set<std::pair<int, int>>{{0, 1}, {1, 1}}));
  EXPECT_EQ(At(0, 1), 0x8410);
  DrawVLineHighlight(kW - 1, kH - 1, 10, kPitch, px.data());
  EXPECT_EQ(At(kW - 1, kH - 1), 0x8410);
  std::fill(px.begin(), px.end(), 0xFFFF);
  DimScreen(kPitch, px.data());
  // White keeps its full red while green and blue drop to 7, and the next row turns black.
  EXPECT_EQ(At(3, 0), 0xF800 | (7 << 5) | 7);
  EXPECT_EQ(At(3, 1), 0);
  std::fill(px.begin(), px.end(), 0xFFFF);
  ScanlineBlack(kPitch, px.data());
  EXPECT_EQ(At(3, 2), 0);
  EXPECT_EQ(At(3, 3), 0xFFFF);
}

class FontTest : public PrimsTest {
 protected:
  void SetUp() override {
    PrimsTest::SetUp();
    // Only the fonts that the tests below draw with are loaded.
    for (int f : {0, 2, 11}) {
      for (int code = 32; code < 132; ++code) {
        glyphs.push_back(mkdata::SpriteFrameBytes(mkdata::FontGlyph(f, code)));
        g_FontGlyphs[f * kGlyphsPerFont + code - 32] =
            reinterpret_cast<SpriteFrame*>(glyphs.back().data());
      }
    }
  }
  // Runs before the fixture's members are destroyed, so the table never points at freed glyph
  // bytes.
  void TearDown() override {
    for (auto& g : g_FontGlyphs) g = nullptr;
  }
  std::vector<std::vector<uint8_t>> glyphs = [] {
    std::vector<std::vector<uint8_t>> v;
    v.reserve(400);
    return v;
  }();
};

TEST_F(FontTest, TextAdvancesAndTheColonSwitchesFont0ToWhite) {
  const int w = FrameWidth(g_FontGlyphs['A' - 32]);  // 5 in font 0
  EXPECT_EQ(GetSpriteTextWidth("   ", 1, 0), 12);
  DrawSpriteText(0, 0, "   ", 1, kPitch, px.data(), 0, 255, 0, 0, 0, 0);
  EXPECT_TRUE(Drawn().empty());
  EXPECT_EQ(GetSpriteTextWidth("A:A", 1, 0), 3 * (w + 1));

  auto colours = [&]() {
    std::set<uint16_t> first, last;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        if (!At(x, y)) continue;
        (x < 2 * (w + 1) ? first : last).insert(At(x, y));
      }
    return std::make_pair(first, last);
  };
  DrawSpriteText(0, 10, "A:A", 1, kPitch, px.data(), 0, 255, 0, 0, 0, 0);
  EXPECT_EQ(colours(), std::make_pair(std::set<uint16_t>{0xF800}, std::set<uint16_t>{0xFFFF}));
  std::fill(px.begin(), px.end(), 0);
  DrawSpriteText(0, 10, "A:A", 1, kPitch, px.data(), 2, 255, 0, 0, 0, 0);
  std::set<uint16_t> all;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x)
      if (At(x, y)) all.insert(At(x, y));
  EXPECT_EQ(all, std::set<uint16_t>{0xF800});

  // A missing glyph takes the spacing minus one, and so does a code outside 32..131, which
  // has no glyph; the pen moves the same way when drawing.
  g_FontGlyphs['B' - 32] = nullptr;
  EXPECT_EQ(GetSpriteTextWidth("AB", 2, 0), w + 2 + 1);
  EXPECT_EQ(GetSpriteTextWidth("A\xC8\x01", 2, 0), w + 2 + 1 + 1);
  std::fill(px.begin(), px.end(), 0);
  // These codes are negative where char is signed, so they must not be used as a table index as
  // they stand.
  DrawSpriteText(0, 0, "\xC8\xFF\x85", 0, kPitch, px.data(), 0, 255, 255, 255, 0, 0);
  EXPECT_TRUE(Drawn().empty());
  std::fill(px.begin(), px.end(), 0);
  DrawSpriteText(0, 10, "A", 0, kPitch, px.data(), 0, 255, 0, 0, 0, 0);
  const auto plain = Drawn();
  std::fill(px.begin(), px.end(), 0);
  // The literal is split because "\x01A" would be read as the single code 0x1A.
  DrawSpriteText(0, 10,
                 "\xC8\x01\x01"
                 "A",
                 3, kPitch, px.data(), 0, 255, 0, 0, 0, 0);
  std::set<std::pair<int, int>> shifted;
  // Three codes without a glyph at spacing 3 move the pen 3 * (3 - 1) = 6 pixels, which is taken
  // off again here.
  for (const auto& p : Drawn()) shifted.insert({p.first - 3 * (3 - 1), p.second});
  EXPECT_EQ(shifted, plain);
}

TEST_F(FontTest, TheCursorOfFont11SitsHalfAGlyphBackAndAnEmptyTextHasOne) {
  const SpriteFrame* mark = g_FontGlyphs[11 * kGlyphsPerFont + 94];
  const int w = FrameWidth(g_FontGlyphs[11 * kGlyphsPerFont + 'A' - 32]);
  DrawSpriteText(10, 20, "A", 0, kPitch, px.data(), 11, 0, 0, 0, 0, 1);
  // The mark ('~') covers its bottom rows; find its leftmost column on its own rows.
  const int pen = 10 + w - w / 2;
  std::fill(px.begin(), px.end(), 0);
  DrawSpriteAdditive(pen, 20, 0, mark, kPitch, px.data());
  const auto expectMark = Drawn();
  std::fill(px.begin(), px.end(), 0);
  DrawSpriteText(10, 20, "A", 0, kPitch, px.data(), 11, 0, 0, 0, 0, 1);
  // Only "not black" is asked for, as the letter's own pixels may mix with those of the mark.
  for (const auto& p : expectMark) EXPECT_NE(At(p.first, p.second), 0);
  std::fill(px.begin(), px.end(), 0);
  // With no glyph before it there is nothing to step back over, so the mark belongs at x 10
  // itself.
  DrawSpriteText(10, 20, "", 0, kPitch, px.data(), 11, 0, 0, 0, 0, 1);
  EXPECT_EQ(
      Drawn(), expectMark.empty() ? expectMark : [&] {
        std::fill(px.begin(), px.end(), 0);
        DrawSpriteAdditive(10, 20, 0, mark, kPitch, px.data());
        return Drawn();
      }());
}

}  // namespace
