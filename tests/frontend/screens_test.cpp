// The screens' own rules on a started game: the logo timeline, the menu missiles, the escape
// menu's gates, the options' steppers and toggles, and the statistics' bars and leaving.
#include <algorithm>
#include <functional>
#include <string>

#include "app/game_clock.h"
#include "app/random.h"
#include "battlefield/map/play_map.h"
#include "battlefield/projectiles/bullet.h"
#include "display/display.h"
#include "frontend/frontend_fixture.h"
#include "frontend/menu_copyright.h"
#include "frontend/menu_game.h"
#include "frontend/menu_main.h"
#include "frontend/menu_missiles.h"
#include "frontend/menu_options.h"
#include "frontend/menu_statistic.h"
#include "frontend/statistic.h"
#include "saves/options.h"
#include "saves/passed_levels.h"
#include "sound/audio.h"

namespace {

using frontendtest::FrontendTest;

// Tests the screens in two ways: by setting globals such as g_StepsThisFrame, g_Controls and
// g_GameState and calling a screen's own methods, or by whole frames with queued clicks and keys.
// Direct calls fix the ticks of a step exactly, while frames also take in entering and leaving a
// state. The globals outlive a test, so tests that replace the random table, the network flag or
// the tutorial step put them back, and StatisticScreenTest resets its counters. The last tests
// compare the named click points with the buttons and run screens without their files.
TEST_F(FrontendTest, LogosFollowTheirTimelineAndSkipOnlyAfterSixtyTicks) {
  struct Step {
    int ticks;
    bool skip;
    int phase, counter;
    const char* picture;  // null: unchanged
  };
  // A logo left alone lasts 120 ticks: 119 keep phase 6 and one more moves on. A skip counts from
  // tick 60, so a press at 59 is ignored and the next tick takes it. The title starts at -80 and
  // therefore needs 80 + 60 = 140 ticks; the last row stops one short.
  const Step steps[] = {
      {1, false, 1, 1000, nullptr},  // the quick phases pass in one frame each
      {1, false, 2, 1000, nullptr},
      {1, false, 3, 1000, nullptr},
      {1, false, 4, 1000, nullptr},
      {1, false, 5, 0, "data\\pictures\\QW.srf"},
      {59, true, 5, 59, nullptr},  // too early for a skip
      {1, true, 6, 0, "data\\pictures\\QV.srf"},
      {119, false, 6, 119, nullptr},
      {1, false, 7, 0, "data\\pictures\\presents.srf"},
      {120, false, 8, -80, "data\\pictures\\nazov.srf"},
      {139, true, 8, 59, nullptr},  // the title is skipped 140 ticks in
  };
  ASSERT_TRUE(g_MenuCopyright.Enter());
  EXPECT_EQ(g_MenuCopyright.m_Phase, 0);
  EXPECT_EQ(g_MenuCopyright.m_TickCounter, 1000);
  for (const Step& s : steps) {
    // The trace number joins phase and counter, so phase 8 at -80 reads 7920.
    SCOPED_TRACE(s.phase * 1000 + s.counter);
    g_StepsThisFrame = s.ticks;
    g_Controls[g_LocalPlayer].m_LeftPressed = s.skip;
    ASSERT_TRUE(g_MenuCopyright.Run());
    EXPECT_EQ(g_MenuCopyright.m_Phase, s.phase);
    EXPECT_EQ(g_MenuCopyright.m_TickCounter, s.counter);
    if (s.picture) {
      ASSERT_NE(g_CopyrightPicture, nullptr);
      EXPECT_STREQ(g_CopyrightPicture->Label(), s.picture);
    }
    EXPECT_EQ(g_GameState, kStateCopyright);
  }
  // The press of the last row is still set, so this tick, number 60 of the counter, skips the
  // title.
  g_StepsThisFrame = 1;
  ASSERT_TRUE(g_MenuCopyright.Run());
  EXPECT_EQ(g_GameState, kStateIntroVideo);
  EXPECT_EQ(g_CopyrightPicture, nullptr);  // released as the state left

  // A picture that cannot be loaded ends the program.
  RemoveDataFile("data/pictures/presents.srf");
  ASSERT_TRUE(g_MenuCopyright.Enter());
  g_MenuCopyright.m_Phase = 6;
  g_StepsThisFrame = 120;
  // Clears the press left over from the timeline, so that the phase ends by its time and not by a
  // skip.
  g_Controls[g_LocalPlayer].m_LeftPressed = 0;
  EXPECT_FALSE(g_MenuCopyright.Run());
  EXPECT_FALSE(game.RunFrame());
}

TEST_F(FrontendTest, MenuMissilesStartOneAFrameUpToThreeWithTheirSound) {
  Enter(kStateMainMenu);
  NewSounds();
  // Every missile flies from the top edge straight down to the bottom edge (start y, x, end
  // y, x, speed), so none lands within these frames.
  std::vector<uint16_t> local;
  // Five numbers per missile and 200 missiles' worth, far more than the few started here.
  for (int i = 0; i < 200; ++i) local.insert(local.end(), {0, 100, 1, 100, 0});
  // The game's own table is put back before the test ends, because local is gone after that and
  // the global would point at freed memory.
  uint16_t* const ownTable = g_LocalRandomTable;
  const int ownCount = g_LocalRandomCount;
  g_LocalRandomTable = local.data();
  g_LocalRandomCount = static_cast<int>(local.size());
  // Starting at 0 keeps the groups of five in step with the missiles; another start would read an
  // x as an edge.
  g_LocalRandom = 0;
  for (int frame = 1; frame <= 4; ++frame) {
    ASSERT_TRUE(Frame());
    EXPECT_EQ(g_MenuMissiles.GetSize(), std::min(frame, kMaxMenuMissiles)) << frame;
    const std::vector<int> sounds = NewSounds();
    // Sound 31 is heard once for each start: in frames 1 to 3 and not in the fourth, when the
    // limit is reached.
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), 31), frame <= 3 ? 1 : 0) << frame;
  }
  // One ends: the next frame starts its replacement.
  delete static_cast<CBullet*>(g_MenuMissiles[1]);
  // The missile itself is already deleted, so its entry has to go before the next frame walks the
  // list.
  g_MenuMissiles.RemoveAt(1);
  ASSERT_TRUE(Frame());
  EXPECT_EQ(g_MenuMissiles.GetSize(), 3);
  // They stay in flight while another screen runs.
  Click("mainmenu.options");
  ASSERT_TRUE(Frame());
  EXPECT_EQ(g_GameState, kStateOptionsFromMenu);
  EXPECT_EQ(g_MenuMissiles.GetSize(), 3);
  // Removed here because the missiles outlive their screen, as just checked, and would fly on into
  // later tests.
  ClearMenuMissiles();
  g_LocalRandomTable = ownTable;
  g_LocalRandomCount = ownCount;
}

