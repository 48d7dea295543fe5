// The countdown, the frame-rate display, the keyboard-help box and the factory and fighter hints
// of levels 1 and 6, seen through what they darken and draw on the back buffer.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "app/globals.h"
#include "battlefield/buildings/building.h"
#include "battlefield/map/play_map.h"
#include "battlefield/mission/mission_rules.h"
#include "battlefield/registry/registry.h"
#include "battlefield/world.h"
#include "display/screen_prims.h"
#include "display/sprite_sets.h"
#include "ingame/messages.h"
#include "ingame/overlay_fixture.h"
#include "ingame/panel.h"

namespace {

using ingametest::AsFrame;
using ingametest::kGround;

constexpr int kCx = 320, kCy = 240;

class OverlaysTest : public ingametest::OverlayTest {
 protected:
  void SetUp() override {
    OverlayTest::SetUp();
    g_PixelFormat = kPixelFormat565;
    g_NetGame = 0;
    g_LocalPlayer = 0;
  }
  void TearDown() override {
    ClearRegistry();
    SpriteSet("extras\\shortcuts")[0] = nullptr;
    OverlayTest::TearDown();
  }
  bool Darkened(int x, int y) const { return At(x, y) != kGround; }
  // A Medium Factory of player 0 whose slots 0 and 1 have used up `done0` and `done1` of two
  // allowed upgrades each.
  CBuilding* AddFactory(int done0, int done1) {
    auto* b = new CBuilding();
    b->m_Kind = kKindMediumFactory;
    b->m_Side = 0;
    for (CBuildSlot& slot : b->m_Slots) slot.m_UpgradesAllowed = 2;
    b->m_Slots[0].m_UpgradesDone = done0;
    b->m_Slots[1].m_UpgradesDone = done1;
    g_Buildings[0][g_BuildingCount[0]++] = b;
    return b;
  }
  // The rectangles that one of the frame's Mark...Dirty members registers.
  template <typename Mark>
  static std::vector<RECT> Marked(Mark mark) {
    g_SavedRects.RemoveAll();
    mark();
    std::vector<RECT> out(g_SavedRects.begin(), g_SavedRects.end());
    g_SavedRects.RemoveAll();
    return out;
  }
  // The half-width of the hint box now drawn (its left edge is 15 further out), or 0 for none.
  int HintHalfWidth() {
    FillBackBuffer();
    frame->DrawMission1Hints();
    frame->DrawMission6Hint();
    for (int half : {68, 98, 103, 143})
      if (Darkened(kCx + half - 1, kCy - 15) && !Darkened(kCx + half, kCy - 15)) return half;
    return 0;
  }
  // The last column of the row whose pixel has this colour, or -1.
  static int LastColumn(int y, uint16_t colour) {
    int last = -1;
    for (int x = 0; x < 640; ++x)
      if (At(x, y) == colour) last = x;
    return last;
  }
};

TEST_F(OverlaysTest, TheCountdownShowsTwoDigitsEachWhileActiveAndNotFired) {
  const uint16_t white = PackColour(255, 255, 255);
  g_CountdownActive = 1;
  g_CountdownMinutes = 5;
  g_CountdownSeconds = 7;
  frame->DrawCountdown();
  EXPECT_TRUE(Darkened(kCx - 2, 28));
  EXPECT_TRUE(Darkened(kCx + 79, 13));
  EXPECT_FALSE(Darkened(kCx + 80, 20));
  EXPECT_FALSE(Darkened(kCx - 3, 20));
  // Four characters of 14 pixels, a blank and "05:07" of 7 each, from x = cx + 1.
  EXPECT_EQ(LastColumn(14, white), kCx + 1 + 4 * 14 + 7 + 5 * 7 - 2);
  const auto rects = Marked([this] { frame->MarkCountdownDirty(); });
  ASSERT_EQ(rects.size(), 1u);
  EXPECT_EQ(rects[0].left, kCx - 2);
  EXPECT_EQ(rects[0].top, 13);
  EXPECT_EQ(rects[0].right, kCx + 80);
  EXPECT_EQ(rects[0].bottom, 29);

  FillBackBuffer();
  g_CountdownMinutes = 123;
  g_CountdownSeconds = 45;
  frame->DrawCountdown();
  EXPECT_EQ(LastColumn(14, white), kCx + 1 + 4 * 14 + 7 + 6 * 7 - 2);

  for (auto [active, fired] : {std::pair{1, 1}, std::pair{0, 0}}) {
    g_CountdownActive = active;
    g_CountdownFired = static_cast<uint8_t>(fired);
    FillBackBuffer();
    frame->DrawCountdown();
    EXPECT_FALSE(Darkened(kCx, 20));
    EXPECT_TRUE(Marked([this] { frame->MarkCountdownDirty(); }).empty());
  }
}

TEST_F(OverlaysTest, TheHelpBoxDarkensItsAreaDrawsThePictureByItsHotSpotAndAnOutline) {
  const mkdata::Bytes picture =
      mkdata::SpriteFrameBytes(mkdata::SolidFrame(40, 20, 20, 10, 0x001F));
  SpriteSet("extras\\shortcuts")[0] = const_cast<SpriteFrame*>(AsFrame(picture));
  g_ShowShortcutHelp = 0;
  frame->DrawShortcutHelp();
  EXPECT_FALSE(Darkened(kCx, kCy));
  EXPECT_TRUE(Marked([this] { frame->MarkShortcutHelpDirty(); }).empty());

  g_ShowShortcutHelp = 1;
  frame->DrawShortcutHelp();
  EXPECT_TRUE(Darkened(kCx - 300, kCy - 130));
  EXPECT_FALSE(Darkened(kCx - 311, kCy));
  EXPECT_FALSE(Darkened(kCx + 250, kCy));
  EXPECT_FALSE(Darkened(kCx, kCy + 135));
  // The picture's hot spot at (cx, cy + 70).
  EXPECT_EQ(At(kCx - 20, kCy + 60), 0x001F);
  EXPECT_EQ(At(kCx + 19, kCy + 79), 0x001F);
  EXPECT_NE(At(kCx + 20, kCy + 79), 0x001F);
  // The outline joins (cx - 310, cy - 140) and (cx + 249, cy + 134).
  for (auto [x, y] :
       {std::pair{kCx - 310, kCy}, std::pair{kCx + 249, kCy}, std::pair{kCx, kCy - 140},
        std::pair{kCx, kCy + 134}, std::pair{kCx + 249, kCy + 134}})
    EXPECT_EQ(At(x, y), 0) << x << "," << y;
  const auto rects = Marked([this] { frame->MarkShortcutHelpDirty(); });
  ASSERT_EQ(rects.size(), 1u);
  EXPECT_EQ(rects[0].left, kCx - 310);
  EXPECT_EQ(rects[0].top, kCy - 140);
  EXPECT_EQ(rects[0].right - rects[0].left, 560);
  EXPECT_EQ(rects[0].bottom - rects[0].top, 275);
}

TEST_F(OverlaysTest, TheFrameRateIsDrawnOnlyWhenSwitchedOn) {
  g_Fps = 42;
  g_ShowFps = 0;
  frame->DrawFps(kCx, 470);
  EXPECT_EQ(At(kCx + 2, 470), kGround);
  g_ShowFps = 1;
  frame->DrawFps(kCx, 470);
  EXPECT_EQ(At(kCx, 470), 0);  // the black outline font
  EXPECT_EQ(At(kCx + 2, 470), PackColour(255, 255, 255));
}

TEST_F(OverlaysTest, Level1HintsFollowTheFactoryUpgradesAndTheFighterHintShowsOnce) {
  g_LevelNumber = 1;
  g_Research[0] = 500;
  EXPECT_EQ(HintHalfWidth(), 0);  // no Medium Factory
  CBuilding* factory = AddFactory(0, 0);
  AddFactory(2, 2);  // only the first one counts
  EXPECT_EQ(HintHalfWidth(), 68);
  g_Research[0] = 499;
  EXPECT_EQ(HintHalfWidth(), 0);
  g_Research[0] = 500;
  g_NetGame = 1;
  EXPECT_EQ(HintHalfWidth(), 0);
  g_NetGame = 0;
  factory->m_Slots[1].m_UpgradesDone = 2;
  EXPECT_EQ(HintHalfWidth(), 103);
  factory->m_Slots[0].m_UpgradesDone = 2;
  EXPECT_EQ(HintHalfWidth(), 0);

  const auto rects = Marked([this] { frame->MarkHintsDirty(); });
  ASSERT_EQ(rects.size(), 1u);
  EXPECT_EQ(rects[0].left, kCx - 193);
  EXPECT_EQ(rects[0].top, kCy - 15);
  EXPECT_EQ(rects[0].right, kCx + 193);
  EXPECT_EQ(rects[0].bottom, kCy + 10);

  for (int i = 0; i < 7; ++i) g_Panels[0].AddStrike(32);
  EXPECT_EQ(HintHalfWidth(), 0);
  EXPECT_EQ(g_HintState, 0);
  g_Panels[0].AddStrike(32);
  EXPECT_EQ(HintHalfWidth(), 143);
  EXPECT_EQ(g_HintState, 1);
  g_Research[0] = 0;  // the fighter hint does not need research
  EXPECT_EQ(HintHalfWidth(), 143);
  g_Panels[0].RemoveStrike(32);
  EXPECT_EQ(HintHalfWidth(), 0);
  EXPECT_EQ(g_HintState, 2);
  g_Panels[0].AddStrike(32);
  EXPECT_EQ(HintHalfWidth(), 0);  // done for the run
}

TEST_F(OverlaysTest, Level6HintShowsWhileNoMediumFactorySlotIsUpgraded) {
  g_Research[0] = 600;
  g_LevelNumber = 6;
  EXPECT_EQ(HintHalfWidth(), 0);  // no Medium Factory
  AddFactory(0, 0);
  CBuilding* second = AddFactory(0, 2);
  EXPECT_EQ(HintHalfWidth(), 0);
  second->m_Slots[1].m_UpgradesDone = 0;
  EXPECT_EQ(HintHalfWidth(), 98);
  EXPECT_TRUE(Darkened(kCx - 108, kCy + 9));
  EXPECT_FALSE(Darkened(kCx - 109, kCy - 15));
  g_LevelNumber = 5;
  EXPECT_EQ(HintHalfWidth(), 0);
  EXPECT_TRUE(Marked([this] { frame->MarkHintsDirty(); }).empty());
}

}  // namespace
