// The computer plays green in a synthetic level, headless, against a blue side that gives no
// orders: it sends its Advancer to work, buys a sentry where blue units gather at its base and
// calls an air strike on them.
#include <gtest/gtest.h>

#include "app/globals.h"
#include "battlefield/ai/computer_player.h"
#include "battlefield/buildings/building.h"
#include "battlefield/registry/registry.h"
#include "battlefield/units/unit.h"
#include "battlefield/units/unit_chassis.h"
#include "ingame/panel.h"
#include "support/game_harness.h"

namespace {

const CBuilding* FindBuilding(int side, int kind) {
  for (int i = 0; i < g_BuildingCount[side]; ++i)
    if (const CBuilding* b = g_Buildings[side][i]; b && b->m_Kind == kind) return b;
  return nullptr;
}

int CountSentries(int side) {
  int n = 0;
  for (int i = 0; i < g_BuildingCount[side]; ++i)
    if (const CBuilding* b = g_Buildings[side][i]; b && IsSentryKind(b->m_Kind)) ++n;
  return n;
}

int CountAirUnits() {
  int n = 0;
  for (int side = 0; side < kMaxSides; ++side)
    for (int i = 0; i < g_AirUnitCount[side]; ++i) n += g_AirUnits[side][i] != nullptr;
  return n;
}

TEST(ComputerLevelTest, GreenSendsItsAdvancerBuysASentryAndCallsAStrike) {
  harness::GameHarness game;
  ASSERT_TRUE(game.Start());
  ASSERT_TRUE(game.StartCampaignLevel(2));
  const CBuilding* hq = FindBuilding(1, kKindHeadquarters);
  ASSERT_NE(hq, nullptr);
  const int sentriesBefore = CountSentries(1);

  // Green's first second: its Advancer goes to work, its units set out for the blue base.
  game.RunTicks(1, 60, false);
  const CUnit* advancer = nullptr;
  for (int i = 0; i < g_UnitCount[1] && !advancer; ++i)
    if (g_Units[1][i] && g_Units[1][i]->m_Type == kKindAdvancer) advancer = g_Units[1][i];
  ASSERT_NE(advancer, nullptr);
  EXPECT_NE(advancer->m_Chassis->m_Action, kActionNone);
  EXPECT_NE(advancer->m_Chassis->m_ActionBuilding, 0u);

  // Once they are gone, four blue tanks stand in one strike cell above green's Headquarters,
  // and green gets a strike of every kind it may call.
  game.RunTicks(20, 60, false);
  for (int i = 0; i < 4; ++i)
    ASSERT_NE(CreateUnit(hq->m_TileX + i % 2, hq->m_TileY - 2 + i / 2, 0, kKindLightPanzer, 0),
              nullptr);
  for (int kind : {kKindBomberAttack, kKindFighterAssault, kKindTriplerStrafe})
    g_Panels[1].AddStrike(kind);
  const int stock = g_Panels[1].GetStrikeCount(kKindBomberAttack) +
                    g_Panels[1].GetStrikeCount(kKindFighterAssault) +
                    g_Panels[1].GetStrikeCount(kKindTriplerStrafe);

  // The next decision comes within 600 ticks.
  game.RunTicks(11, 60, false);
  EXPECT_GT(CountSentries(1), sentriesBefore);
  EXPECT_EQ(g_Panels[1].GetStrikeCount(kKindBomberAttack) +
                g_Panels[1].GetStrikeCount(kKindFighterAssault) +
                g_Panels[1].GetStrikeCount(kKindTriplerStrafe),
            stock - 1);
  EXPECT_GE(CountAirUnits(), 1);
}

}  // namespace
