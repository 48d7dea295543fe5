// The decorative missiles of the main menu: up to three shots of bullet kind 32 flying between
// the top and the bottom edge, with their explosions in the effect list B.
#pragma once

#include <cstdint>

#include "platform/classlib/collections.h"

constexpr int kMaxMenuMissiles = 3;
constexpr int kMenuMissileKind = 32;

// The missiles in flight (CBullet pointers, owned by the list).
extern CPtrArray g_MenuMissiles;

// One frame: a new missile while fewer than three fly (one a frame), every missile advanced
// from the last to the first, finished ones exploded and deleted, then the explosions of the
// effect list B advanced the same way.
void UpdateMenuMissiles();
// Draws every missile, then every explosion, into the locked back buffer.
void DrawMenuMissiles(int pitch, uint16_t* pixels);
// Deletes every missile without its explosion (at exit).
void ClearMenuMissiles();
