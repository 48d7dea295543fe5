#include <gtest/gtest.h>

#include <set>

#include "app/game_app.h"
#include "app/game_clock.h"
#include "app/game_state.h"
#include "app/globals.h"
#include "display/display.h"
#include "display/input/mouse_thread.h"
#include "saves/options.h"
#include "sound/audio.h"
#include "support/game_harness.h"

namespace {

TEST(SetGameStateTest, TutorialSurvivesOnlyPlayAndItsInGameScreens) {
  struct Case {
    int state;
    int expectState;
    bool keepsTutorial;
  };
  const Case cases[] = {
      {7, 7, true},    {12, 12, true},  {13, 13, true}, {14, 14, true},  {20, 20, true},
      {15, 15, false}, {28, 28, false}, {9, 9, false},  {17, 17, false}, {19, 19, false},
  };
  for (const Case& c : cases) {
    g_TutorialStep = 4;
    g_StateChanged = 0;
    SetGameState(c.state);
    EXPECT_EQ(g_GameState, c.expectState);
    EXPECT_EQ(g_StateChanged, 1);
    EXPECT_EQ(g_TutorialStep, c.keepsTutorial ? 4 : -1) << c.state;
  }
  SetGameState(kStateTutorialStart);
  EXPECT_EQ(g_GameState, kStatePlay);
  EXPECT_EQ(g_TutorialStep, 0);
}

class FrameTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(game.Start()); }
  harness::GameHarness game;
};

TEST_F(FrameTest, StartUpEntersTheLoadingState) {
  EXPECT_EQ(g_GameState, kStateLoading);
  EXPECT_EQ(g_TutorialStep, -1);
  ASSERT_EQ(game.sys.windows.size(), 1u);
  EXPECT_EQ(game.sys.windows[0].title, "Korvanth");
  EXPECT_EQ(game.sys.windows[0].width, 640);
  EXPECT_EQ(game.sys.windows[0].height, 480);
  EXPECT_EQ(game.sys.windows[0].style, 0x800B0000u);
  EXPECT_TRUE(game.sys.boxes.empty());
}

TEST_F(FrameTest, VideoAndLoadingStatesProduceNoTicksAndDropTheirTime) {
  for (int state : {int{kStateLoading}, int{kStateIntroVideo}, int{kStateOutroVideo},
                    int{kStateMissionVideo}}) {
    // Mission 1 has a clip to show; a mission without one would start at once, and the level
    // start's clock reset leaves one tick due.
    SetStateParam(1);
    SetGameState(state);
    ResetGameClock();
    g_StepsThisFrame = 0;
    ASSERT_TRUE(game.RunFrame(5));
    EXPECT_EQ(g_GameTime.seconds, 0) << state;
    EXPECT_EQ(g_GameTime.tick, 0) << state;
    EXPECT_EQ(g_StepsThisFrame, 0) << state;
  }
  // The time of the video frames is not caught up by the next presented frame.
  SetGameState(kStateMainMenu);
  game.sys.AdvanceMs(0);
  ASSERT_TRUE(game.RunFrame(0));
  EXPECT_EQ(g_StepsThisFrame, 0);
}

TEST_F(FrameTest, OtherStatesAdvanceTheClockByTheDueTicks) {
  for (int state :
       {int{kStatePlay}, int{kStateMainMenu}, int{kStateEscapeMenu}, int{kStateNetGameOver}, 29}) {
    SetGameState(state);
    ResetGameClock();
    ASSERT_TRUE(game.RunFrame(3));
    EXPECT_EQ(g_StepsThisFrame, 3) << state;
    EXPECT_EQ(g_GameTime.tick, 3) << state;
  }
}

// Play, the mission ends, the escape menu, the pause and the wait for the host take the
// player's screen size; every other screen keeps the size it set itself.
TEST_F(FrameTest, PlayingStatesSwitchToTheOptionsScreenSize) {
  g_Options[g_LocalPlayer].m_screenWidth = 800;
  g_Options[g_LocalPlayer].m_screenHeight = 600;
  const std::set<int> playing = {7, 9, 10, 15, 16, 20};
  for (int state = 0; state <= 30; ++state) {
    if (state == kStateLoading) continue;  // it reloads every sprite set and presents nothing
    ASSERT_TRUE(game.Frame()->SetDisplayMode(640, 480));
    g_GameState = state;
    game.RunFrame(1);
    EXPECT_EQ(g_ScreenWidth, playing.count(state) ? 800 : 640) << state;
    EXPECT_EQ(g_ScreenHeight, playing.count(state) ? 600 : 480) << state;
  }
}

// The frame lets the sound manager notice a track that has ended: the rotation starts the
// next one.
TEST_F(FrameTest, TheFrameRunsTheMusicRotation) {
  ASSERT_TRUE(game.RunFrame());  // loading
  g_Audio.PlayMusic("level08.wav");
  ASSERT_TRUE(g_Audio.MusicPlayer().IsPlaying());
  for (int i = 0; i < 40 && g_Audio.MusicPlayer().IsPlaying(); ++i) game.sound.Render(4410);
  ASSERT_FALSE(g_Audio.MusicPlayer().IsPlaying());
  ASSERT_TRUE(game.RunFrame());
  EXPECT_TRUE(g_Audio.MusicPlayer().IsPlaying());
  EXPECT_EQ(g_Audio.CurrentTrack(), "level08.wav");  // the first track comes again
}