TEST_F(FrontendTest, MainMenuHoverSoundsOncePerNewItem) {
  Enter(kStateMainMenu);
  ASSERT_TRUE(Frame());
  NewSounds();
  // Reading the sounds also clears them, so each call counts the hover sounds since the one
  // before.
  auto hoverSounds = [&] {
    const std::vector<int> s = NewSounds();
    return std::count(s.begin(), s.end(), 30);
  };
  const mkdata::ClickPoint load = mkdata::FrontendClick("mainmenu.load");
  const mkdata::ClickPoint quit = mkdata::FrontendClick("mainmenu.quit");
  MoveTo(load.x, load.y);
  ASSERT_TRUE(Frame());
  EXPECT_EQ(hoverSounds(), 1);
  // The cursor rests on the same item, which must stay silent.
  ASSERT_TRUE(Frame());
  EXPECT_EQ(hoverSounds(), 0);
  MoveTo(quit.x, quit.y);
  ASSERT_TRUE(Frame());
  EXPECT_EQ(hoverSounds(), 1);
  MoveTo(600, 20);  // no item
  ASSERT_TRUE(Frame());
  EXPECT_EQ(hoverSounds(), 0);
  EXPECT_EQ(g_MenuMain.m_Hovered, -1);
}

TEST_F(FrontendTest, MainMenuButtonsShowLabelsAndTheArrowTipIsAtTheCursor) {
  Enter(kStateMainMenu);
  ASSERT_TRUE(Frame());
  ASSERT_TRUE(Frame());
  const platform::Surface* back = g_BackBuffer;
  ASSERT_NE(back, nullptr);
  // The label's ink inside each button, as a mask of its black pixels.
  std::vector<std::vector<bool>> masks;
  for (int i = 0; i < CMenuMain::kItems; ++i) {
    const mkdata::ScreenRect r = mkdata::MainMenuItemRect(i);
    std::vector<bool> mask;
    // The rectangle is taken in by 4 pixels on each side, so the button's edge does not count as
    // ink.
    for (int y = r.top + 4; y < r.top + r.height - 4; ++y)
      for (int x = r.left + 4; x < r.left + r.width - 4; ++x)
        mask.push_back(back->Pixels()[y * back->PitchPixels() + x] == 0x0000);
    EXPECT_GE(std::count(mask.begin(), mask.end(), true), 20) << i;
    // Compared with the masks of the buttons before it, so two items showing the same label would
    // fail.
    for (const std::vector<bool>& other : masks) EXPECT_NE(mask, other) << i;
    masks.push_back(std::move(mask));
  }
  // The arrow's tip (its black outline's corner) is on the cursor's point.
  MoveTo(600, 60);
  ASSERT_TRUE(Frame());
  const platform::Surface* shown = g_PrimarySurface;
  EXPECT_EQ(shown->Pixels()[60 * shown->PitchPixels() + 600], 0x0000);
  // The pixels above and to the left are not black, which catches an arrow drawn one pixel too
  // high or too far left.
  EXPECT_NE(shown->Pixels()[59 * shown->PitchPixels() + 600], 0x0000);
  EXPECT_NE(shown->Pixels()[60 * shown->PitchPixels() + 599], 0x0000);
}

