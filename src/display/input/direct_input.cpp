/*
 * Collects keyboard and mouse input into packages. InitDirectInput opens the devices; after that
 * ReadMouseState adds motion and buttons to shared sums, for the mouse thread as well as the main
 * one, and ReadDeviceInput writes the buffered keys and then those sums into a package and clears
 * them. g_InputLock guards the sums and the mouse pointer. StoreLocalInput's copy brings the
 * source's read position along, so ApplyLocalInput, which rewinds both players' packages before
 * updating the local control, belongs after it.
 */
#include "display/input/direct_input.h"

#include <algorithm>
#include <cstring>

#include "app/error_box.h"
#include "app/game_frame.h"
#include "app/globals.h"
#include "display/input/input_package.h"
#include "display/input/mouse_thread.h"
#include "ingame/control.h"

using namespace platform;

InputSystem* g_DirectInput = nullptr;
InputDevice* g_MouseDevice = nullptr;
InputDevice* g_KeyboardDevice = nullptr;
int g_MousePackageDX = 0;
int g_MousePackageDY = 0;
int g_MouseCursorDX = 0;
int g_MouseCursorDY = 0;
uint8_t g_MouseLeftSeen = 0;
uint8_t g_MouseRightSeen = 0;
int g_KeyCharTable[256];

namespace {

// Limits one reading's motion per axis; at this step an int sum needs over 71,000 readings to
// overflow.
constexpr int kMaxMouseStep = 30000;
// The mouse record carries 16-bit values: larger sums are clamped, never wrapped.
constexpr int kMaxPackageMotion = 32767;
// A keyboard that reports lost input again right after every acquire is given up on.
constexpr int kMaxKeyboardAttempts = 8;

// Returns false in every case, so a caller can report and give up in one statement.
bool Fail(const char* context, HRESULT hr) {
  DIErrorBox(context, hr);
  return false;
}

}  // namespace

bool HasMouseDevice() {
  return g_MouseDevice != nullptr;
}

// Called with g_InputLock held, or motion added by the other thread could be lost.
void ResetMouseTotals() {
  g_MousePackageDX = g_MousePackageDY = 0;
  g_MouseCursorDX = g_MouseCursorDY = 0;
  g_MouseLeftSeen = g_MouseRightSeen = 0;
}

// A failed read returns before touching the sums, so motion gathered earlier is kept.
bool ReadMouseState(uint8_t mainThread) {
  if (!g_MouseDevice) return false;
  DIMOUSESTATE state;
  HRESULT hr = g_MouseDevice->GetDeviceState(sizeof state, &state);
  if (!DiSucceeded(hr)) {
    if (!mainThread) return false;
    // A lost mouse gets one acquire and one more read. Losing it again at once is not reported,
    // while other errors show a box.
    if (hr == DIERR_INPUTLOST) {
      const HRESULT acquired = g_MouseDevice->Acquire();
      if (!DiSucceeded(acquired)) return Fail("Mouse error", acquired);
      hr = g_MouseDevice->GetDeviceState(sizeof state, &state);
      if (!DiSucceeded(hr)) {
        if (hr != DIERR_INPUTLOST) DIErrorBox("Mouse error", hr);
        return false;
      }
    } else if (hr == DIERR_NOTACQUIRED) {
      // The mouse thread may have taken the one lost-input report: the mouse is then simply
      // not acquired, and is taken back quietly.
      if (!DiSucceeded(g_MouseDevice->Acquire())) return false;
      hr = g_MouseDevice->GetDeviceState(sizeof state, &state);
      if (!DiSucceeded(hr)) return false;
    } else {
      return false;
    }
  }
  const int dx = std::clamp<int32_t>(state.lX, -kMaxMouseStep, kMaxMouseStep);
  const int dy = std::clamp<int32_t>(state.lY, -kMaxMouseStep, kMaxMouseStep);
  g_MousePackageDX += dx;
  g_MousePackageDY += dy;
  // The button flags only get set here, so a click pressed and released between two packages still
  // counts if a reading caught it.
  if (state.rgbButtons[0] & 0x80) g_MouseLeftSeen = 1;
  if (state.rgbButtons[1] & 0x80) {
    g_MouseRightSeen = 1;
    return true;
  }
  // The flag outlasts the button: once the right button was seen, motion stays out of the cursor
  // sums until ResetMouseTotals, even after the release.
  if (!g_MouseRightSeen) {
    g_MouseCursorDX += dx;
    g_MouseCursorDY += dy;
  }
  return true;
}

