// The software cursor on the back buffer and the thread-drawn cursor on the primary surface,
// and the mouse thread that moves it.
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <thread>
#include <vector>

#include "app/game_app.h"
#include "app/game_frame.h"
#include "app/globals.h"
#include "display/display.h"
#include "display/input/direct_input.h"
#include "display/input/mouse_thread.h"
#include "display/sprites.h"
#include "ingame/control.h"
#include "mkdata/sprite_writer.h"
#include "saves/options.h"
#include "support/game_harness.h"

namespace {

// Checks that drawing a cursor can be undone pixel for pixel, on the back buffer by CControl's
// save, draw and restore calls and on the primary surface by the matching calls that also take
// pending mouse motion. The fixture brings up DirectDraw and puts solid red frames into the global
// g_CursorSprites table, from which a control picks by cursor type. A save has to come before its
// draw, because the restore copies back what the save took. The last test runs the real mouse
// thread through the harness and shares the cursor state with it under g_InputLock.
constexpr uint16_t kRed = 0xF800;
constexpr int kSelect = 2;  // a cursor type without a hot-spot offset

// Walks each row through the pitch, so padding at the row ends is dropped and pixel (x, y) lands
// at y * width + x. Two snapshots can then be compared with ==.
std::vector<uint16_t> Pixels(platform::Surface* s) {
  std::vector<uint16_t> out;
  for (int y = 0; y < s->Height(); ++y)
    for (int x = 0; x < s->Width(); ++x) out.push_back(s->Pixels()[y * s->PitchPixels() + x]);
  return out;
}

uint16_t At(platform::Surface* s, int x, int y) {
  return s->Pixels()[y * s->PitchPixels() + x];
}

// Neighbouring pixels differ by 7 per column and 131 per row, so a background put back one pixel
// off shows up. Pixel (2, 1) gets 14 + 131 + 1 = 146.
void FillPattern(platform::Surface* s) {
  uint16_t* p = nullptr;
  int pitch = 0;
  // Lock gives the pitch in bytes while p steps in 16-bit pixels, hence pitch / 2 in the loop.
  ASSERT_EQ(s->Lock(&p, &pitch), platform::DD_OK);
  for (int y = 0; y < s->Height(); ++y)
    for (int x = 0; x < s->Width(); ++x)
      p[y * (pitch / 2) + x] = static_cast<uint16_t>(x * 7 + y * 131 + 1);
  s->Unlock();
}

class CursorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    frame = new CGameFrame();
    g_theApp.m_pMainWnd = frame;
    ASSERT_TRUE(frame->InitDirectDraw());
    // The tests use literal 640 by 480 coordinates and index snapshots with y * 640 + x, so they
    // hold only for this screen size.
    ASSERT_EQ(g_ScreenWidth, 640);
  }
  // The table is global and holds raw pointers into bytes, which is destroyed with the fixture
  // after this runs.
  void TearDown() override {
    std::fill(std::begin(g_CursorSprites), std::end(g_CursorSprites), nullptr);
  }
  // A solid frame of the size and hot spot as the cursor of the type (animation frame 0).
  void SetCursorFrame(int type, int size, int hotX, int hotY) {
    // The table does not own the frame, so bytes keeps it alive until the end of the test.
    bytes.push_back(mkdata::SpriteFrameBytes(mkdata::SolidFrame(size, size, hotX, hotY, kRed)));
    g_CursorSprites[type * 8] = reinterpret_cast<SpriteFrame*>(bytes.back().data());
  }

  harness::GameHarness game{false};
  CGameFrame* frame = nullptr;
  std::vector<mkdata::Bytes> bytes;
  CControl control;
};

