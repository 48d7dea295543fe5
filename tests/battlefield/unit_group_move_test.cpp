// A group of tanks ordered across a wall of buildings drives around it to its goal, run tick by
// tick as the world tick runs units (every unit's update, the grids rebuilt once per second).
// The positions every second go to "unit_group_positions.log" next to the test program.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/numeric.h"
#include "battlefield/buildings/building.h"
#include "unit_fixture.h"

namespace {

using GroupMoveTest = UnitTest;

TEST_F(GroupMoveTest, AGroupDrivesAroundAWallOfBuildingsToItsGoal) {
  BuildSpeedStepTable();
  g_TerrainSet = 0;
  // research labs fill their 3 x 3 footprint: a wall over the columns 40..42, rows 50..70
  for (int y = 50; y <= 68; y += 3)
    ASSERT_NE(CreateBuilding(40, y, 1, kKindResearchLab, true, 0), nullptr) << y;
  std::vector<CUnit*> group;
  for (int i = 0; i < 6; ++i) group.push_back(Make(kKindLightPanzer, 28 + i / 3, 59 + i % 3));
  g_Map.BuildAllGrids();
  const int goalX = 52 * 32 + 16, goalY = 60 * 32 + 16;
  for (CUnit* unit : group) unit->m_Chassis->SetCommand(kCommandMove, goalX, goalY, 0, 0);

  std::string log;
  auto logPositions = [&](int tick) {
    log += "tick " + std::to_string(tick) + ":";
    for (const CUnit* u : group)
      log += " (" + std::to_string(u->m_X / 32) + "," + std::to_string(u->m_Y / 32) + ")";
    log += "\n";
  };
  bool aroundTheWall = false;
  int tick = 0;
  auto allIdle = [&] {
    for (const CUnit* u : group)
      if (u->m_Chassis->m_CommandQueue[0].m_Kind != kCommandIdle) return false;
    return true;
  };
  for (; tick < 8000 && !(tick > 0 && allIdle()); ++tick) {
    g_PrevGameTime = g_GameTime;
    g_StepTicks[0] = g_GameTime.tick;
    if (g_GameTime.tick == 0) {
      g_Map.BuildAllGrids();
      logPositions(tick);
    }
    for (CUnit* unit : group) {
      ASSERT_TRUE(unit->Update());
      const int tx = static_cast<int>(unit->m_X / 32), ty = static_cast<int>(unit->m_Y / 32);
      ASSERT_NE(ObjectIdCategory(g_GroundPathGrid.cells[MapCell(tx, ty)]), kCategoryBuilding)
          << "tick " << tick << " at " << tx << "," << ty;
      if (tx >= 40 && tx <= 42 && (ty < 50 || ty > 70)) aroundTheWall = true;
    }
    if (++g_GameTime.tick == 60) {
      g_GameTime.tick = 0;
      ++g_GameTime.seconds;
    }
  }
  logPositions(tick);
  if (std::FILE* f = std::fopen(KORVANTH_TEST_OUTPUT_DIR "/unit_group_positions.log", "w")) {
    std::fputs(log.c_str(), f);
    std::fclose(f);
  }
  EXPECT_TRUE(allIdle()) << log;
  EXPECT_TRUE(aroundTheWall) << log;
  for (const CUnit* u : group) {
    EXPECT_LE(ApproxDistance(u->m_X / 32, u->m_Y / 32, 52, 60), 3) << log;
    EXPECT_EQ(u->m_X % 32, 16u);
    EXPECT_EQ(u->m_Y % 32, 16u);
  }
  // the one that reached the goal itself stands on its centre
  bool onGoal = false;
  for (const CUnit* u : group)
    onGoal |= u->m_X == static_cast<uint32_t>(goalX) && u->m_Y == static_cast<uint32_t>(goalY);
  EXPECT_TRUE(onGoal) << log;
}

}  // namespace
