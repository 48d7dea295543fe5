// The run-length blitters: every routine walks a frame's rows straight into the locked back
// buffer, clipped to columns 0 .. g_ViewWidth - 1 and rows 0 .. g_ScreenHeight - 1, and the
// occlusion and shade masks that hide and darken parts of sprites.
#pragma once

#include <cstdint>

#include "display/display.h"
#include "display/sprite_frame.h"

// View origin of world drawing, in world pixels.
extern int g_ViewX;
extern int g_ViewY;

// One byte per screen pixel, rows of g_MaskRowLength bytes; a pixel is covered when its byte
// is at least the mask's level.
extern uint8_t* g_OcclusionMask;
extern uint8_t* g_ShadeMask;
extern uint8_t g_OcclusionLevel;
extern uint8_t g_ShadeLevel;
extern int g_MaskRowLength;
extern int g_MaskRows;

// Whether the blitters work sixteen pixels at a time with AVX2; set at start-up when the
// processor has it (the tests clear it to run the eight-pixel code as well).
extern bool g_UseAvx2Blitters;

// Frees both masks and allocates them for a screen of this size (26 rows and 100 bytes more),
// cleared.
void AllocateMasks(int width, int height);
// Frees both masks (at shutdown).
void FreeMasks();

void DrawSprite(int x, int y, uint8_t mask, const SpriteFrame* frame, int pitch, uint16_t* pixels);
bool DrawSpriteOpaque(int x, int y, const SpriteFrame* frame, int pitch, uint16_t* pixels);
void DrawSpriteAdditive(int x, int y, uint8_t mask, const SpriteFrame* frame, int pitch,
                        uint16_t* pixels);
void DrawSpriteAdditiveMasked(int x, int y, uint8_t mask, const SpriteFrame* frame, int pitch,
                              uint16_t* pixels);
void DrawSpriteHalfAdd(int x, int y, uint8_t mask, const SpriteFrame* frame, int pitch,
                       uint16_t* pixels);
void DrawSpriteSubtractQuarter(int x, int y, uint8_t mask, const SpriteFrame* frame, int pitch,
                               uint16_t* pixels);
void DrawSpriteSubtractHalf(int x, int y, uint8_t mask, const SpriteFrame* frame, int pitch,
                            uint16_t* pixels);
void DrawSpriteBlend50(int x, int y, const SpriteFrame* frame, int pitch, uint16_t* pixels);
void DrawSpriteShaded(int x, int y, uint8_t mask, const SpriteFrame* frame, int pitch,
                      uint16_t* pixels);
void DrawSpriteAdditiveDouble(int x, int y, uint8_t mask, const SpriteFrame* frame, int pitch,
                              uint16_t* pixels);
void DrawShadow(int x, int y, const SpriteFrame* frame, int pitch, uint16_t* pixels,
                uint8_t hasPixels);
void DrawShadowMasked(int x, int y, const SpriteFrame* frame, int pitch, uint16_t* pixels);
void DrawHeatHaze(int x, int y, const SpriteFrame* frame, int pitch, uint16_t* pixels);
// Screen-space copy: (x, y) is the frame's top-left; rows are clipped to the rectangle's top
// and bottom, columns to 0 and its right edge.
void DrawSpriteInRect(int x, int y, RECT clip, const SpriteFrame* frame, int pitch,
                      uint16_t* pixels);

// Glyphs of the shape fonts, through the same walk.
void DrawGlyphSolid(int x, int y, const SpriteFrame* frame, uint16_t colour, int pitch,
                    uint16_t* pixels);
void DrawGlyphAdd(int x, int y, const SpriteFrame* frame, uint16_t colour, int pitch,
                  uint16_t* pixels);
void DrawGlyphAddHalf(int x, int y, const SpriteFrame* frame, uint16_t colour, int pitch,
                      uint16_t* pixels);

void StampOcclusionMask(int x, int y, const SpriteFrame* frame);
void EraseOcclusionMask(int x, int y, const SpriteFrame* frame);
void StampShadeMask(int x, int y, const SpriteFrame* frame);
void EraseShadeMask(int x, int y, const SpriteFrame* frame);
void ClearOcclusionMask();
void ClearShadeMask();

// Per-pixel channel arithmetic in the display's format.
uint16_t AddColour565(uint16_t a, uint16_t b);
uint16_t AddColour555(uint16_t a, uint16_t b);
