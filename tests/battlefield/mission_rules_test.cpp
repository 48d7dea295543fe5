/*
 * Drives the frame's end-of-mission check, its countdown and its level script against worlds of a
 * few objects, and reads the results back from globals. The mission-end tests place a list of
 * buildings and units, set the level and a playing state, call CheckMissionEnd once and compare
 * g_GameState. The countdown tests call RunMissionCountdown directly, one call for each second,
 * and look at the clock, the fired flag, credits, research, air units and announcement rows. The
 * countdown lives in globals shared by the tests, so SetUp puts it back to inactive, 0:00 and not
 * fired before each one.
 */
#include "battlefield/mission/mission_rules.h"

#include <gtest/gtest.h>

#include <vector>

#include "app/game_frame.h"
#include "app/game_state.h"
#include "battlefield/air/ufo.h"
#include "battlefield/buildings/building.h"
#include "battlefield/units/unit.h"
#include "battlefield/world.h"
#include "battlefield_fixture.h"
#include "ingame/announcements.h"
#include "ingame/panel.h"
#include "platform/system/system_headless.h"

namespace {

// An object of the world: a building (kind 25..108) at its tile or a unit in its cell.
struct Thing {
  // Side 0 is blue, 1 is green and 2 is neutral; x and y are in tiles.
  int kind, side, x, y;
};

class MissionRulesTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    g_LocalPlayer = 0;
    g_CountdownActive = g_CountdownMinutes = g_CountdownSeconds = 0;
    g_CountdownFired = 0;
    // Outcome 0 wins, 1 loses and 2 gives no verdict, so a test that doesn't choose an outcome
    // can't be ended by the clock.
    g_CountdownOutcome = 2;
  }
  // Replaces the whole world, so cases in a loop don't see each other's objects. A failed ASSERT
  // leaves only this function, not the test that called it.
  static void Place(const std::vector<Thing>& things) {
    ClearRegistry();
    for (const Thing& t : things) {
      // The kind alone decides between the two creators, which lets one list mix buildings and
      // units.
      if (FindBuildingKind(t.kind))
        ASSERT_NE(CreateBuilding(t.x, t.y, t.side, t.kind, true, 0), nullptr);
      else
        ASSERT_NE(CreateUnit(t.x, t.y, t.side, t.kind, 0), nullptr);
    }
  }
  // Runs a single mission-end check and returns the state it leaves. The state is put back to
  // playing first, because otherwise the verdict of the case before would still stand when a check
  // decides nothing.
  int End(int level) {
    g_LevelNumber = level;
    g_GameState = kStatePlay;
    frame_.CheckMissionEnd();
    return g_GameState;
  }
  // The local player's announcements, oldest first.
  static std::vector<int> Told() {
    std::vector<int> events;
    const CArray<CActionSituationRow>& rows = g_ActionSituation[g_LocalPlayer].m_Rows;
    // Row 0 is the newest, so walking down from the last index gives the order in which the events
    // came. Rows hold text only; the event number is found by comparing with the table, starting
    // at 1.
    for (int i = rows.GetSize() - 1; i >= 0; --i)
      for (int e = 1; e < kEventCount; ++e)
        if (rows[i].m_Text == kAnnouncementEvents[e].text) events.push_back(e);
    return events;
  }
  // Counts the local player's air units by their m_Pack value, skipping empty slots.
  static int AirUnitsWithPack(int pack) {
    int n = 0;
    for (int i = 0; i < g_AirUnitCount[g_LocalPlayer]; ++i)
      if (const CUfo* u = g_AirUnits[g_LocalPlayer][i]; u && u->m_Pack == pack) ++n;
    return n;
  }

  // Declared before the frame, so it is constructed first and still exists while the frame is
  // destroyed.
  platform::HeadlessSystem system_;
  CGameFrame frame_;
};

