/*
 * Builds the DirectDraw display and carries each finished frame to the screen. InitDirectDraw
 * creates the device and asks SetDisplayMode for 640x480; each change of size goes through
 * SwitchDisplayMode, which replaces the surfaces and leaves them in the globals. Drawing code
 * locks a surface, writes 16-bit pixels at the returned pitch and unlocks it, and PresentFrame
 * then copies the back buffer to the primary or to the buffer flipped with it. The mouse thread
 * also draws on the primary, so it is disabled during a switch and kept out by the input lock
 * while a frame is presented.
 */
#include "display/display.h"

#include "app/error_box.h"
#include "app/game_app.h"
#include "app/game_frame.h"
#include "app/game_state.h"
#include "app/globals.h"
#include "app/random.h"
#include "display/blitters.h"
#include "display/display_links.h"
#include "display/input/mouse_thread.h"
#include "display/save_under.h"
#include "display/sprites.h"
#include "saves/options.h"

using platform::Surface;

platform::DrawDevice* g_DirectDrawV1 = nullptr;
platform::DrawDevice* g_DirectDraw = nullptr;
Surface* g_PrimarySurface = nullptr;
// Borrowed, not owned: the back buffer attached to the primary, or without a flip chain the
// primary itself. It is therefore only set to null, never released on its own.
Surface* g_FlipBuffer = nullptr;
Surface* g_BackBuffer = nullptr;
Surface* g_StoreBuffer = nullptr;
Surface* g_CursorStoreBuffer = nullptr;
Surface* g_HardwareCursorStoreBuffer = nullptr;
Surface* g_LevelPicture = nullptr;
Surface* g_MainMenuPicture = nullptr;
Surface* g_CreditsPicture = nullptr;
// A size of 1 by 1 stands for no display, so a request for a real size differs from it and
// SetDisplayMode does not return early.
int g_ScreenWidth = 1;
int g_ScreenHeight = 1;
int g_ViewWidth = 1;
int g_PixelFormat = kPixelFormat565;
uint8_t g_PageFlipping = 0;
DisplayLinks g_DisplayLinks;

namespace {

// Takes the pointer by reference so that the global itself becomes null; a second release then
// does nothing.
void ReleaseSurface(Surface*& surface) {
  if (surface) surface->Release();
  surface = nullptr;
}

// A null rectangle fills the whole surface, and 0 is black in both 565 and 555.
void FillBlack(Surface* surface) {
  if (surface) surface->ColorFill(nullptr, 0);
}

}  // namespace

// Leaves the primary, flip and back buffers to ReleaseDirectDraw.
void ReleaseDisplaySurfaces() {
  ReleaseSurface(g_StoreBuffer);
  ReleaseSurface(g_CursorStoreBuffer);
  ReleaseSurface(g_HardwareCursorStoreBuffer);
  ReleaseSurface(g_LevelPicture);
  ReleaseSurface(g_MainMenuPicture);
  ReleaseSurface(g_CreditsPicture);
}

void ReleaseDirectDraw() {
  if (!g_DirectDraw) return;
  g_DirectDraw->RestoreDisplayMode();
  if (MainWindowHandle())
    g_DirectDraw->SetCooperativeLevel(MainWindowHandle(), platform::DDSCL_NORMAL);
  // Without a flip chain this is the same surface as the primary, so releasing both would release
  // it twice.
  g_FlipBuffer = nullptr;
  ReleaseSurface(g_PrimarySurface);
  ReleaseSurface(g_BackBuffer);
  g_DirectDraw = nullptr;
  g_DirectDrawV1 = nullptr;
  // The next display starts from no size, so its first switch runs in full.
  g_ScreenWidth = g_ScreenHeight = g_ViewWidth = 1;
}