TEST_F(FrontendTest, EscapeMenuGatesLoadSaveAndRestart) {
  struct Case {
    bool tutorial, network;
    int item;
    bool acts;
  };
  // A tutorial closes load and save and leaves restart open; a network game closes restart as
  // well. Resume, options and the main menu act in the cases tried here.
  const Case cases[] = {
      {false, false, CMenuGame::kLoadItem, true},    {false, false, CMenuGame::kSaveItem, true},
      {false, false, CMenuGame::kRestartItem, true}, {true, false, CMenuGame::kLoadItem, false},
      {true, false, CMenuGame::kSaveItem, false},    {true, false, CMenuGame::kRestartItem, true},
      {true, false, CMenuGame::kOptionsItem, true},  {false, true, CMenuGame::kLoadItem, false},
      {false, true, CMenuGame::kSaveItem, false},    {false, true, CMenuGame::kRestartItem, false},
      {false, true, CMenuGame::kMainMenuItem, true}, {false, true, CMenuGame::kResume, true},
  };
  // Indexed by the menu's item numbers, so the order has to follow them.
  static const char* const kPoints[] = {"escape.resume",  "escape.load",    "escape.save",
                                        "escape.options", "escape.restart", "escape.mainmenu"};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(kPoints[c.item]) + (c.tutorial ? " tutorial" : "") +
                 (c.network ? " network" : ""));
    g_NetGame = c.network ? 1 : 0;
    g_GameState = kStateEscapeMenu;
    // The tutorial counts as running from step 0 up, and -1 means there is none.
    g_TutorialStep = c.tutorial ? 3 : -1;
    // Entered anew for each case, since a question left pending by the case before would count as
    // an action below.
    g_MenuGame.Enter();
    const mkdata::ClickPoint p = mkdata::FrontendClick(kPoints[c.item]);
    MoveTo(p.x, p.y);
    g_Controls[g_LocalPlayer].m_LeftPressed = 1;
    g_StepsThisFrame = 1;
    g_MenuGame.Run();
    EXPECT_EQ(CMenuGame::ItemAvailable(c.item), c.acts);
    // An item either asks first, which sets m_Pending, or changes the state at once; both count as
    // acting.
    const bool acted = g_MenuGame.m_Pending != CMenuGame::kNone || g_GameState != kStateEscapeMenu;
    EXPECT_EQ(acted, c.acts);
    // A gated button never lights up.
    EXPECT_EQ(g_MenuGame.m_Buttons[c.item].m_Outside, c.acts ? 0 : 1);
  }
  g_NetGame = 0;
  g_TutorialStep = -1;
}

TEST_F(FrontendTest, EscapeResumesAtOnceAlsoWhileAYesIsAwaited) {
  g_GameState = kStateEscapeMenu;
  g_MenuGame.Enter();
  // The sound of the menu opening. The same one is heard again as it closes, so the list is
  // emptied here.
  EXPECT_EQ(NewSounds(), std::vector<int>{35});
  // As if the main menu item had been chosen and its yes were still awaited. Escape must close the
  // whole menu and not just the question.
  g_MenuGame.m_Pending = CMenuGame::kMainMenu;
  g_Controls[g_LocalPlayer].m_Keys[platform::DIK_ESCAPE] = kKeyPressed;
  g_MenuGame.Run();
  EXPECT_EQ(g_GameState, kStatePlay);
  EXPECT_FALSE(g_MenuGame.m_Active);
  EXPECT_EQ(NewSounds(), std::vector<int>{35});
}

