/*
 * Runs the main window's display start-up, mode switches, frame present and surface restore
 * against the headless draw service, and judges them by the globals they set, the boxes they show
 * and the order of the logged calls. Init creates the surfaces, so a test calls it before it
 * presents or restores. FailCall plants a fault that makes a chosen call return an error, which is
 * how the fallback and retry paths are reached. The present tests send the cursor hooks into the
 * same log as the blits, so one list shows how the two interleave.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <thread>

#include "app/game_state.h"
#include "app/globals.h"
#include "display/display_links.h"
#include "display/input/mouse_thread.h"
#include "display/save_under.h"
#include "display/sprites.h"
#include "display_fixture.h"
#include "saves/options.h"

namespace {

using namespace platform;
using displaytest::DisplayTest;

TEST_F(DisplayTest, StartUpSetsUpThe640x480DisplayWithAFlipChainAndTheGateClosed) {
  EnableMouseThread();
  ASSERT_TRUE(Init());
  EXPECT_EQ(game.draw.CooperativeLevel(), 0x13u);
  EXPECT_EQ(game.draw.ModeWidth(), 640);
  EXPECT_EQ(g_ScreenWidth, 640);
  EXPECT_EQ(g_ScreenHeight, 480);
  EXPECT_EQ(g_ViewWidth, 640);
  EXPECT_EQ(g_MaskRowLength, 640);
  EXPECT_EQ(g_PixelFormat, kPixelFormat565);
  EXPECT_EQ(g_PageFlipping, 1);
  ASSERT_NE(g_FlipBuffer, nullptr);
  EXPECT_NE(g_FlipBuffer, g_PrimarySurface);
  EXPECT_EQ(g_BackBuffer->Width(), 640);
  EXPECT_EQ(g_StoreBuffer->Height(), 480);
  EXPECT_EQ(g_CursorStoreBuffer->Width(), 64);
  EXPECT_STREQ(g_HardwareCursorStoreBuffer->Label(), "HarwareCursorStoreBuffer");
  EXPECT_EQ(g_DisplayReady, 0);
  EXPECT_TRUE(Boxes().empty());

  // A switch to the current size changes nothing, not even the gate.
  game.draw.calls.clear();
  ASSERT_TRUE(frame->SetDisplayMode(640, 480));
  EXPECT_TRUE(game.draw.calls.empty());
  EXPECT_EQ(g_DisplayReady, 0);

  // The 9 is a marker: it reads 0 afterwards only if the switch clears the mask or allocates it
  // anew.
  g_OcclusionMask[5] = 9;
  ASSERT_TRUE(frame->SetDisplayMode(1024, 768));
  EXPECT_EQ(g_MaskRowLength, 1024);
  EXPECT_EQ(g_OcclusionMask[5], 0);
  EXPECT_EQ(g_BackBuffer->Width(), 1024);
  // Start-up and the switch to the same size both left the gate at 0; the first switch that really
  // changes the size opens it.
  EXPECT_EQ(g_DisplayReady, 1);
  // The old surfaces go in their order, the store buffer first and the primary last.
  const auto released = game.draw.CallsOf({"Release"});
  const std::vector<std::string> order = {"Release StoreBuffer[0]", "Release CursorStoreBuffer",
                                          "Release HarwareCursorStoreBuffer", "Release BackBuffer",
                                          "Release primary"};
  EXPECT_EQ(released, order);
}

TEST_F(DisplayTest, FlipChainNeedsFourScreensOfVideoMemoryAndFallsBackAfterABox) {
  // The limit is width * height * 4, here 1228800, so one less rules the flip chain out. That
  // happens quietly: the single box counted further down belongs to the failed attach.
  game.draw.videoMemory = 640 * 480 * 4 - 1;
  ASSERT_TRUE(Init());
  EXPECT_EQ(g_PageFlipping, 0);
  EXPECT_EQ(g_FlipBuffer, g_PrimarySurface);

  // 800 * 600 * 4 = 1920000 just meets the limit, so a flip chain is tried and the failing
  // GetAttachedSurface forces the fallback.
  game.draw.videoMemory = 800 * 600 * 4;
  game.draw.FailCall("GetAttachedSurface", DDERR_NOTFOUND);
  ASSERT_TRUE(frame->SetDisplayMode(800, 600));
  EXPECT_EQ(g_PageFlipping, 0);
  EXPECT_EQ(g_FlipBuffer, g_PrimarySurface);
  EXPECT_EQ(frame->m_VideoMemory, 0);
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_NE(Boxes()[0].find("Cannot create secondary surface"), std::string::npos);

  // The next real switch tries page flipping anew.
  ASSERT_TRUE(frame->SetDisplayMode(640, 480));
  EXPECT_EQ(g_PageFlipping, 1);
}

TEST_F(DisplayTest, PixelFormatComesFromThePrimary) {
  game.draw.displayFormat = Rgb555Format();
  ASSERT_TRUE(Init());
  EXPECT_EQ(g_PixelFormat, kPixelFormat555);
  PixelFormatDesc f;
  g_BackBuffer->GetPixelFormat(&f);
  EXPECT_EQ(f.greenMask, 0x03E0u);
  // 0x7FFF is 31 in each 5-bit channel of 555, and the table takes each channel down to 25, giving
  // 0x6739. A table built for 565 would split the bits differently.
  EXPECT_EQ(g_Darken6Table[0x7FFF], (25 << 10) | (25 << 5) | 25);
}

TEST_F(DisplayTest, AnUnknownPixelFormatStartsAfterOneBox) {
  // A green mask of 0x0F00 fits neither 565 (0x07E0) nor 555 (0x03E0).
  game.draw.displayFormat.greenMask = 0x0F00;
  ASSERT_TRUE(Init());
  EXPECT_EQ(Boxes(),
            std::vector<std::string>{"Korvanth: Unexpected pixel format. (selecting random)"});
  // The pick is random, so the test can only ask for one of the two known formats.
  EXPECT_TRUE(g_PixelFormat == kPixelFormat555 || g_PixelFormat == kPixelFormat565);
}

TEST_F(DisplayTest, EveryFailureShowsItsContextAndFails) {
  struct Case {
    const char* call;
    const char* label;
    const char* context;
  };
  const Case cases[] = {
      {"QueryInterface", "", "Can't query DirectDraw4 Object!"},
      {"SetCooperativeLevel", "", "Can't Set Cooperative Level!"},
      {"SetDisplayMode", "", "Can't SetDisplay mode!"},
      {"GetCaps", "", "Can't ged system capabilites!"},
      {"GetPixelFormat", "primary", "Can't get display mode capabilites!"},
  };
  for (const Case& c : cases) {
    game.sys.boxes.clear();
    // Dropping old faults makes sure that the one box comes from this round's call. Init runs on
    // the same window each round, so a failed start-up must not stop the next one from getting as
    // far as its own fault.
    game.draw.faults.clear();
    game.draw.FailCall(c.call, DDERR_GENERIC, 1, c.label);
    EXPECT_FALSE(Init()) << c.call;
    ASSERT_EQ(Boxes().size(), 1u) << c.call;
    EXPECT_NE(Boxes()[0].find(c.context), std::string::npos) << Boxes()[0];
  }
}

TEST_F(DisplayTest, ASwitchWithoutItsBackBufferFailsAndRunsAgainNextTime) {
  ASSERT_TRUE(Init());
  for (const char* label : {"BackBuffer", "StoreBuffer[0]"}) {
    game.sys.boxes.clear();
    game.draw.FailCall("CreateSurface", DDERR_OUTOFMEMORY, 1, label);
    EXPECT_FALSE(frame->SetDisplayMode(800, 600)) << label;
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_NE(Boxes()[0].find(std::string("Cannot create ") + label + " offscreen surface"),
              std::string::npos);
    // The same size again is a real switch, not an early success.
    ASSERT_TRUE(frame->SetDisplayMode(800, 600));
    EXPECT_NE(g_BackBuffer, nullptr);
    EXPECT_NE(g_StoreBuffer, nullptr);
    // Going back to 640x480 makes 800x600 a change of size again for the second label.
    ASSERT_TRUE(frame->SetDisplayMode(640, 480));
  }
}

// The present ---------------------------------------------------------------------------------

platform::HeadlessDraw* g_log = nullptr;

// Writes into the draw service's own call list, so that cursor steps and blits share one order.
void Log(const char* what) {
  g_log->calls.push_back(what);
}

class PresentTest : public DisplayTest {
 protected:
  void SetUp() override {
    DisplayTest::SetUp();
    g_log = &game.draw;
    g_DisplayLinks.saveCursorBackground = [] { Log("cursor save"); };
    g_DisplayLinks.drawCursor = [] { Log("cursor draw"); };
    g_DisplayLinks.restoreCursorToPrimary = [] { Log("cursor to-primary"); };
    g_DisplayLinks.savePrimaryBackground = [] { Log("cursor save-primary"); };
    g_DisplayLinks.drawCursorOnPrimary = [] { Log("cursor draw-primary"); };
    g_DisplayLinks.restoreCursorBackground = [] { Log("cursor restore"); };
  }
  // The links are global and outlive the fixture, while g_log points into it; a hook left in place
  // would log through a dangling pointer.
  void TearDown() override { g_DisplayLinks = DisplayLinks{}; }
  // Returns the cursor steps, waits, copies and flips of one present in order. The log is cleared
  // before the present and not after, so a test can still query it for other calls, such as
  // Restore.
  std::vector<std::string> Present() {
    game.draw.calls.clear();
    frame->PresentFrame();
    return game.draw.CallsOf({"cursor", "WaitForVerticalBlank", "BltFast", "Flip"});
  }
};

TEST_F(PresentTest, DecisionTableOfFlippingVerticalBlankAndCursorThread) {
  ASSERT_TRUE(Init());
  using V = std::vector<std::string>;
  const V soft = {"cursor save", "cursor draw"};
  struct Case {
    bool flipping;
    uint8_t vblank, thread;
    V expect;
  };
  auto cat = [](std::initializer_list<V> parts) {
    V out;
    for (const V& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
  };
  const V thread = {"cursor save-primary", "cursor draw-primary"};
  // When the frame already carries a cursor drawn before the copy, the background is put back on
  // the primary first; otherwise save-primary would pick up that cursor as background.
  const V threadAfterSoft = {"cursor to-primary", "cursor save-primary", "cursor draw-primary"};
  const V restore = {"cursor restore"};
  // A flip happens only with a flip chain and the vertical blank option together; without the
  // option the copy goes straight to the primary. Without a chain, the option means
  // WaitForVerticalBlank before the copy. The cursor is drawn into the frame and removed again in
  // each case but the first, where flip and cursor thread are both in use and the cursor goes on
  // the primary alone.
  const Case cases[] = {
      {true, 1, 1, cat({{"BltFast flip", "Flip primary"}, thread})},
      {true, 1, 0, cat({soft, {"BltFast flip", "Flip primary"}, restore})},
      {true, 0, 1, cat({soft, {"BltFast primary"}, threadAfterSoft, restore})},
      {true, 0, 0, cat({soft, {"BltFast primary"}, restore})},
      {false, 1, 1,
       cat({soft, {"WaitForVerticalBlank", "BltFast primary"}, threadAfterSoft, restore})},
      {false, 1, 0, cat({soft, {"WaitForVerticalBlank", "BltFast primary"}, restore})},
      {false, 0, 1, cat({soft, {"BltFast primary"}, threadAfterSoft, restore})},
      {false, 0, 0, cat({soft, {"BltFast primary"}, restore})},
  };
  for (const Case& c : cases) {
    // A current size of 1x1 makes every 640x480 switch a real one, so page flipping is decided
    // anew from the video memory: 64 MB is enough, 0 is not.
    g_ScreenWidth = g_ScreenHeight = 1;
    game.draw.videoMemory = c.flipping ? 64u << 20 : 0;
    ASSERT_TRUE(frame->SetDisplayMode(640, 480));
    g_Options[g_LocalPlayer].m_cursorThread = c.thread;
    g_Options[g_LocalPlayer].m_vsyncWait = c.vblank;
    EXPECT_EQ(Present(), c.expect) << c.flipping << int{c.vblank} << int{c.thread};
  }
}

TEST_F(PresentTest, TheFrameReachesTheScreenAndRetriesAreBounded) {
  ASSERT_TRUE(Init());
  EnableMouseThread();
  g_Options[g_LocalPlayer].m_vsyncWait = 1;
  g_Options[g_LocalPlayer].m_cursorThread = 1;
  g_BackBuffer->ColorFill(nullptr, 0x07E0);
  Present();
  ASSERT_FALSE(game.draw.presents.empty());
  EXPECT_TRUE(game.draw.presents.back().flipped);
  // The last pixel, index 307199, shows that the copy reached the bottom right corner.
  EXPECT_EQ(game.draw.presents.back().pixels[640 * 480 - 1], 0x07E0);

  // A count of -1 keeps the fault active for every attempt, so only the limit on attempts can end
  // the loop.
  game.draw.FailCall("BltFast", DDERR_WASSTILLDRAWING, -1, "flip");
  Present();
  EXPECT_EQ(game.draw.CallsOf({"BltFast"}).size(), size_t{kMaxPresentAttempts});
  game.draw.faults.clear();

  // A lost target is restored and copied again; a restore that fails ends the loop.
  game.draw.FailCall("BltFast", DDERR_SURFACELOST, 1, "flip");
  Present();
  EXPECT_EQ(game.draw.CallsOf({"BltFast", "Restore"}),
            (std::vector<std::string>{"BltFast flip", "Restore primary", "BltFast flip"}));
  // With both faults lasting, one copy and one restore are logged: the failed restore ends the
  // loop long before the attempt limit, and without a box.
  game.draw.FailCall("BltFast", DDERR_SURFACELOST, -1, "flip");
  game.draw.FailCall("Restore", DDERR_GENERIC, -1);
  Present();
  EXPECT_EQ(game.draw.CallsOf({"BltFast", "Restore"}),
            (std::vector<std::string>{"BltFast flip", "Restore primary"}));
  EXPECT_TRUE(Boxes().empty());
}

// The mouse thread draws its cursor on the primary under the input lock: a flip in that moment
// waits for it instead of failing with a box.
TEST_F(PresentTest, AFlipWaitsForTheCursorDrawingOfTheMouseThread) {
  ASSERT_TRUE(Init());
  g_Options[g_LocalPlayer].m_vsyncWait = 1;
  g_Options[g_LocalPlayer].m_cursorThread = 1;
  std::promise<void> locked;
  std::thread mouse([&] {
    g_InputLock.Enter();
    uint16_t* pixels = nullptr;
    int pitch = 0;
    ASSERT_EQ(g_PrimarySurface->Lock(&pixels, &pitch, 0), DD_OK);
    // Signalled only once the surface is locked, so the present below is sure to start while the
    // primary is busy.
    locked.set_value();
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    g_PrimarySurface->Unlock();
    g_InputLock.Leave();
  });
  locked.get_future().wait();
  // The options are those of the first row of the decision table, but only Init has run here, with
  // no mode switch after it, and no cursor steps follow the flip.
  EXPECT_EQ(Present(), (std::vector<std::string>{"BltFast flip", "Flip primary"}));
  mouse.join();
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(PresentTest, SavedRectsComeBackAfterThePresentExceptInTheEscapeMenu) {
  ASSERT_TRUE(Init());
  g_DisplayLinks.mapRedrawPending = [] { return false; };
  g_BackBuffer->ColorFill(nullptr, 0x1111);
  // Columns -5 to 15 are clipped to 0 to 15; rows 10 to 14 lie inside the screen and stay.
  ASSERT_TRUE(SaveRect(-5, 10, 20, 4));
  ASSERT_EQ(g_SavedRects.GetSize(), 1);
  EXPECT_EQ(g_SavedRects[0].left, 0);
  EXPECT_EQ(g_SavedRects[0].right, 15);
  RECT dirty{0, 10, 15, 14};
  g_BackBuffer->ColorFill(&dirty, 0x2222);
  // In the escape menu a present leaves the saved rectangle queued; the first present in play puts
  // it back and empties the list.
  g_GameState = kStateEscapeMenu;
  Present();
  EXPECT_EQ(g_SavedRects.GetSize(), 1);
  g_GameState = kStatePlay;
  Present();
  EXPECT_EQ(g_SavedRects.GetSize(), 0);
  // Column 3, row 12 lies inside the rectangle painted 0x2222, so 0x1111 can only come from the
  // saved copy.
  EXPECT_EQ(g_BackBuffer->Pixels()[12 * g_BackBuffer->PitchPixels() + 3], 0x1111);

  // While a full redraw is pending nothing is saved.
  g_DisplayLinks.mapRedrawPending = [] { return true; };
  EXPECT_FALSE(SaveRect(0, 0, 4, 4));
  EXPECT_EQ(g_SavedRects.GetSize(), 0);
}

TEST_F(PresentTest, ALostPrimaryIsRestoredAndInPlayTheMapIsRedrawn) {
  static int redraws = 0;
  g_DisplayLinks.requestMapRedraw = [] { ++redraws; };
  ASSERT_TRUE(Init());
  // The counter is static because the hook captures nothing; resetting it here leaves out redraws
  // asked for during Init.
  redraws = 0;
  game.draw.LoseAllSurfaces();
  g_GameState = kStatePlay;
  EXPECT_TRUE(frame->RestoreSurfaces());
  EXPECT_EQ(g_PrimarySurface->IsLost(), DD_OK);
  EXPECT_EQ(g_BackBuffer->IsLost(), DD_OK);
  EXPECT_EQ(redraws, 1);
}

}  // namespace
