/*
 * Opens installed outline fonts through fontconfig, renders their glyphs with FreeType to one-bit
 * masks and plots those onto 16-bit pixels. CreateFont turns the asked face name into a list of
 * families; for each, OpenSized gets a file from MatchFile and scales the face until its cell fits
 * the asked height. A second, CJK face is opened beside it for characters the first lacks. A
 * character is rendered when first measured or drawn and then kept with the font. Each font shares
 * ownership of the FreeType library, so it can outlive the service that made it.
 */
#include "platform/text/text_freetype.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H
#include FT_TRUETYPE_TABLES_H

#include <strings.h>

#include <cmath>
#include <cstdio>
#include <unordered_map>
#include <vector>

namespace platform {

struct FreeTypeText::Library {
  FT_Library ft = nullptr;
  // Runs when the last owner, service or font, lets go. FT_Done_FreeType also frees faces still
  // open, so the FacePtrs must be gone by then.
  ~Library() {
    if (ft) FT_Done_FreeType(ft);
  }
};

namespace {

struct FaceDeleter {
  void operator()(FT_Face face) const { FT_Done_Face(face); }
};
using FacePtr = std::unique_ptr<std::remove_pointer_t<FT_Face>, FaceDeleter>;

// Installed families tried for each face name of the game, best first.
std::vector<std::string> FamiliesFor(const std::string& face) {
  auto is = [&](const char* name) { return strcasecmp(face.c_str(), name) == 0; };
  if (is("SimFang")) return {"WenQuanYi Micro Hei", "AR PL UMing CN", "AR PL UMing TW"};
  if (is("MS Sans Serif")) return {"Liberation Sans", "DejaVu Sans"};
  if (is("Courier")) return {"Liberation Mono", "DejaVu Sans Mono"};
  if (is("Times New Roman")) return {"Liberation Serif", "DejaVu Serif"};
  return {face, "Liberation Sans", "DejaVu Sans"};
}
const std::vector<std::string> kCjkFamilies = {"WenQuanYi Micro Hei", "AR PL UMing CN",
                                               "AR PL UMing TW"};

// A face opened at the size whose cell (ascent plus descent) is the requested height.
struct SizedFace {
  FacePtr face;
  bool synthBold = false, synthItalic = false;
  int ascent = 0;
};

// Writes to out only on success, so after a refusal the caller can offer the same object to the
// next family.
bool OpenSized(FT_Library ft, const std::string& family, const FontDesc& desc, SizedFace* out) {
  int index = 0;
  const std::string file = FreeTypeText::MatchFile(family, desc.weight, desc.italic, &index);
  if (file.empty()) return false;
  FT_Face raw = nullptr;
  if (FT_New_Face(ft, file.c_str(), index, &raw) != 0) return false;
  FacePtr face(raw);
  if (!FT_IS_SCALABLE(raw)) return false;
  int asc = raw->ascender, des = -raw->descender;
  if (auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(raw, FT_SFNT_OS2))) {
    if (os2->usWinAscent + os2->usWinDescent > 0) asc = os2->usWinAscent, des = os2->usWinDescent;
  }
  if (asc + des <= 0 || desc.height <= 0) return false;
  // The em is scaled so that ascent plus descent fills the cell: height 16 with 1000 units per em
  // and 1000 + 250 gives 12.8 pixels, passed on as 819 sixty-fourths. At 72 dpi a point equals a
  // pixel.
  const double ppem = static_cast<double>(desc.height) * raw->units_per_EM / (asc + des);
  if (FT_Set_Char_Size(raw, 0, static_cast<FT_F26Dot6>(std::lround(ppem * 64)), 72, 72) != 0)
    return false;
  // With the same numbers the baseline lies round(12.8) = 13 pixels below the cell's top.
  out->ascent = static_cast<int>(std::lround(static_cast<double>(asc) * desc.height / (asc + des)));
  out->synthBold = desc.weight >= 600 && !(raw->style_flags & FT_STYLE_FLAG_BOLD);
  out->synthItalic = desc.italic && !(raw->style_flags & FT_STYLE_FLAG_ITALIC);
  out->face = std::move(face);
  return true;
}

class FreeTypeFont : public Font {
 public:
  FreeTypeFont(const FontDesc& desc, std::shared_ptr<FreeTypeText::Library> library,
               SizedFace primary, SizedFace fallback)
      : Font(desc),
        library_(std::move(library)),
        primary_(std::move(primary)),
        fallback_(std::move(fallback)) {}

  int CellHeight() const override { return Desc().height; }
  int Ascent() const override { return primary_.ascent; }

 protected:
  int Advance(TextChar c) const override { return Glyph(c.code).advance; }
  void DrawChar(const PixelView& view, int penX, int top, TextChar c,
                uint16_t colour) const override {
    const GlyphBits& g = Glyph(c.code);
    // Ascent leads from the cell's top down to the baseline, and g.top from there up to the
    // bitmap's first row: top 10, ascent 13 and g.top 11 start at row 12.
    const int x0 = penX + g.left, y0 = top + primary_.ascent - g.top;
    for (int y = 0; y < g.height; ++y) {
      const int py = y0 + y;
      if (py < 0 || py >= view.height) continue;
      for (int x = 0; x < g.width; ++x) {
        const int px = x0 + x;
        if (px < 0 || px >= view.width || !g.bits[static_cast<size_t>(y) * g.width + x]) continue;
        view.pixels[static_cast<size_t>(py) * view.pitch + px] = colour;
      }
    }
  }

