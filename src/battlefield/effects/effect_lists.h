// The lists that own the effects, in creation order. The tick updates them, the scene draws
// them in fixed layers; an entry whose update returns false is destroyed and removed, the
// later entries moving down.
#pragma once

#include <cstdint>

#include "battlefield/effects/anim_sprite.h"
#include "battlefield/effects/cloud.h"
#include "battlefield/effects/crater.h"
#include "battlefield/effects/smoke.h"
#include "battlefield/effects/unit_foot.h"
#include "battlefield/map/play_map.h"
#include "platform/classlib/collections.h"

// Explosions, impacts, trails, bursts, teleports, order markers: the middle layer.
extern CArray<AnimSprite*> g_AnimSpritesB;
// Explosions of flying and air units, fighter smoke: the upper layer.
extern CArray<AnimSprite*> g_AnimSpritesA;
// Nothing puts an animation here; handled like list B.
extern CArray<AnimSprite*> g_AnimSpritesD;
// Ground fires: the first layer.
extern CArray<AnimSprite*> g_AnimSpritesC;
extern CArray<CUnitFoot*> g_TrackMarks;
extern CArray<CCloud*> g_Clouds;
extern CArray<Crater*> g_Craters;
extern CArray<Smoke*> g_SmokeList;
// 1 where a crater lies; index tile x * 128 + tile y.
extern uint8_t g_CraterGrid[kMapCells];
