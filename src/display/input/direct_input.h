// The keyboard and mouse devices, the mouse sums shared with the mouse thread, and the
// key-code to character table.
#pragma once

#include <cstdint>

#include "platform/input/dik.h"
#include "platform/input/input.h"

extern platform::InputSystem* g_DirectInput;
extern platform::InputDevice* g_MouseDevice;
extern platform::InputDevice* g_KeyboardDevice;

// Guarded by g_InputLock. Package sums: motion since the last input package. Cursor sums: the
// same motion for the thread-drawn cursor, without what came while the right button was down.
extern int g_MousePackageDX;
extern int g_MousePackageDY;
extern int g_MouseCursorDX;
extern int g_MouseCursorDY;
extern uint8_t g_MouseLeftSeen;
extern uint8_t g_MouseRightSeen;

// Key code to lower-case character of the US layout; 0 for keys without one.
extern int g_KeyCharTable[256];

// Events the keyboard buffers, and the most read into one package.
constexpr uint32_t kKeyboardBufferEvents = 16;

bool HasMouseDevice();
// Reads the mouse into the sums; mainThread 1 re-acquires a lost mouse, 0 (the mouse thread)
// gives up at any failure. The caller holds g_InputLock.
bool ReadMouseState(uint8_t mainThread);
void ResetMouseTotals();
void InitKeyCharTable();
// Unacquires the mouse and the keyboard, releases both and the input object.
void ReleaseInputDevices();

// Input results of exactly 0 or 1 are success.
inline bool DiSucceeded(HRESULT hr) {
  return hr == platform::DI_OK || hr == platform::S_FALSE;
}
