// A side panel of player 0 on a 640 x 480 screen over an empty 64 x 64 world, with the
// headless system and sound device, and helpers that place buildings and test frames.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "app/game_clock.h"
#include "app/game_state.h"
#include "app/globals.h"
#include "battlefield/buildings/building.h"
#include "battlefield/map/play_map.h"
#include "battlefield/registry/registry.h"
#include "battlefield/world.h"
#include "display/display.h"
#include "display/sprite_sets.h"
#include "ingame/info_box.h"
#include "ingame/panel.h"
#include "mkdata/data_folder.h"
#include "mkdata/info_pictures.h"
#include "mkdata/sprite_writer.h"
#include "saves/options.h"
#include "sound/sound_fixture.h"
#include "support/played_sounds.h"

namespace paneltest {

class PanelTest : public soundtest::SoundFixture {
 protected:
  void SetUp() override {
    SoundFixture::SetUp();
    ClearRegistry();
    g_MapWidth = g_MapHeight = 64;
    g_PixelFormat = kPixelFormat565;
    g_ViewWidth = g_ScreenWidth;
    g_StepsThisFrame = 1;
    g_LocalPlayer = 0;
    g_NetGame = 0;
    g_TutorialStep = -1;
    for (int side = 0; side < kMaxSides; ++side) g_Credits[side] = g_Research[side] = 0;
    g_Options[0].m_minimap = 1;
    for (uint8_t& enabled : panel.m_SupportEnabled) enabled = 1;
    panel.Reset(0);
    WriteInfoPictures();
  }
  void TearDown() override {
    EXPECT_TRUE(BoxTexts().empty()) << BoxTexts().front();
    ClearRegistry();
    g_Map.DeleteObjects();
    for (auto& [table, index] : installed_) table[index] = nullptr;
    ReleaseInfoBoxPictures();
    SoundFixture::TearDown();
  }

  // A building of the side at the tile with the given slot kinds (upgrades allowed 1 each,
  // price 500), unlocked up to `level`, selected by player 0 when `selected`.
  CBuilding* Place(int kind, std::initializer_list<int> slotKinds, int level, int side = 0,
                   bool selected = true, int tileX = 2, int tileY = 2) {
    CBuilding* b = CreateBuilding(tileX, tileY, side, kind, true, 0);
    EXPECT_NE(b, nullptr);
    if (!b) return nullptr;
    int i = 0;
    for (int slotKind : slotKinds) {
      CBuildSlot& slot = b->m_Slots[i++];
      slot.m_Kind = slotKind;
      slot.m_Cost = 2000;
      slot.m_UpgradePrice = 500;
      slot.m_UpgradesAllowed = 1;
    }
    b->m_Level = level;
    b->m_Selected[0] = selected ? 1 : 0;
    return b;
  }
  // Puts a solid frame (w x h, hot spot at its top-left) of one colour into a sprite set.
  const SpriteFrame* Install(const char* set, int index, uint16_t colour, int w = 2, int h = 2,
                             int hotX = 0, int hotY = 0) {
    SpriteFrame** table = SpriteSet(set);
    EXPECT_NE(table, nullptr) << set;
    frames_.push_back(mkdata::SpriteFrameBytes(mkdata::SolidFrame(w, h, hotX, hotY, colour)));
    table[index] = reinterpret_cast<SpriteFrame*>(frames_.back().data());
    installed_.emplace_back(table, index);
    return table[index];
  }
  void WriteInfoPictures() {
    mkdata::DataFolder folder{dir.path(), {}};
    std::string error;
    ASSERT_TRUE(mkdata::WriteInfoPicturesStage(folder, &error)) << error;
  }
  void StartSound() {
    WriteAllSounds();
    ASSERT_TRUE(g_Audio.Init(1));
  }
  std::vector<int> Played() const { return harness::PlayedSlots(device); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) panel.Update();
  }

  CPanel2& panel = g_Panels[0];

 private:
  std::deque<mkdata::Bytes> frames_;
  std::vector<std::pair<SpriteFrame**, int>> installed_;
};

}  // namespace paneltest
