/*
 * Draws air units into a 400 x 300 16-bit buffer and checks single pixels against blended colours.
 * The fixture sets up the colour tables, view and masks, and Put places small solid frames in the
 * shared sprite sets. Each test launches a unit, overrides its position and frame numbers, then
 * calls the draw methods directly, with no Update in between. Pixel positions follow from the
 * unit's x and y, its draw offset and its altitude.
 */
#include <gtest/gtest.h>

#include <vector>

#include "battlefield/air/ufo.h"
#include "display/blitters.h"
#include "display/display.h"
#include "display/save_under.h"
#include "display/sprite_sets.h"
#include "display/sprites.h"
#include "mkdata/sprite_writer.h"
#include "unit_fixture.h"

namespace {

constexpr int kW = 400, kH = 300;
constexpr uint16_t kGround = 0x7BEF;

class UfoDrawTest : public UnitTest {
 protected:
  void SetUp() override {
    UnitTest::SetUp();
    g_PixelFormat = 2;
    BuildColourTables();
    g_ScreenWidth = g_ViewWidth = kW;
    g_ScreenHeight = kH;
    g_ViewX = g_ViewY = 0;
    AllocateMasks(kW, kH);
    frames_.reserve(8);
  }
  // The sprite sets hold raw pointers into the bytes owned by frames_, so the slots are cleared
  // before the fixture and its buffers go away.
  void TearDown() override {
    for (const char* name : {"specials\\carryAll", "specials\\carryAll_down",
                             "specials\\carryAll_rear", "specials\\bomber_r"})
      for (int i = 0; i < 10; ++i) SpriteSet(name)[i] = nullptr;
    g_SavedRects.RemoveAll();
    FreeMasks();
    UnitTest::TearDown();
  }
  // A 4 x 4 frame of one colour with its hot spot at its top-left corner.
  void Put(const char* set, int index, uint16_t colour) {
    frames_.push_back(mkdata::SpriteFrameBytes(mkdata::SolidFrame(4, 4, 0, 0, colour)));
    SpriteSet(set)[index] = reinterpret_cast<SpriteFrame*>(frames_.back().data());
  }
  static uint16_t At(const std::vector<uint16_t>& p, int x, int y) {
    return p[static_cast<size_t>(y) * kW + x];
  }
  std::vector<mkdata::Bytes> frames_;
};

TEST_F(UfoDrawTest, BodyFliesAtAltitudeOverItsShadowWithTheCarrierGearAndExhaust) {
  Put("specials\\carryAll", 4, 0x001F);
  Put("specials\\carryAll_down", 1, 0x0400);
  Put("specials\\carryAll_rear", 2, 0x8000);
  CUfo u;
  u.Launch(kKindCarryAll, 100, 230, 0);  // y and target y 240
  // 50 px short of the target x of 100, far enough for gear and exhaust to show.
  u.m_X = 150;
  u.m_Altitude = 100;
  u.m_Frame = 4;
  u.m_AnimBFrame = 1;
  u.m_AnimAFrame = 2;
  std::vector<uint16_t> pixels(static_cast<size_t>(kW) * kH, kGround);
  u.DrawShadow(kW, pixels.data());
  u.Draw(kW, pixels.data());
  // body at (x + 0, y + 32 - altitude) = (150, 172); gear 3 px higher, exhaust over it,
  // both added
  EXPECT_EQ(At(pixels, 150, 169), AddColour565(kGround, 0x0400));
  // Row 172 is the one row shared by all three: the gear covers 169 to 172, body and exhaust 172
  // to 175.
  EXPECT_EQ(At(pixels, 150, 172), AddColour565(AddColour565(0x001F, 0x0400), 0x8000));
  EXPECT_EQ(At(pixels, 153, 175), AddColour565(0x001F, 0x8000));
  EXPECT_EQ(At(pixels, 150, 176), kGround);
  // the shadow on the ground at (150, 272)
  EXPECT_EQ(At(pixels, 151, 273), g_Darken6Table[kGround]);
  EXPECT_EQ(At(pixels, 151, 277), kGround);
  // the saved rectangles hold what was drawn
  g_SavedRects.RemoveAll();
  u.SaveBackground();
  ASSERT_EQ(g_SavedRects.GetSize(), 4);
  EXPECT_EQ(g_SavedRects[0].top, 272);
  EXPECT_EQ(g_SavedRects[1].top, 172);
  EXPECT_EQ(g_SavedRects[2].top, 169);

  // over its target: no gear, no exhaust
  u.m_X = 101;
  std::fill(pixels.begin(), pixels.end(), kGround);
  u.Draw(kW, pixels.data());
  EXPECT_EQ(At(pixels, 101, 172), 0x001F);
  EXPECT_EQ(At(pixels, 101, 169), kGround);
}

TEST_F(UfoDrawTest, BomberShowsItsDirectionsFrameAndTheStormNothing) {
  Put("specials\\bomber_r", 2, 0x07E0);
  CUfo bomber;
  bomber.Launch(kKindBomberAttack, 100, 250, 0);  // from the left: draw offset (75, 20)
  bomber.m_X = 10;
  bomber.m_Frame = 2;
  std::vector<uint16_t> pixels(static_cast<size_t>(kW) * kH, kGround);
  bomber.Draw(kW, pixels.data());
  // x is 10 + 75 = 85 and y is 250 + 20 - 200 (altitude) = 70.
  EXPECT_EQ(At(pixels, 85, 70), 0x07E0);
  bomber.m_Frame = 1;  // no such frame: nothing drawn
  std::fill(pixels.begin(), pixels.end(), kGround);
  bomber.Draw(kW, pixels.data());
  bomber.m_Frame = 99;
  bomber.Draw(kW, pixels.data());
  CUfo storm;
  storm.Launch(kKindMeteorStorm, 100, 100, 0);
  storm.Draw(kW, pixels.data());
  storm.DrawShadow(kW, pixels.data());
  storm.SaveBackground();
  // The buffer is not refilled after frame 1, so one count covers both missing frames and the
  // storm.
  EXPECT_EQ(std::count(pixels.begin(), pixels.end(), kGround), kW * kH);
}

}  // namespace
