// A started game on the synthetic data, past the loading screen, with helpers that play a
// player's input at the front-end screens.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/game_state.h"
#include "app/globals.h"
#include "ingame/control.h"
#include "mkdata/frontend_data.h"
#include "platform/input/dik.h"
#include "support/game_harness.h"
#include "support/played_sounds.h"

namespace frontendtest {

class FrontendTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(game.Start());
    ASSERT_TRUE(game.RunFrame());  // the loading screen
    ASSERT_EQ(g_GameState, kStateCopyright);
    played_ = 0;
  }

  void Enter(int state, int param = 0) {
    SetStateParam(param);
    SetGameState(state);
  }
  // Puts the cursor at (x, y) for the next frame.
  void MoveTo(int x, int y) {
    g_Controls[g_LocalPlayer].m_CursorX = x;
    g_Controls[g_LocalPlayer].m_CursorY = y;
  }
  // A click at the point: the button goes down and up before the next frame reads the mouse,
  // which sees it down once.
  void Click(int x, int y, int button = 0) {
    MoveTo(x, y);
    game.input.ButtonAt(game.FrameNumber(), button, true);
    game.input.ButtonAt(game.FrameNumber(), button, false);
  }
  void Click(const std::string& point) {
    const mkdata::ClickPoint p = mkdata::FrontendClick(point);
    Click(p.x, p.y);
  }
  // A key pressed in the next frame and let go in the one after.
  void Press(uint8_t key) {
    game.input.KeyAt(game.FrameNumber(), key, true);
    game.input.KeyAt(game.FrameNumber() + 1, key, false);
  }
  bool Frame(int ticks = 1) { return game.RunFrame(ticks); }
  // Runs frames until the state is `state` or `limit` frames have run; true when reached.
  bool RunUntil(int state, int limit, int ticks = 1) {
    for (int i = 0; i < limit && g_GameState != state; ++i)
      if (!Frame(ticks)) return g_GameState == state;
    return g_GameState == state;
  }
  // The sample slots started since the last call.
  std::vector<int> NewSounds() {
    const std::vector<int> all = harness::PlayedSlots(game.sound);
    std::vector<int> fresh(all.begin() + static_cast<std::ptrdiff_t>(played_), all.end());
    played_ = all.size();
    return fresh;
  }
  void RemoveDataFile(const std::string& relative) {
    std::filesystem::remove(std::filesystem::path(game.dir.path()) / relative);
  }
  std::vector<std::string> Boxes() const {
    std::vector<std::string> out;
    for (const auto& b : game.sys.boxes) out.push_back(b.text);
    return out;
  }

  harness::GameHarness game;

 private:
  size_t played_ = 0;
};

}  // namespace frontendtest