TEST_F(FrontendTest, OptionStepsStopAtTheirBoundsAndTogglesFlip) {
  COptions& o = g_Options[g_LocalPlayer];
  struct Case {
    int stepper, clicks;
    std::function<int()> value;
    int expect;
  };
  auto clouds = [&] { return o.m_cloudLevel; };
  auto effects = [] { return g_Audio.GetEffectsVolume(); };
  auto speech = [] { return g_Audio.GetSpeechVolume(); };
  auto music = [] { return g_Audio.GetMusicVolume(); };
  auto keys = [&] { return o.m_keyScrollSpeed; };
  auto mouse = [&] { return o.m_mouseScrollSpeed; };
  auto width = [&] { return o.m_screenWidth; };
  // Even steppers lower and odd ones raise. The rows build on each other: the width goes up to
  // 1024, one click down gives 800, and the rest reach 640. Volumes move by 5, so three clicks
  // take speech from 100 to 85, and 30 clicks are more than the 20 that cross the whole range.
  const Case cases[] = {
      {1, 9, clouds, 4},   {0, 9, clouds, 0},    {2, 30, effects, 0}, {3, 30, effects, 100},
      {4, 3, speech, 85},  {5, 30, speech, 100}, {6, 1, music, 95},   {9, 20, keys, 10},
      {8, 20, keys, 0},    {11, 20, mouse, 10},  {10, 20, mouse, 0},  {13, 5, width, 1024},
      {12, 1, width, 800}, {12, 5, width, 640},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stepper);
    for (int i = 0; i < c.clicks; ++i) CMenuOptions::Step(c.stepper);
    EXPECT_EQ(c.value(), c.expect);
  }
  // The height follows the width, which the last row left at 640.
  EXPECT_EQ(o.m_screenHeight, 480);
  // Clouds switched on always come back at level 2.
  o.m_cloudLevel = 3;
  // The level 3 set before is not remembered: off and on again gives 2.
  CMenuOptions::Toggle(2);
  EXPECT_EQ(o.m_cloudLevel, 0);
  CMenuOptions::Toggle(2);
  EXPECT_EQ(o.m_cloudLevel, 2);
  // The toggle is compared with what it was, so the test does not depend on whether music starts
  // on or off.
  const bool musicOn = g_Audio.IsMusicEnabled();
  CMenuOptions::Toggle(5);
  EXPECT_NE(g_Audio.IsMusicEnabled(), musicOn);
  CMenuOptions::Toggle(9);  // stands for nothing
}

TEST_F(FrontendTest, OptionsCancelReadsTheFileBackAndOkWritesIt) {
  g_Audio.SetMusicVolume(50);
  // Puts 50 into the file, the value that cancel has to bring back.
  g_Options[g_LocalPlayer].Save();
  Enter(kStateOptionsFromMenu);
  ASSERT_TRUE(Frame());
  // Two steps of 5 lead from 50 to 60. Each click gets a second frame for the button to be let go,
  // or the next would not count as a new press.
  for (int i = 0; i < 2; ++i) {
    Click("options.stepper7");
    ASSERT_TRUE(Frame());
    ASSERT_TRUE(Frame());
  }
  EXPECT_EQ(g_Audio.GetMusicVolume(), 60);
  Click("options.cancel");
  ASSERT_TRUE(Frame());
  EXPECT_EQ(g_GameState, kStateMainMenu);
  EXPECT_EQ(g_Audio.GetMusicVolume(), 50);

  Enter(kStateOptionsInGame);
  ASSERT_TRUE(Frame());
  Click("options.stepper7");
  ASSERT_TRUE(Frame());
  ASSERT_TRUE(Frame());
  Click("options.ok");
  ASSERT_TRUE(Frame());
  EXPECT_EQ(g_GameState, kStatePlay);
  // Overwrites the volume in memory, so the 55 read below can only come from the file that OK
  // wrote.
  g_Audio.SetMusicVolume(0);
  g_Options[g_LocalPlayer].Load();
  EXPECT_EQ(g_Audio.GetMusicVolume(), 55);

  // Without a file, cancel gives every default.
  RemoveDataFile("Korvanth.cfg");
  Enter(kStateOptionsFromMenu);
  // Changed after the screen was entered, like an edit made on it, so that cancel has something to
  // undo.
  g_Options[g_LocalPlayer].m_keyScrollSpeed = 9;
  ASSERT_TRUE(Frame());
  Press(platform::DIK_ESCAPE);
  ASSERT_TRUE(Frame());
  EXPECT_EQ(g_Options[g_LocalPlayer].m_keyScrollSpeed, 5);
  EXPECT_EQ(g_Audio.GetMusicVolume(), 100);
}

