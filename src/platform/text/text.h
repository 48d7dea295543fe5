// The text service: fonts by face name, height, weight and italic flag, and the measuring and
// drawing of GB2312 (code page 936) byte strings onto 16-bit surfaces, the way the game's
// device-context text output works: the cell's top at y, a transparent or filled background,
// one text colour. One implementation renders with FreeType (platform/text/text_freetype.h);
// without an installed service a stub font with fixed metrics answers, for layout tests.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace platform {

class Surface;

struct FontDesc {
  std::string face;
  int height = 0;  // the cell height in pixels
  int weight = 400;
  bool italic = false;
};

struct TextExtent {
  int cx = 0, cy = 0;
};

// Pixels to draw on: pitch in pixels.
struct PixelView {
  uint16_t* pixels = nullptr;
  int pitch = 0, width = 0, height = 0;
};

// One decoded character of a byte string: its code point and whether it took two bytes.
struct TextChar {
  char32_t code;
  bool wide;
};

// True for the bytes that start a two-byte character of code page 936.
inline bool IsLeadByte(uint8_t b) {
  return b >= 0x81 && b <= 0xFE;
}

// Walks a code-page 936 byte string: `visit(TextChar)` for every character. A lead byte at the
// end is neither visited nor counted; bytes that are not characters are skipped (a lead byte
// followed by a byte that cannot follow it is skipped alone).
template <typename Visit>
void ForEachChar(const char* text, int length, Visit&& visit);

class Font {
 public:
  explicit Font(FontDesc desc) : desc_(std::move(desc)) {}
  virtual ~Font() = default;
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  const FontDesc& Desc() const { return desc_; }
  // The height of a line (the cell) and of the part above the baseline.
  virtual int CellHeight() const = 0;
  virtual int Ascent() const = 0;
  // The width of the string and the cell height.
  TextExtent Measure(const char* text, int length) const;
  // Draws the string with the cell's top-left at (x, y), clipped to the view.
  void Draw(const PixelView& view, int x, int y, const char* text, int length,
            uint16_t colour) const;

 protected:
  virtual int Advance(TextChar c) const = 0;
  // Draws one character whose cell starts at (penX, top).
  virtual void DrawChar(const PixelView& view, int penX, int top, TextChar c,
                        uint16_t colour) const = 0;

 private:
  FontDesc desc_;
};

class IText {
 public:
  virtual ~IText() = default;
  // Null when no face can be had.
  virtual std::unique_ptr<Font> CreateFont(const FontDesc& desc) = 0;
};

// The installed service; the stub service when none is installed.
IText& Text();
void SetText(IText* text);

// The stub font: every ASCII character ceil(height / 2) wide, every two-byte character
// `height` wide; each drawn character is the outline of its cell.
std::unique_ptr<Font> CreateStubFont(const FontDesc& desc);

// Background modes.
constexpr int TRANSPARENT = 1;
constexpr int OPAQUE = 2;

// A colour as red, green and blue bytes (0x00BBGGRR).
constexpr uint32_t RGB(uint8_t r, uint8_t g, uint8_t b) {
  return static_cast<uint32_t>(r) | static_cast<uint32_t>(g) << 8 | static_cast<uint32_t>(b) << 16;
}

// A device context for text: over a surface (locked while the context lives) or, made with no
// surface, a screen context that only measures.
class TextDC {
 public:
  TextDC() = default;
  explicit TextDC(Surface* surface);
  ~TextDC();
  TextDC(const TextDC&) = delete;
  TextDC& operator=(const TextDC&) = delete;

  // False when the surface could not be locked.
  bool Ok() const { return ok_; }
  // Returns the font selected before.
  Font* SelectObject(Font* font);
  // Return the previous values.
  uint32_t SetTextColor(uint32_t rgb);
  uint32_t SetBkColor(uint32_t rgb);
  int SetBkMode(int mode);
  // False without a surface or a font.
  bool TextOut(int x, int y, const char* text, int length);
  // False without a font.
  bool GetTextExtentPoint32(const char* text, int length, TextExtent* out) const;

 private:
  uint16_t Pack(uint32_t rgb) const;

  Surface* surface_ = nullptr;
  PixelView view_;
  bool is565_ = true;
  bool ok_ = true;
  Font* font_ = nullptr;
  uint32_t textColour_ = 0;
  uint32_t bkColour_ = 0xFFFFFF;
  int bkMode_ = OPAQUE;
};

// The code point of a two-byte character, or 0 when the pair is not one.
char32_t DecodeDoubleByte(uint8_t lead, uint8_t trail);

template <typename Visit>
void ForEachChar(const char* text, int length, Visit&& visit) {
  const auto* p = reinterpret_cast<const uint8_t*>(text);
  for (int i = 0; i < length;) {
    const uint8_t b = p[i];
    if (b < 0x80) {
      visit(TextChar{b, false});
      ++i;
      continue;
    }
    if (!IsLeadByte(b)) {
      ++i;
      continue;
    }
    if (i + 1 >= length) break;  // a lone lead byte at the end
    const uint8_t t = p[i + 1];
    if (t < 0x40 || t == 0x7F || t == 0xFF) {
      ++i;
      continue;
    }
    const char32_t code = DecodeDoubleByte(b, t);
    if (code != 0) visit(TextChar{code, true});
    i += 2;
  }
}

}  // namespace platform
