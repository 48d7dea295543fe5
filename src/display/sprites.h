// Sprite files (records of frames held in one buffer), their two loaders, the 565 to 555
// conversion, the hit test, the four colour tables, the loading bar and the cursor and font
// sprite tables.
#pragma once

#include <cstdint>

#include "display/sprite_frame.h"
#include "platform/classlib/collections.h"
#include "platform/classlib/cstring.h"

constexpr int kCursorSpriteCount = 200;
constexpr int kFontCount = 13;
constexpr int kGlyphsPerFont = 100;

extern CPtrArray g_SpritePackageBuffers;
// Buffers of sprite files read from loose files, freed at shutdown like the package ones.
extern CPtrArray g_SpriteFileBuffers;
extern uint16_t g_Darken4Table[65536];
extern uint16_t g_Darken6Table[65536];
extern uint16_t g_Darken12Table[65536];
extern uint16_t g_BrightenTable[65536];
extern uint8_t g_LoadingBarActive;
extern int g_LoadedBytes;
extern SpriteFrame* g_CursorSprites[kCursorSpriteCount];
extern SpriteFrame* g_FontGlyphs[kFontCount * kGlyphsPerFont];

// A package entry (".ps6" appended to a name without extension) into the table.
bool LoadSpritePackage(CString name, SpriteFrame** frames, int capacity);
// A loose file below "data\" (".tsp" appended to a name without extension) into the table;
// the file's buffer goes into the caller's slot, whose old buffer is freed.
bool LoadSpriteFile(CString name, SpriteFrame** frames, int capacity, void** slot);
void ConvertSprite565To555(SpriteFrame* frame);
// True when (px, py) lies on an opaque run of the frame drawn with its hot spot at (x, y).
// hasPixels: a colour frame, whose opaque runs carry their pixel words; a shape frame has none.
bool SpriteHitTest(int px, int py, int x, int y, const SpriteFrame* frame, bool hasPixels = true);
void BuildColourTables();
void AdvanceLoadingBar(CString path, int size);
// Frees every package buffer (at shutdown).
void ReleaseSpritePackageBuffers();
