/*
 * Saves and loads the settings file and compares it with a byte-for-byte golden copy. The file
 * joins two blocks, one for the options object and one for the global audio object, so a test that
 * wants a known state has to set both. Most load tests patch the golden bytes at a named offset,
 * write the file, call Load and look at the fields. Load repairs single values that are out of
 * range, but a damaged file gives up everything for the defaults and shows a message box, which
 * the headless system records.
 */
#include "saves/options.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "battlefield/effects/effect_lists.h"
#include "display/input/mouse_thread.h"
#include "mkdata/settings_files.h"
#include "platform/system/sync.h"
#include "platform/system/system_headless.h"
#include "saves/file_bytes.h"
#include "sound/audio.h"
#include "support/temp_dir.h"

namespace {

using namespace saves_test;

// The file that the defaults of both blocks produce.
const std::vector<uint8_t> kDefaultFile = {
    0x01, 0x00, 0x6C, 0x1D,  // schema, magic
    0x00, 0x00, 0x00, 0x00,  // cloud level 0
    0x03, 0x00, 0x00, 0x00,  // mouse scroll 3
    0x05, 0x00, 0x00, 0x00,  // key scroll 5
    0x80, 0x02, 0x00, 0x00,  // 640
    0xE0, 0x01, 0x00, 0x00,  // 480
    0x01, 0x01, 0x01, 0x01,  // minimap, shake, cursor thread, vertical-blank wait
    0x01, 0x00, 0x21, 0x61,  // sound block: schema, magic
    0x64, 0x00, 0x00, 0x00,  // music volume 100
    0x64, 0x00, 0x00, 0x00,  // speech volume 100
    0x64, 0x00, 0x00, 0x00,  // effects volume 100
    0x01, 0x00, 0x00, 0x00,  // music on
    0x01, 0x00, 0x00, 0x00,  // speech on
    0x01, 0x00, 0x00, 0x00,  // effects on
};

// Byte offsets into the file above. The options block takes bytes 0 to 27 and the sound block
// starts at 28 with its own schema and magic, so its first volume is at 32. Numbers are 32-bit
// little-endian: 640 is 0x0280, stored as 80 02 00 00. The switches from 24 on are single bytes,
// while those of the sound block take four bytes each.
constexpr size_t kCloudsAt = 4, kMouseScrollAt = 8, kKeyScrollAt = 12, kWidthAt = 16,
                 kHeightAt = 20, kMinimapAt = 24, kShakeAt = 25, kCursorThreadAt = 26,
                 kMusicVolumeAt = 32, kSpeechVolumeAt = 36, kEffectsVolumeAt = 40, kMusicOnAt = 44,
                 kSpeechOnAt = 48, kEffectsOnAt = 52;

class OptionsTest : public ::testing::Test {
 protected:
  // The global points at a member of this fixture, so TearDown has to clear it before the fixture
  // is destroyed.
  void SetUp() override { g_HwCursorEvent = &cursorEvent; }
  void TearDown() override {
    g_HwCursorEvent = nullptr;
    // The options brought the cloud list to their level.
    for (CCloud* cloud : g_Clouds) delete cloud;
    // The list is global and still holds the deleted pointers; without this the next test would
    // find freed clouds in it.
    g_Clouds.RemoveAll();
  }

  // Every field away from its default, so that a load that gives defaults shows.
  void MakeEverythingOdd() {
    opts.m_minimap = 0;
    opts.m_screenShake = 0;
    opts.m_cloudLevel = 3;
    opts.m_cursorThread = 0;
    opts.m_vsyncWait = 0;
    opts.m_mouseScrollSpeed = 9;
    opts.m_keyScrollSpeed = 1;
    opts.m_screenWidth = 1024;
    opts.m_screenHeight = 768;
    g_Audio.SetMusicVolume(10);
    g_Audio.SetSpeechVolume(20);
    g_Audio.SetEffectsVolume(30);
    g_Audio.EnableMusic(false);
    g_Audio.m_speechOn = false;
    g_Audio.m_effectsOn = false;
    // The event follows the cursor thread option, which is off here, so a load that turns the
    // option on must set it again.
    cursorEvent.Reset();
  }

