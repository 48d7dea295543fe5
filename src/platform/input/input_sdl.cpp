#include "platform/input/input_sdl.h"

#include <SDL.h>

#include <atomic>
#include <mutex>

#include "platform/input/dik.h"

namespace platform {

namespace {

std::atomic<SdlInput*> g_sdlInput{nullptr};

struct ScanPair {
  SDL_Scancode sdl;
  uint8_t dik;
};

constexpr ScanPair kScanTable[] = {
    {SDL_SCANCODE_ESCAPE, DIK_ESCAPE},
    {SDL_SCANCODE_1, DIK_1},
    {SDL_SCANCODE_2, DIK_2},
    {SDL_SCANCODE_3, DIK_3},
    {SDL_SCANCODE_4, DIK_4},
    {SDL_SCANCODE_5, DIK_5},
    {SDL_SCANCODE_6, DIK_6},
    {SDL_SCANCODE_7, DIK_7},
    {SDL_SCANCODE_8, DIK_8},
    {SDL_SCANCODE_9, DIK_9},
    {SDL_SCANCODE_0, DIK_0},
    {SDL_SCANCODE_MINUS, DIK_MINUS},
    {SDL_SCANCODE_EQUALS, DIK_EQUALS},
    {SDL_SCANCODE_BACKSPACE, DIK_BACK},
    {SDL_SCANCODE_TAB, DIK_TAB},
    {SDL_SCANCODE_Q, DIK_Q},
    {SDL_SCANCODE_W, DIK_W},
    {SDL_SCANCODE_E, DIK_E},
    {SDL_SCANCODE_R, DIK_R},
    {SDL_SCANCODE_T, DIK_T},
    {SDL_SCANCODE_Y, DIK_Y},
    {SDL_SCANCODE_U, DIK_U},
    {SDL_SCANCODE_I, DIK_I},
    {SDL_SCANCODE_O, DIK_O},
    {SDL_SCANCODE_P, DIK_P},
    {SDL_SCANCODE_LEFTBRACKET, DIK_LBRACKET},
    {SDL_SCANCODE_RIGHTBRACKET, DIK_RBRACKET},
    {SDL_SCANCODE_RETURN, DIK_RETURN},
    {SDL_SCANCODE_LCTRL, DIK_LCONTROL},
    {SDL_SCANCODE_A, DIK_A},
    {SDL_SCANCODE_S, DIK_S},
    {SDL_SCANCODE_D, DIK_D},
    {SDL_SCANCODE_F, DIK_F},
    {SDL_SCANCODE_G, DIK_G},
    {SDL_SCANCODE_H, DIK_H},
    {SDL_SCANCODE_J, DIK_J},
    {SDL_SCANCODE_K, DIK_K},
    {SDL_SCANCODE_L, DIK_L},
    {SDL_SCANCODE_SEMICOLON, DIK_SEMICOLON},
    {SDL_SCANCODE_APOSTROPHE, DIK_APOSTROPHE},
    {SDL_SCANCODE_GRAVE, DIK_GRAVE},
    {SDL_SCANCODE_LSHIFT, DIK_LSHIFT},
    {SDL_SCANCODE_BACKSLASH, DIK_BACKSLASH},
    {SDL_SCANCODE_NONUSHASH, DIK_BACKSLASH},
    {SDL_SCANCODE_Z, DIK_Z},
    {SDL_SCANCODE_X, DIK_X},
    {SDL_SCANCODE_C, DIK_C},
    {SDL_SCANCODE_V, DIK_V},
    {SDL_SCANCODE_B, DIK_B},
    {SDL_SCANCODE_N, DIK_N},
    {SDL_SCANCODE_M, DIK_M},
    {SDL_SCANCODE_COMMA, DIK_COMMA},
    {SDL_SCANCODE_PERIOD, DIK_PERIOD},
    {SDL_SCANCODE_SLASH, DIK_SLASH},
    {SDL_SCANCODE_RSHIFT, DIK_RSHIFT},
    {SDL_SCANCODE_KP_MULTIPLY, DIK_MULTIPLY},
    {SDL_SCANCODE_LALT, DIK_LMENU},
    {SDL_SCANCODE_SPACE, DIK_SPACE},
    {SDL_SCANCODE_CAPSLOCK, DIK_CAPITAL},
    {SDL_SCANCODE_F1, DIK_F1},
    {SDL_SCANCODE_F2, DIK_F2},
    {SDL_SCANCODE_F3, DIK_F3},
    {SDL_SCANCODE_F4, DIK_F4},
    {SDL_SCANCODE_F5, DIK_F5},
    {SDL_SCANCODE_F6, DIK_F6},
    {SDL_SCANCODE_F7, DIK_F7},
    {SDL_SCANCODE_F8, DIK_F8},
    {SDL_SCANCODE_F9, DIK_F9},
    {SDL_SCANCODE_F10, DIK_F10},
    {SDL_SCANCODE_NUMLOCKCLEAR, DIK_NUMLOCK},
    {SDL_SCANCODE_SCROLLLOCK, DIK_SCROLL},
    {SDL_SCANCODE_KP_7, DIK_NUMPAD7},
    {SDL_SCANCODE_KP_8, DIK_NUMPAD8},
    {SDL_SCANCODE_KP_9, DIK_NUMPAD9},
    {SDL_SCANCODE_KP_MINUS, DIK_SUBTRACT},
    {SDL_SCANCODE_KP_4, DIK_NUMPAD4},
    {SDL_SCANCODE_KP_5, DIK_NUMPAD5},
    {SDL_SCANCODE_KP_6, DIK_NUMPAD6},
    {SDL_SCANCODE_KP_PLUS, DIK_ADD},
    {SDL_SCANCODE_KP_1, DIK_NUMPAD1},
    {SDL_SCANCODE_KP_2, DIK_NUMPAD2},
    {SDL_SCANCODE_KP_3, DIK_NUMPAD3},
    {SDL_SCANCODE_KP_0, DIK_NUMPAD0},
    {SDL_SCANCODE_KP_PERIOD, DIK_DECIMAL},
    {SDL_SCANCODE_F11, DIK_F11},
    {SDL_SCANCODE_F12, DIK_F12},
    {SDL_SCANCODE_KP_ENTER, DIK_NUMPADENTER},
    {SDL_SCANCODE_RCTRL, DIK_RCONTROL},
    {SDL_SCANCODE_KP_DIVIDE, DIK_DIVIDE},
    {SDL_SCANCODE_PRINTSCREEN, DIK_SYSRQ},
    {SDL_SCANCODE_RALT, DIK_RMENU},
    {SDL_SCANCODE_PAUSE, DIK_PAUSE},
    {SDL_SCANCODE_HOME, DIK_HOME},
    {SDL_SCANCODE_UP, DIK_UP},
    {SDL_SCANCODE_PAGEUP, DIK_PRIOR},
    {SDL_SCANCODE_LEFT, DIK_LEFT},
    {SDL_SCANCODE_RIGHT, DIK_RIGHT},
    {SDL_SCANCODE_END, DIK_END},
    {SDL_SCANCODE_DOWN, DIK_DOWN},
    {SDL_SCANCODE_PAGEDOWN, DIK_NEXT},
    {SDL_SCANCODE_INSERT, DIK_INSERT},
    {SDL_SCANCODE_DELETE, DIK_DELETE},
};

int MouseButtonIndex(uint8_t sdlButton) {
  switch (sdlButton) {
    case SDL_BUTTON_LEFT:
      return 0;
    case SDL_BUTTON_RIGHT:
      return 1;
    case SDL_BUTTON_MIDDLE:
      return 2;
    case SDL_BUTTON_X1:
      return 3;
    default:
      return -1;
  }
}

}  // namespace

uint8_t ScanCodeFromSdl(int sdlScancode) {
  for (const ScanPair& p : kScanTable)
    if (p.sdl == sdlScancode) return p.dik;
  return 0;
}

SdlInput::SdlInput() {
  SetInputSystem(this);
  g_sdlInput = this;
}

SdlInput::~SdlInput() {
  g_sdlInput = nullptr;
  SetInputSystem(nullptr);
}

uint32_t SdlInput::TimeStamp() {
  return SDL_GetTicks();
}

void SdlInput::AcquisitionChanged(const InputDevice& device, bool acquired) {
  if (device.Kind() != InputDeviceKind::kMouse) return;
  mouseAcquired_ = acquired;
  if (!acquired) {
    // Motion the game did not read is gone with the acquisition: where its cursor is, is
    // then no longer known.
    if (device.MotionPending()) homed_ = false;
    tracker_.Hold(false);
    return;
  }
  // The game draws its own cursor: the pointer is hidden over the window.
  if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_ShowCursor(SDL_DISABLE);
  PlacePointer();
}

void SdlInput::PlacePointer() {
  if (!mouseAcquired_ || !focusSeen_ || !tracker_.Area().Valid()) return;
  // Where the game's cursor starts is the game's affair: the first time the mouse is the
  // game's over a known picture in a window with the focus, the cursor is driven into the
  // corner, where the tracker's copy and the pointer start too. Later (after a loss of focus,
  // a new picture, a right-button drag) the pointer is put where the cursor is.
  if (!homed_) {
    homed_ = true;
    int dx = 0, dy = 0;
    tracker_.Home(&dx, &dy);
    FeedMouseMotion(dx, dy);
  }
  SDL_Window* window = SDL_WasInit(SDL_INIT_VIDEO) ? SDL_GetWindowFromID(window_) : nullptr;
  if (!window) return;
  int x = 0, y = 0;
  SurfaceToWindow(tracker_.Area(), tracker_.CursorX(), tracker_.CursorY(), &x, &y);
  // The motion this makes maps back to the cursor's own pixel: it moves nothing.
  SDL_WarpMouseInWindow(window, x, y);
}

void SdlInput::SetPictureArea(const PictureArea& area, uint32_t window) {
  std::lock_guard<std::recursive_mutex> guard(mutex_);
  if (area == tracker_.Area() && window == window_) return;
  tracker_.SetArea(area);
  window_ = window;
  PlacePointer();
}

void SdlInput::HandleEvent(const SDL_Event& event, uint32_t mainWindow) {
  switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      if (event.key.windowID != mainWindow || event.key.repeat != 0) break;
      const uint8_t code = ScanCodeFromSdl(event.key.keysym.scancode);
      if (code != 0) FeedKey(code, event.type == SDL_KEYDOWN);
      break;
    }
    case SDL_MOUSEMOTION: {
      if (event.motion.windowID != mainWindow) break;
      std::lock_guard<std::recursive_mutex> guard(mutex_);
      // The game's cursor stands while the mouse is not the game's: so does the tracker's.
      if (!mouseAcquired_) break;
      if (!tracker_.Area().Valid()) {
        FeedMouseMotion(event.motion.xrel, event.motion.yrel);
        break;
      }
      int dx = 0, dy = 0;
      tracker_.Move(event.motion.x, event.motion.y, &dx, &dy);
      if (dx != 0 || dy != 0) FeedMouseMotion(dx, dy);
      break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (event.button.windowID != mainWindow) break;
      const int button = MouseButtonIndex(event.button.button);
      if (button < 0) break;
      std::lock_guard<std::recursive_mutex> guard(mutex_);
      const bool down = event.type == SDL_MOUSEBUTTONDOWN;
      // SDL sends no press for a button it still counts as held, e.g. when the window that
      // saw the press went away before the release (the launcher closes on a press): a
      // release without its press is the click that press began.
      if (!down && !buttonDown_[button]) FeedMouseButton(button, true);
      buttonDown_[button] = down;
      FeedMouseButton(button, down);
      if (button == 1 && mouseAcquired_ && down != tracker_.Held()) {
        tracker_.Hold(down);
        if (!down) PlacePointer();
      }
      break;
    }
    case SDL_MOUSEWHEEL:
      if (event.wheel.windowID != mainWindow) break;
      FeedMouseMotion(0, 0, event.wheel.y * 120);
      break;
    case SDL_WINDOWEVENT:
      if (event.window.windowID != mainWindow) break;
      if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
        std::lock_guard<std::recursive_mutex> guard(mutex_);
        FeedFocus(true);
        focusSeen_ = true;
        PlacePointer();
      }
      if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) FeedFocus(false);
      break;
    default:
      break;
  }
}

void SdlInputHandleEvent(const SDL_Event& event, uint32_t mainWindow) {
  if (SdlInput* input = g_sdlInput.load()) input->HandleEvent(event, mainWindow);
}

void SdlInputSetPictureArea(const PictureArea& area, uint32_t window) {
  if (SdlInput* input = g_sdlInput.load()) input->SetPictureArea(area, window);
}

}  // namespace platform
