#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "app/game_clock.h"
#include "app/game_state.h"
#include "app/globals.h"
#include "battlefield/air/ufo.h"
#include "battlefield/buildings/building.h"
#include "battlefield/map/level_load.h"
#include "battlefield/map/level_script.h"
#include "battlefield/map/map_sprites.h"
#include "battlefield/map/play_map.h"
#include "battlefield/registry/registry.h"
#include "battlefield/world.h"
#include "display/display.h"
#include "frontend/statistic.h"
#include "ingame/announcements.h"
#include "support/game_harness.h"

namespace {

namespace fs = std::filesystem;

class LevelStartTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(game_.Start());
    ASSERT_TRUE(game_.FinishLoading());
  }
  std::string Boxes() const {
    std::string all;
    for (const auto& box : game_.sys.boxes) all += box.text + "|";
    return all;
  }
  static fs::path Levels() { return fs::path("data") / "levels"; }
  // The local side's air units with the cargo pack.
  static int Carriers(int pack) {
    int n = 0;
    for (int i = 0; i < g_AirUnitCount[g_LocalPlayer]; ++i)
      if (const CUfo* u = g_AirUnits[g_LocalPlayer][i]; u && u->m_Pack == pack) ++n;
    return n;
  }

  harness::GameHarness game_;
};

TEST_F(LevelStartTest, CampaignLevelsOneAndFourOpenWithCarriers) {
  struct Case {
    int level, pack, carriers;
  };
  for (const Case& c : {Case{1, 12, 2}, Case{4, 17, 1}, Case{0, 0, 0}, Case{2, 0, 0}}) {
    SCOPED_TRACE(testing::Message() << "level " << c.level);
    ASSERT_TRUE(game_.StartCampaignLevel(c.level)) << Boxes();
    int all = 0;
    for (int side = 0; side < kMaxSides; ++side) all += g_AirUnitCount[side];
    EXPECT_EQ(all, c.carriers);
    EXPECT_EQ(Carriers(c.pack), c.carriers);
  }
  // Moved sideways from where a carrier to the same target would start.
  ASSERT_TRUE(game_.StartCampaignLevel(1));
  CUfo probe;
  probe.Launch(kKindCarryAll, 1568, 1760, 0);
  EXPECT_EQ(g_AirUnits[0][0]->m_X, probe.m_X - 200);
  probe.Launch(kKindCarryAll, 1760, 1824, 0);
  EXPECT_EQ(g_AirUnits[0][1]->m_X, probe.m_X + 200);
  EXPECT_TRUE(game_.sys.boxes.empty()) << Boxes();
}

TEST_F(LevelStartTest, StartResetsThePlayersAndTheClock) {
  g_Statistic[1].Raise(kCounterUnitsLost);
  g_GameTime = {100, 30};
  ASSERT_TRUE(game_.StartCampaignLevel(2));
  EXPECT_EQ(g_GameTime.seconds, 0);
  EXPECT_EQ(g_GameTime.tick, 0);
  EXPECT_EQ(g_Statistic[1].Get(kCounterUnitsLost), 0);
  EXPECT_EQ(g_LevelNumber, 2);
  EXPECT_EQ(g_Map.m_GroundRedraw, 1);
  EXPECT_EQ(g_Credits[0], g_LevelHeader.values[kHeaderCredits]);
  // The script's Headquarters are bound to their Advancers.
  for (int side = 0; side < 2; ++side) {
    const CBuilding* hq = g_Buildings[side][0];
    ASSERT_NE(hq, nullptr);
    EXPECT_EQ(hq->m_Kind, kKindHeadquarters);
    EXPECT_NE(FindUnitById(hq->m_AdvancerId), nullptr);
  }
  EXPECT_TRUE(game_.sys.boxes.empty()) << Boxes();
}

TEST_F(LevelStartTest, NetworkStartOpensTheViewAtTheLastHeadquarters) {
  ASSERT_TRUE(game_.StartNetLevel("data\\levels\\Twin Bases.net")) << Boxes();
  const CBuilding* last = nullptr;
  for (int i = 0; i < g_BuildingCount[0]; ++i)
    if (const CBuilding* b = g_Buildings[0][i]; b && b->m_Kind == kKindHeadquarters) last = b;
  ASSERT_NE(last, nullptr);
  ASSERT_NE(last, g_Buildings[0][0]);  // the level has two
  const int x = last->m_TileX * 32 + 2 * last->m_Width, y = last->m_TileY * 32 + 2 * last->m_Height;
  EXPECT_EQ(g_Map.m_ViewX[0], std::min(x, g_Map.m_MaxViewX));
  EXPECT_EQ(g_Map.m_ViewY[0], std::min(y, g_Map.m_MaxViewY));
  EXPECT_EQ(g_Map.m_ScrollTargetX[0], std::clamp(x - g_ScreenWidth / 2, 0, g_Map.m_MaxViewX));
  EXPECT_EQ(g_Map.m_ScrollTargetY[0], std::clamp(y - g_ScreenHeight / 2, 0, g_Map.m_MaxViewY));
  // No opening flights in a network level.
  EXPECT_EQ(g_AirUnitCount[0] + g_AirUnitCount[1], 0);
  EXPECT_TRUE(game_.sys.boxes.empty()) << Boxes();
}

