// The load and save screen: preview pixels in both formats and both index versions, which
// slots are valid, typing a name, the action and back rules and the hopping missiles.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/game_app.h"
#include "battlefield/projectiles/bullet.h"
#include "display/display.h"
#include "frontend/frontend_fixture.h"
#include "frontend/menu_load.h"
#include "frontend/menu_missiles.h"
#include "ingame/messages.h"
#include "mkdata/savegame_records.h"
#include "platform/system/paths.h"
#include "saves/savegame.h"

namespace {

using frontendtest::FrontendTest;

// Puts slot files straight into the game's save paths and reads them back through g_MenuLoad, by
// direct calls to Enter and ReadSlotPreview or through whole frames with clicks and keys.
// WriteSlotFiles is the shared way to disk: the data bytes first, then an index record whose sum
// it fills in, both written by WriteHostFile under the host's path for the game path. Input is
// queued for the current frame number before Frame runs it. Results are read from g_GameState,
// g_MenuLoad and the list of sounds since the last NewSounds.
void WriteHostFile(const CString& gamePath, const mkdata::Bytes& bytes) {
  const std::string host = platform::ResolvePath(gamePath.c_str()).value_or("");
  std::filesystem::create_directories(std::filesystem::path(host).parent_path());
  // Truncating matters because tests write the same slot twice, the second time with a shorter
  // index that must not keep the old tail.
  std::ofstream out(host, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

// A slot whose data file holds `data` and whose index file is the record (its sum is the
// data's unless `sum` is given).
void WriteSlotFiles(int slot, mkdata::SavegameInfoRecord info, const mkdata::Bytes& data,
                    bool keepSum = false) {
  WriteHostFile(SaveDataPath(slot), data);
  // info is a copy, so the caller's record keeps its own byteSum. With keepSum that value goes to
  // disk as it is, which makes a slot whose sum does not match.
  if (!keepSum) info.byteSum = mkdata::ByteSum(data);
  WriteHostFile(SaveInfoPath(slot), mkdata::SavegameInfoBytes(info));
}

TEST(PreviewPixelTest, ConvertsBetweenTheFormats) {
  struct Case {
    uint16_t pixel;
    int to;
    uint16_t expected;
  };
  // Red and green move up one bit towards 565 and blue stays: 0x7FFF gives 0xF800 + 0x07C0 +
  // 0x001F = 0xFFDF, not 0xFFFF. The way back drops green's low bit.
  const Case cases[] = {
      {0x7C00, kPixelFormat565, 0xF800},  // red
      {0x03E0, kPixelFormat565, 0x07C0},  // green gains a zero low bit
      {0x001F, kPixelFormat565, 0x001F},  // blue
      {0x7FFF, kPixelFormat565, 0xFFDF}, {0xF800, kPixelFormat555, 0x7C00},
      {0x07E0, kPixelFormat555, 0x03E0}, {0x0020, kPixelFormat555, 0x0000},  // green's low bit
      {0xFFFF, kPixelFormat555, 0x7FFF},
  };
  for (const Case& c : cases) EXPECT_EQ(ConvertPreviewPixel(c.pixel, c.to), c.expected) << c.pixel;
  // Every RGB555 colour comes back whole from RGB565.
  for (uint32_t p = 0; p < 0x8000; ++p)
    ASSERT_EQ(ConvertPreviewPixel(ConvertPreviewPixel(static_cast<uint16_t>(p), kPixelFormat565),
                                  kPixelFormat555),
              p);
}

TEST_F(FrontendTest, PreviewComesOutUprightInTheDisplaysFormat) {
  // For x up to 159 the x part is at most 477, below the 512 of one row, so no two pixels share a
  // value; the largest, 477 + 119 * 512 = 61405, still fits 16 bits.
  auto value = [](int x, int y) { return static_cast<uint16_t>(x * 3 + y * 512); };
  struct Case {
    uint16_t version;
    uint32_t format;
  };
  for (const Case c : {Case{2, 2}, Case{1, 2}, Case{2, 1}, Case{1, 1}}) {
    SCOPED_TRACE(c.version * 10 + c.format);
    mkdata::SavegameInfoRecord info;
    info.version = c.version;
    info.pixelFormat = c.format;
    // Version 1 keeps the picture column by column, so (37, 81) is at 37 * kThumbnailHeight + 81;
    // version 2 keeps it row by row. m_Preview is read by rows for both.
    for (int y = 0; y < kThumbnailHeight; ++y)
      for (int x = 0; x < kThumbnailWidth; ++x)
        info.thumbnail[c.version == 1 ? x * kThumbnailHeight + y : y * kThumbnailWidth + x] =
            value(x, y);
    WriteSlotFiles(4, info, {1, 2, 3});
    NewSounds();
    ASSERT_TRUE(g_MenuLoad.ReadSlotPreview(4));
    EXPECT_EQ(NewSounds(), std::vector<int>{40});
    // A picture already in the display's format must come through bit for bit.
    const bool converted = static_cast<int>(c.format) != g_PixelFormat;
    for (const auto& [x, y] : {std::pair{0, 0}, {159, 0}, {0, 119}, {37, 81}, {159, 119}}) {
      const uint16_t stored = value(x, y);
      EXPECT_EQ(g_MenuLoad.m_Preview[y * kThumbnailWidth + x],
                converted ? ConvertPreviewPixel(stored, g_PixelFormat) : stored)
          << x << "," << y;
    }
  }
  // A short index file leaves the preview as it was.
  const uint16_t kept = g_MenuLoad.m_Preview[100];
  WriteHostFile(SaveInfoPath(4), {2, 0, 0xE5, 1});
  EXPECT_FALSE(g_MenuLoad.ReadSlotPreview(4));
  // This pixel was stored as 300, which is nonzero in either format, so a cleared preview would
  // show here.
  EXPECT_EQ(g_MenuLoad.m_Preview[100], kept);
}

TEST_F(FrontendTest, SlotsAreValidWhenTheirIndexReadsAndTheSumMatches) {
  // One record serves four slots and is changed between the writes, so the order of these lines
  // decides what each slot holds.
  mkdata::SavegameInfoRecord info;
  info.name = "Mine";
  info.time = "10:11:12";
  info.date = "Feb 03, 2004";
  WriteSlotFiles(1, info, {9, 8, 7});
  info.byteSum = 5;
  // The data adds up to 9 + 8 + 7 = 24 while the index says 5.
  WriteSlotFiles(2, info, {9, 8, 7}, true);
  WriteSlotFiles(3, info, {9, 8, 7});
  // Replaces the good index just written with six bytes, so the data file is whole and the index
  // is not.
  WriteHostFile(SaveInfoPath(3), {2, 0, 0xE5, 1, 24, 0});
  info.magic = 7;  // not looked at
  WriteSlotFiles(4, info, {4});
  struct Row {
    int slot;
    bool valid;
    const char *name, *time, *date;
  };
  // A wrong sum costs a slot its name but not its time and date; an index that cannot be read
  // costs all three.
  const Row rows[] = {{0, false, "Empty Savegame...", "No Time", "No Date"},
                      {1, true, "Mine", "10:11:12", "Feb 03, 2004"},
                      {2, false, "savegame is damaged!!!", "10:11:12", "Feb 03, 2004"},
                      {3, false, "savegame is damaged!!!", "No Time", "No Date"},
                      {4, true, "Mine", "10:11:12", "Feb 03, 2004"}};
  ASSERT_TRUE(g_MenuLoad.Enter(true));
  for (const Row& r : rows) {
    SCOPED_TRACE(r.slot);
    EXPECT_EQ(g_MenuLoad.m_SlotValid[r.slot] != 0, r.valid);
    EXPECT_EQ(g_MenuLoad.m_SlotNames[r.slot], r.name);
    EXPECT_EQ(g_MenuLoad.m_SlotTimes[r.slot], r.time);
    EXPECT_EQ(g_MenuLoad.m_SlotDates[r.slot], r.date);
  }
  EXPECT_EQ(g_MenuLoad.m_SlotLabels[7], "7");
}

TEST_F(FrontendTest, SaveScreenTakesATypedNameAndSaves) {
  ASSERT_TRUE(game.StartCampaignLevel(2));
  Enter(kStateSaveInGame);
  ASSERT_TRUE(Frame());
  ASSERT_EQ(g_TextEntryActive, 1);
  // Slot 0 offers "Quick Save" and takes no typing.
  Click("load.slot0");
  ASSERT_TRUE(Frame());
  game.input.CharAt(game.FrameNumber(), 'x');
  ASSERT_TRUE(Frame());
  EXPECT_EQ(g_MenuLoad.m_SlotNames[0], "Quick Save");
  // Slot 2: typed characters, a two-byte character removed whole by one backspace.
  Click("load.slot2");
  ASSERT_TRUE(Frame());
  // Moving the selection away drops the offered name and shows the slot's own text again.
  EXPECT_EQ(g_MenuLoad.m_SlotNames[0], "Empty Savegame...");
  EXPECT_EQ(g_MenuLoad.m_SlotNames[2], "");
  for (const int c : {0x61, 0x62, 0xB0, 0xA1})
    game.input.CharAt(game.FrameNumber(), static_cast<unsigned char>(c));
  ASSERT_TRUE(Frame());
  EXPECT_EQ(g_MenuLoad.m_SlotNames[2], "ab\xB0\xA1");
  // The first backspace takes 0xB0 and 0xA1 together and the second takes b. Removing single bytes
  // would leave "ab".
  game.input.CharAt(game.FrameNumber(), 8);
  game.input.CharAt(game.FrameNumber(), 8);
  ASSERT_TRUE(Frame());
  EXPECT_EQ(g_MenuLoad.m_SlotNames[2], "a");
  NewSounds();
  Press(platform::DIK_RETURN);
  ASSERT_TRUE(Frame());
  EXPECT_EQ(g_GameState, kStatePlay);
  EXPECT_EQ(g_TextEntryActive, 0);
  EXPECT_EQ(NewSounds().front(), 38);
  // Entering again reads the slots from disk, so the name below comes from the saved file.
  ASSERT_TRUE(g_MenuLoad.Enter(true));
  EXPECT_TRUE(g_MenuLoad.m_SlotValid[2]);
  EXPECT_EQ(g_MenuLoad.m_SlotNames[2], "a");
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(FrontendTest, LoadNeedsAValidSlotAndEscapeGoesBack) {
  // The load button does nothing for an empty slot.
  Enter(kStateLoadFromMenu);
  ASSERT_TRUE(Frame());
  Click("load.slot5");
  ASSERT_TRUE(Frame());
  EXPECT_EQ(g_MenuLoad.m_Selected, 5);
  Click("load.action");
  ASSERT_TRUE(Frame());
  EXPECT_EQ(g_GameState, kStateLoadFromMenu);
  struct Case {
    int from, to;
  };
  for (const Case c : {Case{kStateLoadFromMenu, kStateMainMenu},
                       {kStateSaveFromMenu, kStateMainMenu},
                       {kStateLoadInGame, kStatePlay},
                       {kStateSaveInGame, kStatePlay}}) {
    SCOPED_TRACE(c.from);
    Enter(c.from);
    ASSERT_TRUE(Frame());
    NewSounds();
    Press(platform::DIK_ESCAPE);
    ASSERT_TRUE(Frame());
    EXPECT_EQ(g_GameState, c.to);
    EXPECT_EQ(NewSounds().front(), 39);
    EXPECT_EQ(g_MenuLoad.m_Picture, nullptr);
  }
}

TEST_F(FrontendTest, MissilesHopAlongTheSlotGrid) {
  Enter(kStateLoadFromMenu);
  auto onGrid = [](int x, int y) {
    // Rows are 32 pixels apart from g_LoadListTop, with dy from 0 to 320, which makes 11 grid
    // lines.
    const int dy = y - g_LoadListTop;
    bool column = false;
    for (const int cx : g_LoadColumnX) column = column || cx == x;
    return column && dy >= 0 && dy % 32 == 0 && dy / 32 <= 10;
  };
  // The most missiles seen at once; without the check after the loop, a screen that starts none
  // would pass.
  int most = 0;
  for (int frame = 0; frame < 600; ++frame) {
    ASSERT_TRUE(Frame(2));
    most = std::max(most, g_MenuMissiles.GetSize());
    ASSERT_LE(g_MenuMissiles.GetSize(), 10);
    for (int i = 0; i < g_MenuMissiles.GetSize(); ++i) {
      const auto* missile = static_cast<const CBullet*>(g_MenuMissiles[i]);
      ASSERT_EQ(missile->m_Kind, kBulletMenuLaser);
      ASSERT_TRUE(onGrid(missile->m_StartX, missile->m_StartY));
      ASSERT_TRUE(onGrid(missile->m_EndX, missile->m_EndY));
      // One grid step at a time.
      const int dx = std::abs(missile->m_EndX - missile->m_StartX);
      const int dy = std::abs(missile->m_EndY - missile->m_StartY);
      // Just one axis may change. A vertical hop is 32 pixels; a horizontal one may have any
      // length, since both ends are already known to be on columns.
      ASSERT_TRUE((dx == 0) != (dy == 0) && (dx == 0 ? dy == 32 : true));
    }
  }
  EXPECT_GT(most, 2);
  // Leaving the screen takes the missiles with it.
  Press(platform::DIK_ESCAPE);
  ASSERT_TRUE(Frame());
  EXPECT_EQ(g_MenuMissiles.GetSize(), 0);
}

}  // namespace