constexpr Thing kBlueHq{kKindHeadquarters, 0, 10, 10};
constexpr Thing kGreenHq{kKindHeadquarters, 1, 60, 60};
constexpr Thing kNeutralHq{kKindHeadquarters, 2, 30, 80};
constexpr Thing kGreenTank{kKindLightPanzer, 1, 70, 70};
constexpr Thing kGreenLab{kKindResearchLab, 1, 80, 80};
constexpr Thing kBlueTank{kKindLightPanzer, 0, 20, 20};
// The two bombs differ only in their tile: on level 3 the one at (5, 73) wins and the one at (40,
// 40) lets the game go on.
constexpr Thing kBombAway{kKindRogonBomb, 0, 40, 40};
constexpr Thing kBombHome{kKindRogonBomb, 0, 5, 73};

TEST_F(MissionRulesTest, MissionEndByLevel) {
  constexpr int kPlaying = kStatePlay, kWon = kStateMissionComplete, kLost = kStateMissionFailed;
  struct Case {
    int level;
    std::vector<Thing> world;
    int expected;
  };
  // The rows also fix the order of the rules, since several worlds satisfy more than one of them.
  // On level 8 a single bomb at home is not enough: the same world that wins level 3 keeps playing
  // there.
  const Case cases[] = {
      // Headquarters rule.
      {2, {kBlueHq, kGreenHq}, kPlaying},
      {2, {kBlueHq, kGreenTank}, kWon},
      {2, {kGreenHq, kBlueTank}, kLost},
      {2, {kBlueTank}, kLost},  // both hold: the loss is set last
      {2, {kBlueHq, kNeutralHq}, kPlaying},
      {20, {kBlueHq, kNeutralHq}, kPlaying},
      // Levels won only when green has nothing left, wrecks included.
      {4, {kBlueHq, kGreenTank}, kPlaying},
      {4, {kBlueHq, kGreenLab}, kPlaying},
      {4, {kBlueHq}, kWon},
      {4, {kBlueTank}, kWon},  // the win stops the test
      {4, {kGreenTank}, kLost},
      {13, {kBlueHq, kGreenTank}, kPlaying},
      {22, {kBlueHq}, kWon},
      // Rogon Bomb levels.
      {3, {kBlueHq}, kLost},
      {3, {kBlueHq, kGreenHq, kBombHome}, kWon},
      {3, {kBlueHq, kBombAway}, kPlaying},  // level 3 knows no Headquarters rule
      {3, {kGreenHq, kBombAway}, kPlaying},
      {8, {kBlueHq, kGreenHq}, kLost},
      {8, {kBlueHq}, kWon},  // green wiped out: won before the bombs are counted
      {8, {kBlueHq, kBombAway}, kWon},
      {8, {kBlueHq, kGreenTank, kBombAway}, kWon},  // Headquarters rule too
      {8, {kBlueHq, kGreenHq, kBombHome}, kPlaying},
      {8, {kGreenHq, kBombAway}, kLost},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "level " << c.level << ", case " << (&c - cases));
    Place(c.world);
    EXPECT_EQ(End(c.level), c.expected);
  }
}

// The fired countdown sets its verdict first and the Headquarters rule may overwrite it. Outcome 0
// with no blue Headquarters therefore ends as failed, and outcome 1 with no green one ends as
// complete.
TEST_F(MissionRulesTest, FiredCountdownDecidesByItsOutcomeAndTheOtherTestsStillRun) {
  struct Case {
    int outcome;
    std::vector<Thing> world;
    int expected;
  };
  const Case cases[] = {
      {0, {kBlueHq, kGreenHq}, kStateMissionComplete},
      {1, {kBlueHq, kGreenHq}, kStateMissionFailed},
      {2, {kBlueHq, kGreenHq}, kStatePlay},
      {0, {kGreenHq}, kStateMissionFailed},
      {1, {kBlueHq}, kStateMissionComplete},
  };
  g_CountdownActive = 1;
  g_CountdownFired = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
    g_CountdownOutcome = c.outcome;
    Place(c.world);
    EXPECT_EQ(End(9), c.expected);
  }
  // An inactive countdown decides nothing.
  g_CountdownActive = 0;
  // The fired flag is still 1 and outcome 0 would win, so a game that plays on shows that the
  // active flag alone holds the verdict back.
  g_CountdownOutcome = 0;
  Place({kBlueHq, kGreenHq});
  EXPECT_EQ(End(9), kStatePlay);
}