// Stops at the first failure and leaves what was created in the globals, where ReleaseInputDevices
// can free it. Format, cooperative level, event and buffer size are set before each Acquire, since
// DirectInput refuses to change them on an acquired device.
bool CGameFrame::InitDirectInput() {
  HRESULT hr = DirectInputCreate(DIRECTINPUT_VERSION, &g_DirectInput);
  if (!DiSucceeded(hr)) return Fail("DirectInput not available", hr);

  InputDevice* mouse = nullptr;
  hr = g_DirectInput->CreateDevice(GUID_SysMouse, &mouse);
  if (!DiSucceeded(hr)) return Fail("Direct mouse is unavailable", hr);
  // The mouse thread reads the device pointer under the lock.
  g_InputLock.Enter();
  g_MouseDevice = mouse;
  g_InputLock.Leave();
  hr = g_MouseDevice->SetDataFormat(c_dfDIMouse);
  if (!DiSucceeded(hr)) return Fail("Direct Input internal error... (problem with mouse)", hr);
  hr = g_MouseDevice->SetCooperativeLevel(m_hWnd, DISCL_EXCLUSIVE | DISCL_FOREGROUND);
  if (!DiSucceeded(hr)) return Fail("Direct Input (mouse) SetCooperativeLevel failed", hr);
  hr = g_MouseDevice->SetEventNotification(g_MouseEvent);
  if (!DiSucceeded(hr)) return Fail("Direct Input (mouse) Set Notification Event Failed", hr);
  hr = g_MouseDevice->Acquire();
  if (!DiSucceeded(hr)) return Fail("Direct Input (mouse) Acquire failed", hr);

  hr = g_DirectInput->CreateDevice(GUID_SysKeyboard, &g_KeyboardDevice);
  if (!DiSucceeded(hr)) return Fail("Direct Keyboard is unavailable", hr);
  hr = g_KeyboardDevice->SetDataFormat(c_dfDIKeyboard);
  if (!DiSucceeded(hr)) return Fail("Direct Input internal error... (problem with keyboard)", hr);
  hr = g_KeyboardDevice->SetCooperativeLevel(m_hWnd, DISCL_NONEXCLUSIVE | DISCL_FOREGROUND);
  if (!DiSucceeded(hr)) return Fail("Direct Input (keyboard) SetCooperativeLevel failed", hr);
  // A DirectInput device has no event buffer by default, and GetDeviceData needs one.
  hr = g_KeyboardDevice->SetProperty(DIPROP_BUFFERSIZE, DIPH_DEVICE, kKeyboardBufferEvents);
  if (!DiSucceeded(hr)) return Fail("Error: Set Buffer size", hr);
  hr = g_KeyboardDevice->Acquire();
  if (!DiSucceeded(hr)) return Fail("Direct Input unable to acquire direct keys...", hr);
  return true;
}

