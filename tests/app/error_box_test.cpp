/*
 * Checks which result codes raise an error box, and the exact text, caption and style of that box.
 * The fixture's headless system records boxes in sys.boxes, so a test calls a checker and then
 * reads what was recorded. A separate test uses its own system to count the flips to the desktop
 * at the moment each box opens. The last test compares the text lookups directly, with no box
 * involved.
 */
#include "app/error_box.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/game_app.h"
#include "app/game_frame.h"
#include "platform/draw/draw_headless.h"
#include "platform/system/system_headless.h"

namespace {

using namespace platform;

// GoogleTest builds a new fixture for each test, so sys.boxes starts empty. The box functions take
// no system argument; having this object alive is enough for them to reach it.
class ErrorBoxTest : public ::testing::Test {
 protected:
  HeadlessSystem sys;
};

TEST_F(ErrorBoxTest, SuccessCodesReturnTrueSilently) {
  EXPECT_TRUE(DDErrorBox("Cannot flip surfaces", DD_OK));
  EXPECT_TRUE(DIErrorBox("Cannot read keyboard", DI_OK));
  // The input checker accepts this non-zero code as well as 0, while the DirectDraw checker shows
  // a box for S_FALSE in the next test.
  EXPECT_TRUE(DIErrorBox("Cannot read keyboard", DI_BUFFEROVERFLOW));  // S_FALSE
  EXPECT_TRUE(DSErrorBox("Cannot play", DS_OK));
  EXPECT_TRUE(DPErrorBox("Cannot send", DP_OK));
  EXPECT_TRUE(sys.boxes.empty());
}

// Both codes are non-negative, so a checker that used SUCCEEDED() would let them pass silently and
// fail here.
TEST_F(ErrorBoxTest, OtherSuccessCodesAreShownAsErrors) {
  EXPECT_FALSE(DIErrorBox("Cannot poll", DI_POLLEDDEVICE));
  EXPECT_FALSE(DDErrorBox("Cannot lock", S_FALSE));  // only 0 succeeds outside input
  ASSERT_EQ(sys.boxes.size(), 2u);
  // The runs of tabs belong to the expected text, which is compared character for character.
  EXPECT_EQ(sys.boxes[0].text,
            "DirectInput: Cannot poll\n\nDI_POLLEDDEVICE: The device is a polled device.  As a "
            "result, device buffering \t\t\t\t\twill not collect any data and event "
            "notifications will not be \t\t\t\t\tsignalled until GetDeviceState is called.");
  EXPECT_EQ(sys.boxes[1].text,
            "DirectDraw: Cannot lock\n\nE_UNKNOWN: No detail informations available.");
}

TEST_F(ErrorBoxTest, BoxShowsPrefixContextAndTableText) {
  using Checker = std::function<bool(const CString&, HRESULT)>;
  struct Case {
    Checker check;
    HRESULT code;
    std::string expected;
  };
  // Each expected text is the interface prefix, the context, an empty line and the row for the
  // code. E_FAIL comes out as DDERR_GENERIC because the two have the same value. The input checker
  // does know DDERR_ALREADYINITIALIZED, so a foreign code is not unknown in every case.
  const Case cases[] = {
      {DSErrorBox, static_cast<HRESULT>(0x80001234u),
       "DirectSound: ctx\n\nE_UNKNOWN: No detail informations available."},
      {DIErrorBox, DDERR_ALREADYINITIALIZED,
       "DirectInput: ctx\n\nDDERR_ALREADYINITIALIZED: This object is already initialized"},
      {DDErrorBox, DDERR_SURFACELOST,
       "DirectDraw: ctx\n\nDDERR_SURFACELOST: Access to this surface is being refused because "
       "the surface is gone.\t\t\t\t\tThe DIRECTDRAWSURFACE object representing this surface "
       "should\t\t\t\t\thave Restore called on it."},
      {DDErrorBox, E_FAIL, "DirectDraw: ctx\n\nDDERR_GENERIC: Generic failure."},
      {DIErrorBox, DIERR_INPUTLOST,
       "DirectInput: ctx\n\nDIERR_INPUTLOST: Access to the device has been lost.  It must be "
       "re-acquired."},
      {DSErrorBox, DSERR_BADFORMAT,
       "DirectSound: ctx\n\nDSERR_BADFORMAT: DSERR_BADFORMAT: The specified WAVE format is not "
       "supported"},
      {DPErrorBox, CLASS_E_NOAGGREGATION,
       "DirectPlay: ctx\n\nCLASS_E_NOAGGREGATION: A non-NULL value was passed for the pUnkOuter "
       "parameter in DirectPlayCreate, DirectPlayLobbyCreate, or IDirectPlayLobby2::Connect."},
      {DPErrorBox, DPERR_SESSIONLOST,
       "DirectPlay: ctx\n\nDPERR_SESSIONLOST: The connection to the session has been lost."},
      // A code of another interface family is unknown to the checker.
      {DDErrorBox, DSERR_ALLOCATED,
       "DirectDraw: ctx\n\nE_UNKNOWN: No detail informations available."},
  };
  for (const Case& c : cases) {
    // Without this the boxes of earlier rows would add up, and both the count of one and the index
    // 0 below would be wrong.
    sys.boxes.clear();
    EXPECT_FALSE(c.check("ctx", c.code));
    // An ASSERT, not an EXPECT, because reading boxes[0] from an empty list would be undefined.
    ASSERT_EQ(sys.boxes.size(), 1u);
    EXPECT_EQ(sys.boxes[0].text, c.expected);
    EXPECT_EQ(sys.boxes[0].caption, "Error");
    EXPECT_EQ(sys.boxes[0].style, MB_ICONEXCLAMATION);
  }
}

TEST_F(ErrorBoxTest, ErrorBoxAddsTheProductPrefix) {
  // An empty text still opens a box, which then holds the prefix alone.
  EXPECT_FALSE(ErrorBox(""));
  EXPECT_FALSE(ErrorBox("Cannot initialize COM library"));
  ASSERT_EQ(sys.boxes.size(), 2u);
  EXPECT_EQ(sys.boxes[0].text, "Korvanth: ");
  EXPECT_EQ(sys.boxes[1].text, "Korvanth: Cannot initialize COM library");
  EXPECT_EQ(sys.boxes[1].caption, "Error");
  EXPECT_EQ(sys.boxes[1].style, MB_ICONEXCLAMATION);
}

// Records how often the display was handed to the desktop when each box opened.
class BoxSystem : public HeadlessSystem {
 public:
  explicit BoxSystem(const HeadlessDraw& draw) : draw_(draw) {}
  int MessageBox(WindowHandle owner, const char* text, const char* caption,
                 unsigned style) override {
    // The count is taken before the base class records the box, so it covers just the flips made
    // up to that moment.
    flipsAtBox.push_back(draw_.CallsOf({"FlipToGDISurface"}).size());
    return HeadlessSystem::MessageBox(owner, text, caption, style);
  }
  std::vector<size_t> flipsAtBox;