namespace {

// Steps of a real size change; false after a box.
bool SwitchDisplayMode(CGameFrame& frame, int width, int height) {
  DisableMouseThread();
  g_ScreenWidth = width;
  g_ScreenHeight = height;
  g_ViewWidth = width;
  AllocateMasks(width, height);

  // The first switch arrives here with null surfaces, which both helpers accept. The level, menu
  // and credits pictures are not released and outlive the switch.
  FillBlack(g_PrimarySurface);
  FillBlack(g_BackBuffer);
  ReleaseSurface(g_StoreBuffer);
  ReleaseSurface(g_CursorStoreBuffer);
  ReleaseSurface(g_HardwareCursorStoreBuffer);
  ReleaseSurface(g_BackBuffer);
  g_FlipBuffer = nullptr;
  ReleaseSurface(g_PrimarySurface);

  // 16 bits per pixel, with the default refresh rate.
  HRESULT hr = g_DirectDraw->SetDisplayMode(width, height, 16, 0, 0);
  if (hr != platform::DD_OK) return DDErrorBox("Can't SetDisplay mode!", hr);
  platform::DrawCaps caps;
  hr = g_DirectDraw->GetCaps(&caps, nullptr);
  if (hr != platform::DD_OK) return DDErrorBox("Can't ged system capabilites!", hr);
  frame.m_VideoMemory = static_cast<int32_t>(caps.videoMemoryTotal);

  // Runs at most twice. If the chain's back buffer can't be had, m_VideoMemory becomes 0, the size
  // test fails on the next pass, and the branch without a chain either succeeds or returns.
  for (;;) {
    // Two 16-bit screens take width * height * 4 bytes: 640x480 needs 1,228,800. The product is
    // formed in 64 bits so that it cannot overflow an int.
    const bool chain =
        static_cast<int64_t>(frame.m_VideoMemory) >= static_cast<int64_t>(width) * height * 4 &&
        g_ForceNoFlip == 0;
    platform::SurfaceDesc desc;
    if (chain) {
      desc.flags = platform::DDSD_CAPS | platform::DDSD_BACKBUFFERCOUNT;
      desc.backBufferCount = 1;
      desc.caps =
          platform::DDSCAPS_PRIMARYSURFACE | platform::DDSCAPS_FLIP | platform::DDSCAPS_COMPLEX;
    } else {
      desc.flags = platform::DDSD_CAPS;
      desc.caps = platform::DDSCAPS_PRIMARYSURFACE;
    }
    hr = g_DirectDraw->CreateSurface(desc, &g_PrimarySurface);
    if (hr != platform::DD_OK) return DDErrorBox("Cannot create primary surface!!!", hr);
    if (!chain) {
      g_PageFlipping = 0;
      g_FlipBuffer = g_PrimarySurface;
      break;
    }
    hr = g_PrimarySurface->GetAttachedSurface(platform::DDSCAPS_BACKBUFFER, &g_FlipBuffer);
    if (hr == platform::DD_OK) {
      g_PageFlipping = 1;
      break;
    }
    DDErrorBox("Cannot create secondary surface", hr);
    frame.m_VideoMemory = 0;
    g_FlipBuffer = nullptr;
    // The next pass writes a new surface into this pointer, so the old one has to go first.
    ReleaseSurface(g_PrimarySurface);
  }
  FillBlack(g_PrimarySurface);

  // The format has to be settled before the offscreen surfaces are made, because
  // CreateOffscreenSurface chooses theirs from g_PixelFormat.
  platform::PixelFormatDesc format;
  hr = g_PrimarySurface->GetPixelFormat(&format);
  if (hr != platform::DD_OK) return DDErrorBox("Can't get display mode capabilites!", hr);
  // 0x03E0 is five green bits (5 to 9), 0x07E0 is six (5 to 10).
  if (format.greenMask == 0x03E0) {
    g_PixelFormat = kPixelFormat555;
  } else if (format.greenMask == 0x07E0) {
    g_PixelFormat = kPixelFormat565;
  } else {
    ErrorBox("Unexpected pixel format. (selecting random)");
    g_PixelFormat = LocalRandom(2) == 0 ? kPixelFormat565 : kPixelFormat555;
  }
  BuildColourTables();

  // Failing to get a cursor store shows a box and leaves null, but does not end the switch.
  g_CursorStoreBuffer = CreateOffscreenSurface(64, 64, g_DirectDraw, "CursorStoreBuffer", false);
  g_HardwareCursorStoreBuffer =
      CreateOffscreenSurface(64, 64, g_DirectDraw, "HarwareCursorStoreBuffer", false);
  g_BackBuffer = CreateOffscreenSurface(width, height, g_DirectDraw, "BackBuffer", false);
  g_StoreBuffer = CreateOffscreenSurface(width, height, g_DirectDraw, "StoreBuffer[0]", false);
  // Every frame draws into these two: a display without them cannot go on.
  if (!g_BackBuffer || !g_StoreBuffer) return false;

  if (g_LevelPicture && g_LevelPicture->IsLost() != platform::DD_OK) g_LevelPicture->Restore();
  CallLink(g_DisplayLinks.updateScrollLimits);
  CallLink(g_DisplayLinks.requestMapRedraw);
  EnableMouseThread();
  return true;
}

}  // namespace

