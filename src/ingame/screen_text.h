// Small helpers of the play screen's overlays: GDI text measured on a screen context or drawn
// on the back buffer's context with a transparent background, and darkened rectangles on the
// back buffer, each locking it for itself.
#pragma once

#include <cstdint>

#include "display/display.h"
#include "platform/classlib/cstring.h"
#include "platform/text/text.h"

// The width of the text in the font; 0 without a font.
int GdiTextWidth(platform::Font* font, const CString& text);
// Draws `length` bytes of the text with its cell's top-left at (x, y) in the colour (RGB).
void DrawGdiText(platform::Font* font, int x, int y, const char* text, int length, uint32_t rgb);
inline void DrawGdiText(platform::Font* font, int x, int y, const CString& text, uint32_t rgb) {
  DrawGdiText(font, x, y, text, text.GetLength(), rgb);
}
// DarkenRect on the back buffer (right and bottom exclusive, clipped to the screen).
void DarkenBackBuffer(const RECT& rect, uint8_t offsetCopy);
