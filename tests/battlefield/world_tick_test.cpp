/*
 * Runs whole frames of play through the started game and checks what they do to income, buildings,
 * Advancers, effects and the mission state. The fixture puts the game into play on a small map
 * with two Headquarters; Tick then stores the due tick numbers in the step globals and runs one
 * GameTick. Nearly all state is global, so tests write the globals they depend on before a tick
 * and read the results from them afterwards. Table-driven tests keep one world for all their
 * cases, so a case has to reset or remove whatever would disturb the next. NewGame, ClearWorld and
 * Close are checked for what they empty.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "app/game_clock.h"
#include "app/game_frame.h"
#include "app/game_state.h"
#include "app/globals.h"
#include "app/random.h"
#include "battlefield/ai/computer_player.h"
#include "battlefield/buildings/building.h"
#include "battlefield/effects/effect_lists.h"
#include "battlefield/map/level_script.h"
#include "battlefield/map/map_grids.h"
#include "battlefield/map/play_map.h"
#include "battlefield/mission/mission_rules.h"
#include "battlefield/projectiles/bullet.h"
#include "battlefield/registry/registry.h"
#include "battlefield/units/unit.h"
#include "battlefield/world.h"
#include "display/save_under.h"
#include "ingame/announcements.h"
#include "ingame/control.h"
#include "ingame/messages.h"
#include "ingame/panel.h"
#include "ingame/tutorial.h"
#include "sound/audio.h"
#include "support/game_harness.h"
#include "support/played_sounds.h"

namespace {

// The started game with a hand-made world on a 64 x 64 map; the tick runs with the tick
// numbers each test gives.
class WorldTickTest : public ::testing::Test {
 protected:
  // A failed start is a fatal assertion, so the test body is skipped. The Headquarters are made
  // before anything else, and tests rely on finding them as g_Buildings[0][0] and
  // g_Buildings[1][0].
  void SetUp() override {
    ASSERT_TRUE(game_.Start());
    SetGameState(kStatePlay);
    g_Map.m_Width = g_MapWidth = 64;
    g_Map.m_Height = g_MapHeight = 64;
    // Both sides keep their Headquarters, so that the mission goes on.
    Hq(0, 4, 4);
    Hq(1, 40, 40);
  }
  // The boxes are read after ClearWorld, so a message box raised while clearing fails the test
  // too.
  void TearDown() override {
    ClearWorld();
    for (const auto& box : game_.sys.boxes) ADD_FAILURE() << "box: " << box.text;
  }

  // One frame of play whose due ticks have these numbers.
  void Tick(const std::vector<int>& ticks) {
    // The numbers need not be consecutive or distinct, and an empty list gives a frame without due
    // ticks, which still does the work of every frame.
    g_StepsThisFrame = static_cast<int>(ticks.size());
    for (size_t i = 0; i < ticks.size(); ++i) g_StepTicks[i] = ticks[i];
    EXPECT_TRUE(game_.Frame()->GameTick());
  }
  // The Advancer is linked by id, not by pointer, and stands one tile right of and below the given
  // tile, the same offset at which a replacement is expected. Its creation must succeed, because
  // the result is dereferenced at once.
  static CBuilding* Hq(int side, int x, int y) {
    CBuilding* hq = CreateBuilding(x, y, side, kKindHeadquarters, true, 0);
    // Each keeps an Advancer, so that no replacement comes unasked.
    if (hq) hq->m_AdvancerId = CreateUnit(x + 1, y + 1, side, kKindAdvancer, 0)->m_Id;
    return hq;
  }
  // The level is written straight into the finished object, so a test can also set levels such as
  // 0 and 6, at which a Gold Mine pays nothing.
  static CBuilding* Make(int kind, int side, int x, int y, int level) {
    CBuilding* b = CreateBuilding(x, y, side, kind, true, 0);
    b->m_Level = level;
    return b;
  }
  // The texts of the player's announcements, oldest first.
  static std::vector<std::string> Told(int player) {
    std::vector<std::string> texts;
    const CArray<CActionSituationRow>& rows = g_ActionSituation[player].m_Rows;
    // New rows stand at the front, so the walk runs from the last index down to 0.
    for (int i = rows.GetSize() - 1; i >= 0; --i) texts.emplace_back(rows[i].m_Text);
    return texts;
  }
  static std::string Text(int event) { return kAnnouncementEvents[event].text; }
  // Slots below g_UnitCount can be empty, hence the null check before the type is read.
  static int Advancers(int side) {
    int n = 0;
    for (int i = 0; i < g_UnitCount[side]; ++i)
      if (g_Units[side][i] && g_Units[side][i]->m_Type == kKindAdvancer) ++n;
    return n;
  }

  // Owns the running game; tests read the message boxes from its sys member and the played sounds
  // through its sound member.
  harness::GameHarness game_;
};

TEST_F(WorldTickTest, OncePerSecondWorkRunsOnTheTicksNumberedZero) {
  struct Case {
    std::vector<int> ticks;
    int seconds;  // once-per-second runs
  };
  std::vector<int> second;
  for (int t = 0; t < 60; ++t) second.push_back(t);
  // The expected runs equal the number of zeros in the list, not the number of ticks. For {0, 1,
  // 0} that is 2: credits go from 1000 to 1008 and the countdown from 300 seconds to 298.
  const Case cases[] = {{{}, 0}, {{59, 0}, 1}, {{14, 15}, 0}, {second, 1}, {{0, 1, 0}, 2}};
  Make(kKindGoldMine, 0, 20, 4, 3);
  Make(kKindWindTrap, 0, 26, 4, 2);
  // The buildings of the script leave their construction at their first tick.
  Tick({1});
  g_CountdownActive = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "ticks " << c.ticks.size());
    g_Credits[0] = 1000;
    g_CountdownMinutes = 5;
    g_CountdownSeconds = 0;
    // Work of every frame, with or without due ticks: the wind-trap power is summed afresh
    // and a lost Advancer is replaced.
    g_WindTrapPower[0] = 9;
    // Only the link is cut; the old unit stays in the table. The Headquarters must therefore find
    // a new Advancer in this very frame, even for the empty tick list.
    g_Buildings[0][0]->m_AdvancerId = 0;
    Tick(c.ticks);
    EXPECT_EQ(g_Credits[0], 1000 + 4 * c.seconds);
    EXPECT_EQ(g_CountdownMinutes * 60 + g_CountdownSeconds, 300 - c.seconds);
    // Only the level 2 Wind Trap counts. Adding to the stale 9 instead of starting from zero would
    // give 11.
    EXPECT_EQ(g_WindTrapPower[0], 2);
    EXPECT_NE(FindUnitById(g_Buildings[0][0]->m_AdvancerId), nullptr);
    EXPECT_EQ(g_GameState, kStatePlay);
  }
}

TEST_F(WorldTickTest, IncomeByLevelWithCaps) {
  struct Case {
    int kind, level, before;
    int after;
    bool constructing = false, destroyed = false;
  };
  // Level 3 adds 4 and level 5 adds 6 per run. Levels 0 and 6 add nothing, and neither does a mine
  // under construction or destroyed. A sum that would pass the cap ends exactly on it, and a total
  // already there stays.
  const Case cases[] = {
      {kKindGoldMine, 3, 1000, 1004},
      {kKindGoldMine, 1, 99998, kMaxCredits},
      {kKindGoldMine, 5, kMaxCredits, kMaxCredits},
      {kKindGoldMine, 0, 10, 10},
      {kKindGoldMine, 6, 10, 10},
      {kKindGoldMine, 2, 10, 10, true},
      {kKindGoldMine, 2, 10, 10, false, true},
      {kKindResearchLab, 5, 100, 106},
      {kKindResearchLab, 4, 9998, kMaxResearch},
      {kKindResearchLab, 0, 100, 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
    // The fixture gives side 2 no Headquarters, so this also shows that income does not depend on
    // having one.
    for (int side : {0, 2}) {
      CBuilding* b = Make(c.kind, side, 20, 20, c.level);
      // A new building starts under construction; writing false here lets it earn in the single
      // tick that follows.
      b->m_Constructing = c.constructing;
      b->m_Destroyed = c.destroyed;
      int32_t* total = c.kind == kKindGoldMine ? g_Credits : g_Research;
      total[side] = c.before;
      Tick({0});
      EXPECT_EQ(total[side], c.after) << "side " << side;
      // Without the removal, this building would go on earning and spoil the totals of later
      // cases.
      RemoveBuilding(side, ObjectIdSlot(b->m_Id));
    }
  }
}

TEST_F(WorldTickTest, IncomeTellsOfNewSentriesAndTechLevels) {
  struct Case {
    int kind, before;
    int side;
    std::vector<std::string> told;
  };
  // At level 5 a run adds 6, and news comes only when that step passes a threshold. 197 becomes
  // 203 and is told, while 203 becomes 209 and is not. A research total that starts at 500 has its
  // level already, so 506 brings no news.
  const Case cases[] = {
      {kKindGoldMine, 197, 0, {Text(kEventNewTurretAvailable)}},
      {kKindGoldMine, 395, 0, {Text(kEventNewTurretAvailable)}},
      {kKindGoldMine, 595, 0, {}},  // the third support item is not in the panel
      {kKindGoldMine, 203, 0, {}},
      {kKindGoldMine, 995, 1, {Text(kEventNewTurretAvailable)}},
      {kKindResearchLab, 495, 0, {Text(kEventNewTechLevel)}},
      {kKindResearchLab, 500, 0, {}},
  };
  // One flag per support item: blue has the first two, green only the fifth. That is why 595 to
  // 601 stays silent for blue, while 995 to 1001 is told to green.
  const uint8_t blue[kSupportItems] = {1, 1, 0, 0, 0}, green[kSupportItems] = {0, 0, 0, 0, 1};
  std::copy(std::begin(blue), std::end(blue), g_Panels[0].m_SupportEnabled);
  std::copy(std::begin(green), std::end(green), g_Panels[1].m_SupportEnabled);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
    CBuilding* b = Make(c.kind, c.side, 20, 20, 5);
    b->m_Constructing = 0;
    (c.kind == kKindGoldMine ? g_Credits : g_Research)[c.side] = c.before;
    // Emptied before the tick, so that the list compared below holds this case's news alone.
    g_ActionSituation[c.side].Reset();
    Tick({0});
    EXPECT_EQ(Told(c.side), c.told);
    RemoveBuilding(c.side, ObjectIdSlot(b->m_Id));
  }
}

TEST_F(WorldTickTest, BurntOutBuildingsAreRemovedOrHandedOver) {
  struct Case {
    int kind;
    int newOwner;  // -1: removed
  };
  for (const Case& c : {Case{kKindLightFactory, 0}, Case{kKindGoldMine, 0},
                        Case{kKindGuardCannon, -1}, Case{kKindHeadquarters, -1}}) {
    SCOPED_TRACE(testing::Message() << "kind " << c.kind);
    // Each kind starts in play, whatever the round before did to the game state.
    SetGameState(kStatePlay);
    CBuilding* b = Make(c.kind, 1, 20, 20, 1);
    // The tile and the id are copied before the tick, because b must not be read once its building
    // is gone.
    const int tileX = b->m_TileX, tileY = b->m_TileY;
    // Damage points are counted per attacking side. Side 0 leads side 2 by 500 to 100, so it is
    // the owner expected for the kinds that change hands.
    b->m_DamagePoints[0] = 500;
    b->m_DamagePoints[2] = 100;
    // The last burst of its burning.
    b->m_Destroyed = 1;
    b->m_BurstMode = kBurstBurning;
    b->m_BurstsLeft = 1;
    b->m_BurstCountdown = 0;
    const ObjectId id = b->m_Id;
    Tick({1});
    EXPECT_EQ(FindBuildingById(id), nullptr);
    const CBuilding* taken = nullptr;
    // A building handed over no longer answers to its old id, so it is searched for by kind and
    // tile over all sides.
    for (int side = 0; side < kMaxSides; ++side)
      for (int i = 0; i < g_BuildingCount[side]; ++i)
        if (const CBuilding* o = g_Buildings[side][i];
            o && o->m_Kind == c.kind && o->m_TileX == tileX && o->m_TileY == tileY)
          taken = o;
    if (c.newOwner < 0) {
      EXPECT_EQ(taken, nullptr);
    } else {
      ASSERT_NE(taken, nullptr);
      EXPECT_EQ(taken->m_Side, c.newOwner);
      // Frees the site for the next kind, which is built on the same tile.
      RemoveBuilding(taken->m_Side, ObjectIdSlot(taken->m_Id));
    }
  }
}

TEST_F(WorldTickTest, LostAdvancersAreReplacedWhereTheRulesAllow) {
  struct Case {
    const char* name;
    int level, tutorialStep;
    bool fired, noAdvancer0, client;
    bool side0, side1;  // replaced
  };
  // Side 0 is held back at level 7 until the countdown fires, and by its own g_NoAdvancer entry;
  // side 1 is not affected by either. In the tutorial side 1 gets nothing, and side 0 is served at
  // steps 24 and 25 but not at 10. A network client replaces nobody.
  const Case cases[] = {
      {"campaign", 2, -1, false, false, false, true, true},
      {"level 7 before the countdown fires", 7, -1, false, false, false, false, true},
      {"level 7 after", 7, -1, true, false, false, true, true},
      {"tutorial step 24", 0, 24, false, false, false, true, false},
      {"tutorial step 25", 0, 25, false, false, false, true, false},
      {"tutorial step 10", 0, 10, false, false, false, false, false},
      {"no Advancer for blue", 2, -1, false, true, false, false, true},
      {"network client", 2, -1, false, false, true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    g_LevelNumber = c.level;
    g_TutorialStep = c.tutorialStep;
    g_CountdownFired = c.fired;
    g_NoAdvancer[0] = c.noAdvancer0;
    // A client is a network game in which the local player is not player 0, so both globals change
    // together.
    g_NetGame = c.client ? 1 : 0;
    g_LocalPlayer = c.client ? 1 : 0;
    g_AdvancerReplaced = 0;
    CBuilding* hq[2] = {g_Buildings[0][0], g_Buildings[1][0]};
    for (int side = 0; side < 2; ++side) {
      RemoveUnit(side, ObjectIdSlot(hq[side]->m_AdvancerId));
      ASSERT_EQ(Advancers(side), 0);
    }
    // No tick is due, which shows that the replacement belongs to the work of every frame.
    Tick({});
    const bool expected[2] = {c.side0, c.side1};
    for (int side = 0; side < 2; ++side) {
      EXPECT_EQ(Advancers(side), expected[side] ? 1 : 0) << "side " << side;
      const CUnit* advancer = FindUnitById(hq[side]->m_AdvancerId);
      EXPECT_EQ(advancer != nullptr, expected[side]) << "side " << side;
      if (advancer) {
        // The unit stands in the middle of the tile diagonally next to the Headquarters: for
        // m_TileX 4 that is (4 + 1) * 32 + 16 = 176.
        EXPECT_EQ(advancer->m_X, static_cast<uint32_t>((hq[side]->m_TileX + 1) * 32 + 16));
        EXPECT_EQ(advancer->m_Y, static_cast<uint32_t>((hq[side]->m_TileY + 1) * 32 + 16));
      }
      // The next round starts with an Advancer on each side.
      if (!advancer)
        hq[side]->m_AdvancerId =
            CreateUnit(hq[side]->m_TileX + 1, hq[side]->m_TileY + 1, side, kKindAdvancer, 0)->m_Id;
    }
    // One flag serves both sides, so a replacement on either sets it; it is cleared at the start
    // of each case.
    EXPECT_EQ(g_AdvancerReplaced, c.side0 || c.side1);
    // Blue hears of it where the new one appears (outside the tutorial, which tells nothing).
    if (c.side0 && c.tutorialStep == -1) {
      // Fatal on purpose, since back() on an empty vector is undefined.
      ASSERT_FALSE(Told(0).empty());
      EXPECT_EQ(Told(0).back(), Text(kEventAdvancerDestroyed));
      // The news points at the corner of the tile, not its middle: 160 for m_TileX 4, where the
      // unit itself is at 176.
      EXPECT_EQ(g_ActionSituation[0].m_LastEventX, (hq[0]->m_TileX + 1) * 32);
      EXPECT_EQ(g_ActionSituation[0].m_LastEventY, (hq[0]->m_TileY + 1) * 32);
    }
    g_ActionSituation[0].Reset();
  }
}

TEST_F(WorldTickTest, FullUnitTableGivesNoAdvancerAndNoNews) {
  g_LevelNumber = 2;
  CBuilding* hq = g_Buildings[0][0];
  RemoveUnit(0, ObjectIdSlot(hq->m_AdvancerId));
  // Fills side 0's table until CreateUnit returns null, so that a replacement finds no slot.
  while (CreateUnit(10, 10, 0, kKindLightPanzer, 0)) {
  }
  g_AdvancerReplaced = 0;
  g_ActionSituation[0].Reset();
  Tick({});
  // A second frame tries again and must stay just as quiet.
  Tick({});
  EXPECT_TRUE(Told(0).empty());
  // The link ends as 0, not as the id of the removed unit.
  EXPECT_EQ(hq->m_AdvancerId, 0u);
  EXPECT_EQ(Advancers(0), 0);
  EXPECT_EQ(g_AdvancerReplaced, 0);
  // Room again: the Advancer comes.
  RemoveUnit(0, 500);
  // One free slot is enough: the next frame makes the attempt again without any other trigger.
  Tick({});
  EXPECT_NE(FindUnitById(hq->m_AdvancerId), nullptr);
  EXPECT_EQ(g_AdvancerReplaced, 1);
}

TEST_F(WorldTickTest, LeavingPlayStopsTheGroundRedrawAndResetsTheCursor) {
  g_StateChanged = 1;
  // Counts down by one per frame in play, so 5 becomes 4. On leaving play it drops straight to 0
  // instead of 3.
  g_Map.m_GroundRedraw = 5;
  Tick({});
  // The first tick of play starts one of the level tunes.
  EXPECT_EQ(g_StateChanged, 0);
  // Searching backwards from position 0 can match only at the start, so a result of 0 means the
  // track name begins with "level0".
  EXPECT_EQ(std::string(g_Audio.CurrentTrack()).rfind("level0", 0), 0u) << g_Audio.CurrentTrack();
  EXPECT_EQ(g_Map.m_GroundRedraw, 4);

  // Any cursor but the arrow will do here, so that the reset shows.
  g_Controls[0].SetCursorType(kCursorScrollUp);
  RemoveBuilding(1, 0);  // green's Headquarters: the mission is won
  Tick({});
  EXPECT_EQ(g_GameState, kStateMissionComplete);
  EXPECT_EQ(g_Map.m_GroundRedraw, 0);
  EXPECT_EQ(g_Controls[0].m_CursorType, kCursorArrow);
}

TEST_F(WorldTickTest, NewGameLeavesNothingBehind) {
  // Everything up to NewGame gives lists and globals values that differ from those of a new game,
  // so a reset that is left out shows up below.
  g_AnimSpritesB.Add(new AnimSprite);
  g_AnimSpritesC.Add(new AnimSprite);
  g_SmokeList.Add(new Smoke);
  g_TrackMarks.Add(new CUnitFoot);
  g_Craters.Add(new Crater);
  g_Clouds.Add(new CCloud);
  g_Map.AddObject(64, 64, g_Buildings[0][0]->m_Id, 0, 0);
  g_MessageTexts.Add("hello");
  g_MessageTimes.Add(5);
  g_TextEntryActive = 1;
  g_SavedRects.Add(RECT{0, 0, 4, 4});
  g_FogChangedCells[1].push_back({1, 2});
  g_FogListIndex = 1;
  g_CraterGrid[77] = 1;
  g_Credits[1] = g_Research[0] = g_WindTrapPower[2] = g_NoAdvancer[1] = 5;
  g_NetGame = 1;
  g_LocalPlayer = 1;
  g_TutorialStep = 3;
  g_StateChanged = 0;
  g_NewGameMark = 0;
  g_AdvancerLossX[1].Add(3);
  g_AdvancerLossY[1].Add(4);

  NewGame();
  // Counts do not go below zero, so a sum of 0 means that each of them is 0.
  for (int side = 0; side < kMaxSides; ++side) {
    EXPECT_EQ(
        g_UnitCount[side] + g_BuildingCount[side] + g_AirUnitCount[side] + g_BulletCount[side], 0);
    EXPECT_EQ(g_Credits[side] + g_Research[side] + g_WindTrapPower[side] + g_NoAdvancer[side], 0);
  }
  EXPECT_EQ(g_ObjectSerials.units[0][0] + g_ObjectSerials.buildings[0][0] +
                g_ObjectSerials.units[1][1] + g_ObjectSerials.buildings[1][0],
            0);
  for (int size : {g_AnimSpritesA.GetSize(), g_AnimSpritesB.GetSize(), g_AnimSpritesC.GetSize(),
                   g_AnimSpritesD.GetSize(), g_SmokeList.GetSize(), g_TrackMarks.GetSize(),
                   g_Craters.GetSize(), g_Clouds.GetSize(), g_MessageTexts.GetSize(),
                   g_MessageTimes.GetSize(), g_SavedRects.GetSize()})
    EXPECT_EQ(size, 0);
  EXPECT_TRUE(g_AdvancerLossX[1].IsEmpty());
  EXPECT_TRUE(g_AdvancerLossY[1].IsEmpty());
  EXPECT_TRUE(g_Map.m_Objects.empty());
  EXPECT_TRUE(g_FogChangedCells[0].empty());
  EXPECT_TRUE(g_FogChangedCells[1].empty());
  EXPECT_EQ(g_FogListIndex, 0);
  EXPECT_EQ(g_CraterGrid[77], 0);
  EXPECT_EQ(g_TextEntryActive, 0);
  EXPECT_EQ(g_NetGame, 0);
  EXPECT_EQ(g_LocalPlayer, 0);
  EXPECT_EQ(g_TutorialStep, -1);
  // The same flag that lets the first frame of play start a level tune.
  EXPECT_EQ(g_StateChanged, 1);
  EXPECT_EQ(g_NewGameMark, 1);
  EXPECT_TRUE(g_Audio.IsSoundGateOpen());
  // The debris paths of building bursts are drawn afresh: 200 paths of three draws.
  EXPECT_EQ(g_SyncRandom, 600);
}

TEST_F(WorldTickTest, ClearingTheWorldRunsTheImpactsSilently) {
  auto shot = [] {
    auto* b = new CBullet;
    b->Init(kBulletPanzerShot, 10, 200, 200, 260, 200, 1);
    RegisterBullet(b, g_GameTime, 0);
    // Confirms that the shot belongs to side 1 and is its only one, so slot 0 is the right one to
    // remove.
    EXPECT_EQ(g_BulletCount[1], 1);
  };
  // Removed in play, the shot is heard.
  shot();
  // Sounds may have been played before, so the numbers are compared with each other and not with
  // fixed values.
  const size_t before = harness::PlayedSlots(game_.sound).size();
  RemoveBullet(1, 0);
  const size_t heard = harness::PlayedSlots(game_.sound).size();
  EXPECT_GT(heard, before);
  shot();
  ClearWorld();
  // Still the number from the first shot: the second impact, run by ClearWorld, added nothing.
  EXPECT_EQ(harness::PlayedSlots(game_.sound).size(), heard);
  EXPECT_EQ(g_BulletCount[1], 0);
  // What the impacts left behind is gone too.
  EXPECT_EQ(g_AnimSpritesB.GetSize() + g_AnimSpritesA.GetSize() + g_Craters.GetSize(), 0);
  EXPECT_TRUE(g_Audio.IsSoundGateOpen());
}

TEST_F(WorldTickTest, FinishedEffectsLeaveTheirListsAndCloudsStartAgain) {
  auto anim = [](int frames) {
    auto* a = new AnimSprite;
    a->Init(100, 100, 1, nullptr, 0, frames, 1, 0);
    return a;
  };
  // After the three ticks below, a two-frame animation is over and one of 100 frames is not.
  AnimSprite* shortOne = anim(2);
  AnimSprite* longOne = anim(100);
  g_AnimSpritesB.Add(shortOne);
  g_AnimSpritesB.Add(longOne);
  g_AnimSpritesC.Add(anim(2));
  auto* cloud = new CCloud;
  g_Clouds.Add(cloud);
  // Updated without due ticks, nothing moves on.
  Tick({});
  EXPECT_EQ(g_AnimSpritesB.GetSize(), 2);
  EXPECT_EQ(g_AnimSpritesC.GetSize(), 1);
  // A cloud past the right edge of the map comes in again from the left.
  cloud->m_X = g_MapWidth * 32 + 5000;
  Tick({1, 2, 3});
  ASSERT_EQ(g_AnimSpritesB.GetSize(), 1);
  // Comparing pointers shows that the right entry was dropped. shortOne must not be used after
  // that tick.
  EXPECT_EQ(g_AnimSpritesB[0], longOne);
  EXPECT_EQ(g_AnimSpritesC.GetSize(), 0);
  // Unlike a finished animation, the cloud keeps its place in the list and only its position
  // starts over.
  ASSERT_EQ(g_Clouds.GetSize(), 1);
  EXPECT_LT(g_Clouds[0]->m_X, 0);
}

// TearDown calls ClearWorld again after Close, so clearing must also work on a world that is
// already empty.
TEST_F(WorldTickTest, ShutdownEmptiesTheWorld) {
  g_AnimSpritesA.Add(new AnimSprite);
  game_.Close();
  EXPECT_EQ(g_UnitCount[0] + g_BuildingCount[0] + g_UnitCount[1] + g_BuildingCount[1], 0);
  EXPECT_EQ(g_AnimSpritesA.GetSize(), 0);
}

}  // namespace
