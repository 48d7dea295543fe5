// The sprite sets loaded at start-up by the loading screen: the unit families with their side
// variants and every single set, each a table of frame pointers that stays filled until exit.
#pragma once

#include "display/sprite_frame.h"

constexpr int kTurretSets = 25, kTurretFrames = 150;
constexpr int kChassisSets = 6, kChassisFrames = 200, kChassisSmokeFrames = 40;
constexpr int kBoomSets = 17, kBoomFrames = 80;
constexpr int kFireSets = 9, kFireFrames = 164;

extern SpriteFrame* g_TurretSpritesBlue[kTurretSets * kTurretFrames];
extern SpriteFrame* g_TurretSpritesGreen[kTurretSets * kTurretFrames];
extern SpriteFrame* g_ChassisSpritesBlue[kChassisSets * kChassisFrames];
extern SpriteFrame* g_ChassisSpritesGreen[kChassisSets * kChassisFrames];
extern SpriteFrame* g_ChassisSmokeBlue[kChassisSets * kChassisSmokeFrames];
extern SpriteFrame* g_ChassisSmokeGreen[kChassisSets * kChassisSmokeFrames];
extern SpriteFrame* g_ChassisShadows[kChassisSets * kChassisFrames];
extern SpriteFrame* g_ChassisSmokeShadows[kChassisSets * kChassisFrames];
extern SpriteFrame* g_BoomSpritesBlue[kBoomSets * kBoomFrames];
extern SpriteFrame* g_BoomSpritesGreen[kBoomSets * kBoomFrames];
extern SpriteFrame* g_MuzzleFlashSprites[kFireSets * kFireFrames];

extern const char* const kTurretNames[kTurretSets];
extern const char* const kChassisNames[kChassisSets];
extern const char* const kBoomNames[kBoomSets];
extern const char* const kFireNames[kFireSets];

struct SingleSpriteSet {
  const char* name;  // package name without extension
  int capacity;
  bool lowDetail = false;
};
// The single sets in their loading order. With high detail off the two sets marked lowDetail
// are read from their "_low" entries into the same tables.
extern const SingleSpriteSet kSingleSpriteSets[];
extern const int kSingleSpriteSetCount;

// The frame table of a single set by its package name ("extras\radar"); null for no such set.
SpriteFrame** SpriteSet(const char* name);

// Entry `index` of a frame table of `count` entries; null when the index lies outside it. Every
// frame index that comes from data or a savegame is looked up through here.
inline SpriteFrame* FrameAt(SpriteFrame* const* frames, int count, int index) {
  return frames && index >= 0 && index < count ? frames[index] : nullptr;
}
// Frame `index` of the single set `name` through FrameAt: null for no such set, an index
// outside the set's capacity or an empty slot.
SpriteFrame* SpriteSetFrame(const char* name, int index);

// Loads the building graphics for the level; nothing when it equals the loaded level.
bool LoadBuildingSprites(int level);
