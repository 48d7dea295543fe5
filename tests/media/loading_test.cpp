/*
 * Runs the game's loading state against a synthetic data folder and checks what it asks the
 * package for, what it leaves loaded and how it ends. Each test writes the folder with WriteData
 * before Start, which leaves the game in kStateLoading; a single RunFrame then does the whole
 * load. On success that frame ends in kStateCopyright, while an overfull set makes it return false
 * with the state unchanged. To check the order of requests, ExpectRequestsInOrder hooks g_MegaFile
 * and compares the names gathered in g_Requests with a list built by ExpectedRequests.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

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
  // The stages have to run first, since they fill folder.sprites; the change then edits the
  // entries in memory, and only the result reaches the disk.
  change(folder.sprites);
  ASSERT_TRUE(folder.sprites.Write("data/sprites", &why)) << why;
}

// All frames are copies of one tiny picture, because the tests that use this care about the number
// of frames and not their content.
mkdata::Bytes Frames(int count) {
  std::vector<mkdata::SpriteFrameDesc> frames(count, mkdata::SolidFrame(4, 4, 2, 2, 0x001F));
  return mkdata::SpriteFileBytes(frames);
}

// The entry names the loading state must ask the package for, in order, up to the building
// sets (which follow them).
std::vector<std::string> ExpectedRequests(bool highDetail) {
  // The order matters twice: it is the order of the requests, and the boom list below picks from
  // it by index, with the walkers starting at 20.
  const char* const turrets[] = {
      "Units\\1AA", "Units\\1A",     "Units\\1C",     "Units\\1F",     "Units\\1S",
      "Units\\2AA", "Units\\2A",     "Units\\2C",     "Units\\2F",     "Units\\2S",
      "Units\\3AA", "Units\\3A",     "Units\\3C",     "Units\\3F",     "Units\\3S",
      "Units\\1I",  "Units\\tur_01", "Units\\tur_02", "Units\\tur_03", "Units\\tur_05",
      "Units\\5W1", "Units\\5W2",    "Units\\5W3",    "Units\\5W4",    "Units\\5W5"};
  const char* const chassis[] = {"Units\\chA",  "Units\\chB", "Units\\chC",
                                 "Units\\chI1", "Units\\chW", "Units\\chN"};
  const char* const fire[] = {"Units\\1A",     "Units\\1C",     "Units\\2A",
                              "Units\\2C",     "Units\\3A",     "Units\\3C",
                              "Units\\tur_01", "Units\\tur_02", "Units\\5W4"};
  // Names are compared exactly, so the mixed case and the leading underscores must stay as the
  // loader spells them. Only the e_air2 and e_bubg entries depend on highDetail.
  const char* const singles[] = {
      "extras\\pasy_light",
      "extras\\pasy_medium",
      "extras\\pasy_heavy",
      "extras\\radar",
      "extras\\cross_as",
      "extras\\cross_rp",
      "extras\\click",
      "extras\\money",
      "__extras\\gula2",
      "extras\\missile",
      "extras\\missileSmoke",
      "extras\\MissileFlare",
      "extras\\blast_verysmall",
      "extras\\blast_small",
      "extras\\blast_medium",
      "extras\\blast_big",
      "extras\\blast2_defrag",
      "extras\\blast2_artligh",
      "extras\\blast2_artheav",
      "extras\\wreck_bu1",
      "extras\\wreck_bu2",
      "extras\\sizer",
      "extras\\fire_sm1",
      "extras\\fire_sm2",
      "__extras\\pustkrat",
      "extras\\heavylaser",
      "extras\\walker_blast",
      "extras\\specialfall_light",
      "extras\\specialfall_medium",
      "extras\\specialfall_heavy",
      "__extras\\plasma",
      "extras\\bodky_r",
      "extras\\bodky_b",
      "extras\\bodky_y",
      "extras\\bodky_g",
      "extras\\pause",
      "extras\\satelite_protection",
      "__extras\\dim1",
      "__extras\\dim2",
      "__extras\\dim3",
      "__extras\\dim4",
      "extras\\ikony",
      "extras\\ikonyaura",
      "extras\\ikonyrpoints",
      "__extras\\panel2nu",
      "extras\\flare",
      "extras\\flamerburst_sma",
      "extras\\flamerburst_big",
      "extras\\satlaser",
      "extras\\newvrak",
      "extras\\tutorialgfx",
      "__extras\\dym03",
      "__extras\\compplay",
      "extras\\elektron",
      "extras\\kruh",
      "extras\\rallypoint",
      "extras\\walker_teleport",
      "extras\\chinese_actionsit",
      "extras\\bigexplo\\clouds",
      "extras\\bigexplo\\e_unit2",
      "extras\\bigexplo\\e_turret",
      highDetail ? "extras\\bigexplo\\e_air2" : "extras\\bigexplo\\e_air2_low",
      highDetail ? "extras\\bigexplo\\e_bubg" : "extras\\bigexplo\\e_bubg_low",
      "specials\\bomber_l",
      "specials\\bomber_r",
      "specials\\bomba_l",
      "specials\\bomba_r",
      "specials\\bomba_ex",
      "specials\\meteor_medium",
      "specials\\meteor_medium_aura",
      "specials\\meteor_medium_smoke",
      "specials\\meteor_small",
      "specials\\meteor_small_aura",
      "specials\\meteor_small_smoke",
      "specials\\carryAll",
      "specials\\carryAll_down",
      "specials\\carryAll_rear",
      "specials\\tripler",
      "specials\\fighter",
      "specials\\fighter_smoke",
      "specials\\fighter_bomb",
      "specials\\fighter_ex",
      "specials\\tripler_ph",
      "extras\\infobox",
      "menu\\ingame",
      "units\\turrets_shadow",
      "extras\\shortcuts"};
  // The groups are appended in load order, which helps to place a failing index: 25 turrets with 4
  // names each fill 0 to 99, the chassis start at 100, the boom sets at 132, the fire sets at 166
  // and the single sets at 175.
  std::vector<std::string> names;
  for (std::string t : turrets) {
    for (const char* suffix : {"_blue.ps6", "_gren.ps6", ".po1", ".po2"})
      names.push_back(t + suffix);
  }
  for (std::string c : chassis) {
    names.push_back(c + "_blue.ps6");
    names.push_back(c + "_gren.ps6");
    // The data folder gives every chassis but the last its smoke and shadow sets.
    if (c == "Units\\chN") continue;
    for (const char* suffix : {"_bluesmoke.ps6", "_grensmoke.ps6", "_blue.sha", "_bluesmoke.sha"})
      names.push_back(c + suffix);
  }
  // The boom list: the first fifteen turrets, then the first two walkers.
  for (int i = 0; i < 17; ++i) {
    // The index skips the turrets between the two groups: i = 14 gives turrets[14], i = 15 gives
    // turrets[20], "Units\\5W1", and i = 16 gives turrets[21], "Units\\5W2".
    const std::string b = i < 15 ? turrets[i] : turrets[20 + i - 15];
    names.push_back(b + "_blueboom.ps6");
    names.push_back(b + "_grenboom.ps6");
  }
  for (std::string f : fire) names.push_back(f + "_fire.ps6");
  for (std::string s : singles) names.push_back(s + ".ps6");
  return names;
}

// Global because RecordRequest is handed nothing but the entry name. It outlives a single test, so
// each recording has to clear it first.
std::vector<std::string> g_Requests;

void RecordRequest(const CString& name) {
  // Stores a copy of the text, so the list does not depend on how long the caller's CString lives.
  g_Requests.emplace_back(name.c_str());
}

// Runs the loading state with the package's reads recorded and compares them with the list.
void ExpectRequestsInOrder(harness::GameHarness& game, bool highDetail) {
  g_Requests.clear();
  // Hooked only around the loading frame, so that reads made during Start do not shift the list.
  g_MegaFile.m_readObserver = RecordRequest;
  ASSERT_TRUE(game.RunFrame());
  g_MegaFile.m_readObserver = nullptr;
  const std::vector<std::string> expected = ExpectedRequests(highDetail);
  // At least, not exactly: the building sets are requested after the listed names. The check also
  // keeps the loop below inside g_Requests.
  ASSERT_GE(g_Requests.size(), expected.size());
  // Stops at the first difference, since one missing or extra request would shift every name after
  // it.
  for (size_t i = 0; i < expected.size(); ++i) ASSERT_EQ(g_Requests[i], expected[i]) << i;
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
  // Sets lie one after another in the array, kTurretFrames slots apart, so this is frame 149 of
  // the last of the 25 turrets.
  EXPECT_TRUE(g_TurretSpritesBlue[24 * kTurretFrames + 149]);
  EXPECT_TRUE(g_ChassisSmokeBlue[0]);
  EXPECT_FALSE(g_ChassisSmokeBlue[5 * kChassisSmokeFrames]);  // the last chassis has none
  EXPECT_FALSE(g_ChassisShadows[5 * kChassisFrames]);
  // This set closes the list of single sets, so its frame shows that the load got that far.
  EXPECT_TRUE(SpriteSet("extras\\shortcuts")[4]);
  // The muzzle tables in turret order (the writer gives turret i 1 + i % 3 rows).
  ASSERT_EQ(g_Po1Counts.GetSize(), kTurretSets);
  ASSERT_EQ(g_Po2Data.GetSize(), kTurretSets);
  // Turrets 0, 1, 2 and 3 must have 1, 2, 3 and 1 rows; a table stored under the wrong turret
  // would break this pattern.
  for (int i = 0; i < kTurretSets; ++i) EXPECT_EQ(g_Po1Counts[i], 1u + i % 3) << i;
  // The picture is on the screen and the bar grew over it.
  const platform::Surface* primary = g_PrimarySurface;
  // Rows are PitchPixels apart, which may be more than the visible width, so a pixel is found by y
  // * pitch + x.
  EXPECT_NE(primary->Pixels()[100 * primary->PitchPixels() + 100], 0);
  EXPECT_EQ(primary->Pixels()[470 * primary->PitchPixels() + 1], 0xFFFF);
}

// The bar grows by small writes, which a display may hold back; once it is full the display is
// asked to show what it held back, before the loading state ends.
TEST_F(LoadingTest, TheBarGrowsBySmallWritesAndItsLastStateIsShownAtTheEnd) {
  WriteData([](mkdata::PackageWriter&) {});
  // The harness must keep every present of the loading frame, or the count taken from the end of
  // the list below would reach past its start.
  game.draw.keepPresents = 100000;
  ASSERT_TRUE(game.Start());
  const int before = game.draw.presentCount;
  ASSERT_TRUE(game.RunFrame());
  ASSERT_EQ(g_GameState, kStateCopyright);
  int small = 0;
  // Looks only at the presents of the loading frame. With before = 10, presentCount = 260 and 255
  // kept entries, the loop starts at 255 - 250 = 5.
  for (size_t i = game.draw.presents.size() - static_cast<size_t>(game.draw.presentCount - before);
       i < game.draw.presents.size(); ++i)
    small += !game.draw.presents[i].major;
  EXPECT_GT(small, 100);
  EXPECT_EQ(game.draw.heldShows, 1);
  // Equal counts mean that nothing was presented after the held writes were shown.
  EXPECT_EQ(game.draw.presentsAtHeldShow, game.draw.presentCount);
}

TEST_F(LoadingTest, AsksThePackageForTheEntriesInOrder) {
  WriteData([](mkdata::PackageWriter&) {});
  ASSERT_TRUE(game.Start());
  // The test does not set g_HighDetail itself, so it relies on high detail being on by default.
  ExpectRequestsInOrder(game, true);
  EXPECT_EQ(g_GameState, kStateCopyright);
}

TEST_F(LoadingTest, HighDetailOffReadsTheLowSets) {
  WriteData([](mkdata::PackageWriter& p) {
    p.Add("extras\\bigexplo\\e_air2.ps6", Frames(101));
    p.Add("extras\\bigexplo\\e_bubg.ps6", Frames(101));
  });
  // The flag has to be off before the loading frame, which chooses between the full and the low
  // names.
  g_HighDetail = 0;
  ASSERT_TRUE(game.Start());
  ExpectRequestsInOrder(game, false);
  EXPECT_EQ(g_GameState, kStateCopyright);
}

TEST_F(LoadingTest, ASetOneFrameOverCapacityStopsTheLoad) {
  // One set holds 150 frames, with 149 as the last index, so 151 is the smallest count that must
  // fail. This entry is also the first one requested.
  WriteData([](mkdata::PackageWriter& p) { p.Add("Units\\1AA_blue.ps6", Frames(151)); });
  ASSERT_TRUE(game.Start());
  EXPECT_FALSE(game.RunFrame());
  EXPECT_EQ(g_GameState, kStateLoading);
  ASSERT_FALSE(game.sys.boxes.empty());
  EXPECT_NE(game.sys.boxes.back().text.find("Overloaded"), std::string::npos);
}

TEST_F(LoadingTest, AMissingPictureIsSkipped) {
  WriteData([](mkdata::PackageWriter&) {});
  // Removed after WriteData, whose stages would otherwise put it back. Unlike an overfull sprite
  // set, a missing picture does not stop the load.
  std::filesystem::remove("data/pictures/adapting.srf");
  ASSERT_TRUE(game.Start());
  ASSERT_TRUE(game.RunFrame());
  EXPECT_EQ(g_GameState, kStateCopyright);
}

}  // namespace
