// The world as a whole: the per-side resources, the reset of a new game and the emptying of
// the world. The frame's tick and the scene are CGameFrame::GameTick and DrawGameScene.
#pragma once

#include <cstdint>

#include "battlefield/registry/object_id.h"

constexpr int kMaxCredits = 99999;
constexpr int kMaxResearch = 9999;
// The draw list of the scene holds every unit the tables allow.
constexpr int kDrawListCapacity = kMaxSides * kMaxUnits;

// Per side: credits (pay for sentries), research points (pay for slot upgrades) and the sum of
// the levels of its intact WindTraps (speeds production up).
extern int32_t g_Credits[kMaxSides];
extern int32_t g_Research[kMaxSides];
extern int32_t g_WindTrapPower[kMaxSides];
// A value that every new game sets to 1 and only saved games keep.
extern int32_t g_NewGameMark;
// 1 (always, in the game): the tick draws the ground and the scene into the back buffer. The
// headless harness and benchmarks set 0 to run the world alone; the tick then skips its drawing
// step (CPlayMap::DrawGround and CGameFrame::DrawGameScene) and nothing else.
extern uint8_t g_SceneDrawing;

// Resets the world and every per-game value before a level starts or a game is loaded.
void NewGame();
// Removes every world object and effect, with the sound gate closed.
void ClearWorld();