  // Covers the audio object and the cursor event as well as the options fields, since a load has
  // to bring all three into line.
  void ExpectDefaults() {
    EXPECT_EQ(opts.m_minimap, 1);
    EXPECT_EQ(opts.m_screenShake, 1);
    EXPECT_EQ(opts.m_cloudLevel, 0);
    EXPECT_EQ(opts.m_cursorThread, 1);
    EXPECT_EQ(opts.m_vsyncWait, 1);
    EXPECT_EQ(opts.m_mouseScrollSpeed, 3);
    EXPECT_EQ(opts.m_keyScrollSpeed, 5);
    EXPECT_EQ(opts.m_screenWidth, 640);
    EXPECT_EQ(opts.m_screenHeight, 480);
    EXPECT_EQ(g_Audio.GetMusicVolume(), 100);
    EXPECT_EQ(g_Audio.GetSpeechVolume(), 100);
    EXPECT_EQ(g_Audio.GetEffectsVolume(), 100);
    EXPECT_TRUE(g_Audio.IsMusicEnabled());
    EXPECT_TRUE(g_Audio.m_speechOn);
    EXPECT_TRUE(g_Audio.m_effectsOn);
    EXPECT_TRUE(cursorEvent.IsSet());
  }

  // Declared first, so it exists before the options object and outlives it.
  platform::HeadlessSystem sys;
  harness::TempDir dir;
  platform::Event cursorEvent{true};
  COptions opts;
};

TEST_F(OptionsTest, DefaultsAreWrittenAsTheGoldenBytesAndReadBack) {
  MakeEverythingOdd();
  opts.SetDefaults();
  // The audio object is global and keeps its odd values until it is reset itself; Save writes its
  // state as the second block.
  g_Audio.SetDefaults();
  opts.Save();
  EXPECT_EQ(ReadBytes("Korvanth.cfg"), kDefaultFile);
  // Saving goes through a temporary file, which must be gone once it has taken the real name.
  EXPECT_FALSE(std::filesystem::exists("Korvanth.cfg.tmp"));

  // Without this the fields would still hold the defaults, and a Load that did nothing would pass.
  MakeEverythingOdd();
  opts.Load();
  ExpectDefaults();
  EXPECT_TRUE(sys.boxes.empty());
}

// The data writer and the game agree on the layout: its defaults are the golden bytes, and a
// file of other values written by it loads as those values.
TEST_F(OptionsTest, TheDataWritersFilesMatchTheGolden) {
  EXPECT_EQ(mkdata::OptionsFileBytes({}), kDefaultFile);
  mkdata::OptionsFile odd;
  odd.cloudLevel = 2;
  odd.keyScroll = 9;
  odd.width = 800;
  odd.height = 600;
  odd.shake = 0;
  odd.effectsVolume = 35;
  odd.speechOn = 0;
  WriteBytes("Korvanth.cfg", mkdata::OptionsFileBytes(odd));
  opts.Load();
  EXPECT_TRUE(sys.boxes.empty());
  EXPECT_EQ(opts.m_cloudLevel, 2);
  EXPECT_EQ(opts.m_keyScrollSpeed, 9);
  EXPECT_EQ(opts.m_screenWidth, 800);
  EXPECT_EQ(opts.m_screenHeight, 600);
  EXPECT_EQ(opts.m_screenShake, 0);
  // The minimap and effects switches were not changed in the writer's structure, so they must
  // arrive as its defaults.
  EXPECT_EQ(opts.m_minimap, 1);
  EXPECT_EQ(g_Audio.GetEffectsVolume(), 35);
  EXPECT_FALSE(g_Audio.m_speechOn);
  EXPECT_TRUE(g_Audio.m_effectsOn);
}

TEST_F(OptionsTest, NonZeroBytesReadAsOnAndAreWrittenBackAsOne) {
  std::vector<uint8_t> file = kDefaultFile;
  file[kMinimapAt] = 7;
  file[kShakeAt] = 0;
  file[kCursorThreadAt] = 0;
  // The sound switches are 32-bit values, so any non-zero number, here 5, counts as on.
  PutInt32(file, kSpeechOnAt, 5);
  PutInt32(file, kMusicOnAt, 0);
  WriteBytes("Korvanth.cfg", file);
  // Set beforehand, so that the check below proves that Load cleared it because the file turns the
  // cursor thread off.
  cursorEvent.Set();

  opts.Load();
  EXPECT_EQ(opts.m_minimap, 1);
  EXPECT_EQ(opts.m_screenShake, 0);
  EXPECT_EQ(opts.m_cursorThread, 0);
  EXPECT_FALSE(cursorEvent.IsSet());  // the mouse thread stops drawing the cursor
  EXPECT_TRUE(g_Audio.m_speechOn);
  EXPECT_FALSE(g_Audio.IsMusicEnabled());

  opts.Save();
  // Only the 7 and the 5 change, both to 1. All other bytes, the zeros included, must come back
  // exactly as they were read.
  std::vector<uint8_t> expected = file;
  expected[kMinimapAt] = 1;
  PutInt32(expected, kSpeechOnAt, 1);
  EXPECT_EQ(ReadBytes("Korvanth.cfg"), expected);
  EXPECT_TRUE(sys.boxes.empty());
}

TEST_F(OptionsTest, OutOfRangeValuesFromTheFileAreBroughtIntoRange) {
  struct Case {
    size_t at;
    int32_t written;
    // A lambda without captures converts to this pointer, which lets one table read both the
    // options fields and the global audio object.
    int (*read)(const COptions&);
    int expected;
  };
  const Case cases[] = {
      {kMusicVolumeAt, 150, [](const COptions&) { return g_Audio.GetMusicVolume(); }, 100},
      {kSpeechVolumeAt, -5, [](const COptions&) { return g_Audio.GetSpeechVolume(); }, 0},
      {kEffectsVolumeAt, 40, [](const COptions&) { return g_Audio.GetEffectsVolume(); }, 40},
      {kMouseScrollAt, 11, [](const COptions& o) { return int(o.m_mouseScrollSpeed); }, 10},
      {kMouseScrollAt, -1, [](const COptions& o) { return int(o.m_mouseScrollSpeed); }, 0},
      {kKeyScrollAt, 1000, [](const COptions& o) { return int(o.m_keyScrollSpeed); }, 10},
      {kKeyScrollAt, 10, [](const COptions& o) { return int(o.m_keyScrollSpeed); }, 10},
      // A level above 4 is kept: it asks for no clouds, and the stepper cannot reach it.
      {kCloudsAt, 5, [](const COptions& o) { return int(o.m_cloudLevel); }, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "offset " << c.at << " value " << c.written);
    std::vector<uint8_t> file = kDefaultFile;
    // Each case starts again from the default file and changes one number. Volumes are held to 0
    // to 100 and scroll speeds to 0 to 10, so 150 becomes 100 and -1 becomes 0.
    PutInt32(file, c.at, c.written);
    WriteBytes("Korvanth.cfg", file);
    opts.Load();
    EXPECT_EQ(c.read(opts), c.expected);
  }
  EXPECT_EQ(COptions::CloudTarget(5), 0);
  EXPECT_TRUE(sys.boxes.empty());
}

TEST_F(OptionsTest, OnlyTheThreeScreenSizesAreAccepted) {
  struct Case {
    int32_t width, height, expectedWidth, expectedHeight;
  };
  // Width and height are judged as a pair: 800 and 768 each belong to an accepted size, but 800 x
  // 768 is none and falls back to 640 x 480.
  const Case cases[] = {
      {800, 600, 800, 600},  {1024, 768, 1024, 768}, {640, 480, 640, 480},   {800, 768, 640, 480},
      {1024, 600, 640, 480}, {4096, 4096, 640, 480}, {-800, -600, 640, 480}, {0, 0, 640, 480},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
    std::vector<uint8_t> file = kDefaultFile;
    PutInt32(file, kWidthAt, c.width);
    PutInt32(file, kHeightAt, c.height);
    WriteBytes("Korvanth.cfg", file);
    // Starts from a valid size other than the fallback, so a Load that merely kept the old values
    // for a bad pair would be noticed.
    opts.m_screenWidth = 1024;
    opts.m_screenHeight = 768;
    opts.Load();
    EXPECT_EQ(opts.m_screenWidth, c.expectedWidth);
    EXPECT_EQ(opts.m_screenHeight, c.expectedHeight);
  }
}

TEST_F(OptionsTest, DamagedFileShowsTheBoxAndGivesAllDefaults) {
  // A file with every value away from the defaults, then one fault each.
  std::vector<uint8_t> good = kDefaultFile;
  PutInt32(good, kCloudsAt, 2);
  PutInt32(good, kWidthAt, 800);
  PutInt32(good, kHeightAt, 600);
  good[kMinimapAt] = 0;
  PutInt32(good, kMusicVolumeAt, 50);
  PutInt32(good, kEffectsOnAt, 0);

  struct Case {
    const char* name;
    std::vector<uint8_t> file;
  };
  std::vector<Case> cases;
  cases.push_back({"options magic", good});
  // Byte 2 is the low byte of the options magic, so the fault lies in the very first field group.
  cases.back().file[2] = 0x6D;
  cases.push_back({"sound magic", good});
  // Byte 31 is the last byte of the sound magic. The options block before it is intact, yet its
  // values must not survive either: the file counts as a whole.
  cases.back().file[31] = 0x62;
  cases.push_back({"sound block cut short", good});
  // Cuts the file right after the effects volume at 40 to 43, so the three sound switches are
  // missing.
  cases.back().file.resize(44);
  cases.push_back({"empty file", {}});

  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The recorded boxes add up across cases, and the count below expects exactly one for this
    // file.
    sys.boxes.clear();
    WriteBytes("Korvanth.cfg", c.file);
    MakeEverythingOdd();
    opts.Load();
    ExpectDefaults();
    ASSERT_EQ(sys.boxes.size(), 1u);
    // A reverse search from position 0 can match only at the start, so this checks the opening of
    // the text and leaves the cause after it free.
    EXPECT_EQ(sys.boxes[0].text.rfind("Korvanth: Cannot load game config.\nCause: ", 0), 0u)
        << sys.boxes[0].text;
    EXPECT_EQ(ReadBytes("Korvanth.cfg"), c.file);  // nothing is written back
  }
}

