/*
 * Checks text measuring and drawing for strings that mix single bytes with two-byte Chinese
 * characters. The stub font has fixed widths, so its results are compared exactly; the FreeType
 * tests depend on the installed fonts, so they check only relations such as growing width, and are
 * skipped when neither CJK font is found. Both kinds measure through Width, which passes lengths
 * in bytes.
 */
#include "platform/text/text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/text/text_freetype.h"

namespace {

using platform::FontDesc;

// "中文" in GB2312 and one more character, "字".
const std::string kZhong = "\xD6\xD0";
const std::string kWen = "\xCE\xC4";
const std::string kZi = "\xD7\xD6";

int Width(const platform::Font& font, const std::string& s) {
  return font.Measure(s.data(), static_cast<int>(s.size())).cx;
}

TEST(StubFontTest, MeasuresByteClassesAsLayoutExpects) {
  auto font = platform::CreateStubFont(FontDesc{"SimFang", 15, 400, false});
  // Some literals are split in two because a hex escape takes every hex digit that follows:
  // "\x80b" would be read as one escape, not as a byte and the letter b.
  struct Case {
    std::string text;
    int width;
  } cases[] = {
      {"", 0},
      {"ab", 16},             // ceil(15 / 2) each
      {kZhong + kWen, 30},    // 15 each
      {"a" + kZhong, 23},     // mixed
      {kZhong + "\xD6", 15},  // a lone lead byte at the end counts nothing
      {"a\x80"
       "b\xFF",
       16},  // bytes that are no character are skipped
      {"\xD6"
       "1",
       8},  // a lead byte before a byte that cannot follow it
  };
  for (const Case& c : cases) EXPECT_EQ(Width(*font, c.text), c.width) << c.text;
  EXPECT_EQ(font->Measure("a", 1).cy, 15);
}

// The first pair is the same character as kZhong. The lead byte checks sit on both sides of each
// limit, 0x80 and 0x81 below, 0xFE and 0xFF above.
TEST(TextDecodeTest, Cp936PairsDecodeAndLeadBytesAreTheHighRange) {
  EXPECT_EQ(platform::DecodeDoubleByte(0xD6, 0xD0), U'\u4E2D');
  EXPECT_EQ(platform::DecodeDoubleByte(0xB0, 0xA1), U'\u554A');
  EXPECT_TRUE(platform::IsLeadByte(0x81));
  EXPECT_TRUE(platform::IsLeadByte(0xFE));
  EXPECT_FALSE(platform::IsLeadByte(0x80));
  EXPECT_FALSE(platform::IsLeadByte(0xFF));
  EXPECT_FALSE(platform::IsLeadByte('A'));
}

class FreeTypeTextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    int index = 0;
    // An empty result means no match, so the tests are skipped only if both fonts are absent.
    if (platform::FreeTypeText::MatchFile("WenQuanYi Micro Hei", 400, false, &index).empty() &&
        platform::FreeTypeText::MatchFile("AR PL UMing CN", 400, false, &index).empty())
      GTEST_SKIP() << "no CJK font installed";
  }
  platform::FreeTypeText text;
};

// Counts exact matches over the whole buffer, padding included.
int CountInk(const std::vector<uint16_t>& pixels, uint16_t colour) {
  return static_cast<int>(std::count(pixels.begin(), pixels.end(), colour));
}

TEST_F(FreeTypeTextTest, DrawsGb2312TextWhoseWidthGrowsWithIt) {
  auto font = platform::Text().CreateFont(FontDesc{"SimFang", 18, 400, false});
  ASSERT_TRUE(font);
  EXPECT_EQ(font->CellHeight(), 18);
  const int one = Width(*font, kZhong), two = Width(*font, kZhong + kWen),
            three = Width(*font, kZhong + kWen + kZi);
  EXPECT_GT(one, 8);
  EXPECT_GT(two, one);
  EXPECT_GT(three, two);
  // The added byte is the first half of kZi; without its second half it must add no width.
  EXPECT_EQ(Width(*font, kZhong + kWen + "\xD7"), two);

  // The pitch is 3 pixels more than the width, so columns 80 to 82 of each row would show a draw
  // that runs past the edge.
  const int w = 80, h = 24, pitch = 83;
  std::vector<uint16_t> pixels(static_cast<size_t>(pitch) * h, 0);
  platform::PixelView view{pixels.data(), pitch, w, h};
  const std::string s = kZhong + kWen;
  font->Draw(view, 2, 2, s.data(), static_cast<int>(s.size()), 0xF800);
  const int ink = CountInk(pixels, 0xF800);
  EXPECT_GT(ink, 20);
  // Nothing in the padding beyond the width, nothing but the colour (no antialiasing).
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < pitch; ++x) {
      const uint16_t p = pixels[static_cast<size_t>(y) * pitch + x];
      EXPECT_TRUE(p == 0 || p == 0xF800);
      if (x >= w) {
        EXPECT_EQ(p, 0);
      }
    }
}

TEST_F(FreeTypeTextTest, LatinFacesMapAndBoldIsWider) {
  for (const char* face : {"MS Sans Serif", "Courier", "Times New Roman"}) {
    auto regular = platform::Text().CreateFont(FontDesc{face, 15, 400, false});
    auto bold = platform::Text().CreateFont(FontDesc{face, 15, 700, false});
    auto italic = platform::Text().CreateFont(FontDesc{face, 15, 400, true});
    ASSERT_TRUE(regular && bold && italic) << face;
    EXPECT_GT(Width(*regular, "Waiting"), 20) << face;
    // Not strictly greater, because the bold of a fixed-width face such as Courier need not be
    // wider.
    EXPECT_GE(Width(*bold, "Waiting"), Width(*regular, "Waiting")) << face;
    // Chinese falls back to the CJK face.
    EXPECT_GT(Width(*regular, kZhong), 5) << face;
  }
}

}  // namespace
