/*
 * Copies parts of the back buffer to the same place in the store buffer and lists them, so that
 * RestoreSavedRects can later undo what was drawn there. An area must be saved before it is drawn
 * on.
 */
#include "display/save_under.h"

#include "display/display_links.h"

namespace {

// rightLimit only rejects; clipping goes by the screen, so a sprite straddling the view's edge is
// saved beyond it.
bool SaveClipped(RECT r, int rightLimit) {
  if (r.right < 0 || r.left > rightLimit || r.top > g_ScreenHeight || r.bottom < 0) return false;
  if (MapRedrawPending()) return false;
  if (r.left < 0) r.left = 0;
  if (r.top < 0) r.top = 0;
  if (r.right > g_ScreenWidth) r.right = g_ScreenWidth;
  if (r.bottom > g_ScreenHeight) r.bottom = g_ScreenHeight;
  if (g_StoreBuffer && g_BackBuffer)
    g_StoreBuffer->BltFast(r.left, r.top, g_BackBuffer, &r, platform::DDBLTFAST_WAIT);
  g_SavedRects.Add(r);
  return true;
}

}  // namespace

bool SaveRect(int x, int y, int width, int height) {
  return SaveClipped(RECT{x, y, x + width, y + height}, g_ScreenWidth);
}

bool SaveRectLTRB(RECT rect) {
  return SaveClipped(rect, g_ScreenWidth);
}

bool SaveUnderSprite(int x, int y, const SpriteFrame* frame) {
  if (!frame) return false;
  // With x 100 and a hot spot at 12, left is 88.
  const int left = x - FrameHotX(frame), top = y - FrameHotY(frame);
  return SaveClipped(RECT{left, top, left + FrameWidth(frame), top + FrameHeight(frame)},
                     g_ViewWidth);
}

bool SaveUnderSprite2x(int x, int y, const SpriteFrame* frame) {
  if (!frame) return false;
  const int left = x - 2 * FrameHotX(frame), top = y - 2 * FrameHotY(frame);
  return SaveClipped(RECT{left, top, left + 2 * FrameWidth(frame), top + 2 * FrameHeight(frame)},
                     g_ViewWidth);
}

bool RestoreSavedRects(uint8_t forgetOnly) {
  if (!forgetOnly && g_StoreBuffer && g_BackBuffer) {
    // Overlapping areas share the same stored pixels, so the order of copying back does not
    // matter.
    for (int i = 0; i < g_SavedRects.GetSize(); ++i) {
      RECT r = g_SavedRects[i];
      g_BackBuffer->BltFast(r.left, r.top, g_StoreBuffer, &r, platform::DDBLTFAST_WAIT);
    }
  }
  g_SavedRects.RemoveAll();
  return true;
}
