/*
 * Builds small sprite files in memory and checks how the game loads, refuses, draws and hit-tests
 * them, along with the loading bar, the order of the font files and the colour tables. A fixture
 * test adds its files to the package writer, then writes and opens the package, and only then
 * loads from it into its frame array. Loose files go through the data folder instead and leave
 * their buffer with the test. The pixel format and the open package are process-wide globals
 * shared with the loaders. Refusals are recognised by the message box text the harness records.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "app/game_app.h"
#include "app/game_frame.h"
#include "datafiles/mega_file.h"
#include "display/blitters.h"
#include "display/display.h"
#include "display/sprites.h"
#include "mkdata/bytes.h"
#include "mkdata/package_writer.h"
#include "mkdata/sprite_writer.h"
#include "support/game_harness.h"

namespace {

using mkdata::Bytes;
using mkdata::SpriteFrameDesc;

// The copies are identical because the capacity test counts frames and the format test reads a
// single pixel. The default 0xF800 is full red in 565.
std::vector<SpriteFrameDesc> Frames(int n, uint16_t pixel = 0xF800) {
  return std::vector<SpriteFrameDesc>(static_cast<size_t>(n),
                                      mkdata::SolidFrame(3, 2, 1, 1, pixel));
}

// A frame with a transparent run, an opaque run of two pixels and nothing right of it.
SpriteFrameDesc Notched() {
  return mkdata::FrameFromPicture(
      6, 2, 0, 0, true, [](int x, int) { return x >= 1 && x < 3 ? 0xFFFF : mkdata::kTransparent; });
}

class SpriteLoadTest : public ::testing::Test {
 protected:
  // The format is a global that other tests here switch to 555, so each fixture test starts again
  // from 565.
  void SetUp() override { g_PixelFormat = kPixelFormat565; }
  void TearDown() override {
    ReleaseSpritePackageBuffers();
    // The buffer of a loose file belongs to the caller through slot, while package buffers are
    // released by the call above. Tests that load no loose file pass null here, which free
    // accepts.
    std::free(slot);
  }
  // Call this after the Add calls and before the first load: the loader reads the package opened
  // here, not the writer's memory.
  void WritePackage() {
    std::string error;
    ASSERT_TRUE(package.Write(mkdata::HostPath(game.dir.path(), "data\\sprites"), &error)) << error;
    ASSERT_TRUE(g_MegaFile.Open("data\\sprites.inf"));
  }
  void WriteLoose(const char* gamePath, const Bytes& bytes) {
    std::string error;
    ASSERT_TRUE(
        mkdata::WriteBinaryFile(mkdata::HostPath(game.dir.path(), gamePath), bytes, &error));
  }
  // back() on an empty vector is undefined, so no box reads as an empty text.
  std::string LastBox() const { return game.sys.boxes.empty() ? "" : game.sys.boxes.back().text; }

  harness::GameHarness game{false};
  mkdata::PackageWriter package;
  SpriteFrame* frames[8] = {};
  void* slot = nullptr;
};

TEST_F(SpriteLoadTest, CapacityBoundaryInThePackageAndInLooseFiles) {
  package.Add("four.ps6", mkdata::SpriteFileBytes(Frames(4)));
  package.Add("five.ps6", mkdata::SpriteFileBytes(Frames(5)));
  WritePackage();
  EXPECT_TRUE(LoadSpritePackage("four", frames, 4));
  // Four frames in four places is the largest load that fits; the last place must hold a real
  // frame, 3 pixels wide.
  EXPECT_EQ(FrameWidth(frames[3]), 3);
  EXPECT_FALSE(LoadSpritePackage("five", frames, 4));
  EXPECT_EQ(LastBox(), "Korvanth: file 'five.ps6' is corupted!!! (Overloaded)");

  WriteLoose("data\\units\\five.tsp", mkdata::SpriteFileBytes(Frames(5)));
  EXPECT_TRUE(LoadSpriteFile("units\\five", frames, 5, &slot));
  EXPECT_NE(slot, nullptr);
  // The slot still holds the buffer of the load before. The refused load must release it and clear
  // the slot, or TearDown would free it a second time.
  EXPECT_FALSE(LoadSpriteFile("units\\five", frames, 4, &slot));
  EXPECT_EQ(LastBox(), "Korvanth: file 'units\\five.tsp' is corupted!!! (Overloaded)");
  EXPECT_EQ(slot, nullptr);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(frames[i], nullptr);  // none points into the freed buffer
}

TEST_F(SpriteLoadTest, OnlyAnAppendedExtensionConvertsOnA555Display) {
  g_PixelFormat = kPixelFormat555;
  package.Add("red.ps6", mkdata::SpriteFileBytes(Frames(1, 0xF800)));
  package.Add("white.ps6", mkdata::SpriteFileBytes(Frames(1, 0xFFFF)));
  package.Add("shape.msk", mkdata::SpriteFileBytes({mkdata::SolidFrame(3, 2, 1, 1, 0, false)}));
  WritePackage();
  // A row opens with three 16-bit words (run count, type of the first run, its length), so in a
  // solid frame the first pixel is at byte 6.
  auto first = [](const SpriteFrame* f) { return ReadU16(FrameRow(f, 0) + 6); };
  ASSERT_TRUE(LoadSpritePackage("red", frames, 1));
  // Full red moves from bits 11-15 to bits 10-14: 0xF800 becomes 0x7C00.
  EXPECT_EQ(first(frames[0]), 0x7C00);
  ASSERT_TRUE(LoadSpritePackage("white", frames, 1));
  EXPECT_EQ(first(frames[0]), 0x7FFF);
  // With the extension spelled out the pixels stay as stored, so the same file that gave 0x7FFF
  // now gives 0xFFFF.
  ASSERT_TRUE(LoadSpritePackage("white.ps6", frames, 1));
  EXPECT_EQ(first(frames[0]), 0xFFFF);
  ASSERT_TRUE(LoadSpritePackage("shape.msk", frames, 1));
  EXPECT_FALSE(LoadSpritePackage("shape", frames, 1));  // looked up as shape.ps6
  g_PixelFormat = kPixelFormat565;
  ASSERT_TRUE(LoadSpritePackage("red", frames, 1));
  EXPECT_EQ(first(frames[0]), 0xF800);
}

// Writes the low byte first, as the sprite words are stored: 900 (0x0384) becomes 84 03. The
// vector isn't grown, so both bytes must already exist.
void Put16(Bytes& b, size_t at, uint16_t v) {
  b[at] = static_cast<uint8_t>(v);
  b[at + 1] = static_cast<uint8_t>(v >> 8);
}

// The notched frame with a change, in a file of its own with its end mark.
Bytes NotchedFile(const std::function<void(Bytes&)>& change) {
  Bytes f = mkdata::SpriteFrameBytes(Notched());
  // The change comes before the frame is wrapped in its record, so a frame cut to 12 bytes sits in
  // a complete file with its end mark.
  change(f);
  Bytes file;
  mkdata::AppendSpriteRecord(file, f);
  mkdata::AppendSpriteEnd(file);
  return file;
}

// Where the notched frame's rows start: after the header and two row offsets, 12 bytes each.
constexpr size_t kRow0 = 16 + 8, kRow1 = kRow0 + 12;

// Only what would make a reader leave the frame's bytes is refused.
TEST_F(SpriteLoadTest, FramesThatReadOutsideTheirBytesAreRefusedWithTheCorruptedBox) {
  struct Case {
    const char* what;
    Bytes file;
  };
  Bytes truncated = mkdata::SpriteFileBytes({Notched()});
  // Ten bytes are the four-byte end mark and the last six of row 1's twelve, so the cut falls
  // inside the row.
  truncated.resize(truncated.size() - 10);
  // A notched row is six words: run count at +0, first type at +2, transparent length 1 at +4,
  // opaque length 2 at +6, then two pixels. Length 7 at +4 therefore passes the width of 6. The
  // row offsets sit at bytes 16 and 20.
  const Case cases[] = {
      {"record cut in its last row", truncated},
      {"header only", NotchedFile([](Bytes& f) { f.resize(12); })},
      {"row table past the record", NotchedFile([](Bytes& f) { Put16(f, 2, 400); })},
      {"run past the width", NotchedFile([](Bytes& f) { Put16(f, kRow0 + 4, 7); })},
      {"run count past the record", NotchedFile([](Bytes& f) { Put16(f, kRow0, 900); })},
      {"rows not consecutive",
       NotchedFile([](Bytes& f) { Put16(f, 20, static_cast<uint16_t>(f[20] + 1)); })},
      {"row offset inside the table", NotchedFile([](Bytes& f) { Put16(f, 16, 4); })},
      // Without its pixels the row ends early, and the next row is read from those pixels.
      {"negative run before its pixels",
       NotchedFile([](Bytes& f) { Put16(f, kRow0 + 6, 0x8000); })},
      {"row after a bad type reaching back", NotchedFile([](Bytes& f) {
         Put16(f, kRow0 + 2, 2);
         // Row offsets count 16-bit words from the frame's start: kRow0 / 2 is 12, which is byte
         // 24, so row 1 points back at row 0.
         Put16(f, 20, kRow0 / 2);
       })},
  };
  int i = 0;
  for (const Case& c : cases) {
    const std::string name = "bad" + std::to_string(i++) + ".ps6";
    package.Add(name, c.file);
    // Dropping the four characters of ".ps6" turns bad0.ps6 into data\bad0.tsp, so both loaders
    // meet the same bytes.
    WriteLoose(("data\\" + name.substr(0, name.size() - 4) + ".tsp").c_str(), c.file);
  }
  WritePackage();
  i = 0;
  for (const Case& c : cases) {
    const std::string name = "bad" + std::to_string(i++);
    // Clears what the previous case left, so LastBox can only report this case's package load.
    game.sys.boxes.clear();
    EXPECT_FALSE(LoadSpritePackage(name.c_str(), frames, 8)) << c.what;
    EXPECT_EQ(LastBox(), "Korvanth: file '" + name + ".ps6' is corupted!!!") << c.what;
    EXPECT_FALSE(LoadSpriteFile(name.c_str(), frames, 8, &slot)) << c.what;
    EXPECT_EQ(slot, nullptr);
  }
  package.Add("good.ps6", mkdata::SpriteFileBytes({Notched()}));
  // The package is written and opened again with an unchanged notched frame, which shows that the
  // refusals above come from the changes and don't stop later loads.
  WritePackage();
  EXPECT_TRUE(LoadSpritePackage("good", frames, 8));
}

// A bad run type stops the drawing, an opaque length of 0 or less draws nothing, and the end of
// the file ends it as the end mark would: such files load, and draw what they say.
TEST_F(SpriteLoadTest, FramesTheReadersStopOrSkipInLoadAndDrawAsTheySay) {
  Bytes noEnd = mkdata::SpriteFileBytes({Notched(), Notched()});
  noEnd.resize(noEnd.size() - 4);
  Bytes longRecord = mkdata::SpriteFileBytes({Notched()});
  longRecord.resize(longRecord.size() - 4);
  // The record's length is its first word. It now claims 100 bytes more than the whole file holds.
  Put16(longRecord, 0, static_cast<uint16_t>(longRecord.size() + 100));
  struct Case {
    const char* what;
    Bytes file;
    int frames;
    std::vector<int> row0, row1;  // columns drawn
    bool hit0, hit1;              // the hit test reads each row on its own
  };
  // Drawing goes through the rows in order, so a bad type in row 0 also leaves row 1 empty, while
  // the hit test still finds row 1.
  const Case cases[] = {
      {"no end mark", noEnd, 2, {1, 2}, {1, 2}, true, true},
      {"record longer than the file", longRecord, 1, {1, 2}, {1, 2}, true, true},
      {"bad type in the first row",
       NotchedFile([](Bytes& f) { Put16(f, kRow0 + 2, 2); }),
       1,
       {},
       {},
       false,
       true},
      {"bad type in the last row",
       NotchedFile([](Bytes& f) { Put16(f, kRow1 + 2, 7); }),
       1,
       {1, 2},
       {},
       true,
       false},
      {"negative run in the last row",
       NotchedFile([](Bytes& f) { Put16(f, kRow1 + 6, 0xFFFE); }),
       1,
       {1, 2},
       {},
       true,
       false},
      {"empty run in the last row",
       NotchedFile([](Bytes& f) { Put16(f, kRow1 + 6, 0); }),
       1,
       {1, 2},
       {},
       true,
       false},
  };
  int i = 0;
  for (const Case& c : cases) package.Add("odd" + std::to_string(i++) + ".ps6", c.file);
  WritePackage();

  constexpr int kWidth = 8, kHeight = 4;
  // The view matches the 8 by 4 buffer below with its origin at 0, so sprite positions are buffer
  // columns and rows.
  g_ViewWidth = g_ScreenWidth = kWidth;
  g_ScreenHeight = kHeight;
  g_ViewX = g_ViewY = 0;
  i = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    game.sys.boxes.clear();
    // Starts as nulls for each case, so a frame of the case before can't pass for one loaded now.
    SpriteFrame* loaded[8] = {};
    ASSERT_TRUE(LoadSpritePackage(("odd" + std::to_string(i++)).c_str(), loaded, 8));
    EXPECT_TRUE(game.sys.boxes.empty());
    for (int f = 0; f < 8; ++f) EXPECT_EQ(loaded[f] != nullptr, f < c.frames) << f;

    // The background is 0 and the notched frame's pixels are 0xFFFF, so white marks exactly the
    // columns drawn.
    std::vector<uint16_t> screen(kWidth * kHeight, 0);
    DrawSprite(0, 0, 0, loaded[0], kWidth, screen.data());
    for (int row = 0; row < 2; ++row) {
      std::vector<int> drawn;
      for (int x = 0; x < kWidth; ++x)
        if (screen[row * kWidth + x] == 0xFFFF) drawn.push_back(x);
      EXPECT_EQ(drawn, row == 0 ? c.row0 : c.row1) << "row " << row;
      // Column 1 is the first opaque column of an intact row.
      EXPECT_EQ(SpriteHitTest(1, row, 0, 0, loaded[0]), row == 0 ? c.hit0 : c.hit1) << row;
    }
  }
}

TEST_F(SpriteLoadTest, HitTestEdgesAndTheTransparentRightOfTheLastRun) {
  package.Add("n.ps6", mkdata::SpriteFileBytes({Notched()}));
  WritePackage();
  ASSERT_TRUE(LoadSpritePackage("n", frames, 1));
  // Drawn with its hot spot (0, 0) at (10, 20): opaque at columns 11 and 12.
  EXPECT_FALSE(SpriteHitTest(9, 20, 10, 20, frames[0]));
  EXPECT_FALSE(SpriteHitTest(10, 20, 10, 20, frames[0]));
  EXPECT_TRUE(SpriteHitTest(11, 20, 10, 20, frames[0]));
  EXPECT_TRUE(SpriteHitTest(12, 21, 10, 20, frames[0]));
  EXPECT_FALSE(SpriteHitTest(13, 20, 10, 20, frames[0]));
  // The frame is 6 wide and covers columns 10 to 15: column 13 above is inside it but right of the
  // last run, and 16 is the first one outside.
  EXPECT_FALSE(SpriteHitTest(16, 20, 10, 20, frames[0]));
  EXPECT_FALSE(SpriteHitTest(11, 22, 10, 20, frames[0]));
}

// A shape frame's opaque runs carry no pixel words: the walk reaches the runs after them.
TEST_F(SpriteLoadTest, HitTestWalksShapeFramesWithoutPixelWords) {
  const auto stripes = [](int x, int) { return x % 2 == 0 ? 1 : mkdata::kTransparent; };
  package.Add("s.msk",
              mkdata::SpriteFileBytes({mkdata::FrameFromPicture(5, 1, 0, 0, false, stripes)}));
  package.Add("s.ps6",
              mkdata::SpriteFileBytes({mkdata::FrameFromPicture(5, 1, 0, 0, true, stripes)}));
  WritePackage();
  ASSERT_TRUE(LoadSpritePackage("s.msk", frames, 1));
  ASSERT_TRUE(LoadSpritePackage("s", frames + 1, 1));
  for (int x = 0; x < 5; ++x) {
    // The last argument tells the walk whether opaque runs carry pixels. Skipping pixel words a
    // shape frame doesn't have would swallow the next run's length.
    EXPECT_EQ(SpriteHitTest(x, 0, 0, 0, frames[0], false), x % 2 == 0) << x;
    EXPECT_EQ(SpriteHitTest(x, 0, 0, 0, frames[1], true), x % 2 == 0) << x;
  }
}

TEST_F(SpriteLoadTest, LoadingBarGrowsAPixelPer40345BytesAndStaysOnTheScreen) {
  CGameFrame* frame = new CGameFrame();
  g_theApp.m_pMainWnd = frame;
  ASSERT_TRUE(frame->InitDirectDraw());
  g_LoadingBarActive = 1;
  g_LoadedBytes = 0;
  // 25820800 is 640 times 40345, so this is 639 pixels' worth: column 638 is filled and 639 is not
  // yet.
  AdvanceLoadingBar("x", 25820800 - 40345);
  const uint16_t* p = g_PrimarySurface->Pixels();
  const int pitch = g_PrimarySurface->PitchPixels();
  EXPECT_EQ(p[469 * pitch + 638], 0xFFFF);
  EXPECT_EQ(p[469 * pitch + 639], 0);
  AdvanceLoadingBar("x", 40345);
  // The last pixel's worth fills column 639. Row 471 belongs to the bar and row 472 does not.
  EXPECT_EQ(p[471 * pitch + 639], 0xFFFF);
  EXPECT_EQ(p[472 * pitch + 0], 0);
  AdvanceLoadingBar("x", 1 << 30);  // far past the right edge: still drawn, clamped
  EXPECT_EQ(p[470 * pitch + 639], 0xFFFF);
  // The flag is global; left on, later loads in this process could still move the bar.
  g_LoadingBarActive = 0;
}

std::vector<std::string> g_Reads;

// The cursor, then the thirteen fonts in their numbered order, each into its own hundred glyphs.
TEST(FontSpritesTest, TheCursorAndTheThirteenFontsLoadInTheirOrder) {
  harness::GameHarness game;
  ASSERT_TRUE(g_MegaFile.Open("data\\sprites.inf"));
  // Set after the package is opened and cleared after the load, so the list holds only the reads
  // of LoadFontSprites.
  g_MegaFile.m_readObserver = [](const CString& name) { g_Reads.push_back(name.str()); };
  CGameFrame frame;
  EXPECT_TRUE(frame.LoadFontSprites());
  g_MegaFile.m_readObserver = nullptr;
  const std::vector<std::string> expected = {
      "cursor.ps6",
      "extras\\fonts\\small_i.msk",
      "extras\\fonts\\small_o.msk",
      "extras\\fonts\\medium_i.msk",
      "extras\\fonts\\medium_o.msk",
      "extras\\fonts\\big_i.msk",
      "extras\\fonts\\big_o.msk",
      "extras\\fonts\\msg_i.msk",
      "extras\\fonts\\msg_o.msk",
      "extras\\fonts\\font02_dark.ps6",
      "extras\\fonts\\font02_light.ps6",
      "extras\\fonts\\font_msg2.ps6",
      "extras\\fonts\\font_briefing_small.ps6",
      "extras\\fonts\\font_briefing_big.ps6",
  };
  EXPECT_EQ(g_Reads, expected);
  EXPECT_NE(g_CursorSprites[199], nullptr);
  // Checks the last glyph of each font's hundred, so a font loaded into the wrong block or cut
  // short would leave a null.
  for (int f = 0; f < kFontCount; ++f) EXPECT_NE(g_FontGlyphs[f * kGlyphsPerFont + 99], nullptr);
  EXPECT_TRUE(game.sys.boxes.empty());
  ReleaseSpritePackageBuffers();
  g_MegaFile.Close();
}

TEST(ColourTableTest, BothFormatsClampAtTheirChannelLimits) {
  g_PixelFormat = kPixelFormat565;
  BuildColourTables();
  // Red and blue lose 6 of 31 and green loses 12 of 63, since 565 gives green twice the steps: 25,
  // 51, 25.
  EXPECT_EQ(g_Darken6Table[0xFFFF], (25 << 11) | (51 << 5) | 25);
  // Each channel is one below its step (5, 11, 5 against 6, 12, 6), so all stop at 0 instead of
  // wrapping.
  EXPECT_EQ(g_Darken6Table[(5 << 11) | (11 << 5) | 5], 0);
  EXPECT_EQ(g_Darken4Table[0xFFFF], (27 << 11) | (55 << 5) | 27);
  EXPECT_EQ(g_Darken12Table[0xFFFF], (19 << 11) | (39 << 5) | 19);
  EXPECT_EQ(g_BrightenTable[0xFFFF], 0xFFFF);
  EXPECT_EQ(g_BrightenTable[0], (1 << 11) | (2 << 5) | 1);
  g_PixelFormat = kPixelFormat555;
  // The tables are built for the format set at the time, so a change of format needs a rebuild.
  BuildColourTables();
  EXPECT_EQ(g_Darken6Table[0x7FFF], (25 << 10) | (25 << 5) | 25);
  EXPECT_EQ(g_BrightenTable[0x7FFF], 0x7FFF);
  EXPECT_EQ(g_BrightenTable[0], (1 << 10) | (1 << 5) | 1);
  // Red 3 less 4 stops at 0, green is already 0, and blue 31 gives 27; no channel borrows from its
  // neighbour.
  EXPECT_EQ(g_Darken4Table[(3 << 10) | 31], 27);
}

}  // namespace