// The counters in g_Statistic are global and would carry over into the next test, so TearDown
// resets them for both sides.
class StatisticScreenTest : public FrontendTest {
 protected:
  void TearDown() override {
    for (CStatistic& s : g_Statistic) s.Reset();
  }
  // Rows of changed pixels upward from the base line at column x.
  int BarHeight(int x, int baseY) const {
    const platform::Surface* back = g_BackBuffer;
    const platform::Surface* picture = g_MenuStatistic.m_Picture;
    int h = 0;
    // A bar is whatever differs from the bare picture. Counting ends at the first row where the
    // two agree or at the top of the screen, so an empty bar gives 0.
    while (baseY - h >= 0 && back->Pixels()[(baseY - h) * back->PitchPixels() + x] !=
                                 picture->Pixels()[(baseY - h) * picture->PitchPixels() + x])
      ++h;
    return h;
  }
};

TEST_F(StatisticScreenTest, BarsScaleToTheTallestOfTheirGroup) {
  g_Statistic[0].m_Counters[kCounterUnitsProduced] = 70;
  g_Statistic[1].m_Counters[kCounterUnitsProduced] = 35;
  g_Statistic[0].m_Counters[kCounterUnitsLost] = 10;
  g_Statistic[1].m_Counters[kCounterUnitsLost] = 20;
  ASSERT_TRUE(g_MenuStatistic.Enter());
  // Sets the tick count past the count-up, so Draw shows the bars at full height.
  g_MenuStatistic.m_TickCounter = CMenuStatistic::kSkipped;
  g_MenuStatistic.Draw();
  const int base = 240 - 40;
  // The group's largest counter, 70, gets 140 pixels and the rest keep its scale: 35 gives 70, and
  // the losses of 10 and 20 give 20 and 40. Produced and lost units share one group, or the 20
  // losses would reach 140 themselves.
  EXPECT_EQ(BarHeight(320 + 76, base), 140);
  EXPECT_EQ(BarHeight(320 + 101, base), 70);
  EXPECT_EQ(BarHeight(320 + 221, base), 20);
  EXPECT_EQ(BarHeight(320 + 246, base), 40);
  EXPECT_EQ(BarHeight(320 - 250, base), 0);  // the buildings, all 0

  // Pair 2 grows only once pairs 0 and 1 have used their fill: S = 70 counts a third of the
  // ticks; M(0) = M(1) = 0 leaves 70 - 4 for pair 2 at tick 210.
  g_MenuStatistic.m_TickCounter = 210;
  g_MenuStatistic.Draw();
  // 66 of the 70 are counted by now, which makes 132 pixels.
  EXPECT_EQ(BarHeight(320 + 76, base), 66 * 140 / 70);
  EXPECT_EQ(BarHeight(320 + 101, base), 70);  // 35 is reached: shown whole
  // Pair 2 has 66 of the 70 it needs, so pair 3 has not begun.
  EXPECT_EQ(BarHeight(320 + 221, base), 0);   // nothing left for pair 3
  EXPECT_FALSE(g_MenuStatistic.m_Finished);
}

