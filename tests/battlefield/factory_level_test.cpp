// A factory of a synthetic level, played headless: its first unit comes out of the spawn cell
// when the slot is full and drives out through the exit.
#include <gtest/gtest.h>

#include "battlefield/buildings/building.h"
#include "battlefield/map/level_script.h"
#include "battlefield/registry/registry.h"
#include "battlefield/units/unit.h"
#include "battlefield/world.h"
#include "ingame/panel.h"
#include "support/game_harness.h"

namespace {

// Green keeps only its Headquarters, without Advancer, credits or strikes: the computer player
// has nothing to send into the blue base, where its units would crowd the factory's exit.
void QuietGreenSide() {
  for (int i = 0; i < g_UnitCount[1]; ++i) RemoveUnit(1, i);
  for (int i = 0; i < g_BuildingCount[1]; ++i)
    if (g_Buildings[1][i] && g_Buildings[1][i]->m_Kind != kKindHeadquarters) RemoveBuilding(1, i);
  g_NoAdvancer[1] = 1;
  g_Credits[1] = 0;
  g_Panels[1].ClearStrikes();
}

TEST(FactoryLevelTest, AFactoryLetsItsFirstUnitDriveOutOfTheExit) {
  harness::GameHarness game;
  ASSERT_TRUE(game.Start());
  ASSERT_TRUE(game.StartCampaignLevel(2));
  QuietGreenSide();
  const CBuilding* factory = nullptr;
  for (int i = 0; i < g_BuildingCount[0] && !factory; ++i)
    if (g_Buildings[0][i] && g_Buildings[0][i]->m_Kind == kKindLightFactory)
      factory = g_Buildings[0][i];
  ASSERT_NE(factory, nullptr);
  const int spawnX = factory->m_TileX + factory->m_SpawnDx;
  const int spawnY = factory->m_TileY + factory->m_SpawnDy;
  const int exitY = factory->m_TileY + factory->m_Exit1Dy;
  auto fresh = [&]() -> const CUnit* {
    for (int i = 0; i < g_UnitCount[0]; ++i)
      if (const CUnit* u = g_Units[0][i]; u && u->m_Type == kKindLightPanzer &&
                                          u->m_CreationCellX == spawnX &&
                                          u->m_CreationCellY == spawnY)
        return u;
    return nullptr;
  };
  // A slot of a Light Panzer without wind fills in 4000 ticks.
  game.RunTicks(39, 100, false);
  EXPECT_EQ(fresh(), nullptr);
  game.RunTicks(2, 100, false);
  const CUnit* unit = fresh();
  ASSERT_NE(unit, nullptr);
  const ObjectId id = unit->m_Id;
  // Made inside the footprint, above the exit's row.
  EXPECT_LT(static_cast<int>(unit->m_Y), exitY * 32);
  game.RunTicks(10, 60, false);
  unit = FindUnitById(id);
  ASSERT_NE(unit, nullptr);
  // Out of the footprint, on the exit's row or below it.
  EXPECT_GE(static_cast<int>(unit->m_Y), exitY * 32);
  EXPECT_FALSE(factory->CellOccupied(static_cast<int>(unit->m_X) / 32 - factory->m_TileX,
                                     static_cast<int>(unit->m_Y) / 32 - factory->m_TileY));
}

}  // namespace
