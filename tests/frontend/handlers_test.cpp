// The state handlers walked through a started game: each case enters a state, plays input over
// some frames and checks the state (and parameter) that follows.
#include <climits>
#include <functional>

#include "battlefield/map/play_map.h"
#include "frontend/frontend_fixture.h"
#include "saves/passed_levels.h"

namespace {

using frontendtest::FrontendTest;

// Marks an expected parameter that isn't checked. INT_MIN keeps 0 and the other ordinary
// parameters free to be expected.
constexpr int kAny = INT_MIN;

// One input followed by the frames that let the game react to it. The defaults make a plain wait
// of one frame with one tick.
struct Step {
  enum Kind { kWait, kKey, kClick, kRightClick } kind = kWait;
  uint8_t key = 0;
  const char* point = nullptr;  // a manifest point; null: the screen centre
  int frames = 1;
  // Ticks for each frame, not for the whole step: Wait(2, 120) passes 240 ticks in two frames.
  int ticks = 1;
};

Step Wait(int frames, int ticks = 1) {
  return Step{Step::kWait, 0, nullptr, frames, ticks};
}
// The key goes down in the step's first frame and up in the one after. With a single frame, the
// release therefore arrives in the first frame of the next step.
Step Key(uint8_t key, int frames = 1) {
  return Step{Step::kKey, key, nullptr, frames, 1};
}
// Ask for two frames when the next step needs the screen this click opens: "escape.restart" gets a
// second frame before "escape.yes" is clicked.
Step ClickAt(const char* point, int frames = 1) {
  return Step{Step::kClick, 0, point, frames, 1};
}
Step ClickCentre(int frames = 1) {
  return Step{Step::kClick, 0, nullptr, frames, 1};
}
// Takes no point, because Play sends right clicks to the screen centre.
Step RightClick(int frames = 1) {
  return Step{Step::kRightClick, 0, nullptr, frames, 1};
}

// Filled in by position, so the field order is part of the table's format. The optional file
// stands last so that most rows can leave it out.
struct WalkCase {
  const char* name;
  // The state and parameter are the ones entered; the level goes into g_LevelNumber. They vary
  // separately: the mission complete rows use level 3 for a campaign mission and level 0 for the
  // tutorial, with the same state and parameter.
  int state, param, level;
  std::vector<Step> steps;
  // The mission end rows expect 29 after a win and 28 after a loss, and the statistics rows pass
  // the same values in: 29 leads on to the campaign briefing, 28 to the main menu.
  int expectState, expectParam;
  // Removed from the data folder before the state is entered.
  const char* missingFile = nullptr;
};

class HandlerWalkTest : public FrontendTest {
 protected:
  // The input is queued for the coming frame before any frame runs; queued afterwards, it would be
  // seen only by the next step.
  void Play(const Step& s) {
    switch (s.kind) {
      case Step::kKey:
        Press(s.key);
        break;
      case Step::kClick:
        if (s.point)
          Click(s.point);
        else
          Click(320, 240);
        break;
      case Step::kRightClick:
        Click(320, 240, 1);
        break;
      default:
        break;
    }
    // A failed ASSERT leaves Play only, not the test, so the caller has to look for the failure
    // itself.
    for (int i = 0; i < s.frames; ++i) ASSERT_TRUE(Frame(s.ticks));
  }
};

TEST_F(HandlerWalkTest, EveryStateLeadsToItsNextState) {
  using platform::DIK_ESCAPE;
  // One started game plays the whole table, so order matters. A removed picture stays removed,
  // which is why the rows without a picture come after the rows that show the same screen.
  // Progress carries over as well: the locked territory is tried before any row wins a mission.
  // The early-click rows pair with longer waits: after 100 ticks a click on the mission complete
  // screen does nothing, after 240 a key moves on.
  const WalkCase cases[] = {
      {"logos run into the intro", kStateCopyright, 0, 1, {Wait(20, 60)}, kStateIntroVideo, kAny},
      {"the intro ends in the main menu", kStateIntroVideo, 0, 1, {Wait(12)}, kStateMainMenu, kAny},
      {"Escape skips the intro", kStateIntroVideo, 0, 1, {Key(DIK_ESCAPE)}, kStateMainMenu, kAny},
      {"a click skips the closing video",
       kStateOutroVideo,
       0,
       1,
       {ClickCentre()},
       kStateMainMenu,
       kAny},
      {"main menu: campaign",
       kStateMainMenu,
       0,
       1,
       {ClickAt("mainmenu.campaign")},
       kStateBriefingCampaign,
       kAny},
      {"main menu: load",
       kStateMainMenu,
       0,
       1,
       {ClickAt("mainmenu.load")},
       kStateLoadFromMenu,
       kAny},
      {"main menu: tutorial",
       kStateMainMenu,
       0,
       1,
       {ClickAt("mainmenu.tutorial")},
       kStatePlay,
       kAny},
      {"main menu: network",
       kStateMainMenu,
       0,
       1,
       {ClickAt("mainmenu.network")},
       kStateNetworkMenu,
       kAny},
      {"main menu: options",
       kStateMainMenu,
       0,
       1,
       {ClickAt("mainmenu.options")},
       kStateOptionsFromMenu,
       kAny},
      {"main menu: credits",
       kStateMainMenu,
       0,
       1,
       {ClickAt("mainmenu.credits")},
       kStateCredits,
       kAny},
      {"main menu: a click on nothing",
       kStateMainMenu,
       0,
       1,
       {ClickAt("options.toggle0", 2)},
       kStateMainMenu,
       kAny},
      {"campaign: intro skipped, territory 1, start",
       kStateBriefingCampaign,
       0,
       1,
       {Key(DIK_ESCAPE), ClickAt("briefing.territory1"), Wait(3, 60), ClickAt("briefing.start")},
       kStateMissionVideo,
       1},
      {"campaign: a locked territory does not open",
       kStateBriefingCampaign,
       0,
       1,
       {Key(DIK_ESCAPE), ClickAt("briefing.territory5"), Wait(3, 60), ClickAt("briefing.start"),
        Key(DIK_ESCAPE)},
       kStateMainMenu,
       kAny},
      {"campaign: back from the briefing, then Escape",
       kStateBriefingCampaign,
       0,
       1,
       {Key(DIK_ESCAPE), ClickAt("briefing.territory2"), Wait(3, 60), ClickAt("briefing.back"),
        Wait(1), Key(DIK_ESCAPE)},
       kStateMainMenu,
       kAny},
      {"restart: start replays the level's video",
       kStateBriefingRestart,
       9,
       9,
       {Wait(3, 60), ClickAt("briefing.start")},
       kStateMissionVideo,
       9},
      {"briefing from the game: F2 returns",
       kStateBriefingFromGame,
       4,
       4,
       {Wait(1), Key(platform::DIK_F2)},
       kStatePlay,
       kAny},
      {"mission video, then play", kStateMissionVideo, 1, 1, {Wait(12)}, kStatePlay, kAny},
      {"no video for mission 0", kStateMissionVideo, 0, 0, {Wait(1)}, kStatePlay, kAny},
      {"mission complete: early clicks do nothing",
       kStateMissionComplete,
       0,
       3,
       {Wait(1, 100), ClickCentre(), Key(platform::DIK_A)},
       kStateMissionComplete,
       kAny},
      {"mission complete, then statistics",
       kStateMissionComplete,
       0,
       3,
       {Wait(2, 120), Key(platform::DIK_A)},
       kStateStatistics,
       29},
      {"mission failed, then statistics",
       kStateMissionFailed,
       0,
       3,
       {Wait(2, 120), RightClick()},
       kStateStatistics,
       28},
      {"the tutorial ends without statistics",
       kStateMissionComplete,
       0,
       0,
       {Wait(2, 120), ClickCentre()},
       kStateMainMenu,
       29},
      {"statistics of a lost mission",
       kStateStatistics,
       28,
       3,
       {ClickCentre(2), ClickCentre()},
       kStateMainMenu,
       kAny},
      {"statistics of a won mission",
       kStateStatistics,
       29,
       1,
       {ClickCentre(2), ClickCentre()},
       kStateBriefingCampaign,
       kAny},
      {"statistics without their picture still pass the level",
       kStateStatistics,
       29,
       1,
       {Wait(1)},
       kStateBriefingCampaign,
       kAny,
       "data/pictures/statistic.srf"},
      {"network game over",
       kStateNetGameOver,
       0,
       1,
       {ClickCentre(), Wait(1, 120), ClickCentre()},
       kStateMainMenu,
       kAny},
      {"network game over: early clicks do nothing",
       kStateNetGameOver,
       1,
       1,
       {Wait(1, 60), ClickCentre()},
       kStateNetGameOver,
       kAny},
      {"pause: P resumes", kStatePause, 0, 1, {Wait(1), Key(platform::DIK_P)}, kStatePlay, kAny},
      {"pause: other keys do nothing",
       kStatePause,
       0,
       1,
       {Key(platform::DIK_O, 2)},
       kStatePause,
       kAny},
      {"wait for the host", kStateWaitForHost, 0, 1, {Wait(3)}, kStateWaitForHost, kAny},
      {"escape menu: Escape resumes",
       kStateEscapeMenu,
       0,
       1,
       {Wait(1), Key(DIK_ESCAPE)},
       kStatePlay,
       kAny},
      {"escape menu: resume", kStateEscapeMenu, 0, 1, {ClickAt("escape.resume")}, kStatePlay, kAny},
      {"escape menu: load",
       kStateEscapeMenu,
       0,
       1,
       {ClickAt("escape.load")},
       kStateLoadInGame,
       kAny},
      {"escape menu: save",
       kStateEscapeMenu,
       0,
       1,
       {ClickAt("escape.save")},
       kStateSaveInGame,
       kAny},
      {"escape menu: options",
       kStateEscapeMenu,
       0,
       1,
       {ClickAt("escape.options")},
       kStateOptionsInGame,
       kAny},
      {"escape menu: restart needs a yes",
       kStateEscapeMenu,
       0,
       4,
       {ClickAt("escape.restart", 2), ClickAt("escape.yes")},
       kStateBriefingRestart,
       4},
      {"escape menu: cancel keeps the game",
       kStateEscapeMenu,
       0,
       4,
       {ClickAt("escape.mainmenu", 2), ClickAt("escape.cancel", 2)},
       kStateEscapeMenu,
       kAny},
      {"escape menu: main menu after a yes",
       kStateEscapeMenu,
       0,
       4,
       {ClickAt("escape.mainmenu", 2), ClickAt("escape.yes")},
       kStateMainMenu,
       kAny},
      {"options from the menu: Escape",
       kStateOptionsFromMenu,
       0,
       1,
       {Wait(1), Key(DIK_ESCAPE)},
       kStateMainMenu,
       kAny},
      {"options from the game: OK",
       kStateOptionsInGame,
       0,
       1,
       {ClickAt("options.ok")},
       kStatePlay,
       kAny},
      {"credits: Escape", kStateCredits, 0, 1, {Wait(1), Key(DIK_ESCAPE)}, kStateMainMenu, kAny},
      {"credits run to their end", kStateCredits, 0, 1, {Wait(40, 200)}, kStateMainMenu, kAny},
      {"credits without their picture",
       kStateCredits,
       0,
       1,
       {Wait(1)},
       kStateMainMenu,
       kAny,
       "data/pictures/credits.srf"},
      {"state 0 does nothing", kStateNone, 0, 1, {Wait(3)}, kStateNone, kAny},
  };
  for (const WalkCase& c : cases) {
    // All rows fail at the same few checks below, so the name is what tells them apart in the
    // output.
    SCOPED_TRACE(c.name);
    // The file has to be gone before Enter, so that the screen already misses it when it first
    // asks for its picture.
    if (c.missingFile) RemoveDataFile(c.missingFile);
    // Set before the state is entered, since the result can depend on it: restarting from the
    // escape menu at level 4 expects parameter 4.
    g_LevelNumber = c.level;
    // The buttons of the case before are let go.
    g_Controls[g_LocalPlayer].m_LeftDown = g_Controls[g_LocalPlayer].m_RightDown = 0;
    Enter(c.state, c.param);
    for (const Step& s : c.steps) {
      Play(s);
      // Catches a frame that failed inside Play. The game is shared, so the remaining rows would
      // run on one that has stopped, and the whole test ends here.
      if (HasFatalFailure()) return;
    }
    // An EXPECT, so a wrong state is reported and the table goes on; the next row enters its own
    // state whatever this one reached.
    EXPECT_EQ(g_GameState, c.expectState);
    if (c.expectParam != kAny) {
      EXPECT_EQ(g_StateParam, c.expectParam);
    }
    // A missing picture is reported; the screen then falls back.
    EXPECT_EQ(Boxes().size(), c.missingFile ? 1u : 0u);
    // The count above is per row, so a box reported for a missing picture must not reach the next
    // row, which expects none.
    game.sys.boxes.clear();
  }
}

}  // namespace
