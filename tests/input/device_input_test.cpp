// The devices at start-up, the frame's read of keyboard and mouse into a package, lost input,
// and the mouse sums.
#include <gtest/gtest.h>

#include <string>

#include "app/game_frame.h"
#include "display/input/direct_input.h"
#include "display/input/input_package.h"
#include "display/input/mouse_thread.h"
#include "support/game_harness.h"

namespace {

using namespace platform;

struct Key {
  int code, kind;
};
struct Mouse {
  int dx = 0, dy = 0;
  uint8_t left = 0, right = 0;
};

std::vector<Key> Keys(CInputPackage& p, Mouse* mouse) {
  p.m_ReadPos = CInputPackage::kHeaderBits;
  std::vector<Key> keys;
  int code = 0, kind = 0;
  while (p.ReadKey(&code, &kind)) keys.push_back({code, kind});
  EXPECT_TRUE(p.ReadMouse(&mouse->dx, &mouse->dy, &mouse->left, &mouse->right));
  EXPECT_EQ(p.m_ReadPos, p.m_WritePos);
  return keys;
}

class DeviceInputTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(game.Start()); }
  CGameFrame* frame() { return game.Frame(); }
  harness::GameHarness game;
  CInputPackage package;
};

TEST_F(DeviceInputTest, KeysAndMouseOfAFrameGoIntoThePackage) {
  game.input.FeedKey(DIK_A, true);
  game.input.FeedMouseMotion(-2, 4);
  game.input.FeedKey(DIK_A, false);
  game.input.FeedMouseMotion(-1, 1);
  // A click between two reads is not lost.
  game.input.FeedMouseButton(0, true);
  game.input.FeedMouseButton(0, false);
  ASSERT_TRUE(frame()->ReadDeviceInput(&package));
  Mouse m;
  const std::vector<Key> keys = Keys(package, &m);
  ASSERT_EQ(keys.size(), 2u);
  EXPECT_EQ(keys[0].code, DIK_A);
  EXPECT_EQ(keys[0].kind, 1);
  EXPECT_EQ(keys[1].kind, 3);
  EXPECT_EQ(m.dx, -3);
  EXPECT_EQ(m.dy, 5);
  EXPECT_EQ(m.left, 1);
  EXPECT_EQ(m.right, 0);

  // The next frame starts from nothing.
  ASSERT_TRUE(frame()->ReadDeviceInput(&package));
  EXPECT_TRUE(Keys(package, &m).empty());
  EXPECT_EQ(m.dx | m.dy | m.left | m.right, 0);
  EXPECT_EQ(package.ByteLength(), 7);
}

TEST_F(DeviceInputTest, SeventeenthKeyEventWaitsForTheNextFrame) {
  for (int i = 0; i < 17; ++i) game.input.FeedKey(static_cast<uint8_t>(DIK_Q + (i % 10)), i < 10);
  ASSERT_TRUE(frame()->ReadDeviceInput(&package));
  Mouse m;
  EXPECT_EQ(Keys(package, &m).size(), 16u);
  ASSERT_TRUE(frame()->ReadDeviceInput(&package));
  const std::vector<Key> rest = Keys(package, &m);
  ASSERT_EQ(rest.size(), 1u);
  EXPECT_EQ(rest[0].code, DIK_Q + 6);
  EXPECT_EQ(rest[0].kind, 3);
}