TEST_F(FrameTest, HarnessFramesCarryExactlyTheAskedTicks) {
  SetGameState(kStatePlay);
  for (int ticks : {0, 1, 2, 7, 60, 61, 0, 3}) {
    for (int frame = 0; frame < 4; ++frame) {
      ASSERT_TRUE(game.RunFrame(ticks));
      EXPECT_EQ(g_StepsThisFrame, ticks) << ticks << " in frame " << frame;
    }
  }
}

TEST_F(FrameTest, ReturningToSinglePlayRestartsTheClockWithOneTick) {
  SetGameState(kStatePlay);
  game.RunFrames(10, 7);
  game.sys.PostMessage({game.Frame()->m_hWnd, platform::WM_ACTIVATEAPP, 0, 0});
  EXPECT_FALSE(game.RunFrame(1));  // inactive: no frame runs
  EXPECT_FALSE(g_theApp.IsRunning());
  game.sys.AdvanceMs(5000);
  game.sys.PostMessage({game.Frame()->m_hWnd, platform::WM_ACTIVATEAPP, 1, 0});
  ASSERT_TRUE(game.PumpMessages());
  EXPECT_TRUE(g_theApp.IsRunning());
  EXPECT_EQ(g_GameTime.seconds, 0);
  EXPECT_EQ(g_GameTime.tick, 0);
  EXPECT_EQ(g_StepsThisFrame, 1);
  EXPECT_EQ(g_StepTicks[0], 0);
  ASSERT_TRUE(game.RunFrame(1));
  EXPECT_EQ(g_StepsThisFrame, 1);  // the five seconds away were not caught up
}

TEST_F(FrameTest, ReturningToANetworkGameCatchesUpTheAbsence) {
  SetGameState(kStatePlay);
  g_NetGame = 1;
  game.RunFrames(3, 1);
  game.sys.PostMessage({game.Frame()->m_hWnd, platform::WM_ACTIVATEAPP, 0, 0});
  ASSERT_TRUE(game.PumpMessages());
  game.sys.AdvanceMs(2000);
  game.sys.PostMessage({game.Frame()->m_hWnd, platform::WM_ACTIVATEAPP, 1, 0});
  ASSERT_TRUE(game.PumpMessages());
  const CGameTime before = g_GameTime;
  ASSERT_TRUE(game.RunFrame(0));
  EXPECT_GE(g_StepsThisFrame, 120);
  EXPECT_EQ(g_GameTime.seconds, before.seconds + 2);
  g_NetGame = 0;
}

TEST_F(FrameTest, SystemCommandsOtherThanTheWindowOnesAreSwallowed) {
  const uint32_t hwnd = game.Frame()->m_hWnd;
  for (uint32_t cmd : {platform::SC_SCREENSAVE, platform::SC_KEYMENU, platform::SC_MONITORPOWER,
                       platform::SC_MOVE, platform::SC_MINIMIZE + 1}) {
    game.sys.PostMessage({hwnd, platform::WM_SYSCOMMAND, cmd, 0});
    ASSERT_TRUE(game.PumpMessages());
    EXPECT_EQ(game.sys.windows[0].shown, platform::SW_SHOWNORMAL) << cmd;
  }
  game.sys.PostMessage({hwnd, platform::WM_SYSCOMMAND, platform::SC_MINIMIZE, 0});
  ASSERT_TRUE(game.PumpMessages());
  EXPECT_EQ(game.sys.windows[0].shown, platform::SW_MINIMIZE);
}

TEST_F(FrameTest, AScheduledCloseEndsTheLoopBeforeItsFrame) {
  game.PostAt(2, {game.Frame()->m_hWnd, platform::WM_CLOSE, 0, 0});
  EXPECT_EQ(game.RunFrames(5, 1), 2);
  EXPECT_EQ(g_theApp.m_pMainWnd, nullptr);
  EXPECT_EQ(g_MouseThread, nullptr);  // the window's destruction shut the frame down
}

TEST_F(FrameTest, QuitGameClosesTheWindowAndEndsTheLoop) {
  EXPECT_TRUE(QuitGame());
  EXPECT_FALSE(game.PumpMessages());  // WM_CLOSE destroys the window, which posts the quit
  EXPECT_EQ(g_theApp.m_pMainWnd, nullptr);
  EXPECT_TRUE(game.sys.windows[0].destroyed);
  EXPECT_FALSE(QuitGame());  // without a window only a quit message is posted
  EXPECT_EQ(game.sys.quitCode, 0);
  EXPECT_FALSE(SaveGame("x", 1));
  EXPECT_FALSE(LoadGame(1));
}

}  // namespace
