// Drawing primitives without sprites: status bars, panel bars, lines, highlight lines, screen
// dimming and darkened rectangles. All draw into a locked back buffer (pitch in pixels).
#pragma once

#include <cstdint>

#include "display/display.h"

// 8-bit channels packed for the display's pixel format.
uint16_t PackColour(int red, int green, int blue);

void DrawStatusBar(int maximum, int value, int scale, int x, int y, int pitch, uint16_t* pixels,
                   int type);
void GetStatusBarRect(RECT* out, int maximum, int value, int scale, int x, int y);
void DrawThinStatusBar(int maximum, int value, int scale, int x, int y, int pitch, uint16_t* pixels,
                       int type);
void DrawPanelBar(int x, int y, int length, int pitch, uint16_t* pixels, uint8_t style);
void DrawLine(int x0, int y0, int x1, int y1, uint16_t colour, int pitch, uint16_t* pixels);
void DrawLineAdditive(int x0, int y0, int x1, int y1, uint16_t colour, int pitch, uint16_t* pixels);
void DrawHLineHighlight(int x, int y, int length, int pitch, uint16_t* pixels);
void DrawVLineHighlight(int x, int y, int length, int pitch, uint16_t* pixels);
void DimScreen(int pitch, uint16_t* pixels);
void ScanlineBlack(int pitch, uint16_t* pixels);
// Right and bottom exclusive; the rectangle is clipped to the screen.
void DarkenRect(int left, int top, int right, int bottom, int pitch, uint16_t* pixels,
                uint8_t offsetCopy);
