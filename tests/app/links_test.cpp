// The links of lower subsystems to the ones above them, each installed by its owner before
// start-up, shown in a started game.
#include <gtest/gtest.h>

#include <vector>

#include "app/game_clock.h"
#include "app/game_state.h"
#include "app/globals.h"
#include "battlefield/map/play_map.h"
#include "battlefield/registry/registry.h"
#include "battlefield/units/unit.h"
#include "display/display.h"
#include "ingame/control.h"
#include "platform/input/dik.h"
#include "saves/options.h"
#include "sound/audio.h"
#include "support/game_harness.h"
#include "support/played_sounds.h"

namespace {

// Runs the loading screen, so that the next frame presents.
void StartAndLoad(harness::GameHarness& game) {
  ASSERT_TRUE(game.Start());
  ASSERT_TRUE(game.RunFrame());
  ASSERT_EQ(g_GameState, kStateCopyright);
}

TEST(LinksTest, AHeldF9IsLetGoByTheNextPresent) {
  harness::GameHarness game;
  StartAndLoad(game);
  // State 0 reads no input, so only the present touches the keys.
  SetGameState(kStateNone);
  uint8_t* keys = g_Controls[g_LocalPlayer].m_Keys;
  keys[platform::DIK_F9] = kKeyHeld;
  keys[platform::DIK_F8] = kKeyHeld;
  ASSERT_TRUE(game.RunFrame());
  EXPECT_EQ(keys[platform::DIK_F9], kKeyUp);
  EXPECT_EQ(keys[platform::DIK_F8], kKeyHeld);  // only F9 is let go
  keys[platform::DIK_F9] = kKeyPressed;         // a fresh press lasts until it ages
  ASSERT_TRUE(game.RunFrame());
  EXPECT_EQ(keys[platform::DIK_F9], kKeyPressed);
}

// The option comes from the player's options file, read at start-up.
TEST(LinksTest, TheScreenShakeFollowsTheOptionsFile) {
  for (const uint8_t shake : {1, 0}) {
    SCOPED_TRACE(shake);
    harness::GameHarness game;
    g_Options[g_LocalPlayer].SetDefaults();
    g_Options[g_LocalPlayer].m_screenShake = shake;
    g_Options[g_LocalPlayer].Save();
    g_Options[g_LocalPlayer].m_screenShake = 1 - shake;
    StartAndLoad(game);
    ASSERT_EQ(g_Options[g_LocalPlayer].m_screenShake, shake);

    g_Map.m_Width = g_Map.m_Height = 128;
    g_Map.UpdateScrollLimits();
    g_Map.SetView(1000, 1000, 0);
    g_Map.StartShake(60, 1320, 1240);
    g_StepsThisFrame = 1;
    g_Map.UpdateShake(0);
    EXPECT_EQ(g_ViewX != 1000 || g_ViewY != 1000, shake == 1);
    EXPECT_EQ(g_Map.m_ShakesLeft[0], shake ? 29 : 0);
    g_StepsThisFrame = 0;
    game.Close();
  }
}

TEST(LinksTest, SelectingAUnitPlaysItsSound) {
  harness::GameHarness game;
  StartAndLoad(game);
  ASSERT_TRUE(g_Audio.IsReady());
  g_Map.m_Width = g_Map.m_Height = 128;
  g_MapWidth = g_MapHeight = 128;
  CUnit* advancer = CreateUnit(2, 2, 0, kKindAdvancer, 0);
  CUnit* tank = CreateUnit(3, 2, 0, kKindLightPanzer, 0);
  ASSERT_NE(advancer, nullptr);
  ASSERT_NE(tank, nullptr);
  game.sound.duplicated.clear();
  SelectOnlyUnit(advancer->m_Id, 0);
  SelectOnlyUnit(tank->m_Id, 0);
  EXPECT_EQ(harness::PlayedSlots(game.sound),
            (std::vector<int>{kSfxSelectAdvancer, kSfxSelectUnit}));
  for (int i = 0; i < 2; ++i) {
    uint32_t status = 0;
    ASSERT_NE(g_Audio.EffectChannel(i), nullptr);
    ASSERT_EQ(g_Audio.EffectChannel(i)->GetStatus(&status), platform::DS_OK);
    EXPECT_TRUE(status & platform::DSBSTATUS_PLAYING);
  }
  ClearRegistry();
}

}  // namespace
