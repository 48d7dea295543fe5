// The SDL input service: scancodes to scan codes, dropped repeats, mouse and focus events.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>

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
  // A release whose press SDL kept back (it still counted the button as held from a window
  // that closed on the press) reads as one click.
  b.button.button = SDL_BUTTON_LEFT;
  input.HandleEvent(b, kMainWindow);
  ASSERT_EQ(mouse->GetDeviceState(sizeof state, &state), DI_OK);
  EXPECT_EQ(state.rgbButtons[0], 0x80);
  ASSERT_EQ(mouse->GetDeviceState(sizeof state, &state), DI_OK);
  EXPECT_EQ(state.rgbButtons[0], 0);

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

SDL_Event Motion(int x, int y, uint32_t window = kMainWindow) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.windowID = window;
  e.motion.x = x;
  e.motion.y = y;
  e.motion.xrel = 999;  // a pointer over a known picture counts by its place, never by this
  return e;
}

// The game's cursor as the game keeps it: the sum of the motion, clamped to the surface.
struct GameCursor {
  int x = 100, y = 100;
  void Read(InputDevice* mouse) {
    DIMOUSESTATE state;
    ASSERT_EQ(mouse->GetDeviceState(sizeof state, &state), DI_OK);
    x = std::clamp(x + state.lX, 1, 638);
    y = std::clamp(y + state.lY, 1, 478);
  }
};

SDL_Event WindowEvent(SDL_WindowEventID id) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.windowID = kMainWindow;
  e.window.event = static_cast<Uint8>(id);
  return e;
}

SDL_Event Button(uint8_t button, bool down) {
  SDL_Event e{};
  e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  e.button.windowID = kMainWindow;
  e.button.button = button;
  return e;
}

TEST_F(SdlInputDeviceTest, TheCursorGoesWhereThePointerIsInTheLetterboxedPicture) {
  // A 640 x 480 surface on a 1920 x 1080 window: bars at the sides, scale 2.25.
  input.SetPictureArea(LetterboxArea(1920, 1080, 640, 480), kMainWindow);
  GameCursor cursor;
  DIMOUSESTATE state;
  ASSERT_EQ(mouse->GetDeviceState(sizeof state, &state), DI_OK);
  EXPECT_EQ(state.lX, 0);  // nothing yet: the window never had the focus
  input.HandleEvent(WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED), kMainWindow);
  cursor.Read(mouse);  // the cursor is driven into the corner
  EXPECT_EQ(cursor.x, 1);
  EXPECT_EQ(cursor.y, 1);

  struct Case {
    int wx, wy, x, y;
  };
  const Case cases[] = {
      {960, 540, 320, 240},                                // the middle
      {1041, 543, 356, 241},                               // a small step
      {240 + 2 * 225, 225, 200, 100}, {100, 300, 1, 133},  // in the left bar: pushed to the edge
      {241 + 225, 300, 100, 133},     {1900, 1079, 638, 478},  // the right bar and the bottom
      {960, 540, 320, 240},
  };
  for (const Case& c : cases) {
    input.HandleEvent(Motion(c.wx, c.wy), kMainWindow);
    cursor.Read(mouse);
    EXPECT_NEAR(cursor.x, c.x, 1) << c.wx << "," << c.wy;
    EXPECT_NEAR(cursor.y, c.y, 1) << c.wx << "," << c.wy;
  }

  // Several events between two reads add up to the last place; other windows count nothing.
  input.HandleEvent(Motion(500, 500), kMainWindow);
  input.HandleEvent(Motion(1500, 200, 99), kMainWindow);
  input.HandleEvent(Motion(1000, 800), kMainWindow);
  cursor.Read(mouse);
  EXPECT_NEAR(cursor.x, (1000 - 240) * 4 / 9, 1);
  EXPECT_NEAR(cursor.y, 800 * 4 / 9, 1);

  // While the right button is held the map scrolls by the motion, without pushes, and the
  // cursor stands; the tracker's copy is back where it stood on release.
  input.HandleEvent(Button(SDL_BUTTON_RIGHT, true), kMainWindow);
  input.HandleEvent(Motion(100, 800), kMainWindow);
  ASSERT_EQ(mouse->GetDeviceState(sizeof state, &state), DI_OK);
  EXPECT_EQ(state.lX, -(1000 - 240) * 4 / 9);  // to the bar's edge, not past it
  input.HandleEvent(Button(SDL_BUTTON_RIGHT, false), kMainWindow);
  EXPECT_EQ(input.Pointer().CursorX(), (1000 - 240) * 4 / 9);
  input.HandleEvent(Motion(960, 540), kMainWindow);
  cursor.Read(mouse);
  EXPECT_NEAR(cursor.x, 320, 1);
  EXPECT_NEAR(cursor.y, 240, 1);
  input.HandleEvent(Motion(1000, 800), kMainWindow);
  cursor.Read(mouse);

  // While the mouse is not the game's, the cursor stands, and the pointer is not followed.
  input.HandleEvent(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST), kMainWindow);
  input.HandleEvent(Motion(300, 100), kMainWindow);
  input.HandleEvent(WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED), kMainWindow);
  EXPECT_EQ(mouse->GetDeviceState(sizeof state, &state), DIERR_INPUTLOST);
  ASSERT_EQ(mouse->Acquire(), DI_OK);
  EXPECT_EQ(input.Pointer().CursorX(), (1000 - 240) * 4 / 9);
  cursor.Read(mouse);
  EXPECT_NEAR(cursor.x, (1000 - 240) * 4 / 9, 1);  // not driven into the corner again
  input.HandleEvent(Motion(960, 540), kMainWindow);
  cursor.Read(mouse);
  EXPECT_NEAR(cursor.x, 320, 1);
  EXPECT_NEAR(cursor.y, 240, 1);

  // A larger play surface keeps the cursor's pixel and maps the pointer anew.
  input.SetPictureArea(LetterboxArea(1920, 1080, 800, 600), kMainWindow);
  input.HandleEvent(Motion(960, 1079), kMainWindow);
  cursor.Read(mouse);
  EXPECT_NEAR(cursor.x, 400, 1);
  EXPECT_EQ(cursor.y, 478);  // the game's own clamp for 640 x 480

  // Motion the game never read is lost with the focus: the cursor is driven into the corner
  // again when the mouse comes back.
  input.HandleEvent(Motion(500, 500), kMainWindow);
  input.HandleEvent(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST), kMainWindow);
  input.HandleEvent(WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED), kMainWindow);
  EXPECT_EQ(mouse->GetDeviceState(sizeof state, &state), DIERR_INPUTLOST);
  ASSERT_EQ(mouse->Acquire(), DI_OK);
  ASSERT_EQ(mouse->GetDeviceState(sizeof state, &state), DI_OK);
  EXPECT_LE(state.lX, -800);
  EXPECT_LE(state.lY, -600);
  EXPECT_EQ(input.Pointer().CursorX(), 0);
}

}  // namespace
