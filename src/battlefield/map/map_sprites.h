// The frame tables the ground drawing reads: the level's ground occlusion shapes and the
// building graphics. Level loading fills them; the play map only draws from them.
#pragma once

#include "battlefield/map/play_map.h"
#include "display/sprite_frame.h"

// The level's ".til" occlusion shapes, indexed by the ground index layer, and the buffer that
// holds them (the slot of the loose-file loader). Entries past the file's frames are null.
extern SpriteFrame* g_TileSprites[kMaxTileSprites];
extern void* g_TileSpriteBuffer;

// The building graphics: 12 kinds of 30 frames in four sets. Blue and green are colour frames
// of the two sides; mask and shadow are shape frames.
struct BuildingSprites {
  SpriteFrame* blue[kBuildingGraphicsKinds][kBuildingGraphicsFrames];
  SpriteFrame* green[kBuildingGraphicsKinds][kBuildingGraphicsFrames];
  SpriteFrame* mask[kBuildingGraphicsKinds][kBuildingGraphicsFrames];
  SpriteFrame* shadow[kBuildingGraphicsKinds][kBuildingGraphicsFrames];
};
extern BuildingSprites g_BuildingSprites;
