// The cursor: the software cursor, saved from and restored into the back buffer around each
// present, and the thread-drawn cursor on the visible surface, moved between frames by the
// mouse thread under g_InputLock.
#include <algorithm>

#include "app/error_box.h"
#include "app/globals.h"
#include "display/blitters.h"
#include "display/display.h"
#include "display/sprites.h"
#include "ingame/control.h"

namespace {

constexpr int kCursorSquare = 32;
// A copy to or from the visible surface is tried again while the surface is busy, but not for
// ever: the cursor then simply misses one step.
constexpr int kMaxBusyAttempts = 64;

// The cursor square for a position; false (and `r` all 0) when it is off the screen. The
// square is clipped to the screen.
bool CursorSquare(int px, int py, int offsetX, int offsetY, const SpriteFrame* frame, RECT* r) {
  const int left = px - offsetX - FrameHotX(frame);
  const int top = py - offsetY - FrameHotY(frame);
  const int right = left + kCursorSquare;
  const int bottom = top + kCursorSquare;
  if (right > 0 && left <= g_ScreenWidth && top <= g_ScreenHeight && bottom > 0) {
    r->left = std::clamp(left, 0, g_ScreenWidth);
    r->top = std::clamp(top, 0, g_ScreenHeight);
    r->right = std::clamp(right, 0, g_ScreenWidth);
    r->bottom = std::clamp(bottom, 0, g_ScreenHeight);
    return true;
  }
  *r = RECT{};
  return false;
}

void StoreRect(int32_t* dst, const RECT& r) {
  dst[0] = r.left;
  dst[1] = r.top;
  dst[2] = r.right;
  dst[3] = r.bottom;
}

// The saved rectangle clamped to the screen; false when it has no area.
bool ClampedRect(const int32_t* src, RECT* r) {
  r->left = std::clamp(src[0], 0, g_ScreenWidth);
  r->top = std::clamp(src[1], 0, g_ScreenHeight);
  r->right = std::clamp(src[2], 0, g_ScreenWidth);
  r->bottom = std::clamp(src[3], 0, g_ScreenHeight);
  return r->right > r->left && r->bottom > r->top;
}

HRESULT CopyWhileBusy(platform::Surface* target, int x, int y, platform::Surface* source,
                      const RECT& rect) {
  HRESULT hr = platform::DDERR_SURFACEBUSY;
  for (int attempt = 0; attempt < kMaxBusyAttempts && hr == platform::DDERR_SURFACEBUSY; ++attempt)
    hr = target->BltFast(x, y, source, &rect, platform::DDBLTFAST_WAIT);
  return hr;
}

// Draws the frame with its top-left at the square's corner, kept inside the saved square
// (so a frame larger than 32 x 32 never reaches pixels the restore would not repair) and
// inside the view.
void DrawInSquare(const SpriteFrame* frame, int px, int py, int offsetX, int offsetY, int pitch,
                  uint16_t* pixels) {
  const int left = px - offsetX - FrameHotX(frame);
  const int top = py - offsetY - FrameHotY(frame);
  RECT clip;
  clip.left = std::max(0, left);
  clip.top = std::max(0, top);
  clip.right = std::min(g_ViewWidth, left + kCursorSquare);
  clip.bottom = std::min(g_ScreenHeight, top + kCursorSquare);
  if (clip.right <= clip.left || clip.bottom <= clip.top) return;
  DrawSpriteInRect(left, top, clip, frame, pitch, pixels);
}

}  // namespace

const SpriteFrame* CControl::CurrentCursorFrame() const {
  const int index = m_CursorType * 8 + m_CursorFrame;
  if (index < 0 || index >= kCursorSpriteCount) return nullptr;
  return g_CursorSprites[index];
}

void CControl::SaveCursorBackground() {
  const SpriteFrame* frame = CurrentCursorFrame();
  if (!frame) return;
  RECT r;
  if (!CursorSquare(m_CursorX, m_CursorY, m_CursorOffsetX, m_CursorOffsetY, frame, &r)) {
    StoreRect(m_BackRect, r);
    return;
  }
  StoreRect(m_BackRect, r);
  if (!g_CursorStoreBuffer || !g_BackBuffer) return;
  const HRESULT hr = g_CursorStoreBuffer->BltFast(0, 0, g_BackBuffer, &r, platform::DDBLTFAST_WAIT);
  if (hr != platform::DD_OK) DDErrorBox("Can't copy a software cursor to a store buffer", hr);
}

