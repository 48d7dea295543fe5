// The interface's sprite button: hit test with its sounds, press and slide, the sprite each
// case draws with its overlay and draw mode, anchoring to the screen edges, copying.
#include "ingame/panel_button.h"

#include <gtest/gtest.h>

#include <vector>

#include "app/game_clock.h"
#include "display/blitters.h"
#include "display/save_under.h"
#include "mkdata/sprite_writer.h"
#include "sound/sound_fixture.h"
#include "support/played_sounds.h"

namespace {

// The pitch is wider than the screen, so code that steps rows by width misses its pixel: (8, 8) is
// index 568, not 520.
constexpr int kW = 64, kH = 48, kPitch = 70;

const SpriteFrame* AsFrame(const mkdata::Bytes& bytes) {
  return reinterpret_cast<const SpriteFrame*>(bytes.data());
}

// Buttons draw into a plain pixel vector on a 64 x 48 screen. Sprites, overlay and background each
// use a different single bit, so a pixel's value tells which of them were drawn there and whether
// they were added or copied.
class PanelButtonTest : public soundtest::SoundFixture {
 protected:
  void SetUp() override {
    SoundFixture::SetUp();
    g_ScreenWidth = g_ViewWidth = kW;
    g_ScreenHeight = kH;
    g_PixelFormat = kPixelFormat565;
    g_StepsThisFrame = 1;
    g_SavedRects.RemoveAll();
  }
  void TearDown() override {
    g_SavedRects.RemoveAll();
    SoundFixture::TearDown();
  }
  std::vector<int> Played() const { return harness::PlayedSlots(device); }
  uint16_t At(int x, int y) const { return pixels[y * kPitch + x]; }

