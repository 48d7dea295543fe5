// Loading and starting a level: its script's header, its map and graphics, then the create
// pass, the per-player resets and the opening of the mission. LoadBuildingSprites, which the
// loading screen calls at start-up, is declared with the sprite sets and defined here.
#pragma once

#include "display/sprite_sets.h"
#include "platform/classlib/cstring.h"

// Levels 0 (the tutorial) .. 30; campaign territories are 1..22.
constexpr int kMaxLevelNumber = 30;

// "m00".."m30"; any other number shows "Wrong level to load. Unable to open level %d" and
// gives "m01".
CString LevelBaseName(int level);
// The header pass and the map; false after a box.
bool LoadLevelMap(int level, const CString& netPath, bool useNetSettings);
// The level picture, ground index and occlusion shapes of the base name.
bool LoadLevelGraphics(const CString& base);
// Loads and starts a level; netPath is empty for campaign levels and the tutorial. Always
// true.
bool StartLevel(int level, const CString& netPath, bool useNetSettings);