TEST_F(OptionsTest, NoFileGivesTheDefaultsSilentlyAndWritesNothing) {
  MakeEverythingOdd();
  opts.Load();
  ExpectDefaults();
  // A missing file is the normal first start and shows no box, unlike the empty file above, which
  // counts as damaged.
  EXPECT_TRUE(sys.boxes.empty());
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

TEST_F(OptionsTest, SteppersStopAtTheirBounds) {
  opts.SetDefaults();
  // Six steps are more than the four levels above 0, so the last two must have no effect.
  for (int i = 0; i < 6; ++i) opts.IncClouds();
  EXPECT_EQ(opts.m_cloudLevel, 4);
  for (int i = 0; i < 6; ++i) opts.DecClouds();
  EXPECT_EQ(opts.m_cloudLevel, 0);
  // The comma runs both steppers in each pass. From 3 the mouse speed needs 7 steps to reach 10,
  // and from 5 the key speed needs 5 to reach 0; the rest of the twelve must change nothing.
  for (int i = 0; i < 12; ++i) opts.IncMouseScroll(), opts.DecKeyScroll();
  EXPECT_EQ(opts.m_mouseScrollSpeed, 10);
  EXPECT_EQ(opts.m_keyScrollSpeed, 0);
  for (int i = 0; i < 12; ++i) opts.DecMouseScroll(), opts.IncKeyScroll();
  EXPECT_EQ(opts.m_mouseScrollSpeed, 0);
  EXPECT_EQ(opts.m_keyScrollSpeed, 10);

  // From 640 x 480 two steps reach the largest size; the repeated last entry shows that a third
  // one stays there.
  const std::pair<int, int> up[] = {{800, 600}, {1024, 768}, {1024, 768}};
  for (auto [w, h] : up) {
    opts.IncResolution();
    EXPECT_EQ(opts.m_screenWidth, w);
    EXPECT_EQ(opts.m_screenHeight, h);
  }
  const std::pair<int, int> down[] = {{800, 600}, {640, 480}, {640, 480}};
  for (auto [w, h] : down) {
    opts.DecResolution();
    EXPECT_EQ(opts.m_screenWidth, w);
    EXPECT_EQ(opts.m_screenHeight, h);
  }
}

TEST_F(OptionsTest, FailedSaveLeavesTheOldFileAsItWas) {
  std::vector<uint8_t> old = kDefaultFile;
  // Key scroll 8 differs from the default 5 that Save would write, so an overwritten file would
  // show.
  PutInt32(old, kKeyScrollAt, 8);
  WriteBytes("Korvanth.cfg", old);
  opts.SetDefaults();

  // The temporary file cannot be created.
  std::filesystem::create_directory("Korvanth.cfg.tmp");
  // A folder now has the temporary file's name, so opening that name for writing fails before the
  // real file is touched.
  opts.Save();
  ASSERT_EQ(sys.boxes.size(), 1u);
  // The message names the settings file and not the temporary one that failed to open.
  EXPECT_EQ(sys.boxes[0].text, "Korvanth: UnableToOpenFile 'Korvanth.cfg'");
  EXPECT_EQ(ReadBytes("Korvanth.cfg"), old);
  std::filesystem::remove("Korvanth.cfg.tmp");

  // The new file is written but cannot take the old one's place.
  std::filesystem::remove("Korvanth.cfg");
  std::filesystem::create_directories("Korvanth.cfg/keep");
  // The target is now a folder with something in it, which a rename cannot replace with a file.
  opts.Save();
  ASSERT_EQ(sys.boxes.size(), 2u);
  EXPECT_EQ(sys.boxes[1].text.rfind("Korvanth: Cannot save game config.\nCause: ", 0), 0u)
      << sys.boxes[1].text;
  EXPECT_TRUE(std::filesystem::is_directory("Korvanth.cfg/keep"));
  // When the last step fails, the finished temporary file is removed again.
  EXPECT_FALSE(std::filesystem::exists("Korvanth.cfg.tmp"));
}

}  // namespace
