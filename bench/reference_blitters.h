// The blitters before their runs were vectorised (see reference_blitters.cpp), with the
// game's signatures; they read the same globals (view, masks, levels, pixel format).
#pragma once

#include <cstdint>

#include "display/sprite_frame.h"

namespace reference_blitters {

// A nonzero mask keeps only pixels where g_OcclusionMask is below g_OcclusionLevel; zero copies
// whole runs.
void DrawSprite(int x, int y, uint8_t mask, const SpriteFrame* f, int pitch, uint16_t* pixels);
void DrawSpriteAdditive(int x, int y, uint8_t mask, const SpriteFrame* f, int pitch,
                        uint16_t* pixels);
void DrawSpriteAdditiveMasked(int x, int y, uint8_t mask, const SpriteFrame* f, int pitch,
                              uint16_t* pixels);
void DrawSpriteHalfAdd(int x, int y, uint8_t mask, const SpriteFrame* f, int pitch,
                       uint16_t* pixels);
void DrawSpriteSubtractQuarter(int x, int y, uint8_t mask, const SpriteFrame* f, int pitch,
                               uint16_t* pixels);
void DrawSpriteSubtractHalf(int x, int y, uint8_t mask, const SpriteFrame* f, int pitch,
                            uint16_t* pixels);
void DrawSpriteBlend50(int x, int y, const SpriteFrame* f, int pitch, uint16_t* pixels);
// Ignores mask: occlusion is always tested, and where g_ShadeMask reaches g_ShadeLevel the source
// goes through g_Darken12Table.
void DrawSpriteShaded(int x, int y, uint8_t mask, const SpriteFrame* f, int pitch,
                      uint16_t* pixels);
// The hot spot doubles with the pixels: at x 100 and hot spot 5, drawing starts at column 90 less
// g_ViewX.
void DrawSpriteAdditiveDouble(int x, int y, uint8_t mask, const SpriteFrame* f, int pitch,
                              uint16_t* pixels);
// hasPixels must match the frame, or the walk takes pixel words for run lengths.
void DrawShadow(int x, int y, const SpriteFrame* f, int pitch, uint16_t* pixels, uint8_t hasPixels);
void DrawShadowMasked(int x, int y, const SpriteFrame* f, int pitch, uint16_t* pixels);
// Samples 2 right and 3 down in the same buffer, clamped to the last column and row; the walk down
// and rightwards reads them before overwriting.
void DrawHeatHaze(int x, int y, const SpriteFrame* f, int pitch, uint16_t* pixels);
void DrawGlyphAdd(int x, int y, const SpriteFrame* f, uint16_t colour, int pitch, uint16_t* pixels);

}  // namespace reference_blitters