bool CGameFrame::InitDirectDraw() {
  HRESULT hr = platform::DrawCreate(&g_DirectDrawV1);
  if (hr != platform::DD_OK) return DDErrorBox("Can't create DirectDraw Object!", hr);
  hr = g_DirectDrawV1->QueryInterface(&g_DirectDraw);
  if (hr != platform::DD_OK) return DDErrorBox("Can't query DirectDraw4 Object!", hr);
  // DirectDraw wants exclusive mode before the display mode may be changed, so this comes ahead of
  // SetDisplayMode.
  hr = g_DirectDraw->SetCooperativeLevel(
      m_hWnd, platform::DDSCL_FULLSCREEN | platform::DDSCL_ALLOWREBOOT | platform::DDSCL_EXCLUSIVE);
  if (hr != platform::DD_OK) return DDErrorBox("Can't Set Cooperative Level!", hr);
  if (!SetDisplayMode(640, 480)) return false;
  // A successful switch ends by enabling the mouse thread, so it is disabled again here.
  DisableMouseThread();
  return true;
}

bool CGameFrame::SetDisplayMode(int width, int height) {
  if (width == g_ScreenWidth && height == g_ScreenHeight) return true;
  if (SwitchDisplayMode(*this, width, height)) return true;
  // A half-built display must not pass for the current size: the next switch runs in full.
  g_ScreenWidth = g_ScreenHeight = g_ViewWidth = 1;
  return false;
}

// Returns a surface the caller must release, or null after a box; a null device takes the same
// failure path.
Surface* CreateOffscreenSurface(int width, int height, platform::DrawDevice* device, CString name,
                                bool videoMemory) {
  platform::SurfaceDesc desc;
  desc.flags = platform::DDSD_CAPS | platform::DDSD_WIDTH | platform::DDSD_HEIGHT |
               platform::DDSD_PIXELFORMAT;
  desc.width = width;
  desc.height = height;
  desc.caps = platform::DDSCAPS_OFFSCREENPLAIN |
              (videoMemory ? platform::DDSCAPS_VIDEOMEMORY : platform::DDSCAPS_SYSTEMMEMORY);
  // Matches the primary's format, so pixels can be copied between them unconverted.
  desc.pixelFormat =
      g_PixelFormat == kPixelFormat565 ? platform::Rgb565Format() : platform::Rgb555Format();
  desc.label = name.c_str();
  Surface* surface = nullptr;
  const HRESULT hr = device ? device->CreateSurface(desc, &surface) : platform::DDERR_INVALIDOBJECT;
  if (hr != platform::DD_OK) {
    DDErrorBox("Cannot create " + name + " offscreen surface", hr);
    return nullptr;
  }
  return surface;
}

// Gives the pitch in 16-bit pixels, not bytes: a row of 1280 bytes yields 640, ready to add to a
// uint16_t pointer. On failure the pitch is left untouched.
bool LockSurface(Surface* surface, int* pitch, uint16_t** pixels) {
  int pitchBytes = 0;
  const HRESULT hr = surface ? surface->Lock(pixels, &pitchBytes, platform::DDLOCK_WAIT)
                             : platform::DDERR_INVALIDOBJECT;
  if (hr != platform::DD_OK) return DDErrorBox("cannot lock surface", hr);
  *pitch = pitchBytes / 2;
  return true;
}

bool UnlockSurface(Surface* surface) {
  const HRESULT hr = surface ? surface->Unlock() : platform::DDERR_INVALIDOBJECT;
  if (hr != platform::DD_OK) return DDErrorBox("cannot lock", hr);
  return true;
}

bool LockBackBuffer(int* pitch, uint16_t** pixels) {
  int pitchBytes = 0;
  const HRESULT hr = g_BackBuffer ? g_BackBuffer->Lock(pixels, &pitchBytes, platform::DDLOCK_WAIT)
                                  : platform::DDERR_INVALIDOBJECT;
  if (hr != platform::DD_OK) return DDErrorBox("cannot lock BackBuffer", hr);
  *pitch = pitchBytes / 2;
  return true;
}

bool UnlockBackBuffer() {
  const HRESULT hr = g_BackBuffer ? g_BackBuffer->Unlock() : platform::DDERR_INVALIDOBJECT;
  if (hr != platform::DD_OK) return DDErrorBox("cannot lock BackBuffer", hr);
  return true;
}