TEST_F(StatisticScreenTest, EmptyCountersChimeEightTimesAndAClickSkipsThenLeaves) {
  Enter(kStateStatistics, 28);
  NewSounds();
  ASSERT_TRUE(Frame());
  int ticks = 0;
  // The bound of 100 ticks ends the loop if the screen does not finish; the range check after it
  // then fails.
  while (!g_MenuStatistic.m_Finished && ticks < 100) {
    ASSERT_TRUE(Frame(1));
    ++ticks;
  }
  EXPECT_GE(g_MenuStatistic.m_TickCounter, 42);
  EXPECT_LE(g_MenuStatistic.m_TickCounter, 47);
  const std::vector<int> sounds = NewSounds();
  // With nothing to count the bars still take their turns, each with its chime, which is why the
  // end comes after more than 40 ticks and not at once.
  EXPECT_EQ(std::count(sounds.begin(), sounds.end(), 47), 8);
  Click(320, 240);
  ASSERT_TRUE(Frame());
  EXPECT_EQ(g_GameState, kStateMainMenu);

  // During the count-up the first click only shows every bar full.
  g_Statistic[0].m_Counters[0] = 500;
  Enter(kStateStatistics, 28);
  ASSERT_TRUE(Frame());
  // The counter of 500 keeps the count-up running long enough for this click to fall inside it.
  Click(320, 240);
  ASSERT_TRUE(Frame());
  EXPECT_EQ(g_GameState, kStateStatistics);
  EXPECT_TRUE(g_MenuStatistic.m_Finished);
  EXPECT_GE(g_MenuStatistic.m_TickCounter, CMenuStatistic::kSkipped);
}

TEST_F(StatisticScreenTest, LeavingAWonMissionMarksItPassedInTheProgressFile) {
  struct Case {
    int netGame, param, level;
    int expectState;
    uint8_t expectLevel;  // the level's stored state afterwards
  };
  // Parameter 29 is a won mission and 28 one that was not. A win outside a network game stores the
  // pass and returns to the briefing. The win of level 22 goes to the outro video instead and
  // leaves that level's stored state locked. In a network game even a win stores nothing and leads
  // to the main menu.
  const Case cases[] = {
      {0, 29, 1, kStateBriefingCampaign, CPassedLevels::kPassed},
      {0, 28, 2, kStateMainMenu, CPassedLevels::kOpen},
      {1, 29, 9, kStateMainMenu, CPassedLevels::kOpen},
      {0, 29, 22, kStateOutroVideo, CPassedLevels::kLocked},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    // Removed for each case, so that no case sees the progress of the one before.
    RemoveDataFile("savegame/player.cfg");
    g_NetGame = c.netGame;
    g_LevelNumber = c.level;
    SetStateParam(c.param);
    g_GameState = kStateStatistics;
    CMenuStatistic::Leave();
    EXPECT_EQ(g_GameState, c.expectState);
    // A new object, so the states come from the file and not from what Leave held in memory.
    CPassedLevels stored;
    stored.Load();
    EXPECT_EQ(stored.GetState(c.level), c.expectLevel);
  }
  g_NetGame = 0;
  // The next level of the opening order is open after a win.
  RemoveDataFile("savegame/player.cfg");
  g_LevelNumber = 1;
  SetStateParam(29);
  CMenuStatistic::Leave();
  CPassedLevels stored;
  stored.Load();
  int open = 0;
  // Level 1 is now passed and therefore not among the open ones.
  for (int l = 1; l <= 22; ++l) open += stored.GetState(l) == CPassedLevels::kOpen;
  EXPECT_EQ(open, 3);  // 2 and 9 still open, and one more
}

}  // namespace