  // 4 x 4 squares of one colour with the hot spot in the middle.
  mkdata::Bytes normal = mkdata::SpriteFrameBytes(mkdata::SolidFrame(4, 4, 2, 2, 0x0001));
  mkdata::Bytes hover = mkdata::SpriteFrameBytes(mkdata::SolidFrame(4, 4, 2, 2, 0x0002));
  mkdata::Bytes pressed = mkdata::SpriteFrameBytes(mkdata::SolidFrame(4, 4, 2, 2, 0x0004));
  // Smaller than the button sprites: for a button at (10, 10) it covers 9 to 10 while they cover 8
  // to 11, so (8, 8) shows the sprite alone.
  mkdata::Bytes overlay = mkdata::SpriteFrameBytes(mkdata::SolidFrame(2, 2, 1, 1, 0x0800));
  std::vector<uint16_t> pixels = std::vector<uint16_t>(kPitch * kH, 0x0020);
};

// Assignment carries over position, target, values and sprites, but m_Inactive and m_Hidden stay
// as the target had them.
TEST_F(PanelButtonTest, StartsOffScreenAndCopiesAllButTheFlags) {
  CPanel2Button b;
  EXPECT_EQ(b.m_X, -500);
  EXPECT_EQ(b.m_TargetY, -500);
  EXPECT_EQ(b.m_Outside, 1);
  EXPECT_EQ(b.m_HoverSound, -1);
  EXPECT_EQ(b.CurrentSprite(), nullptr);

  // With one argument the same sprite also serves for hover and pressed.
  b.SetSprites(AsFrame(normal));
  EXPECT_EQ(b.m_Hover, AsFrame(normal));
  EXPECT_EQ(b.m_Pressed, AsFrame(normal));

  // Sets the slide target along with the position, so a placed button does not start to slide.
  b.SetPos(10, 20);
  b.m_Value = 37;
  b.m_Number = 2;
  b.m_Inactive = b.m_Hidden = 1;
  CPanel2Button copy;
  copy = b;
  EXPECT_EQ(copy.m_X, 10);
  EXPECT_EQ(copy.m_TargetY, 20);
  EXPECT_EQ(copy.m_Value, 37);
  EXPECT_EQ(copy.m_Number, 2);
  EXPECT_EQ(copy.m_Normal, AsFrame(normal));
  EXPECT_EQ(copy.m_Inactive, 0);
  EXPECT_EQ(copy.m_Hidden, 0);
  CPanel2Button hiddenTarget;
  hiddenTarget.m_Hidden = 1;
  hiddenTarget = copy;
  EXPECT_EQ(hiddenTarget.m_Hidden, 1);  // the target keeps its own flags
}

// The rectangle is relative to the position and its edges do not count: at x 20 with -5 to 5, only
// 16 to 24 hit.
TEST_F(PanelButtonTest, HitTestIsStrictOnEverySideAndFollowsTheAnchors) {
  CPanel2Button b;
  b.SetPos(20, 10);
  b.SetHitRect(-5, -4, 5, 4);
  struct Case {
    int x, y;
    bool hit;
  } cases[] = {
      {20, 10, true},  {16, 7, true},  {24, 13, true},  {15, 10, false},
      {25, 10, false}, {20, 6, false}, {20, 14, false},
  };
  for (const Case& c : cases) EXPECT_EQ(b.HitTest(c.x, c.y), c.hit) << c.x << "," << c.y;

  // Anchored right and bottom: the position counts from the right and bottom edges.
  b.m_AnchorRight = b.m_AnchorBottom = 1;
  // Now -10 means screen x 54 and -8 means screen y 40.
  b.SetPos(-10, -8);
  EXPECT_TRUE(b.HitTest(kW - 10, kH - 8));
  EXPECT_FALSE(b.HitTest(-10, -8));
  EXPECT_EQ(b.ScreenX(), kW - 10);
  EXPECT_EQ(b.ScreenY(), kH - 8);

  // An inactive button refuses even the point that hit just before.
  b.m_Inactive = 1;
  EXPECT_FALSE(b.HitTest(kW - 10, kH - 8));
  EXPECT_EQ(b.m_Outside, 1);
}

// HitTest compares its result with the stored m_Outside and sounds only when that changes. A new
// button counts as outside, so the first hit is an entry.
TEST_F(PanelButtonTest, HoverAndLeaveSoundOnTheChangeOnlyAndNotWhilePressed) {
  WriteAllSounds();
  ASSERT_TRUE(g_Audio.Init(1));
  CPanel2Button b;
  b.SetPos(20, 20);
  b.SetHitRect(-5, -5, 5, 5);
  b.m_HoverSound = 50;
  b.m_LeaveSound = 51;
  b.m_ClickSound = 29;
  b.HitTest(20, 20);  // enters
  b.HitTest(21, 20);  // stays inside
  b.HitTest(0, 0);    // leaves
  b.HitTest(1, 0);    // stays outside
  EXPECT_EQ(Played(), (std::vector<int>{50, 51}));

  // The click sounds at once. No Tick follows, so the countdown stays at 3 and keeps the next
  // entry and exit silent.
  b.Press(3);
  EXPECT_EQ(b.m_PressCountdown, 3);
  b.HitTest(20, 20);
  b.HitTest(0, 0);
  EXPECT_EQ(Played(), (std::vector<int>{50, 51, 29}));  // the click only

  // -1 plays nothing.
  CPanel2Button silent;
  // The button is still at -500, so the rectangle has to be this large for (0, 0) to be an entry.
  silent.SetHitRect(-1000, -1000, 1000, 1000);
  silent.HitTest(0, 0);
  silent.Press(1);
  EXPECT_EQ(Played().size(), 3u);
}

// Both the slide and the countdown advance by g_StepsThisFrame, not once per call: three steps at
// speed 4 give x 12, and a countdown of 2 ends at 0 instead of going negative.
TEST_F(PanelButtonTest, TickRunsTheCountdownAndSlidesPerTick) {
  CPanel2Button b;
  b.SetPos(0, 0);
  b.m_TargetX = 30;
  b.m_TargetY = 0;
  b.m_SlideSpeed = 4;
  b.m_PressCountdown = 2;
  g_StepsThisFrame = 3;
  b.Tick();
  EXPECT_EQ(b.m_X, 12);
  EXPECT_EQ(b.m_PressCountdown, 0);
  // Ten steps could cover 40 pixels, but only 18 are left.
  g_StepsThisFrame = 10;
  b.Tick();
  EXPECT_EQ(b.m_X, 30);  // stops at the target
  EXPECT_EQ(b.m_PressCountdown, 0);

  // A diagonal slide follows the straight line.
  b.m_TargetX = 0;
  b.m_TargetY = 15;
  // From (30, 0) to (0, 15) the longer axis moves the full 5 pixels. The other moves about half as
  // far, and its rounding is left open here.
  b.m_SlideSpeed = 5;
  g_StepsThisFrame = 1;
  b.Tick();
  EXPECT_EQ(b.m_X, 25);
  EXPECT_GT(b.m_Y, 0);
  // A frame without ticks must not move the button.
  g_StepsThisFrame = 0;
  b.Tick();
  EXPECT_EQ(b.m_X, 25);
}

// Pressed wins over hover, and hover over normal. Draw does not look at the mouse itself: it
// relies on the state left by the last HitTest and on m_PressCountdown.
TEST_F(PanelButtonTest, DrawPicksTheSpriteOfItsCaseWithTheOverlayOverPressedAndHover) {
  CPanel2Button b;
  b.SetPos(10, 10);
  b.SetHitRect(-3, -3, 3, 3);
  b.SetSprites(AsFrame(normal), AsFrame(hover), AsFrame(pressed));
  b.m_Overlay = AsFrame(overlay);
  g_ViewX = 100;  // screen drawing is not moved by the view
  g_ViewY = 50;

  b.Draw(pixels.data(), kPitch);
  EXPECT_EQ(At(8, 8), 0x0001);
  EXPECT_EQ(At(11, 11), 0x0001);
  EXPECT_EQ(At(12, 12), 0x0020);
  EXPECT_EQ(At(10, 10), 0x0001);  // no overlay on the normal sprite

  b.HitTest(10, 10);
  b.Draw(pixels.data(), kPitch);
  EXPECT_EQ(At(8, 8), 0x0002);
  EXPECT_EQ(At(10, 10), 0x0802);  // the overlay adds

  // The mouse is still inside, yet the pressed sprite replaces the hover one while the countdown
  // runs.
  b.m_PressCountdown = 1;
  b.Draw(pixels.data(), kPitch);
  EXPECT_EQ(At(8, 8), 0x0004);
  EXPECT_EQ(At(9, 9), 0x0804);

  // Additive and half-additive modes combine with what lies below.
  b.m_PressCountdown = 0;
  // Leaves the button so that the normal sprite, which has no overlay, is drawn in the blend
  // modes.
  b.HitTest(0, 0);
  b.m_DrawMode = CPanel2Button::kDrawAdditive;
  std::fill(pixels.begin(), pixels.end(), 0x0001);
  b.Draw(pixels.data(), kPitch);
  EXPECT_EQ(At(8, 8), 0x0002);  // 1 + 1
  b.m_DrawMode = CPanel2Button::kDrawDimmed;
  std::fill(pixels.begin(), pixels.end(), 0x0020);
  // Half of the normal sprite's 0x0001 would round to nothing, so a sprite of value 4 stands in to
  // make the halving visible.
  b.m_Normal = AsFrame(pressed);
  b.Draw(pixels.data(), kPitch);
  EXPECT_EQ(At(8, 8), 0x0022);  // 0x20 + 4 / 2

  // Hiding stops the drawing and also the registering of a rectangle to restore.
  b.m_Hidden = 1;
  std::fill(pixels.begin(), pixels.end(), 0x0020);
  b.Draw(pixels.data(), kPitch);
  b.AddDirtyRect();
  EXPECT_EQ(At(8, 8), 0x0020);
  EXPECT_EQ(g_SavedRects.GetSize(), 0);
}

// The right and bottom edges are drawn one pixel inside the rectangle: around (34, 20) it spans x
// 30 to 38 and y 17 to 25.
TEST_F(PanelButtonTest, WithoutSpritesTheHitRectangleIsOutlinedInYellow) {
  CPanel2Button b;
  b.m_AnchorRight = 1;
  b.SetPos(-30, 20);  // screen x 34
  b.SetHitRect(-4, -3, 5, 6);
  b.Draw(pixels.data(), kPitch);
  const uint16_t yellow = 0xFFE0;
  // A line leaves out its start point: the top-left corner stays open.
  EXPECT_EQ(At(30, 17), 0x0020);
  for (int x = 31; x <= 38; ++x) {
    EXPECT_EQ(At(x, 17), yellow) << x;
    EXPECT_EQ(At(x, 25), yellow) << x;
  }
  for (int y = 18; y <= 25; ++y) {
    EXPECT_EQ(At(30, y), yellow) << y;
    EXPECT_EQ(At(38, y), yellow) << y;
  }
  EXPECT_EQ(At(39, 20), 0x0020);
  EXPECT_EQ(At(34, 26), 0x0020);
  EXPECT_EQ(At(34, 20), 0x0020);
  // The colour is packed for the current pixel format at each draw, so the same yellow becomes
  // 0x7FE0 with five bits of green.
  g_PixelFormat = kPixelFormat555;
  b.Draw(pixels.data(), kPitch);
  EXPECT_EQ(At(31, 17), 0x7FE0);
  b.AddDirtyRect();
  EXPECT_EQ(g_SavedRects.GetSize(), 0);  // nothing to restore without a sprite
}

// The rectangle comes from the size and hot spot of the sprite in use, not from the hit rectangle,
// so it has to be registered again after a hover change.
TEST_F(PanelButtonTest, DirtyRectIsTheSpriteInUseAtTheScreenPoint) {
  mkdata::Bytes wide = mkdata::SpriteFrameBytes(mkdata::SolidFrame(10, 6, 5, 3, 0x0001));
  CPanel2Button b;
  b.m_AnchorBottom = 1;
  b.SetPos(20, -10);  // screen y 38
  b.SetSprites(AsFrame(normal), AsFrame(wide));
  b.SetHitRect(-3, -3, 3, 3);
  b.AddDirtyRect();
  // Entering switches to the 10 x 6 sprite, whose hot spot (5, 3) puts the second rectangle's
  // corner at (15, 35).
  b.HitTest(20, kH - 10);
  b.AddDirtyRect();
  ASSERT_EQ(g_SavedRects.GetSize(), 2);
  EXPECT_EQ(g_SavedRects[0].left, 18);
  EXPECT_EQ(g_SavedRects[0].top, 36);
  EXPECT_EQ(g_SavedRects[0].right, 22);
  EXPECT_EQ(g_SavedRects[1].left, 15);
  EXPECT_EQ(g_SavedRects[1].top, 35);
  EXPECT_EQ(g_SavedRects[1].bottom, 41);
}

}  // namespace