// On a false return the package holds no records and the mouse sums are not cleared, so their
// motion goes into the next package that succeeds.
bool CGameFrame::ReadDeviceInput(CInputPackage* package) {
  package->m_WritePos = CInputPackage::kHeaderBits;
  // Sixteen keys of 11 bits and one mouse record of 36 make at most 212 bits, or 27 bytes, after
  // the header.
  std::memset(package->m_Bits, 0, 100);
  if (!g_KeyboardDevice) return false;

  DIDEVICEOBJECTDATA events[kKeyboardBufferEvents];
  uint32_t count = kKeyboardBufferEvents;
  HRESULT hr = g_KeyboardDevice->GetDeviceData(sizeof(DIDEVICEOBJECTDATA), events, &count, 0);
  // The read above counts as the first attempt, so at most 8 reads are made in all.
  for (int attempt = 1; !DiSucceeded(hr); ++attempt) {
    // A keyboard that lost the focus is taken back; one that cannot be ends the frame's input.
    if ((hr != DIERR_INPUTLOST && hr != DIERR_NOTACQUIRED) || attempt >= kMaxKeyboardAttempts)
      return false;
    if (!DiSucceeded(g_KeyboardDevice->Acquire())) return false;
    // The call overwrites count with the number of events read, so it is set back to the array's
    // size.
    count = kKeyboardBufferEvents;
    hr = g_KeyboardDevice->GetDeviceData(sizeof(DIDEVICEOBJECTDATA), events, &count, 0);
  }
  for (uint32_t i = 0; i < count; ++i)
    package->WriteKey(static_cast<int>(events[i].dwOfs & 0xFF), (events[i].dwData & 0x80) ? 1 : 3);

  // Reading, writing and clearing share one lock, so motion the mouse thread adds cannot fall
  // between the write and the reset. If the read fails, the sums so far are still sent.
  g_InputLock.Enter();
  if (HasMouseDevice()) ReadMouseState(1);
  package->WriteMouse(std::clamp(g_MousePackageDX, -kMaxPackageMotion, kMaxPackageMotion),
                      std::clamp(g_MousePackageDY, -kMaxPackageMotion, kMaxPackageMotion),
                      g_MouseLeftSeen, g_MouseRightSeen);
  ResetMouseTotals();
  g_InputLock.Leave();
  return true;
}

void CGameFrame::StoreLocalInput() {
  g_InputPackages[g_LocalPlayer].CopyFrom(g_LocalInputPackage);
}

void CGameFrame::ApplyLocalInput() {
  g_InputPackages[0].m_ReadPos = CInputPackage::kHeaderBits;
  g_InputPackages[1].m_ReadPos = CInputPackage::kHeaderBits;
  g_Controls[g_LocalPlayer].Update();
}

void InitKeyCharTable() {
  std::fill(std::begin(g_KeyCharTable), std::end(g_KeyCharTable), 0);
  auto row = [](uint8_t first, const char* chars) {
    // Key codes run on along a keyboard row, so one string fills it: DIK_Q + 2 is the E key and
    // gets 'e'.
    for (int i = 0; chars[i]; ++i) g_KeyCharTable[first + i] = static_cast<unsigned char>(chars[i]);
  };
  row(DIK_1, "1234567890-=");
  row(DIK_Q, "qwertyuiop()");
  row(DIK_A, "asdfghjkl;'");
  row(DIK_Z, "zxcvbnm,./");
  // The numeric pad's codes do not follow the digits' order, so each key is set by itself.
  g_KeyCharTable[DIK_MULTIPLY] = '*';
  g_KeyCharTable[DIK_SPACE] = ' ';
  g_KeyCharTable[DIK_NUMPAD0] = '0';
  g_KeyCharTable[DIK_NUMPAD1] = '1';
  g_KeyCharTable[DIK_NUMPAD2] = '2';
  g_KeyCharTable[DIK_NUMPAD3] = '3';
  g_KeyCharTable[DIK_NUMPAD4] = '4';
  g_KeyCharTable[DIK_NUMPAD5] = '5';
  g_KeyCharTable[DIK_NUMPAD6] = '6';
  g_KeyCharTable[DIK_NUMPAD7] = '7';
  g_KeyCharTable[DIK_NUMPAD8] = '8';
  g_KeyCharTable[DIK_NUMPAD9] = '9';
  g_KeyCharTable[DIK_SUBTRACT] = '-';
  g_KeyCharTable[DIK_ADD] = '+';
  g_KeyCharTable[DIK_DECIMAL] = '.';
  g_KeyCharTable[DIK_DIVIDE] = '/';
}

// Holding the lock keeps a reader from using a device while it is released; later ReadMouseState
// finds null and returns false. The null checks allow for a partly finished start and for a second
// call.
void ReleaseInputDevices() {
  g_InputLock.Enter();
  if (g_MouseDevice) g_MouseDevice->Unacquire();
  if (g_KeyboardDevice) g_KeyboardDevice->Unacquire();
  if (g_MouseDevice) g_MouseDevice->Release();
  if (g_KeyboardDevice) g_KeyboardDevice->Release();
  g_MouseDevice = g_KeyboardDevice = nullptr;
  if (g_DirectInput) g_DirectInput->Release();
  g_DirectInput = nullptr;
  g_InputLock.Leave();
}