namespace {

// Each point of the data folder's manifest hits its own button or territory, and only it.
TEST_F(FrontendTest, TheClickManifestHitsEveryButtonOfItsScreen) {
  ASSERT_TRUE(g_MenuMain.Enter());
  // Must follow the item numbers of the main menu, since the index is compared with what ItemAt
  // returns.
  static const char* const kMain[] = {"campaign", "load", "tutorial", "network", "options", "quit"};
  for (int i = 0; i < CMenuMain::kItems; ++i) {
    const mkdata::ClickPoint p = mkdata::FrontendClick(std::string("mainmenu.") + kMain[i]);
    EXPECT_EQ(CMenuMain::ItemAt(p.x, p.y), i) << kMain[i];
  }
  const mkdata::ClickPoint credits = mkdata::FrontendClick("mainmenu.credits");
  EXPECT_EQ(CMenuMain::ItemAt(credits.x, credits.y), CMenuMain::kCreditsItem);

  ASSERT_TRUE(g_MenuOptions.Enter());
  auto hits = [](CPanel2Button* buttons, int count, const std::string& prefix) {
    for (int i = 0; i < count; ++i) {
      const mkdata::ClickPoint p = mkdata::FrontendClick(prefix + std::to_string(i));
      // Tests each point against all buttons of the group, so overlapping buttons fail as well as
      // misplaced ones.
      for (int j = 0; j < count; ++j) EXPECT_EQ(buttons[j].HitTest(p.x, p.y), i == j) << p.name;
    }
  };
  hits(g_MenuOptions.m_Toggles, CMenuOptions::kToggles, "options.toggle");
  hits(g_MenuOptions.m_Steppers, CMenuOptions::kSteppers, "options.stepper");
  const mkdata::ClickPoint ok = mkdata::FrontendClick("options.ok");
  EXPECT_TRUE(g_MenuOptions.m_Ok.HitTest(ok.x, ok.y));
  EXPECT_FALSE(g_MenuOptions.m_Cancel.HitTest(ok.x, ok.y));

  g_MenuGame.Enter();
  static const char* const kEscape[] = {"resume", "load", "save", "options", "restart", "mainmenu"};
  for (int i = 0; i < CMenuGame::kItems; ++i) {
    const mkdata::ClickPoint p = mkdata::FrontendClick(std::string("escape.") + kEscape[i]);
    for (int j = 0; j < CMenuGame::kItems; ++j)
      EXPECT_EQ(g_MenuGame.m_Buttons[j].HitTest(p.x, p.y), i == j) << p.name;
  }
  const mkdata::ClickPoint yes = mkdata::FrontendClick("escape.yes");
  EXPECT_TRUE(g_MenuGame.m_Yes.HitTest(yes.x, yes.y));
  EXPECT_FALSE(g_MenuGame.m_Cancel.HitTest(yes.x, yes.y));
}

}  // namespace

namespace {

// The next-to-last line's shadow reaches y = -99 at 3780 ticks; in steps of 97 ticks it passes
// from -98 straight to -100, and the credits end there all the same.
TEST_F(FrontendTest, CreditsEndWhenTheNextToLastLinePassesTheTop) {
  Enter(kStateCredits);
  int frames = 0;
  // The limit of 200 frames is 19400 ticks, far past the end, so credits that do not stop fail the
  // test and do not hang it.
  while (g_GameState == kStateCredits && frames < 200) {
    ASSERT_TRUE(Frame(97));
    ++frames;
  }
  EXPECT_EQ(g_GameState, kStateMainMenu);
  // In steps of 97 the first count to reach 3780 is 39 * 97 = 3783. The upper bound shows that the
  // screen left in that very step.
  EXPECT_GE(game.Frame()->m_ScreenTickCounter, 3780);
  EXPECT_LT(game.Frame()->m_ScreenTickCounter, 3780 + 97);
  EXPECT_EQ(g_CreditsPicture, nullptr);  // released in the frame it left

  // A held button halts the scroll.
  Enter(kStateCredits);
  // The button goes down and is not let go in this test, so the 250 ticks below add nothing to the
  // counter.
  game.input.ButtonAt(game.FrameNumber(), 0, true);
  for (int i = 0; i < 5; ++i) ASSERT_TRUE(Frame(50));
  EXPECT_EQ(game.Frame()->m_ScreenTickCounter, 0);
  EXPECT_EQ(g_GameState, kStateCredits);
}

// Screens whose files are missing run on with what loaded, drawing nothing in their place.
TEST_F(FrontendTest, ScreensRunWithoutTheFilesThatFailedToLoad) {
  // The files go before the screens are entered, because that is when they are loaded.
  for (const char* file :
       {"data/sprites2/menu/lands_blue.tsp", "data/sprites2/menu/briefing.tsp",
        "data/sprites2/menu/lands_points.tsp", "data/pictures/briefing.srf", "data/levels/mA.sgv",
        "data/levels/mB.sgv", "data/sprites2/menu/creditsB.tsp"})
    RemoveDataFile(file);
  Enter(kStateBriefingCampaign);
  // This first Escape does not leave the briefing; the state is still the same after the territory
  // click and 300 more ticks.
  Press(platform::DIK_ESCAPE);
  ASSERT_TRUE(Frame());
  Click("briefing.territory1");
  for (int i = 0; i < 5; ++i) ASSERT_TRUE(Frame(60));
  EXPECT_EQ(g_GameState, kStateBriefingCampaign);
  Press(platform::DIK_ESCAPE);
  ASSERT_TRUE(Frame());
  ASSERT_TRUE(Frame());
  Enter(kStateCredits);
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(Frame(30));
  EXPECT_EQ(g_GameState, kStateCredits);
  EXPECT_FALSE(Boxes().empty());  // the missing files were reported
}

}  // namespace
