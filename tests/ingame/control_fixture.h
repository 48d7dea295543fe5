// The player's control over a 64 x 64 world on a 640 x 480 screen: the side panels of both
// players (nothing of them lies in the world part of the screen the tests click on), units
// and buildings made through the registry, and frames of input through the input packages.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <utility>
#include <vector>

#include "app/game_clock.h"
#include "app/globals.h"
#include "app/numeric.h"
#include "battlefield/effects/effect_lists.h"
#include "battlefield/map/map_grids.h"
#include "battlefield/units/unit.h"
#include "display/input/input_package.h"
#include "ingame/control.h"
#include "ingame/messages.h"
#include "ingame/panel_fixture.h"
#include "net/order_records.h"

namespace controltest {

using Key = std::pair<uint8_t, int>;  // key code, 1 pressed or 3 released
inline Key Press(uint8_t code) {
  return {code, 1};
}
inline Key Release(uint8_t code) {
  return {code, 3};
}

class ControlTest : public paneltest::PanelTest {
 protected:
  void SetUp() override {
    PanelTest::SetUp();
    InitHoverOffsets();
    BuildSquaresTable();
    BuildCircleTables();
    BuildSpeedStepTable();
    g_Map.m_Width = g_Map.m_Height = 64;
    g_Map.UpdateScrollLimits();
    g_LevelNumber = 1;
    random_.resize(1000);
    for (size_t i = 0; i < random_.size(); ++i) random_[i] = static_cast<uint16_t>(i * 37 + 11);
    g_SharedRandomTable = random_.data();
    g_SharedRandomCount = static_cast<int>(random_.size());
    g_GameTime = g_PrevGameTime = CGameTime{};
    g_StepTicks[0] = 0;
    for (int p = 0; p < 3; ++p) {
      g_Controls[p].m_Player = p;
      g_Controls[p].Reset();
    }
  }
  void TearDown() override {
    ClearOrderQueues();
    for (CArray<AnimSprite*>* list :
         {&g_AnimSpritesA, &g_AnimSpritesB, &g_AnimSpritesC, &g_AnimSpritesD}) {
      for (AnimSprite* a : *list) delete a;
      list->RemoveAll();
    }
    g_SharedRandomTable = nullptr;
    g_SharedRandomCount = 0;
    PanelTest::TearDown();
  }

  // Plays the joining player of a network game: player 1 at this machine.
  static void BecomeClient() {
    g_NetGame = 1;
    g_LocalPlayer = 1;
    g_Panels[1].Reset(1);
  }

  // One frame of play for the control: the key records, then the mouse record.
  static void Frame(CControl& c, const std::vector<Key>& keys = {}, int dx = 0, int dy = 0,
                    bool left = false, bool right = false) {
    CInputPackage& package = g_InputPackages[c.m_Player];
    std::memset(package.m_Bits, 0, sizeof package.m_Bits);
    package.m_WritePos = CInputPackage::kHeaderBits;
    for (const Key& k : keys) package.WriteKey(k.first, k.second);
    package.WriteMouse(dx, dy, left, right);
    package.m_ReadPos = CInputPackage::kHeaderBits;
    c.Update();
  }
  // Mouse frames straight into HandleMouse, with the cursor put at a screen point first.
  static void MouseAt(CControl& c, int x, int y, bool left = false, bool right = false) {
    c.m_CursorX = x;
    c.m_CursorY = y;
    c.HandleMouse(0, 0, left, right);
  }
  // A left click at the point: a frame with the button down, then one with it up.
  static void ClickAt(CControl& c, int x, int y) {
    MouseAt(c, x, y, true);
    MouseAt(c, x, y, false);
  }

  static CUnit* Unit(int kind, int cellX, int cellY, int side) {
    CUnit* u = CreateUnit(cellX, cellY, side, kind, 0);
    EXPECT_NE(u, nullptr);
    return u;
  }
  // The screen point (view at the origin) at which the unit's click box is hit.
  static std::pair<int, int> PointOn(const CUnit& u) {
    const int h = u.m_Flying ? u.m_HoverHeight : 0;
    return {static_cast<int>(u.m_X), static_cast<int>(u.m_Y) + u.m_BoxTop + h + u.m_BoxHeight / 2};
  }
  // The centre of a tile of the building's footprint.
  static std::pair<int, int> PointOn(const CBuilding& b) {
    for (int x = b.m_TileX; x < b.m_Right; ++x)
      for (int y = b.m_TileY; y < b.m_Bottom; ++y)
        if (g_Map.m_LayerF[MapCell(x, y)] == static_cast<int32_t>(b.m_Id))
          return {x * 32 + 16, y * 32 + 16};
    ADD_FAILURE() << "the building stands nowhere";
    return {0, 0};
  }
  static CBuilding* Building(int kind, int tileX, int tileY, int side) {
    CBuilding* b = CreateBuilding(tileX, tileY, side, kind, true, 0);
    EXPECT_NE(b, nullptr);
    return b;
  }

 private:
  std::vector<uint16_t> random_;
};

}  // namespace controltest
