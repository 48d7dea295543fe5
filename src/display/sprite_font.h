// Latin text in the thirteen sprite fonts: fonts 0-7 are shape fonts coloured by the caller,
// 8-12 colour fonts.
#pragma once

#include <cstdint>

#include "platform/classlib/cstring.h"

enum SpriteTextStyle : int {
  kTextSolid = 0,
  kTextAdditive = 1,
  kTextHalfAdditive = 2,
};

void DrawSpriteText(int x, int y, CString text, int letterSpacing, int pitch, uint16_t* pixels,
                    int font, int red, int green, int blue, int style, uint8_t cursor);
int GetSpriteTextWidth(CString text, int letterSpacing, int font);