TEST_F(CursorTest, SaveDrawRestoreLeavesTheBackBufferAsItWas) {
  struct Case {
    int x, y, size, hotX, hotY;
    RECT saved;
  } cases[] = {
      // A hot spot beyond the position: the square starts left of and above the screen.
      {1, 1, 20, 10, 12, {0, 0, 23, 21}},
      {638, 478, 20, 0, 0, {638, 478, 640, 480}},
      {320, 240, 20, 4, 4, {316, 236, 348, 268}},
      // A frame larger than the square is drawn only inside the saved square.
      {300, 200, 40, 0, 0, {300, 200, 332, 232}},
  };
  // The saved square is 32 pixels wide and high, starts at the position minus the hot spot and is
  // clipped to the screen. In the first case the left edge is 1 - 10 = -9, clipped to 0, and the
  // right edge is -9 + 32 = 23.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    FillPattern(g_BackBuffer);
    const std::vector<uint16_t> before = Pixels(g_BackBuffer);
    SetCursorFrame(kSelect, c.size, c.hotX, c.hotY);
    control.SetCursorType(kSelect);
    control.m_CursorX = c.x;
    control.m_CursorY = c.y;
    control.SaveCursorBackground();
    EXPECT_EQ(control.m_BackRect[0], c.saved.left);
    EXPECT_EQ(control.m_BackRect[1], c.saved.top);
    EXPECT_EQ(control.m_BackRect[2], c.saved.right);
    EXPECT_EQ(control.m_BackRect[3], c.saved.bottom);
    EXPECT_TRUE(control.DrawCursor());
    // Drawn inside the saved square, nothing outside it.
    const std::vector<uint16_t> drawn = Pixels(g_BackBuffer);
    // Counted because a buffer that was not drawn on at all would also pass the check for pixels
    // outside the square.
    int changed = 0;
    for (int y = 0; y < 480; ++y)
      for (int x = 0; x < 640; ++x) {
        const bool inside =
            x >= c.saved.left && x < c.saved.right && y >= c.saved.top && y < c.saved.bottom;
        if (drawn[y * 640 + x] != before[y * 640 + x]) {
          ++changed;
          EXPECT_TRUE(inside) << x << "," << y;
        }
      }
    EXPECT_GT(changed, 0);
    control.RestoreCursorBackground();
    EXPECT_EQ(Pixels(g_BackBuffer), before);
    // A right edge of 0 means that no background is held any more.
    EXPECT_EQ(control.m_BackRect[2], 0);
  }
  EXPECT_TRUE(game.sys.boxes.empty());
}

// Closing the mouse-thread gate takes a software cursor that a present left on the screen off
// it again: the saved background goes back onto the primary.
TEST_F(CursorTest, ClosingTheGateRestoresTheSoftwareCursorsBackground) {
  FillPattern(g_BackBuffer);
  const RECT whole{0, 0, 640, 480};
  ASSERT_EQ(g_PrimarySurface->BltFast(0, 0, g_BackBuffer, &whole, platform::DDBLTFAST_WAIT),
            platform::DD_OK);
  const std::vector<uint16_t> clean = Pixels(g_PrimarySurface);
  // The gate functions take no control, so the cursor must belong to the local player's global
  // one, not to the fixture's.
  CControl& local = g_Controls[g_LocalPlayer];
  SetCursorFrame(kSelect, 20, 0, 0);
  local.SetCursorType(kSelect);
  local.m_CursorX = 200;
  local.m_CursorY = 150;
  local.SaveCursorBackground();
  ASSERT_TRUE(local.DrawCursor());
  // This copy carries the drawn cursor to the primary, as a present would. The background is not
  // restored first, so it is still held when the gate closes.
  ASSERT_EQ(g_PrimarySurface->BltFast(0, 0, g_BackBuffer, &whole, platform::DDBLTFAST_WAIT),
            platform::DD_OK);
  ASSERT_EQ(At(g_PrimarySurface, 205, 155), kRed);
  EnableMouseThread();
  DisableMouseThread();
  EXPECT_EQ(g_DisplayReady, 0);
  EXPECT_EQ(Pixels(g_PrimarySurface), clean);
}

TEST_F(CursorTest, NullFrameDrawsAndSavesNothing) {
  FillPattern(g_BackBuffer);
  const std::vector<uint16_t> before = Pixels(g_BackBuffer);
  // No frame was set for this type, so the test relies on its table entry being null.
  control.SetCursorType(kSelect);
  control.m_BackRect[2] = 5;  // kept: nothing is saved
  control.SaveCursorBackground();
  EXPECT_EQ(control.m_BackRect[2], 5);
  control.DrawCursor();
  EXPECT_EQ(Pixels(g_BackBuffer), before);
}