// The flip buffer is not listed, since it is the primary or attached to it.
bool CGameFrame::RestoreSurfaces() {
  Surface* const surfaces[] = {g_PrimarySurface, g_CursorStoreBuffer, g_HardwareCursorStoreBuffer,
                               g_CreditsPicture, g_BackBuffer,        g_StoreBuffer,
                               g_LevelPicture,   g_MainMenuPicture};
  for (Surface* s : surfaces) {
    if (!s || s->IsLost() == platform::DD_OK) continue;
    s->Restore();
    if (s == g_PrimarySurface && g_GameState == kStatePlay)
      CallLink(g_DisplayLinks.requestMapRedraw);
  }
  return true;
}

void CGameFrame::PresentFrame() {
  CallLink(g_DisplayLinks.clearHeldF9);
  const COptions& options = g_Options[g_LocalPlayer];
  const uint8_t threadCursor = options.m_cursorThread;
  const uint8_t vblank = options.m_vsyncWait;
  // The cursor is drawn into the back buffer unless page flipping, the vblank wait and the cursor
  // thread are all on and g_ForceNoFlip is not 1. With flipping and vblank on but the thread off,
  // for example, it is drawn here.
  const bool softwareCursor = g_ForceNoFlip == 1 || !g_PageFlipping || !vblank || !threadCursor;
  if (softwareCursor) {
    CallLink(g_DisplayLinks.saveCursorBackground);
    if (g_DisplayReady) CallLink(g_DisplayLinks.drawCursor);
  }
  // Without a chain there is no flip to wait for the blank, so the copy to the visible primary is
  // timed here.
  if (vblank && !g_PageFlipping && g_DirectDraw)
    g_DirectDraw->WaitForVerticalBlank(platform::DDWAITVB_BLOCKBEGIN);

  // Without a chain both choices are the primary. With one, turning vblank off copies straight to
  // the visible surface, and the flip below is skipped because the flip buffer did not receive
  // this frame.
  Surface* target = vblank ? g_FlipBuffer : g_PrimarySurface;
  if (target && g_BackBuffer) {
    const RECT whole{0, 0, g_ScreenWidth, g_ScreenHeight};
    // A busy or lost target is tried again, but not for ever; a failed restore ends it.
    for (int attempt = 0; attempt < kMaxPresentAttempts; ++attempt) {
      const HRESULT hr = target->BltFast(0, 0, g_BackBuffer, &whole, platform::DDBLTFAST_WAIT);
      if (hr == platform::DDERR_WASSTILLDRAWING) continue;
      if (hr == platform::DDERR_SURFACELOST) {
        if (g_PrimarySurface->Restore() != platform::DD_OK) break;
        continue;
      }
      break;
    }
  }
  if (g_PageFlipping && vblank && g_PrimarySurface) {
    // The mouse thread locks the primary to draw its cursor, always under the input lock; taken
    // here too, the flip never finds the primary locked and never shows a box for that.
    g_InputLock.Enter();
    const HRESULT hr = g_PrimarySurface->Flip(nullptr, platform::DDFLIP_WAIT);
    g_InputLock.Leave();
    if (hr != platform::DD_OK) DDErrorBox("Cannot flip surfaces", hr);
  }
  CallLink(g_DisplayLinks.clearPrimaryCursorRect);
  // With softwareCursor the copied frame already contains a cursor, so restoreCursorToPrimary
  // comes before the background is saved, and the new cursor is drawn last. The lock keeps the
  // mouse thread out of the whole sequence.
  if (threadCursor) {
    g_InputLock.Enter();
    if (g_DisplayReady) {
      if (softwareCursor) CallLink(g_DisplayLinks.restoreCursorToPrimary);
      CallLink(g_DisplayLinks.savePrimaryBackground);
      CallLink(g_DisplayLinks.drawCursorOnPrimary);
    }
    g_InputLock.Leave();
  }
  // Undoes the cursor drawn into the back buffer above, so that it does not stay in the picture
  // the next frame builds on.
  if (softwareCursor) CallLink(g_DisplayLinks.restoreCursorBackground);
  if (g_GameState != kStateEscapeMenu) RestoreSavedRects(MapRedrawPending() ? 1 : 0);
}

// Makes the surface GDI draws on the visible one, so that ordinary windows and boxes can be seen
// after page flipping. Does nothing without a device.
void FlipToGDI() {
  if (g_DirectDraw) g_DirectDraw->FlipToGDISurface();
}
