/*
 * Checks how pictures are loaded from .srf files, which are JPEGs whose opening block is swapped
 * for a replacement block. The tests encode a small JPEG, wrap it with PictureFileBytes, write it
 * to disk and compare what LoadPicture puts on a 16-bit surface, or what WritePictureHeader leaves
 * in the file. JPEG loses detail, so colours are compared with a tolerance while file bytes must
 * match exactly. The surface belongs to the test, which releases it and clears the pointer before
 * loading the next one.
 */
#include "display/picture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "display/display_fixture.h"
#include "mkdata/data_folder.h"
#include "mkdata/picture_writer.h"
#include "mkdata/synthetic_levels.h"
#include "platform/picture/picture_jpeg.h"

namespace {

using displaytest::DisplayTest;

// A file that cannot be opened gives an empty vector, not an error.
std::vector<uint8_t> ReadAll(const char* path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}
void WriteAll(const char* path, const std::vector<uint8_t>& bytes) {
  // The stream is a temporary, so the file is flushed and closed at the end of this statement and
  // can be read back at once.
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
}

// Flat colour blocks survive JPEG compression to within a few levels.
uint32_t TestColour(int x, int y) {
  (void)y;
  return x < 12 ? 0xF00000u : 0x0000F0u;
}

class PictureTest : public DisplayTest {
 protected:
  platform::JpegPicture jpeg;
  platform::Surface* surface = nullptr;
  void TearDown() override {
    // Catches a surface left by a test that an ASSERT ended early. Tests that release it
    // themselves set it to null, so it is not released twice.
    if (surface) surface->Release();
  }
};

TEST_F(PictureTest, StoredBlocksMatchTheEncoderAndTheWriter) {
  const auto jpegBytes = mkdata::EncodeJpeg(40, 9, 3, TestColour);
  // std::equal takes as many bytes from jpegBytes as the block has and does not check the end, so
  // the length is checked first.
  ASSERT_GE(jpegBytes.size(), 48u);
  EXPECT_TRUE(
      std::equal(kPictureGenuineBlock.begin(), kPictureGenuineBlock.end(), jpegBytes.begin()));
  // The game and the picture writer each hold a copy of this block, and the two must agree.
  EXPECT_EQ(kPictureReplacementBlock, mkdata::kPictureReplacementBlock);
  // Grey pictures start the same way.
  const auto grey = mkdata::EncodeJpeg(8, 8, 1, [](int, int) { return 0x80u; });
  EXPECT_TRUE(std::equal(kPictureGenuineBlock.begin(), kPictureGenuineBlock.end(), grey.begin()));
}

TEST_F(PictureTest, DecodesWholeBandsInBothFormatsAndLeavesTheFileAsItWas) {
  for (const bool is565 : {true, false}) {
    SCOPED_TRACE(is565 ? "565" : "555");
    if (is565) {
      ASSERT_TRUE(Init());
    }
    // Set after Init, so that the pass uses the format under test whatever Init chose. Both passes
    // share the display made in the first.
    g_PixelFormat = is565 ? kPixelFormat565 : kPixelFormat555;
    const auto file = mkdata::PictureFileBytes(mkdata::EncodeJpeg(24, 13, 3, TestColour));
    WriteAll("test.srf", file);
    int w = 0, h = 0;
    ASSERT_TRUE(LoadPicture(&surface, "test.srf", &w, &h, 0));
    EXPECT_EQ(w, 24);
    EXPECT_EQ(h, 13);
    ASSERT_TRUE(surface);
    EXPECT_EQ(surface->Width(), 24);
    EXPECT_EQ(surface->Height(), 13);
    // Loading must leave the replacement block in the file, not the JPEG's own.
    EXPECT_EQ(ReadAll("test.srf"), file);
    const uint16_t* p = surface->Pixels();
    const int pitch = surface->PitchPixels();
    auto channels = [&](int x, int y) {
      // Shifting 565 by 6 drops the lowest of the six green bits, so green has five bits in both
      // formats: 0x07E0 gives 31.
      const uint16_t v = p[y * pitch + x];
      return is565 ? std::array<int, 3>{v >> 11, (v >> 6) & 31, v & 31}
                   : std::array<int, 3>{v >> 10, (v >> 5) & 31, v & 31};
    };
    auto near = [](std::array<int, 3> got, std::array<int, 3> want) {
      for (int i = 0; i < 3; ++i)
        if (std::abs(got[i] - want[i]) > 2) return false;
      return true;
    };
    // 0xF0 is 240, and 240 >> 3 = 30 in five bits. Row 7 is the last row of the only whole band of
    // 8 in a picture 13 rows high.
    EXPECT_TRUE(near(channels(2, 2), {30, 0, 0}));
    EXPECT_TRUE(near(channels(2, 7), {30, 0, 0}));
    EXPECT_TRUE(near(channels(20, 7), {0, 0, 30}));
    EXPECT_TRUE(near(channels(20, 3), {0, 0, 30}));
    // The last 5 rows are below the last whole band: untouched.
    for (int y = 8; y < 13; ++y)
      for (int x = 0; x < 24; ++x) EXPECT_EQ(p[y * pitch + x], 0) << x << "," << y;
    surface->Release();
    surface = nullptr;
  }
}

TEST_F(PictureTest, GreyDecodesGreyAndBadFilesFail) {
  ASSERT_TRUE(Init());
  WriteAll("grey.srf",
           mkdata::PictureFileBytes(mkdata::EncodeJpeg(16, 16, 1, [](int, int) { return 0x80u; })));
  int w = 0, h = 0;
  ASSERT_TRUE(LoadPicture(&surface, "grey.srf", &w, &h, 0));
  const uint16_t v = surface->Pixels()[5 * surface->PitchPixels() + 5];
  const int r = v >> 11, g = (v >> 6) & 31, b = v & 31;
  // 0x80 is 128, and 128 >> 3 = 16.
  EXPECT_NEAR(r, 16, 1);
  EXPECT_EQ(r, g);
  EXPECT_EQ(r, b);
  surface->Release();
  surface = nullptr;

  // One byte less than the 48 that the first test requires of a JPEG.
  WriteAll("short.srf", std::vector<uint8_t>(47, 0xFF));
  EXPECT_FALSE(LoadPicture(&surface, "short.srf", &w, &h, 0));
  // Long enough for the block but no JPEG. This failure shows no message box, which is why three
  // failed loads leave only two.
  WriteAll("junk.srf", std::vector<uint8_t>(300, 0x11));
  EXPECT_FALSE(LoadPicture(&surface, "junk.srf", &w, &h, 0));
  EXPECT_FALSE(LoadPicture(&surface, "missing.srf", &w, &h, 0));
  EXPECT_EQ(game.sys.boxes.size(), 2u);  // too short, missing
}

TEST_F(PictureTest, WritePictureHeaderSwapsTheBlocksInPlace) {
  const auto jpegBytes = mkdata::EncodeJpeg(24, 13, 3, TestColour);
  WriteAll("a.srf", mkdata::PictureFileBytes(jpegBytes));
  // 1 puts the JPEG's own block back and 0 the replacement. Comparing whole files also shows that
  // the length and the bytes after the block stay the same.
  ASSERT_TRUE(WritePictureHeader(1, "a.srf"));
  EXPECT_EQ(ReadAll("a.srf"), jpegBytes);
  ASSERT_TRUE(WritePictureHeader(0, "a.srf"));
  EXPECT_EQ(ReadAll("a.srf"), mkdata::PictureFileBytes(jpegBytes));
}

// The synthetic levels' pictures cover their maps, at half size for low detail, with the rock
// border and the grass where the map has them.
TEST_F(PictureTest, SyntheticLevelPicturesCoverTheirMaps) {
  ASSERT_TRUE(Init());
  mkdata::DataFolder folder{".", {}};
  std::string error;
  ASSERT_TRUE(mkdata::WriteLevelsStage(folder, &error)) << error;
  for (const mkdata::SyntheticLevel& level : mkdata::SyntheticLevels()) {
    if (level.number != 3 && level.number != 17) continue;
    for (const int scale : {1, 2}) {
      SCOPED_TRACE(testing::Message() << "level " << level.number << " scale " << scale);
      const std::string path =
          mkdata::LevelFileBase(level.number) + (scale == 1 ? ".srf" : ".srfa");
      int w = 0, h = 0;
      ASSERT_TRUE(LoadPicture(&surface, path.c_str(), &w, &h, 0));
      // A map cell is 32 pixels wide at full size: 50 cells give 1600 pixels at scale 1 and 800 at
      // scale 2.
      EXPECT_EQ(w, level.width * 32 / scale);
      EXPECT_EQ(h, level.height * 32 / scale);
      // Green over red at a world pixel: about 0 for grey, about 12 for grass.
      auto green = [&](int x, int y) {
        // Six-bit green counts in steps half as large as five-bit red, hence the factor 2: a grey
        // with green 32 and red 16 gives 0. Dividing y before multiplying keeps the offset at the
        // start of a row.
        const uint16_t v = surface->Pixels()[y / scale * surface->PitchPixels() + x / scale];
        return (v >> 5 & 63) - 2 * (v >> 11);
      };
      EXPECT_LT(green(10, 40), 3);                  // the grey border
      // World pixel (68, 68) lies 4 pixels inside cell (2, 2), while (10, 40) above is in cell (0,
      // 1) at the map's left side.
      EXPECT_GT(green(2 * 32 + 4, 2 * 32 + 4), 7);  // grass
      surface->Release();
      surface = nullptr;
    }
  }
  EXPECT_TRUE(game.sys.boxes.empty());
}

}  // namespace