TEST_F(DeviceInputTest, RecoversFromLostInputAfterTheFocusCameBack) {
  // The program loses the focus and gets it back: both devices report lost input once and
  // are taken back without a box; keys pressed after the return are read.
  game.input.FeedFocus(false);
  game.input.FeedFocus(true);
  game.input.FeedKey(DIK_F1, true);  // not collected: the keyboard is not acquired yet
  ASSERT_TRUE(frame()->ReadDeviceInput(&package));
  EXPECT_TRUE(game.sys.boxes.empty());
  game.input.FeedKey(DIK_F2, true);
  game.input.FeedMouseMotion(7, 0);
  ASSERT_TRUE(frame()->ReadDeviceInput(&package));
  Mouse m;
  const std::vector<Key> keys = Keys(package, &m);
  ASSERT_EQ(keys.size(), 1u);
  EXPECT_EQ(keys[0].code, DIK_F2);
  EXPECT_EQ(m.dx, 7);

  // One injected lost-input result is recovered from in the same frame.
  game.input.FailCall("GetDeviceData", DIERR_INPUTLOST, 1, "keyboard");
  game.input.FeedKey(DIK_F2, false);
  ASSERT_TRUE(frame()->ReadDeviceInput(&package));
  const std::vector<Key> after = Keys(package, &m);
  ASSERT_EQ(after.size(), 1u);
  EXPECT_EQ(after[0].kind, 3);
  EXPECT_EQ(game.input.CallCount("Acquire keyboard"), 3);  // start-up, focus, injected loss
  EXPECT_TRUE(game.sys.boxes.empty());
}

TEST_F(DeviceInputTest, FailedAcquireLeavesOnlyTheReservedBits) {
  game.input.FeedMouseMotion(5, 5);
  game.input.FailCall("GetDeviceData", DIERR_INPUTLOST, 1, "keyboard");
  game.input.FailCall("Acquire", DIERR_OTHERAPPHASPRIO, 1, "keyboard");
  package.m_Bits[3] = 0xFF;
  EXPECT_FALSE(frame()->ReadDeviceInput(&package));
  EXPECT_EQ(package.m_WritePos, CInputPackage::kHeaderBits);
  EXPECT_EQ(package.m_Bits[3], 0);
  // The mouse motion was not taken: it arrives with the next package.
  EXPECT_TRUE(frame()->ReadDeviceInput(&package));
  Mouse m;
  Keys(package, &m);
  EXPECT_EQ(m.dx, 5);
  // Any other read failure also gives the frame no input.
  game.input.FailCall("GetDeviceData", DIERR_GENERIC, 1, "keyboard");
  EXPECT_FALSE(frame()->ReadDeviceInput(&package));
}

TEST_F(DeviceInputTest, LostMouseThatCannotBeTakenBackShowsMouseError) {
  game.input.FailCall("GetDeviceState", DIERR_INPUTLOST, 1, "mouse");
  game.input.FailCall("Acquire", DIERR_OTHERAPPHASPRIO, 1, "mouse");
  game.input.FeedMouseMotion(3, 3);
  ASSERT_TRUE(frame()->ReadDeviceInput(&package));
  ASSERT_EQ(game.sys.boxes.size(), 1u);
  EXPECT_NE(game.sys.boxes[0].text.find("Mouse error"), std::string::npos);
  Mouse m;
  Keys(package, &m);
  EXPECT_EQ(m.dx, 0);  // sums untouched, and the package still carries a mouse record
}

TEST_F(DeviceInputTest, MouseSumsClampAndRightButtonStopsTheThreadCursor) {
  g_InputLock.Enter();
  ResetMouseTotals();
  game.input.FeedMouseMotion(40000, -5);
  ASSERT_TRUE(ReadMouseState(1));
  EXPECT_EQ(g_MousePackageDX, 30000);
  EXPECT_EQ(g_MouseCursorDX, 30000);
  // Two more big jumps: the sums exceed 16 bits, the record carries the clamped value.
  game.input.FeedMouseMotion(40000, 0);
  ASSERT_TRUE(ReadMouseState(1));
  game.input.FeedMouseButton(1, true);
  game.input.FeedMouseMotion(10, 10);
  ASSERT_TRUE(ReadMouseState(1));
  game.input.FeedMouseButton(1, false);
  game.input.FeedMouseMotion(10, 10);
  ASSERT_TRUE(ReadMouseState(1));
  EXPECT_EQ(g_MousePackageDX, 60020);
  EXPECT_EQ(g_MouseCursorDX, 60000);  // nothing added since the right button was seen
  EXPECT_EQ(g_MouseCursorDY, -5);
  EXPECT_EQ(g_MouseRightSeen, 1);
  g_InputLock.Leave();
  ASSERT_TRUE(frame()->ReadDeviceInput(&package));
  Mouse m;
  Keys(package, &m);
  EXPECT_EQ(m.dx, 32767);
  EXPECT_EQ(m.dy, 15);
  EXPECT_EQ(m.right, 1);
  EXPECT_EQ(g_MouseCursorDX, 0);
}