TEST_F(MissionRulesTest, NetworkGameEndsWithTheHeadquarters) {
  g_NetGame = 1;
  // The local player is green here, so the verdicts are mirrored: a lone green Headquarters wins
  // and a lone blue one loses.
  g_LocalPlayer = 1;
  struct Case {
    std::vector<Thing> world;
    int expected;
  };
  const Case cases[] = {
      {{kBlueHq, kGreenHq}, kStatePlay},    {{kGreenHq}, kStateMissionComplete},
      {{kGreenHq, kNeutralHq}, kStatePlay},  // a neutral one keeps the game going
      {{kBlueHq}, kStateMissionFailed},     {{kBlueTank}, kStateMissionFailed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
    Place(c.world);
    // A network game has one rule, whatever its level number.
    EXPECT_EQ(End(4), c.expected);
  }
}

TEST_F(MissionRulesTest, CountdownCountsSecondsAndFiresOnceAtZero) {
  struct Case {
    int minutes, seconds;
    int callsToFire;
  };
  // The clock must reach 0:00 and then be called once more to fire, so the count is minutes * 60 +
  // seconds + 1: 2:30 needs 150 + 1 = 151 calls. Negative minutes fire on the first call.
  const Case cases[] = {{0, 0, 1}, {1, 0, 61}, {0, 1, 2}, {-3, 0, 1}, {2, 30, 151}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.minutes << ":" << c.seconds);
    g_LevelNumber = 9;
    g_CountdownActive = 1;
    g_CountdownMinutes = c.minutes;
    g_CountdownSeconds = c.seconds;
    g_CountdownFired = 0;
    int calls = 0;
    // The limit of 200 lies above the longest case, 151, and ends the loop if the countdown
    // doesn't fire.
    while (!g_CountdownFired && calls < 200) {
      frame_.RunMissionCountdown();
      ++calls;
    }
    EXPECT_EQ(calls, c.callsToFire);
    // A fired countdown stays at 0:00.
    frame_.RunMissionCountdown();
    EXPECT_EQ(g_CountdownMinutes, 0);
    EXPECT_EQ(g_CountdownSeconds, 0);
    EXPECT_EQ(g_CountdownFired, 1);
  }
  // At zero seconds a minute is borrowed: one call takes 1:00 to 0:59.
  g_CountdownMinutes = 1;
  g_CountdownSeconds = 0;
  g_CountdownFired = 0;
  frame_.RunMissionCountdown();
  EXPECT_EQ(g_CountdownMinutes, 0);
  EXPECT_EQ(g_CountdownSeconds, 59);
}

