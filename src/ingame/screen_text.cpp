/*
 * Measures and draws GDI text and darkens rectangles, each call taking its own context or lock. A
 * measurement that fails counts as width 0, and drawing without a usable context or lock does
 * nothing.
 */
#include "ingame/screen_text.h"

#include "display/screen_prims.h"

int GdiTextWidth(platform::Font* font, const CString& text) {
  platform::TextDC dc;
  dc.SelectObject(font);
  platform::TextExtent size;
  if (!dc.GetTextExtentPoint32(text, text.GetLength(), &size)) return 0;
  return size.cx;
}

void DrawGdiText(platform::Font* font, int x, int y, const char* text, int length, uint32_t rgb) {
  platform::TextDC dc(g_BackBuffer);
  if (!dc.Ok()) return;
  dc.SelectObject(font);
  dc.SetBkMode(platform::TRANSPARENT);
  dc.SetTextColor(rgb);
  dc.TextOut(x, y, text, length);
}

void DarkenBackBuffer(const RECT& rect, uint8_t offsetCopy) {
  int pitch = 0;
  uint16_t* pixels = nullptr;
  // A failed lock leaves here, so UnlockBackBuffer only follows a successful one.
  if (!LockBackBuffer(&pitch, &pixels)) return;
  DarkenRect(rect.left, rect.top, rect.right, rect.bottom, pitch, pixels, offsetCopy);
  UnlockBackBuffer();
}
