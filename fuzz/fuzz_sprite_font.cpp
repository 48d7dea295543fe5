// A sprite font from a damaged file, then text drawn and measured with it. Input: the font
// number (modulo 13), the letter spacing (signed), a flags byte (bits 0-1 the style modulo 3,
// bit 2 the cursor, bit 3 an RGB555 display), the text's length, the text, then the font file
// (shape fonts 0-7 as ".msk" files, colour fonts 8-12 with the default extension).
#include <cstdint>
#include <cstdlib>
#include <string>

#include "display/sprite_font.h"
#include "fuzz_scratch.h"
#include "fuzz_screen.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Scratch();
  if (size < 4) return 0;
  const int font = data[0] % kFontCount;
  const int spacing = static_cast<int8_t>(data[1]);
  const uint8_t flags = data[2];
  const size_t length = data[3] < size - 4 ? data[3] : size - 4;
  const CString text(std::string(reinterpret_cast<const char*>(data + 4), length));
  const uint8_t* file = data + 4 + length;
  const size_t fileSize = size - 4 - length;
  uint16_t* pixels = fuzz::Screen(!(flags & 8)).data();

  const char* name = font < 8 ? "font.msk" : "font";
  fuzz::WriteFile(font < 8 ? "data\\font.msk" : "data\\font.tsp", file, fileSize);
  SpriteFrame** glyphs = g_FontGlyphs + font * kGlyphsPerFont;
  void* slot = nullptr;
  if (LoadSpriteFile(name, glyphs, kGlyphsPerFont, &slot)) {
    const int width = GetSpriteTextWidth(text, spacing, font);
    for (const int x : {0, fuzz::kScreenWidth - width / 2, -width / 2})
      DrawSpriteText(x, 20, text, spacing, fuzz::kScreenPitch, pixels, font, 200, 100, 50,
                     (flags & 3) % 3, flags & 4);
  }
  for (int i = 0; i < kGlyphsPerFont; ++i) glyphs[i] = nullptr;
  std::free(slot);
  return 0;
}
