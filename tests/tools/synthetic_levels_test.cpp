// The synthetic levels: every level number the game opens has a consistent set-up, and its
// files load with the game's own readers.
#include "mkdata/synthetic_levels.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <set>
#include <stdexcept>
#include <string>
#include <variant>

#include "battlefield/map/map_sprites.h"
#include "battlefield/map/play_map.h"
#include "datafiles/scratch_folder.h"
#include "display/sprites.h"
#include "mkdata/data_folder.h"

namespace {

using mkdata::ScriptBuilding;
using mkdata::ScriptUnit;
using mkdata::SyntheticLevel;

// Returns a reference into the container behind SyntheticLevels, which must therefore outlive the
// call. A test that changes a level has to copy it first. An unknown number throws, which ends the
// test as a failure.
const SyntheticLevel& Level(int number) {
  for (const SyntheticLevel& level : mkdata::SyntheticLevels())
    if (level.number == number) return level;
  throw std::runtime_error("no level " + std::to_string(number));
}

TEST(SyntheticLevels, EveryLevelTheGameOpensIsThereAndConsistent) {
  std::set<int> campaign, network;
  for (const SyntheticLevel& level : mkdata::SyntheticLevels()) {
    SCOPED_TRACE(level.number);
    std::string error;
    EXPECT_TRUE(mkdata::CheckSyntheticLevel(level, &error)) << error;
    EXPECT_EQ(level.script.level, level.number);
    // An empty netName marks a campaign level. The insert reports false for a number already in
    // its set, so duplicates within a group fail here.
    EXPECT_TRUE((level.netName.empty() ? campaign : network).insert(level.number).second);
    EXPECT_LE(level.width, 128);
    EXPECT_LE(level.height, 128);
  }
  std::set<int> all;
  for (int n = 0; n <= 22; ++n) all.insert(n);
  // Exactly 0 to 22, with no gap and no extra number; equality would also catch a campaign level
  // 23.
  EXPECT_EQ(campaign, all);
  EXPECT_GE(network.size(), 2u);
  // Levels are looked up by number alone, so a number shared by both groups would hide one of the
  // two.
  for (int n : network) EXPECT_EQ(campaign.count(n), 0u) << "network level " << n;
  EXPECT_EQ(mkdata::LevelScriptPath(Level(7)), "data\\levels\\m07.edt");
  EXPECT_EQ(mkdata::LevelScriptPath(Level(23)), "data\\levels\\Duel.net");
}

// Each case takes a level that passes the check, breaks one rule and expects the reason for that
// rule.
TEST(SyntheticLevels, TheCheckRefusesWhatWouldNotStartOrPlay) {
  struct Case {
    const char* name;
    int level;
    std::function<void(SyntheticLevel&)> damage;
    const char* why;
  };
  auto building = [](int kind, int side, int x, int y) {
    ScriptBuilding b;
    b.kind = kind;
    b.side = side;
    b.tileX = x;
    b.tileY = y;
    return b;
  };
  // Needs a building as the first record of the level; for another kind of record std::get throws.
  auto firstBuilding = [](SyntheticLevel& l) -> ScriptBuilding& {
    return std::get<ScriptBuilding>(l.script.records.front());
  };
  const Case cases[] = {
      {"building on the border", 2, [&](SyntheticLevel& l) { firstBuilding(l).tileX = 0; },
       "building off the free ground"},
      {"building past the map", 2, [&](SyntheticLevel& l) { firstBuilding(l).tileY = 29; },
       "building off the free ground"},
      {"overlapping buildings", 2,
       [&](SyntheticLevel& l) { l.script.records.push_back(firstBuilding(l)); },
       "buildings overlap"},
      {"unit on a factory", 2,
       [](SyntheticLevel& l) {
         // Units are placed in pixels and buildings in tiles: 7 * 32, 3 * 32 is pixel 224,96,
         // which lies in tile 7,3, under a building of level 2.
         l.script.records.push_back(ScriptUnit{7, 0, 7 * 32, 3 * 32});
       },
       "unit on a building"},
      {"no green Headquarters", 2,
       [](SyntheticLevel& l) {
         // Removes every building of kind 100 on side 1. For records of another type get_if gives
         // null, so units stay.
         std::erase_if(l.script.records, [](const mkdata::ScriptRecord& r) {
           auto* b = std::get_if<ScriptBuilding>(&r);
           return b && b->kind == 100 && b->side == 1;
         });
       },
       "a side without a Headquarters"},
      {"no Rogon Bomb", 3,
       [](SyntheticLevel& l) {
         // The side is not looked at, so units of kind 46 go from all sides.
         std::erase_if(l.script.records, [](const mkdata::ScriptRecord& r) {
           auto* u = std::get_if<ScriptUnit>(&r);
           return u && u->kind == 46;
         });
       },
       "no Rogon Bomb"},
      {"carrier target under a building", 4,
       [&](SyntheticLevel& l) { l.script.records.push_back(building(25, 2, 27, 7)); },
       "a mission target on a building"},
      {"neutral Headquarters in a network level", 23,
       [&](SyntheticLevel& l) { l.script.records.push_back(building(100, 2, 16, 20)); },
       "a neutral Headquarters"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A copy, so that the damage does not reach the shared level and the cases after it.
    SyntheticLevel level = Level(c.level);
    c.damage(level);
    std::string error;
    EXPECT_FALSE(mkdata::CheckSyntheticLevel(level, &error));
    EXPECT_NE(error.find(c.why), std::string::npos) << error;
  }
}

using SyntheticLevelFilesTest = ScratchFolderTest;

TEST_F(SyntheticLevelFilesTest, MapsGroundIndexAndShapesLoadWithTheGamesReaders) {
  mkdata::DataFolder folder{".", {}};
  std::string error;
  ASSERT_TRUE(mkdata::WriteLevelsStage(folder, &error)) << error;
  for (const SyntheticLevel& level : mkdata::SyntheticLevels()) {
    SCOPED_TRACE(level.number);
    const std::string base = mkdata::LevelFileBase(level.number);
    ASSERT_TRUE(g_Map.Load((base + ".map").c_str()));
    ASSERT_EQ(g_MapWidth, level.width);
    ASSERT_EQ(g_MapHeight, level.height);
    ASSERT_TRUE(g_Map.LoadTileIndex((base + ".tmi").c_str()));
    for (int x = 0; x < level.width; ++x)
      for (int y = 0; y < level.height; ++y) {
        // The outermost ring of tiles is closed in both layers and all else is free. The mark
        // 0xFFFFFE is the positive number 16777214 in 32 bits, not -2.
        const bool border = x == 0 || y == 0 || x == level.width - 1 || y == level.height - 1;
        const int32_t want = border ? static_cast<int32_t>(0xFFFFFE) : 0;
        // ASSERT stops at the first wrong cell; a map of 128 by 128 could otherwise report 16384
        // of them.
        ASSERT_EQ(g_Map.m_LayerA[MapCell(x, y)], want) << x << "," << y;
        ASSERT_EQ(g_Map.m_LayerB[MapCell(x, y)], want) << x << "," << y;
        ASSERT_EQ(g_Map.m_GroundIndex[MapCell(x, y)], mkdata::SyntheticGroundShape(x, y));
      }
    // The view opens inside the map, on side 0's base.
    EXPECT_LE(g_Map.m_ViewX[0], g_Map.m_MaxViewX);
    EXPECT_LE(g_Map.m_ViewY[0], g_Map.m_MaxViewY);
    const auto script = ReadFile(mkdata::HostPath(".", mkdata::LevelScriptPath(level)).string());
    // The least a script can hold with no records: 8 bytes of schema, tag and level number, the
    // 368-byte header and the 4-byte end tag, 380 in all.
    EXPECT_GE(script.size(), 8u + 368u + 4u);
  }
  SpriteFrame* shapes[kMaxTileSprites] = {};
  void* buffer = nullptr;
  EXPECT_TRUE(LoadSpriteFile("levels\\m00.til", shapes, kMaxTileSprites, &buffer));
  for (int i = 0; i < 4; ++i) EXPECT_NE(shapes[i], nullptr) << i;
  // Only the buffer is freed, not the single frames, and the frame pointers are not used after
  // this.
  std::free(buffer);
  EXPECT_TRUE(BoxTexts().empty());
}

}  // namespace
