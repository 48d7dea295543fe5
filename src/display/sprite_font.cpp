/*
 * Draws and measures text glyph by glyph from g_FontGlyphs, where each font owns a block of
 * kGlyphsPerFont slots. Drawing moves a pen along the string and hands each glyph to a blitter
 * picked by style and font kind; measuring adds up widths without drawing.
 */
#include "display/sprite_font.h"

#include "display/blitters.h"
#include "display/screen_prims.h"
#include "display/sprites.h"

namespace {

// The glyph of a character, null for a character outside the font's codes 32 to 131: such a
// character is one without a glyph.
const SpriteFrame* Glyph(int font, unsigned char c) {
  if (font < 0 || font >= kFontCount || c < 32 || c > 131) return nullptr;
  return g_FontGlyphs[font * kGlyphsPerFont + c - 32];
}

}  // namespace

void DrawSpriteText(int x, int y, CString text, int letterSpacing, int pitch, uint16_t* pixels,
                    int font, int red, int green, int blue, int style, uint8_t cursor) {
  uint16_t colour = PackColour(red, green, blue);
  // Fonts from 8 up carry their own pixels, so the offset selects the sprite blitters, which are
  // not given the caller's colour.
  if (font >= 8) style += 100;
  int pen = x;
  int lastWidth = 0;
  for (int i = 0; i < text.GetLength(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c == ' ') {
      pen += 4;
      continue;
    }
    const SpriteFrame* glyph = Glyph(font, c);
    if (c == '|') pen += 2;
    if (glyph) {
      const int wx = pen + FrameHotX(glyph) + g_ViewX, wy = y + g_ViewY;
      // An unknown style draws nothing, yet the pen still advances.
      switch (style) {
        case kTextSolid:
          DrawGlyphSolid(wx, wy, glyph, colour, pitch, pixels);
          break;
        case kTextAdditive:
          DrawGlyphAdd(wx, wy, glyph, colour, pitch, pixels);
          break;
        case kTextHalfAdditive:
          DrawGlyphAddHalf(wx, wy, glyph, colour, pitch, pixels);
          break;
        case 100 + kTextSolid:
          DrawSprite(wx, wy, 0, glyph, pitch, pixels);
          break;
        case 100 + kTextAdditive:
          DrawSpriteAdditive(wx, wy, 0, glyph, pitch, pixels);
          break;
        case 100 + kTextHalfAdditive:
          DrawSpriteHalfAdd(wx, wy, 0, glyph, pitch, pixels);
          break;
        default:
          break;
      }
    }
    // Set after the colon is drawn, so in font 0 the colon keeps the caller's colour and the text
    // behind it turns white.
    if (c == ':' && font == 0) colour = g_PixelFormat == kPixelFormat565 ? 0xFFFF : 0x7FFF;
    // A missing glyph counts as width -1, cancelling a letter spacing of 1.
    lastWidth = glyph ? FrameWidth(glyph) : -1;
    pen += letterSpacing + lastWidth;
  }
  if (!cursor) return;
  // Steps back half the last glyph's width; trailing spaces leave lastWidth unchanged. Only fonts
  // 11 and 12 have a mark, taken from slot 94 (code 126) and drawn additively whatever the style.
  pen -= lastWidth / 2;
  if (font == 11 || font == 12) {
    const SpriteFrame* mark = g_FontGlyphs[font * kGlyphsPerFont + 94];
    DrawSpriteAdditive(pen + g_ViewX, y + (font == 12 ? 3 : 0) + g_ViewY, 0, mark, pitch, pixels);
  }
}

// Spacing is counted after the last glyph too, but not for spaces: two glyphs 6 wide at spacing 1
// give 14, or 18 with a space between. Empty text gives 0.
int GetSpriteTextWidth(CString text, int letterSpacing, int font) {
  int width = 0;
  for (int i = 0; i < text.GetLength(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c == ' ') {
      width += 4;
      continue;
    }
    const SpriteFrame* glyph = Glyph(font, c);
    width += letterSpacing + (glyph ? FrameWidth(glyph) : -1);
  }
  return width;
}