 private:
  struct GlyphBits {
    int advance = 0, left = 0, top = 0, width = 0, height = 0;
    std::vector<uint8_t> bits;  // one byte per pixel, 1 where the glyph covers
  };

  // References into an unordered_map stay valid when later characters are added. A failed render
  // is cached too, as an empty glyph with no advance, and is not tried again.
  const GlyphBits& Glyph(char32_t code) const {
    auto it = cache_.find(code);
    if (it != cache_.end()) return it->second;
    return cache_.emplace(code, Render(code)).first->second;
  }

  GlyphBits Render(char32_t code) const {
    GlyphBits g;
    const SizedFace* sized = &primary_;
    FT_UInt index = FT_Get_Char_Index(primary_.face.get(), code);
    // When neither face has the character, index stays 0 and the primary face supplies its
    // missing-glyph shape.
    if (index == 0 && fallback_.face) {
      const FT_UInt other = FT_Get_Char_Index(fallback_.face.get(), code);
      if (other != 0) sized = &fallback_, index = other;
    }
    FT_Face face = sized->face.get();
    // Embedded bitmaps are refused because the slanting and emboldening below work on the outline.
    if (FT_Load_Glyph(face, index, FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_MONO) != 0) return g;
    if (sized->synthItalic) FT_GlyphSlot_Oblique(face->glyph);
    if (sized->synthBold) FT_GlyphSlot_Embolden(face->glyph);
    if (FT_Render_Glyph(face->glyph, FT_RENDER_MODE_MONO) != 0) return g;
    const FT_Bitmap& bm = face->glyph->bitmap;
    // Read after emboldening, which can widen the advance. Adding 32 rounds 26.6 fixed point to
    // whole pixels: 525 (about 8.2) gives 8.
    g.advance = static_cast<int>((face->glyph->advance.x + 32) >> 6);
    g.left = face->glyph->bitmap_left;
    // A fallback glyph sits on the primary face's baseline.
    g.top = face->glyph->bitmap_top;
    g.width = static_cast<int>(bm.width);
    g.height = static_cast<int>(bm.rows);
    g.bits.assign(static_cast<size_t>(g.width) * g.height, 0);
    for (int y = 0; y < g.height; ++y) {
      const uint8_t* row = bm.buffer + static_cast<ptrdiff_t>(y) * bm.pitch;
      for (int x = 0; x < g.width; ++x) {
        // Mono rows hold eight pixels a byte, the leftmost in the high bit: x = 10 is byte 1,
        // shifted right by 5.
        const bool on = bm.pixel_mode == FT_PIXEL_MODE_MONO ? (row[x >> 3] >> (7 - (x & 7))) & 1
                                                            : row[x] >= 128;
        g.bits[static_cast<size_t>(y) * g.width + x] = on ? 1 : 0;
      }
    }
    return g;
  }

  // Declared before the faces: members are destroyed in reverse order, so both faces close before
  // the library can go.
  std::shared_ptr<FreeTypeText::Library> library_;
  SizedFace primary_, fallback_;
  mutable std::unordered_map<char32_t, GlyphBits> cache_;
};

IText* g_installed = nullptr;

}  // namespace

FreeTypeText::FreeTypeText() : library_(std::make_shared<Library>()) {
  if (FT_Init_FreeType(&library_->ft) != 0) {
    library_->ft = nullptr;
    std::fprintf(stderr, "korvanth: FreeType could not be started\n");
  }
  FcInit();
  SetText(this);
  g_installed = this;
}

FreeTypeText::~FreeTypeText() {
  // A service created later has taken over g_installed, and destroying an older one must not
  // remove it.
  if (g_installed == this) SetText(nullptr);
}

std::string FreeTypeText::MatchFile(const std::string& family, int weight, bool italic,
                                    int* index) {
  FcPattern* pattern = FcPatternCreate();
  if (!pattern) return "";
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  FcPatternAddInteger(pattern, FC_WEIGHT, weight >= 600 ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  FcPatternDestroy(pattern);
  std::string file;
  if (match) {
    FcChar8* name = nullptr;
    FcChar8* found = nullptr;
    // fontconfig always answers with something; only the asked family counts.
    if (FcPatternGetString(match, FC_FAMILY, 0, &found) == FcResultMatch &&
        strcasecmp(reinterpret_cast<const char*>(found), family.c_str()) == 0 &&
        FcPatternGetString(match, FC_FILE, 0, &name) == FcResultMatch) {
      // The string belongs to match and must be copied before that is destroyed.
      file = reinterpret_cast<const char*>(name);
      int i = 0;
      if (FcPatternGetInteger(match, FC_INDEX, 0, &i) != FcResultMatch) i = 0;
      if (index) *index = i;
    }
    FcPatternDestroy(match);
  }
  return file;
}

std::unique_ptr<Font> FreeTypeText::CreateFont(const FontDesc& desc) {
  if (!library_->ft) return nullptr;
  SizedFace primary, fallback;
  bool found = false;
  for (const std::string& family : FamiliesFor(desc.face))
    if ((found = OpenSized(library_->ft, family, desc, &primary))) break;
  for (const std::string& family : kCjkFamilies)
    if (OpenSized(library_->ft, family, desc, &fallback)) break;
  // With no named family installed, the CJK face becomes the primary, and the fallback is cleared
  // because its face has moved away.
  if (!found) {
    if (!fallback.face) return nullptr;
    primary = std::move(fallback);
    fallback = SizedFace{};
  }
  return std::make_unique<FreeTypeFont>(desc, library_, std::move(primary), std::move(fallback));
}

}  // namespace platform
