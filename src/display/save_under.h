// Save-under rectangles: areas of the back buffer copied into the store buffer before moving
// things are drawn over them, and copied back after the frame is presented.
#pragma once

#include "display/display.h"
#include "display/sprite_frame.h"
#include "platform/classlib/collections.h"

extern CArray<RECT> g_SavedRects;

bool SaveRect(int x, int y, int width, int height);
bool SaveRectLTRB(RECT rect);
// (x, y): the screen position of the frame's hot spot.
bool SaveUnderSprite(int x, int y, const SpriteFrame* frame);
bool SaveUnderSprite2x(int x, int y, const SpriteFrame* frame);
bool RestoreSavedRects(uint8_t forgetOnly);