bool CControl::DrawCursor() {
  const SpriteFrame* frame = CurrentCursorFrame();
  if (!frame || !g_BackBuffer) return true;
  int pitch = 0;
  uint16_t* pixels = nullptr;
  if (!LockBackBuffer(&pitch, &pixels)) return true;
  DrawInSquare(frame, m_CursorX, m_CursorY, m_CursorOffsetX, m_CursorOffsetY, pitch, pixels);
  UnlockBackBuffer();
  return true;
}

void CControl::RestoreCursorBackground() {
  RECT r;
  if (!ClampedRect(m_BackRect, &r)) return;
  if (g_BackBuffer && g_CursorStoreBuffer) {
    const RECT store{0, 0, r.right - r.left, r.bottom - r.top};
    const HRESULT hr =
        g_BackBuffer->BltFast(r.left, r.top, g_CursorStoreBuffer, &store, platform::DDBLTFAST_WAIT);
    if (hr != platform::DD_OK) DDErrorBox("Can't copy a software cursor to a back buffer", hr);
  }
  std::fill(std::begin(m_BackRect), std::end(m_BackRect), 0);
}

void CControl::RestoreCursorToPrimary() {
  RECT r;
  if (!ClampedRect(m_BackRect, &r) || !g_PrimarySurface || !g_CursorStoreBuffer) return;
  const RECT store{0, 0, r.right - r.left, r.bottom - r.top};
  const HRESULT hr = g_PrimarySurface->BltFast(r.left, r.top, g_CursorStoreBuffer, &store,
                                               platform::DDBLTFAST_WAIT);
  if (hr != platform::DD_OK) DDErrorBox("Can't copy a software cursor.", hr);
}

namespace {

// The thread-drawn cursor's position: the cursor moved by the motion not yet delivered.
void PendingPosition(const CControl& c, int dx, int dy, int* x, int* y) {
  *x = std::clamp(c.m_CursorX + dx, 1, std::max(1, g_ScreenWidth - 2));
  *y = std::clamp(c.m_CursorY + dy, 1, std::max(1, g_ScreenHeight - 2));
}

}  // namespace

void CControl::SavePrimaryBackground(int dx, int dy) {
  const SpriteFrame* frame = CurrentCursorFrame();
  if (!frame) return;
  int x = 0, y = 0;
  PendingPosition(*this, dx, dy, &x, &y);
  RECT r;
  const bool visible = CursorSquare(x, y, m_CursorOffsetX, m_CursorOffsetY, frame, &r);
  StoreRect(m_PrimaryRect, r);
  if (!visible || !g_HardwareCursorStoreBuffer || !g_PrimarySurface) return;
  CopyWhileBusy(g_HardwareCursorStoreBuffer, 0, 0, g_PrimarySurface, r);
}

bool CControl::DrawCursorOnPrimary(int dx, int dy) {
  if (!g_PrimarySurface || g_PrimarySurface->IsLost() != platform::DD_OK) return true;
  const SpriteFrame* frame = CurrentCursorFrame();
  if (!frame) return true;
  int x = 0, y = 0;
  PendingPosition(*this, dx, dy, &x, &y);
  int pitch = 0;
  uint16_t* pixels = nullptr;
  if (!LockSurface(g_PrimarySurface, &pitch, &pixels)) return true;
  DrawInSquare(frame, x, y, m_CursorOffsetX, m_CursorOffsetY, pitch, pixels);
  UnlockSurface(g_PrimarySurface);
  return true;
}

void CControl::RestorePrimaryBackground() {
  RECT r;
  if (!ClampedRect(m_PrimaryRect, &r)) return;
  if (g_PrimarySurface && g_HardwareCursorStoreBuffer) {
    const RECT store{0, 0, r.right - r.left, r.bottom - r.top};
    CopyWhileBusy(g_PrimarySurface, r.left, r.top, g_HardwareCursorStoreBuffer, store);
  }
  std::fill(std::begin(m_PrimaryRect), std::end(m_PrimaryRect), 0);
}

void CControl::ClearPrimaryCursorRect() {
  std::fill(std::begin(m_PrimaryRect), std::end(m_PrimaryRect), 0);
}