 private:
  const HeadlessDraw& draw_;
};

// Every box opens over the desktop's surface, so that it can be seen over the full screen.
TEST(ErrorBoxFlipTest, EveryBoxFlipsToTheDesktopFirst) {
  HeadlessDraw draw;
  // BoxSystem keeps a reference to draw, so draw is declared first and destroyed last.
  BoxSystem sys(draw);
  auto* frame = new CGameFrame();
  // The box functions are given no frame, so it has to be the application's main window, with
  // DirectDraw running, before the first box.
  g_theApp.m_pMainWnd = frame;
  ASSERT_TRUE(frame->InitDirectDraw());
  ErrorBox("a");
  DDErrorBox("b", DDERR_GENERIC);
  DIErrorBox("c", DIERR_INPUTLOST);
  DSErrorBox("d", DSERR_GENERIC);
  DPErrorBox("e", DPERR_GENERIC);
  // The counts are cumulative: a box that opened without a flip of its own would repeat the number
  // before it, as in 1, 2, 2.
  EXPECT_EQ(sys.flipsAtBox, (std::vector<size_t>{1, 2, 3, 4, 5}));
  // Cleared before the delete so that the global application object does not keep a pointer to a
  // destroyed frame.
  g_theApp.m_pMainWnd = nullptr;
  delete frame;
}

TEST_F(ErrorBoxTest, DebugBoxOnlyAboveLevel100) {
  // This call relies on the level that g_DebugLevel already has being 100 or less.
  DebugErrorBox("quiet");
  g_DebugLevel = 100;
  DebugErrorBox("quiet");
  g_DebugLevel = 101;
  DebugErrorBox("loud");
  // The single box has to come from level 101, which pins the limit: 100 itself is still quiet.
  ASSERT_EQ(sys.boxes.size(), 1u);
  EXPECT_EQ(sys.boxes[0].text, "Korvanth: loud");
}

// The lookups only return strings, so no fixture or headless system is needed. The last row gives
// the DirectPlay lookup a DirectDraw code, which must yield the E_UNKNOWN text and not a null
// pointer.
TEST(ErrorTextTest, QuotedRowsKeepTheirExactTexts) {
  using platform::HRESULT;
  struct Case {
    const char* (*lookup)(HRESULT);
    HRESULT code;
    const char* text;
  };
  const Case cases[] = {
      {DDErrorText, platform::DDERR_UNSUPPORTED, "DDERR_UNSUPPORTED: Action not supported."},
      {DDErrorText, platform::DDERR_INVALIDMODE,
       "DDERR_INVALIDMODE: DirectDraw does not support the requested mode"},
      {DDErrorText, platform::DDERR_OUTOFVIDEOMEMORY,
       "DDERR_OUTOFVIDEOMEMORY: DirectDraw does not have enough VIDEO memory to perform the "
       "operation."},
      {DDErrorText, platform::DDERR_ALREADYINITIALIZED,
       "DDERR_ALREADYINITIALIZED: This object is already initialized"},
      {DIErrorText, platform::DIERR_OTHERAPPHASPRIO,
       "DIERR_OTHERAPPHASPRIO: Another app has a higher priority level, preventing this call "
       "from succeeding."},
      {DIErrorText, platform::DIERR_NOTACQUIRED,
       "DIERR_NOTACQUIRED: The operation cannot be performed unless the device is acquired."},
      {DSErrorText, platform::DSERR_ALLOCATED,
       "DSERR_ALLOCATED: The call failed because resources (such as a priority level) were "
       "already being used by another caller."},
      {DSErrorText, platform::DSERR_NODRIVER,
       "DSERR_NODRIVER: No sound driver is available for use"},
      {DPErrorText, platform::DPERR_NOSESSIONS,
       "DPERR_NOSESSIONS: There are no existing sessions for this game."},
      {DPErrorText, platform::DPERR_TIMEOUT,
       "DPERR_TIMEOUT: The operation could not be completed in the specified time."},
      {DPErrorText, platform::DDERR_SURFACELOST, "E_UNKNOWN: No detail informations available."},
  };
  // EXPECT_STREQ compares the characters; EXPECT_EQ on two const char* would compare the
  // addresses.
  for (const Case& c : cases) EXPECT_STREQ(c.lookup(c.code), c.text);
}

}  // namespace
