// The state line of korvanth-script: objects counted per table and side, and a digest that every
// part of the world changes.
#include "support/world_state.h"

#include <gtest/gtest.h>

#include <string>

#include "app/globals.h"
#include "battlefield/buildings/building.h"
#include "battlefield/map/play_map.h"
#include "battlefield/registry/registry.h"
#include "battlefield/units/unit.h"
#include "battlefield/world.h"

namespace {

// Units, buildings and the map are globals shared by the whole test program, so the registry is
// cleared both before and after each test.
class WorldStateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ClearRegistry();
    // The size is held in the map object and in two globals; both are set so that they agree.
    g_Map.m_Width = g_Map.m_Height = g_MapWidth = g_MapHeight = 64;
  }
  void TearDown() override {
    ClearRegistry();
    g_Map.DeleteObjects();
  }
  // The part's digest in the state line.
  static std::string Part(const std::string& line, const std::string& name) {
    // Takes the first match, so a name that is the tail of another, as units is of airunits, must
    // be printed before it. A missing part gives an empty string.
    const size_t at = line.find(name + ":");
    return at == std::string::npos ? "" : line.substr(at + name.size() + 1, 8);
  }
};

TEST_F(WorldStateTest, CountsPerSideAndADigestThatEachPartChanges) {
  const std::string empty = harness::StateLine(7);
  EXPECT_EQ(empty.rfind("frame=7 state=", 0), 0u) << empty;
  EXPECT_NE(empty.find(" units=0,0,0 buildings=0,0,0 airunits=0,0,0 bullets=0,0,0 "),
            std::string::npos)
      << empty;
  // Taking the digest must not itself change the world.
  EXPECT_EQ(harness::WorldDigest(), harness::WorldDigest());

  ASSERT_NE(CreateUnit(5, 5, 1, kKindLightPanzer, 0), nullptr);
  ASSERT_NE(CreateUnit(6, 5, 1, kKindLightPanzer, 0), nullptr);
  ASSERT_NE(CreateBuilding(10, 10, 2, kKindResearchLab, true, 0), nullptr);
  g_Credits[0] = 1500;
  const std::string line = harness::StateLine(8);
  EXPECT_NE(line.find(" credits=1500,0,0 "), std::string::npos) << line;
  EXPECT_NE(line.find(" units=0,2,0 buildings=0,0,1 "), std::string::npos) << line;
  EXPECT_NE(Part(line, "units"), Part(empty, "units"));
  EXPECT_NE(Part(line, "buildings"), Part(empty, "buildings"));
  EXPECT_NE(Part(line, "game"), Part(empty, "game"));

  // A unit one pixel further changes its table's digest and nothing else.
  const uint64_t before = harness::WorldDigest();
  // Indexed by side, then slot: slot 1 of side 1 holds one of the two panzers made above.
  g_Units[1][1]->m_X += 1;
  const std::string moved = harness::StateLine(8);
  EXPECT_NE(harness::WorldDigest(), before);
  EXPECT_NE(Part(moved, "units"), Part(line, "units"));
  // The savegame part is not in this list, since it covers the world's objects again.
  for (const char* other : {"game", "buildings", "airunits", "bullets", "effects", "map"})
    EXPECT_EQ(Part(moved, other), Part(line, other)) << other;
}

TEST_F(WorldStateTest, TheLocalPlayersSelectionWithTheCentreOfItsTiles) {
  g_LocalPlayer = 0;
  EXPECT_NE(harness::StateLine(1).find(" selected=0 "), std::string::npos);
  CUnit* a = CreateUnit(3, 4, 0, kKindLightPanzer, 0);
  CUnit* b = CreateUnit(10, 9, 0, kKindLightPanzer, 0);
  CUnit* theirs = CreateUnit(20, 20, 1, kKindLightPanzer, 0);
  ASSERT_TRUE(a && b && theirs);
  // The index is the player who selects, so player 0 has also selected a unit of side 1, which
  // must not count.
  a->m_Selected[0] = b->m_Selected[0] = theirs->m_Selected[0] = 1;
  const std::string line = harness::StateLine(2);
  // The tiles 3,4 and 10,9 have their centre at 6.5,6.5, rounded down to 6,6. With the other
  // side's unit at 20,20 it would be 3@11,12.
  EXPECT_NE(line.find(" selected=2@6,6 "), std::string::npos) << line;
}

}  // namespace