TEST_F(CursorTest, ThreadCursorStopsAtTheScreenEdgeWithPendingMotion) {
  FillPattern(g_PrimarySurface);
  const std::vector<uint16_t> before = Pixels(g_PrimarySurface);
  SetCursorFrame(kSelect, 20, 0, 0);
  control.SetCursorType(kSelect);
  control.m_CursorX = 600;
  control.m_CursorY = 400;
  // The motion is added to the position and the sum is held on the screen: 600 + 1000 stops at 638
  // and 400 - 1000 stops at 1. The square is then clipped on the right, from 670 to 640.
  control.SavePrimaryBackground(1000, -1000);
  EXPECT_EQ(control.m_PrimaryRect[0], 638);
  EXPECT_EQ(control.m_PrimaryRect[1], 1);
  EXPECT_EQ(control.m_PrimaryRect[2], 640);
  EXPECT_EQ(control.m_PrimaryRect[3], 33);
  control.DrawCursorOnPrimary(1000, -1000);
  EXPECT_EQ(At(g_PrimarySurface, 638, 1), kRed);
  // The frame is 20 rows high and starts at row 1, so row 20 is its last.
  EXPECT_EQ(At(g_PrimarySurface, 639, 20), kRed);
  EXPECT_NE(At(g_PrimarySurface, 637, 1), kRed);
  control.RestorePrimaryBackground();
  EXPECT_EQ(Pixels(g_PrimarySurface), before);
  EXPECT_EQ(control.m_PrimaryRect[2], 0);

  // The other corner, and a lost primary is not drawn on.
  control.SavePrimaryBackground(-1000, 1000);
  EXPECT_EQ(control.m_PrimaryRect[0], 1);
  EXPECT_EQ(control.m_PrimaryRect[1], 478);
  g_PrimarySurface->SetLost(true);
  control.DrawCursorOnPrimary(-1000, 1000);
  g_PrimarySurface->SetLost(false);
  EXPECT_EQ(Pixels(g_PrimarySurface), before);
}

TEST(MouseThreadTest, DrawsOnThePrimaryWhenSignalledAndShutdownJoinsIt) {
  harness::GameHarness game;
  ASSERT_TRUE(game.Start());
  ASSERT_NE(g_MouseThread, nullptr);
  mkdata::Bytes cursor = mkdata::SpriteFrameBytes(mkdata::SolidFrame(8, 8, 0, 0, kRed));
  CControl& control = g_Controls[g_LocalPlayer];
  // The cursor is set up under the lock so that the running thread cannot meet a half-finished
  // state.
  g_InputLock.Enter();
  g_CursorSprites[kSelect * 8] = reinterpret_cast<SpriteFrame*>(cursor.data());
  control.SetCursorType(kSelect);
  control.m_CursorX = 100;
  control.m_CursorY = 100;
  g_PrimarySurface->ColorFill(nullptr, 0);
  g_Options[g_LocalPlayer].m_cursorThread = 1;
  g_HwCursorEvent->Set();
  g_InputLock.Leave();
  EnableMouseThread();

  // From (100, 100) this motion puts the cursor's top left pixel at (105, 107).
  game.input.FeedMouseMotion(5, 7);
  bool drawn = false;
  // The thread draws in its own time, so the pixel is polled, with up to 500 waits of 10 ms. The
  // lock is released while sleeping to let the thread in.
  for (int i = 0; i < 500 && !drawn; ++i) {
    g_InputLock.Enter();
    drawn = At(g_PrimarySurface, 105, 107) == kRed;
    g_InputLock.Leave();
    if (!drawn) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ASSERT_TRUE(drawn);
  g_InputLock.Enter();
  EXPECT_EQ(At(g_PrimarySurface, 104, 107), 0);
  EXPECT_EQ(control.m_PrimaryRect[0], 105);
  EXPECT_EQ(g_MouseCursorDX, 5);
  g_InputLock.Leave();

  // Closing the window shuts down, which ends and joins the thread; bounded, not hanging.
  auto closed = std::async(std::launch::async, [&] { game.Close(); });
  ASSERT_EQ(closed.wait_for(std::chrono::seconds(20)), std::future_status::ready);
  EXPECT_EQ(g_MouseThread, nullptr);
  EXPECT_EQ(g_MouseEvent, nullptr);
  // The frame bytes are local to this test, so the global entry is cleared before they go, and
  // only once the thread has ended.
  g_CursorSprites[kSelect * 8] = nullptr;
}

}  // namespace