TEST_F(LevelStartTest, RestartKeepsTheGraphicsAndReadsScriptAndMapAgain) {
  ASSERT_TRUE(game_.StartCampaignLevel(5));
  const platform::Surface* picture = g_LevelPicture;
  const void* shapes = g_TileSpriteBuffer;
  ASSERT_NE(picture, nullptr);
  ASSERT_NE(shapes, nullptr);
  // Without its graphics files the same level still starts: they are not opened again.
  for (const char* ext : {".srf", ".srfa", ".til", ".tmi"})
    fs::remove(Levels() / ("m05" + std::string(ext)));
  g_Credits[0] = 1;
  ASSERT_TRUE(game_.StartCampaignLevel(5)) << Boxes();
  EXPECT_TRUE(game_.sys.boxes.empty()) << Boxes();
  EXPECT_EQ(g_LevelPicture, picture);
  EXPECT_EQ(g_TileSpriteBuffer, shapes);
  EXPECT_EQ(g_Credits[0], g_LevelHeader.values[kHeaderCredits]);
  // Another level loads its own.
  ASSERT_TRUE(game_.StartCampaignLevel(6));
  EXPECT_EQ(g_LevelNumber, 6);
  EXPECT_TRUE(game_.sys.boxes.empty()) << Boxes();
}

TEST_F(LevelStartTest, FailuresToLoadALevel) {
  // A missing map fails the start; the caller goes back to the menu.
  fs::remove(Levels() / "m03.map");
  EXPECT_FALSE(game_.StartCampaignLevel(3));
  EXPECT_EQ(Boxes(), "Korvanth: UnableToOpenFile 'data\\levels\\m03.map'|");

  // Missing occlusion shapes: the level's graphics fail and no level counts as loaded.
  game_.sys.boxes.clear();
  fs::remove(Levels() / "m04.til");
  EXPECT_FALSE(game_.StartCampaignLevel(4));
  ASSERT_FALSE(game_.sys.boxes.empty());
  EXPECT_EQ(game_.sys.boxes.back().text, "Korvanth: Can't load a level gfx");
  EXPECT_EQ(g_LevelNumber, -1);

  // A number past the last level is told once and loads the first territory's files.
  game_.sys.boxes.clear();
  EXPECT_TRUE(game_.StartCampaignLevel(31));
  EXPECT_EQ(Boxes(), "Korvanth: Wrong level to load. Unable to open level 31|");
  EXPECT_EQ(g_LevelNumber, 31);
  EXPECT_EQ(LevelBaseName(7), "m07");
  EXPECT_EQ(LevelBaseName(0), "m00");
}

TEST_F(LevelStartTest, AMissionWhoseMapIsMissingGoesBackToTheMenu) {
  fs::remove(Levels() / "m00.map");
  // Mission 0 has no clip: the video screen starts the level at once.
  SetStateParam(0);
  SetGameState(kStateMissionVideo);
  ASSERT_TRUE(game_.RunFrame());
  EXPECT_EQ(g_GameState, kStateMainMenu);
  EXPECT_EQ(Boxes(), "Korvanth: UnableToOpenFile 'data\\levels\\m00.map'|");
}

TEST_F(LevelStartTest, BuildingGraphicsLoadOnceAtStartUp) {
  for (int i = 0; i < kBuildingGraphicsKinds; ++i) {
    EXPECT_NE(g_BuildingSprites.blue[i][0], nullptr) << i;
    EXPECT_NE(g_BuildingSprites.green[i][29], nullptr) << i;
    EXPECT_NE(g_BuildingSprites.mask[i][0], nullptr) << i;
    EXPECT_NE(g_BuildingSprites.shadow[i][0], nullptr) << i;
  }
  // Asked again for the loaded level, nothing is read.
  g_BuildingSprites.blue[0][0] = nullptr;
  g_LevelNumber = 1;
  EXPECT_TRUE(LoadBuildingSprites(1));
  EXPECT_EQ(g_BuildingSprites.blue[0][0], nullptr);
  EXPECT_TRUE(LoadBuildingSprites(2));
  EXPECT_NE(g_BuildingSprites.blue[0][0], nullptr);
}

}  // namespace