TEST_F(MissionRulesTest, CountdownEventsBringCarriersAndCappedBonuses) {
  struct Case {
    int level;
    int credits, research;  // before
    int creditsAfter, researchAfter;
    int pack, carriers;
    std::vector<int> told;
  };
  const std::vector<int> level12 = {
      kEventReinforcementsArrived, kEventAsteroidReady, kEventAsteroidReady, kEventAsteroidReady,
      kEventAsteroidReady,         kEventAsteroidReady, kEventAsteroidReady, kEventBomberReady,
      kEventBomberReady,           kEventBomberReady};
  const std::vector<int> level17 = {kEventReinforcementsArrived, kEventCreditsArrived,
                                    kEventResearchArrived};
  // Level 17 adds 5000 to both amounts, so 100 and 200 become 5100 and 5200, while 96000 + 5000 is
  // cut to kMaxCredits. Level 12 adds 10000 and 2500 without announcing them, level 7 leaves
  // research alone, and level 9 has no event.
  const Case cases[] = {
      {17, 100, 200, 5100, 5200, 10, 2, level17},
      {17, 96000, 9000, kMaxCredits, kMaxResearch, 10, 2, level17},
      {12, 95000, 8000, kMaxCredits, kMaxResearch, 16, 3, level12},
      {12, 0, 0, 10000, 2500, 16, 3, level12},
      {7,
       99000,
       9000,
       kMaxCredits,
       9000,
       11,
       2,
       {kEventReinforcementsArrived, kEventCreditsArrived}},
      {9, 50, 60, 50, 60, 0, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "level " << c.level << ", case " << (&c - cases));
    ClearRegistry();
    g_LevelNumber = c.level;
    g_Credits[0] = c.credits;
    g_Research[0] = c.research;
    g_CountdownActive = 1;
    g_CountdownMinutes = 0;
    g_CountdownSeconds = 1;
    g_CountdownFired = 0;
    frame_.RunMissionCountdown();  // 0:01, nothing yet
    EXPECT_EQ(g_Credits[0], c.credits);
    EXPECT_EQ(g_AirUnitCount[0], 0);
    // Drops earlier rows, those of the previous case included, so that Told() returns just what
    // the firing call announces.
    g_ActionSituation[0].Reset();
    frame_.RunMissionCountdown();  // fires
    EXPECT_EQ(Told(), c.told);
    EXPECT_EQ(g_Credits[0], c.creditsAfter);
    EXPECT_EQ(g_Research[0], c.researchAfter);
    EXPECT_EQ(AirUnitsWithPack(c.pack), c.carriers);
    frame_.RunMissionCountdown();  // fired once only
    EXPECT_EQ(AirUnitsWithPack(c.pack), c.carriers);
  }
}

TEST_F(MissionRulesTest, LevelSeventeenCountsTheMinutesToReinforcement) {
  g_LevelNumber = 17;
  g_CountdownActive = 1;
  // Starting a minute above the first mark makes the clock count down to 20:00. After 1200 calls
  // it stands at 1:00, past the 2-minute mark but short of firing.
  g_CountdownMinutes = 21;
  g_CountdownSeconds = 0;
  for (int second = 0; second < 20 * 60; ++second) frame_.RunMissionCountdown();
  EXPECT_EQ(Told(),
            (std::vector<int>{kEvent20MinutesToReinforcement, kEvent10MinutesToReinforcement,
                              kEvent5MinutesToReinforcement, kEvent2MinutesToReinforcement}));
  EXPECT_EQ(g_CountdownMinutes, 1);
  EXPECT_EQ(g_CountdownFired, 0);
}

// The level script uses g_CountdownFired as its mark that the reinforcements have come, although
// no countdown is active here.
TEST_F(MissionRulesTest, LevelOneReinforcementsComeOnceBothSlotsAreUpgraded) {
  g_LevelNumber = 1;
  Place({{kKindMediumFactory, 0, 10, 10}});
  CBuilding* factory = g_Buildings[0][0];
  factory->SetProductionSlots(7, 1, 4, 1, 0, 0, 0, 0, 0, 0);
  frame_.RunMissionScript();
  EXPECT_EQ(g_CountdownFired, 0);
  factory->m_Slots[0].m_UpgradesDone = 1;
  frame_.RunMissionScript();
  EXPECT_EQ(g_CountdownFired, 0);
  factory->m_Slots[1].m_UpgradesDone = 1;
  frame_.RunMissionScript();
  // The second run must add nothing: the exact strike counts of 8 and 3 below would be exceeded if
  // the script granted them again.
  frame_.RunMissionScript();
  EXPECT_EQ(g_CountdownFired, 1);
  EXPECT_EQ(Told().front(), kEventReinforcementsArrived);
  EXPECT_EQ(g_Panels[0].GetStrikeCount(kKindFighterAssault), 8);
  EXPECT_EQ(g_Panels[0].GetStrikeCount(kKindCarryAll), 3);
  // Green's factories do not count, nor does any other level.
  g_CountdownFired = 0;
  Place({{kKindMediumFactory, 1, 10, 10}});
  frame_.RunMissionScript();
  EXPECT_EQ(g_CountdownFired, 0);
  Place({{kKindMediumFactory, 0, 10, 10}});
  g_LevelNumber = 2;
  frame_.RunMissionScript();
  EXPECT_EQ(g_CountdownFired, 0);
}

}  // namespace
