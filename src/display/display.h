// The full-screen display: the device, the screen-sized surfaces all drawing uses, the lock
// helpers and the screen size and pixel format of the running mode.
#pragma once

#include <cstdint>

#include "platform/classlib/cstring.h"
#include "platform/draw/draw.h"

using platform::RECT;

enum PixelFormat : int {
  kPixelFormat555 = 1,
  kPixelFormat565 = 2,
};

extern platform::DrawDevice* g_DirectDrawV1;
extern platform::DrawDevice* g_DirectDraw;
extern platform::Surface* g_PrimarySurface;
extern platform::Surface* g_FlipBuffer;
extern platform::Surface* g_BackBuffer;
extern platform::Surface* g_StoreBuffer;
extern platform::Surface* g_CursorStoreBuffer;
extern platform::Surface* g_HardwareCursorStoreBuffer;
extern platform::Surface* g_LevelPicture;
extern platform::Surface* g_MainMenuPicture;
extern platform::Surface* g_CreditsPicture;
extern int g_ScreenWidth;
extern int g_ScreenHeight;
extern int g_ViewWidth;
extern int g_PixelFormat;
extern uint8_t g_PageFlipping;

// An offscreen surface in the display's pixel format; null after a box.
platform::Surface* CreateOffscreenSurface(int width, int height, platform::DrawDevice* device,
                                          CString name, bool videoMemory);

// Whole-surface locks; the pitch is counted in pixels. False after a box.
bool LockBackBuffer(int* pitch, uint16_t** pixels);
bool UnlockBackBuffer();
bool LockSurface(platform::Surface* surface, int* pitch, uint16_t** pixels);
bool UnlockSurface(platform::Surface* surface);

// At shutdown: the store buffers, the cursor stores and the pictures; then the display itself
// (the desktop's mode back, the normal cooperative level, the primary and the back buffer).
void ReleaseDisplaySurfaces();
void ReleaseDirectDraw();

// The most attempts the present makes at one copy of the frame while the target is busy or lost.
constexpr int kMaxPresentAttempts = 16;
