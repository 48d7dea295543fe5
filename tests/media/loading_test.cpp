#include <gtest/gtest.h>

#include <filesystem>

#include "app/game_state.h"
#include "app/launcher_dlg.h"
#include "datafiles/mega_file.h"
#include "display/display.h"
#include "display/fonts.h"
#include "display/sprite_sets.h"
#include "display/sprites.h"
#include "mkdata/data_folder.h"
#include "mkdata/sprite_writer.h"
#include "platform/picture/picture_jpeg.h"
#include "support/game_harness.h"

namespace {

// Writes the synthetic data folder with a change to the package before it is written.
template <typename Change>
void WriteData(Change&& change) {
  mkdata::DataFolder folder{std::filesystem::current_path(), {}};
  std::filesystem::create_directories("data");
  std::string why;
  for (const mkdata::Stage& stage : mkdata::Stages()) ASSERT_TRUE(stage.run(folder, &why)) << why;
  change(folder.sprites);
  ASSERT_TRUE(folder.sprites.Write("data/sprites", &why)) << why;
}

mkdata::Bytes Frames(int count) {
  std::vector<mkdata::SpriteFrameDesc> frames(count, mkdata::SolidFrame(4, 4, 2, 2, 0x001F));
  return mkdata::SpriteFileBytes(frames);
}

class LoadingTest : public ::testing::Test {
 protected:
  harness::GameHarness game{false};
  platform::JpegPicture jpeg;
};

TEST_F(LoadingTest, LoadsEverySetAndEndsInTheLogoState) {
  WriteData([](mkdata::PackageWriter&) {});
  ASSERT_TRUE(game.Start());
  ASSERT_EQ(g_GameState, kStateLoading);
  ASSERT_TRUE(g_FontSimFang18 && g_FontSimFang14 && g_FontCourier12 && g_FontSans15 &&
              g_FontSans15Bold);
  EXPECT_EQ(g_FontSans15Bold->Desc().weight, 700);
  EXPECT_EQ(g_FontSimFang14->Desc().face, "SimFang");
  ASSERT_TRUE(game.RunFrame());
  EXPECT_EQ(g_GameState, kStateCopyright);
  EXPECT_EQ(g_LoadingBarActive, 0);
  EXPECT_GT(g_LoadedBytes, 40345);
  EXPECT_TRUE(game.sys.boxes.empty());
  EXPECT_TRUE(g_TurretSpritesBlue[24 * kTurretFrames + 149]);
  EXPECT_TRUE(g_ChassisSmokeBlue[0]);
  EXPECT_FALSE(g_ChassisSmokeBlue[5 * kChassisSmokeFrames]);  // the last chassis has none
  EXPECT_FALSE(g_ChassisShadows[5 * kChassisFrames]);
  EXPECT_TRUE(SpriteSet("extras\\shortcuts")[4]);
  // The muzzle tables in turret order (the writer gives turret i 1 + i % 3 rows).
  ASSERT_EQ(g_Po1Counts.GetSize(), kTurretSets);
  ASSERT_EQ(g_Po2Data.GetSize(), kTurretSets);
  for (int i = 0; i < kTurretSets; ++i) EXPECT_EQ(g_Po1Counts[i], 1u + i % 3) << i;
  // The picture is on the screen and the bar grew over it.
  const platform::Surface* primary = g_PrimarySurface;
  EXPECT_NE(primary->Pixels()[100 * primary->PitchPixels() + 100], 0);
  EXPECT_EQ(primary->Pixels()[470 * primary->PitchPixels() + 1], 0xFFFF);
}

TEST_F(LoadingTest, HighDetailOffReadsTheLowSets) {
  WriteData([](mkdata::PackageWriter& p) {
    p.Add("extras\\bigexplo\\e_air2.ps6", Frames(101));
    p.Add("extras\\bigexplo\\e_bubg.ps6", Frames(101));
  });
  g_HighDetail = 0;
  ASSERT_TRUE(game.Start());
  ASSERT_TRUE(game.RunFrame());
  EXPECT_EQ(g_GameState, kStateCopyright);
}

TEST_F(LoadingTest, ASetOneFrameOverCapacityStopsTheLoad) {
  WriteData([](mkdata::PackageWriter& p) { p.Add("Units\\1AA_blue.ps6", Frames(151)); });
  ASSERT_TRUE(game.Start());
  EXPECT_FALSE(game.RunFrame());
  EXPECT_EQ(g_GameState, kStateLoading);
  ASSERT_FALSE(game.sys.boxes.empty());
  EXPECT_NE(game.sys.boxes.back().text.find("Overloaded"), std::string::npos);
}

TEST_F(LoadingTest, AMissingPictureIsSkipped) {
  WriteData([](mkdata::PackageWriter&) {});
  std::filesystem::remove("data/pictures/adapting.srf");
  ASSERT_TRUE(game.Start());
  ASSERT_TRUE(game.RunFrame());
  EXPECT_EQ(g_GameState, kStateCopyright);
}

}  // namespace