TEST(InitDirectInputSuccessTest, ResultOneCountsAsSuccess) {
  // An input call may answer 1 (no effect, e.g. a device that is already acquired): start-up
  // goes on without a box.
  const std::pair<const char*, const char*> calls[] = {
      {"Acquire", "mouse"}, {"Acquire", "keyboard"}, {"SetEventNotification", "mouse"}};
  for (const auto& [call, device] : calls) {
    SCOPED_TRACE(call);
    harness::GameHarness game;
    game.input.FailCall(call, S_FALSE, 1, device);
    EXPECT_TRUE(game.Start());
    EXPECT_TRUE(game.sys.boxes.empty());
  }
}

struct InitFailure {
  const char* call;
  const char* device;
  int skip;  // calls of the name that pass first
  const char* text;
};

class InitDirectInputTest : public ::testing::TestWithParam<InitFailure> {};

TEST_P(InitDirectInputTest, FailureShowsItsBoxAndEndsStartUp) {
  const InitFailure& c = GetParam();
  harness::GameHarness game;
  if (c.skip > 0) game.input.FailCall(c.call, DI_OK, c.skip, c.device);
  game.input.FailCall(c.call, DIERR_GENERIC, 1, c.device);
  EXPECT_FALSE(game.Start());
  ASSERT_FALSE(game.sys.boxes.empty());
  EXPECT_NE(game.sys.boxes.back().text.find(c.text), std::string::npos)
      << game.sys.boxes.back().text;
  // The failed start-up was shut down: the devices are released.
  EXPECT_EQ(g_MouseDevice, nullptr);
  EXPECT_EQ(g_KeyboardDevice, nullptr);
  EXPECT_EQ(g_DirectInput, nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    EveryStep, InitDirectInputTest,
    ::testing::Values(InitFailure{"DirectInputCreate", "", 0, "DirectInput not available"},
                      InitFailure{"CreateDevice", "", 0, "Direct mouse is unavailable"},
                      InitFailure{"SetDataFormat", "mouse", 0,
                                  "Direct Input internal error... (problem with mouse)"},
                      InitFailure{"SetCooperativeLevel", "mouse", 0,
                                  "Direct Input (mouse) SetCooperativeLevel failed"},
                      InitFailure{"SetEventNotification", "mouse", 0,
                                  "Direct Input (mouse) Set Notification Event Failed"},
                      InitFailure{"Acquire", "mouse", 0, "Direct Input (mouse) Acquire failed"},
                      InitFailure{"CreateDevice", "", 1, "Direct Keyboard is unavailable"},
                      InitFailure{"SetDataFormat", "keyboard", 0,
                                  "Direct Input internal error... (problem with keyboard)"},
                      InitFailure{"SetCooperativeLevel", "keyboard", 0,
                                  "Direct Input (keyboard) SetCooperativeLevel failed"},
                      InitFailure{"SetProperty", "keyboard", 0, "Error: Set Buffer size"},
                      InitFailure{"Acquire", "keyboard", 0,
                                  "Direct Input unable to acquire direct keys..."}),
    [](const ::testing::TestParamInfo<InitFailure>& info) {
      return std::string(info.param.call) + "_" + std::to_string(info.index);
    });

}  // namespace
