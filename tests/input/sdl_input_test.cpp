// The SDL input service: scancodes to scan codes, dropped repeats, mouse and focus events.
#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/input/dik.h"
#include "platform/input/input_sdl.h"

namespace {

using namespace platform;

constexpr uint32_t kMainWindow = 7;

SDL_Event KeyEvent(SDL_Scancode scancode, bool down, int repeat = 0,
                   uint32_t window = kMainWindow) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.windowID = window;
  e.key.repeat = static_cast<Uint8>(repeat);
  e.key.keysym.scancode = scancode;
  // The key symbol of another layout must not matter.
  e.key.keysym.sym = SDLK_z;
  return e;
}

TEST(SdlInputTest, ScancodesMapToScanCodes) {
  const std::pair<SDL_Scancode, uint8_t> cases[] = {
      {SDL_SCANCODE_A, DIK_A},
      {SDL_SCANCODE_Q, DIK_Q},
      {SDL_SCANCODE_Z, DIK_Z},
      {SDL_SCANCODE_1, DIK_1},
      {SDL_SCANCODE_0, DIK_0},
      {SDL_SCANCODE_F1, DIK_F1},
      {SDL_SCANCODE_F10, DIK_F10},
      {SDL_SCANCODE_F11, DIK_F11},
      {SDL_SCANCODE_F12, DIK_F12},
      {SDL_SCANCODE_LEFT, DIK_LEFT},
      {SDL_SCANCODE_UP, DIK_UP},
      {SDL_SCANCODE_LSHIFT, DIK_LSHIFT},
      {SDL_SCANCODE_RSHIFT, DIK_RSHIFT},
      {SDL_SCANCODE_LCTRL, DIK_LCONTROL},
      {SDL_SCANCODE_RCTRL, DIK_RCONTROL},
      {SDL_SCANCODE_LALT, DIK_LMENU},
      {SDL_SCANCODE_RALT, DIK_RMENU},
      {SDL_SCANCODE_KP_ENTER, 0x9C},
      {SDL_SCANCODE_KP_DIVIDE, 0xB5},
      {SDL_SCANCODE_KP_MULTIPLY, DIK_MULTIPLY},
      {SDL_SCANCODE_KP_0, DIK_NUMPAD0},
      {SDL_SCANCODE_KP_9, DIK_NUMPAD9},
      {SDL_SCANCODE_KP_PERIOD, DIK_DECIMAL},
      {SDL_SCANCODE_HOME, DIK_HOME},
      {SDL_SCANCODE_END, DIK_END},
      {SDL_SCANCODE_PAGEUP, DIK_PRIOR},
      {SDL_SCANCODE_PAGEDOWN, DIK_NEXT},
      {SDL_SCANCODE_INSERT, DIK_INSERT},
      {SDL_SCANCODE_DELETE, DIK_DELETE},
      {SDL_SCANCODE_LEFTBRACKET, DIK_LBRACKET},
      {SDL_SCANCODE_RETURN, DIK_RETURN},
      {SDL_SCANCODE_ESCAPE, DIK_ESCAPE},
      {SDL_SCANCODE_APPLICATION, 0},
  };
  for (const auto& [sdl, dik] : cases) EXPECT_EQ(ScanCodeFromSdl(sdl), dik) << int(sdl);
}

class SdlInputDeviceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InputSystem* di = nullptr;
    ASSERT_EQ(DirectInputCreate(DIRECTINPUT_VERSION, &di), DI_OK);
    ASSERT_EQ(di, &input);
    ASSERT_EQ(di->CreateDevice(GUID_SysKeyboard, &keyboard), DI_OK);
    ASSERT_EQ(keyboard->SetDataFormat(c_dfDIKeyboard), DI_OK);
    ASSERT_EQ(keyboard->SetCooperativeLevel(1, DISCL_NONEXCLUSIVE | DISCL_FOREGROUND), DI_OK);
    ASSERT_EQ(keyboard->SetProperty(DIPROP_BUFFERSIZE, DIPH_DEVICE, 16), DI_OK);
    ASSERT_EQ(keyboard->Acquire(), DI_OK);
    ASSERT_EQ(di->CreateDevice(GUID_SysMouse, &mouse), DI_OK);
    ASSERT_EQ(mouse->SetDataFormat(c_dfDIMouse), DI_OK);
    ASSERT_EQ(mouse->SetCooperativeLevel(1, DISCL_EXCLUSIVE | DISCL_FOREGROUND), DI_OK);
    ASSERT_EQ(mouse->Acquire(), DI_OK);
  }
  void TearDown() override {
    keyboard->Release();
    mouse->Release();
  }
  std::vector<DIDEVICEOBJECTDATA> Read() {
    DIDEVICEOBJECTDATA data[16];
    uint32_t n = 16;
    EXPECT_EQ(keyboard->GetDeviceData(sizeof data[0], data, &n, 0), DI_OK);
    return std::vector<DIDEVICEOBJECTDATA>(data, data + n);
  }

  SdlInput input;
  InputDevice* keyboard = nullptr;
  InputDevice* mouse = nullptr;
};

TEST_F(SdlInputDeviceTest, RepeatsAndOtherWindowsAreDropped) {
  input.HandleEvent(KeyEvent(SDL_SCANCODE_A, true), kMainWindow);
  input.HandleEvent(KeyEvent(SDL_SCANCODE_A, true, 1), kMainWindow);
  input.HandleEvent(KeyEvent(SDL_SCANCODE_A, true, 1), kMainWindow);
  input.HandleEvent(KeyEvent(SDL_SCANCODE_B, true, 0, 99), kMainWindow);
  input.HandleEvent(KeyEvent(SDL_SCANCODE_KP_ENTER, true), kMainWindow);
  input.HandleEvent(KeyEvent(SDL_SCANCODE_A, false), kMainWindow);
  const std::vector<DIDEVICEOBJECTDATA> events = Read();
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0].dwOfs, DIK_A);
  EXPECT_EQ(events[0].dwData, 0x80u);
  EXPECT_EQ(events[1].dwOfs, 0x9Cu);
  EXPECT_EQ(events[2].dwOfs, DIK_A);
  EXPECT_EQ(events[2].dwData, 0u);
}

TEST_F(SdlInputDeviceTest, MotionButtonsAndFocus) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.windowID = kMainWindow;
  e.motion.xrel = -4;
  e.motion.yrel = 9;
  input.HandleEvent(e, kMainWindow);
  input.HandleEvent(e, kMainWindow);
  SDL_Event b{};
  b.type = SDL_MOUSEBUTTONDOWN;
  b.button.windowID = kMainWindow;
  b.button.button = SDL_BUTTON_RIGHT;
  input.HandleEvent(b, kMainWindow);
  b.type = SDL_MOUSEBUTTONUP;
  input.HandleEvent(b, kMainWindow);
  DIMOUSESTATE state;
  ASSERT_EQ(mouse->GetDeviceState(sizeof state, &state), DI_OK);
  EXPECT_EQ(state.lX, -8);
  EXPECT_EQ(state.lY, 18);
  EXPECT_EQ(state.rgbButtons[0], 0);
  EXPECT_EQ(state.rgbButtons[1], 0x80);  // latched click
  ASSERT_EQ(mouse->GetDeviceState(sizeof state, &state), DI_OK);
  EXPECT_EQ(state.rgbButtons[1], 0);

  SDL_Event f{};
  f.type = SDL_WINDOWEVENT;
  f.window.windowID = kMainWindow;
  f.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  input.HandleEvent(f, kMainWindow);
  EXPECT_EQ(mouse->GetDeviceState(sizeof state, &state), DIERR_INPUTLOST);
  EXPECT_EQ(mouse->GetDeviceState(sizeof state, &state), DIERR_NOTACQUIRED);
  EXPECT_EQ(mouse->Acquire(), DIERR_OTHERAPPHASPRIO);
  f.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
  input.HandleEvent(f, kMainWindow);
  EXPECT_EQ(mouse->Acquire(), DI_OK);
}

}  // namespace
