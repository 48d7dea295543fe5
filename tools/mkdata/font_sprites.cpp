/*
 * Draws the package's fonts and cursor from a tiny built-in alphabet. Pattern picks the bits of a
 * character and PatternBit reads one of them; FontGlyph and LabelInk both build on these two, the
 * first for whole glyph frames, the second for single pixels of a button label. The stage then
 * collects the frames into sprite files and adds them to the package in memory.
 */
#include "mkdata/font_sprites.h"

#include <cstring>

namespace mkdata {
namespace {

// Rows of three bits, the top row first, for '0'-'9' and 'A'-'Z'.
const uint16_t kDigits[10] = {075557, 026227, 071747, 071717, 055711,
                              074717, 074757, 071111, 075757, 075717};
// Each octal digit is one row: 'A' is 2, 5, 7, 5, 5, so 010, 101, 111, 101, 101.
const uint16_t kLetters[26] = {025755, 065656, 034443, 065556, 074647, 074644, 034553,
                               055755, 072227, 011157, 055655, 044447, 057755, 075555,
                               025552, 065644, 025573, 065655, 034317, 072222, 055557,
                               055552, 055775, 055255, 055222, 071247};

// The 3 x 5 pattern of a character; 0 for none.
uint16_t Pattern(int code) {
  if (code >= '0' && code <= '9') return kDigits[code - '0'];
  if (code >= 'A' && code <= 'Z') return kLetters[code - 'A'];
  if (code >= 'a' && code <= 'z') return kLetters[code - 'a'];
  if (code == ':') return 002020;
  if (code == '.') return 000002;
  if (code == '-') return 000700;
  if (code == '~') return 000077;
  return 075557;
}

bool PatternBit(uint16_t pattern, int x, int y) {
  if (x < 0 || x >= 3 || y < 0 || y >= 5) return false;
  // The top left pixel is bit 14 and the bottom right one bit 0. The range test above also blanks
  // the gap between characters and the rows below a label.
  return (pattern >> ((4 - y) * 3 + (2 - x))) & 1;
}

}  // namespace

bool LabelInk(const char* text, int scale, int width, int height, int x, int y) {
  const int length = static_cast<int>(std::strlen(text));
  if (length == 0 || scale <= 0) return false;
  const int cell = 4 * scale;  // a glyph and the gap after it
  // The last character has no gap after it, hence the minus: four letters at scale 2 are 4 * 8 - 2
  // = 30 wide, so in a 160 pixel frame they start at 65.
  const int left = (width - (length * cell - scale)) / 2;
  const int top = (height - 5 * scale) / 2;
  // This must come before the division, which rounds toward zero and would take a pixel just left
  // of the text for the first character.
  if (x < left || y < top) return false;
  const int index = (x - left) / cell;
  // Pattern would turn a space into the box.
  if (index >= length || text[index] == ' ') return false;
  return PatternBit(Pattern(static_cast<unsigned char>(text[index])), (x - left) % cell / scale,
                    (y - top) / scale);
}

SpriteFrameDesc FontGlyph(int font, int code) {
  // Shape fonts come in pairs of equal scale: 0 and 1 get 1, 2 and 3 get 2, 4 and 5 get 3, 6 and 7
  // get 1 again. Colour fonts alternate between 1 and 2.
  const int scale = font < 8 ? 1 + font / 2 % 3 : 1 + (font - 8) % 2;
  const bool outline = font < 8 && font % 2 == 1;
  const bool colour = font >= 8;
  const uint16_t pattern = Pattern(code);
  // The margin of one pixel on each side leaves room for the outline.
  const int w = 3 * scale + 2, h = 5 * scale + 2;
  auto inner = [&](int x, int y) {
    // The tests for 1 are needed because (0 - 1) / scale is 0 for scales above 1, which would
    // smear the first row and column into the margin.
    return PatternBit(pattern, (x - 1) / scale, (y - 1) / scale) && x >= 1 && y >= 1;
  };
  return FrameFromPicture(w, h, 0, 0, colour, [&](int x, int y) {
    bool on = inner(x, y);
    // A pixel is set if it or one of its eight neighbours is, so the outline font is a thickened
    // glyph, filled inside.
    if (outline)
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) on = on || inner(x + dx, y + dy);
    if (!on) return kTransparent;
    if (!colour) return 0;
    return font == 8 ? 0x4208 : (y < h / 2 ? 0xFFFF : 0xC618);
  });
}

bool WriteFontSpritesStage(DataFolder& folder, std::string*) {
  static const char* const kFonts[13] = {"small_i.msk",
                                         "small_o.msk",
                                         "medium_i.msk",
                                         "medium_o.msk",
                                         "big_i.msk",
                                         "big_o.msk",
                                         "msg_i.msk",
                                         "msg_o.msk",
                                         "font02_dark.ps6",
                                         "font02_light.ps6",
                                         "font_msg2.ps6",
                                         "font_briefing_small.ps6",
                                         "font_briefing_big.ps6"};
  for (int f = 0; f < 13; ++f) {
    std::vector<SpriteFrameDesc> glyphs;
    // A glyph's place in the file is its code minus 32.
    for (int code = 32; code < 132; ++code) glyphs.push_back(FontGlyph(f, code));
    folder.sprites.Add(std::string("extras\\fonts\\") + kFonts[f], SpriteFileBytes(glyphs));
  }
  // Cursor frames: an arrow, 8 frames for each of 25 cursor types. The game draws each type
  // shifted by an offset of its own (where the tip of its picture lies); the hot spots undo
  // it, so that the arrow's tip is on the point the cursor is at.
  static const int kTypeShift[25][2] = {
      {-12, -8}, {-12, -8}, {0, 0},   {0, 0},  {0, 0}, {0, 0},   {0, 0}, {0, 0},   {0, 0},
      {-1, 0},   {0, 0},    {-8, -6}, {8, -6}, {8, 7}, {-10, 7}, {0, 8}, {-11, 0}, {9, 0},
      {1, -8},   {0, 0},    {0, 0},   {0, 0},  {0, 0}, {0, 0},   {0, 0}};
  std::vector<SpriteFrameDesc> cursor;
  for (int i = 0; i < 200; ++i)
    cursor.push_back(FrameFromPicture(
        16, 16, -kTypeShift[i / 8][0], -kTypeShift[i / 8][1], true, [&](int x, int y) {
          // The tip is at (0, 0); the shape widens down to its corner at (11, 11), and the frame's
          // height cuts off the rest.
          if (x > y || x + y > 22) return kTransparent;
          // Each frame darkens the fill by one step of red and blue and two of green, down to
          // 0xC638 in the eighth, without a borrow between the channels.
          return x == 0 || x == y || x + y == 22 ? 0x0000 : 0xFFFF - (i % 8) * 0x0841;
        }));
  folder.sprites.Add("cursor.ps6", SpriteFileBytes(cursor));
  return true;
}

}  // namespace mkdata
