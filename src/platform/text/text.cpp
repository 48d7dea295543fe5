/*
 * Decodes double-byte characters, supplies a font of plain boxes for use when no text service is
 * installed, and paints text onto locked 16-bit surfaces. Text() gives the service set by SetText,
 * or else the stub. A TextDC holds its surface locked from construction to destruction; in
 * between, TextOut packs the colours and has the selected font draw. Font walks the characters and
 * moves the pen, while its subclass decides the advances and shapes.
 */
#include "platform/text/text.h"

#include <iconv.h>

#include <mutex>
#include <vector>

#include "platform/draw/draw.h"

namespace platform {
namespace {

// Not owned: an installed service must stay alive until SetText replaces it or clears it with
// null.
IText* g_text = nullptr;

class StubFont : public Font {
 public:
  explicit StubFont(const FontDesc& desc) : Font(desc) {}
  int CellHeight() const override { return Desc().height; }
  int Ascent() const override { return Desc().height * 4 / 5; }

 protected:
  int Advance(TextChar c) const override {
    // Narrow characters take half the height, rounded up: at height 13 a wide one advances 13 and
    // a narrow one 7.
    return c.wide ? Desc().height : (Desc().height + 1) / 2;
  }
  void DrawChar(const PixelView& view, int penX, int top, TextChar c,
                uint16_t colour) const override {
    if (c.code == ' ') return;
    const int w = Advance(c), h = Desc().height;
    auto put = [&](int x, int y) {
      if (x >= 0 && y >= 0 && x < view.width && y < view.height)
        view.pixels[static_cast<size_t>(y) * view.pitch + x] = colour;
    };
    // Draws an outline that stops one column short of the advance, so neighbouring boxes do not
    // touch: a width of 8 covers columns 0 to 6. put clips at the edges of the view.
    for (int x = penX; x < penX + w - 1; ++x) put(x, top), put(x, top + h - 1);
    for (int y = top; y < top + h; ++y) put(penX, y), put(penX + w - 2, y);
  }
};

class StubText : public IText {
 public:
  std::unique_ptr<Font> CreateFont(const FontDesc& desc) override { return CreateStubFont(desc); }
};

// Code page 936 as code points: lead 0x81..0xFE by trail 0x40..0xFE, built once with iconv.
constexpr int kTrails = 0xFF - 0x40;
// Has 126 rows of 191 entries, where 0 marks a pair without a character. If iconv lacks the code
// page, the whole table stays 0.
std::vector<char32_t> BuildCp936Table() {
  std::vector<char32_t> table(static_cast<size_t>(0x7E) * kTrails, 0);
  iconv_t cd = iconv_open("UTF-32LE", "CP936");
  if (cd == reinterpret_cast<iconv_t>(-1)) return table;
  for (int lead = 0x81; lead <= 0xFE; ++lead) {
    for (int trail = 0x40; trail <= 0xFE; ++trail) {
      if (trail == 0x7F) continue;
      char in[2] = {static_cast<char>(lead), static_cast<char>(trail)};
      unsigned char out[8] = {};
      char* inp = in;
      char* outp = reinterpret_cast<char*>(out);
      size_t inLeft = 2, outLeft = sizeof out;
      // Resets the converter, so a pair that failed leaves nothing behind for the next.
      iconv(cd, nullptr, nullptr, nullptr, nullptr);
      if (iconv(cd, &inp, &inLeft, &outp, &outLeft) == static_cast<size_t>(-1) || inLeft != 0 ||
          sizeof out - outLeft != 4)
        continue;
      // Pair D6 D0 lands at 85 * 191 + 144 = 16379. The four bytes are put together low byte
      // first, matching UTF-32LE.
      table[static_cast<size_t>(lead - 0x81) * kTrails + (trail - 0x40)] =
          static_cast<char32_t>(out[0] | out[1] << 8 | out[2] << 16 | out[3] << 24);
    }
  }
  iconv_close(cd);
  return table;
}

}  // namespace

// The table is built on the first call. IsLeadByte must accept nothing outside 0x81..0xFE, because
// the index is not checked further.
char32_t DecodeDoubleByte(uint8_t lead, uint8_t trail) {
  static const std::vector<char32_t> table = BuildCp936Table();
  if (!IsLeadByte(lead) || trail < 0x40 || trail == 0xFF) return 0;
  return table[static_cast<size_t>(lead - 0x81) * kTrails + (trail - 0x40)];
}

IText& Text() {
  static StubText stub;
  return g_text ? *g_text : stub;
}

void SetText(IText* text) {
  g_text = text;
}

std::unique_ptr<Font> CreateStubFont(const FontDesc& desc) {
  return std::make_unique<StubFont>(desc);
}

TextExtent Font::Measure(const char* text, int length) const {
  // Null text has no width but keeps the line height.
  TextExtent e{0, CellHeight()};
  if (text) ForEachChar(text, length, [&](TextChar c) { e.cx += Advance(c); });
  return e;
}

void Font::Draw(const PixelView& view, int x, int y, const char* text, int length,
                uint16_t colour) const {
  if (!text || !view.pixels) return;
  int pen = x;
  ForEachChar(text, length, [&](TextChar c) {
    DrawChar(view, pen, y, c, colour);
    pen += Advance(c);
  });
}

TextDC::TextDC(Surface* surface) : surface_(surface) {
  uint16_t* pixels = nullptr;
  int pitchBytes = 0;
  PixelFormatDesc format;
  // If the lock fails, surface_ becomes null, which makes TextOut refuse and the destructor skip
  // the unlock.
  ok_ = surface && surface->Lock(&pixels, &pitchBytes) == DD_OK;
  if (!ok_) {
    surface_ = nullptr;
    return;
  }
  surface->GetPixelFormat(&format);
  is565_ = format.greenMask == 0x07E0;
  // The pitch is converted from bytes to 16-bit pixels, the unit used for indexing.
  view_ = PixelView{pixels, pitchBytes / 2, surface->Width(), surface->Height()};
}

TextDC::~TextDC() {
  if (surface_) surface_->Unlock();
}

// Returns the previous font so the caller can put it back; the selected one must outlive its use
// here.
Font* TextDC::SelectObject(Font* font) {
  Font* old = font_;
  font_ = font;
  return old;
}

uint32_t TextDC::SetTextColor(uint32_t rgb) {
  const uint32_t old = textColour_;
  textColour_ = rgb;
  return old;
}

uint32_t TextDC::SetBkColor(uint32_t rgb) {
  const uint32_t old = bkColour_;
  bkColour_ = rgb;
  return old;
}

int TextDC::SetBkMode(int mode) {
  const int old = bkMode_;
  bkMode_ = mode;
  return old;
}

// Red is in the low byte. 0x0000FF packs to 0xF800 with six green bits and to 0x7C00 with five.
uint16_t TextDC::Pack(uint32_t rgb) const {
  const uint32_t r = rgb & 0xFF, g = (rgb >> 8) & 0xFF, b = (rgb >> 16) & 0xFF;
  if (is565_) return static_cast<uint16_t>((r >> 3) << 11 | (g >> 2) << 5 | (b >> 3));
  return static_cast<uint16_t>((r >> 3) << 10 | (g >> 3) << 5 | (b >> 3));
}

bool TextDC::TextOut(int x, int y, const char* text, int length) {
  if (!surface_ || !font_) return false;
  if (bkMode_ == OPAQUE) {
    const TextExtent e = font_->Measure(text, length);
    const uint16_t bk = Pack(bkColour_);
    // The background goes on before the glyphs, clipped to the surface: with x at -3, filling
    // starts at column 0 and still ends at x + e.cx.
    for (int row = y < 0 ? 0 : y; row < y + e.cy && row < view_.height; ++row)
      for (int col = x < 0 ? 0 : x; col < x + e.cx && col < view_.width; ++col)
        view_.pixels[static_cast<size_t>(row) * view_.pitch + col] = bk;
  }
  font_->Draw(view_, x, y, text, length, Pack(textColour_));
  return true;
}

bool TextDC::GetTextExtentPoint32(const char* text, int length, TextExtent* out) const {
  if (!font_ || !out) return false;
  *out = font_->Measure(text, length);
  return true;
}

}  // namespace platform
