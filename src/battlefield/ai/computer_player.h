// The computer player of the green side: slot upgrades, Advancer work, attack orders by a
// tactic redrawn every 15 to 25 seconds, anti-air hunts of the enemy Advancer, and every 600
// ticks an air strike and up to two sentries. Every choice draws from SyncRandom.
#pragma once

#include <cstdint>

#include "battlefield/registry/object_id.h"
#include "platform/classlib/collections.h"

// Tactics, kept with their countdown in the side's panel (CPanel2).
enum AiTactic : int32_t {
  kTacticNone = 0,
  kTacticHeadquarters = 1,
  kTacticSentriesFirst = 2,
  kTacticUnitsFirst = 3,
  kTacticBuildingsFirst = 4,
};

constexpr int kAiStrikeTicks = 600;
// 128 x 128-pixel cells, 24 to a row.
constexpr int kAiStrikeGridCells = 580;
constexpr int kAiStrikeGridRow = 24;
// Lost-Advancer positions kept per side.
constexpr int kAdvancerLossesKept = 5;

// Ticks to the next strike and sentry decision; 0 at program start, never reset.
extern int32_t g_AiStrikeCountdown;
// Scratch weights of FindAirStrikeTarget; all 0 outside it.
extern int32_t g_AiStrikeGrid[kAiStrikeGridCells];
// Tiles where each side's last Advancers were lost, oldest first; written by CUnit::Remove.
extern CArray<int32_t> g_AdvancerLossX[kMaxSides];
extern CArray<int32_t> g_AdvancerLossY[kMaxSides];

// Whether a grid cell holds the id of a unit or a building: a value in the identifier range
// (MinObjectId and above, nothing above the category bits) of category 1 or 2. Wrecks and
// blocked cells lie in the range too but are neither.
inline bool HoldsObjectId(int32_t cell) {
  const uint32_t top = static_cast<uint32_t>(cell) >> 22;
  return top == kCategoryUnit || top == kCategoryBuilding;
}

// The whole computer player of one side for one frame.
void RunComputerPlayer(int side);
// Orders for the side's idle Advancers.
void OrderComputerAdvancers(int side);
// Chooses, pays for and places at most one sentry.
void BuildComputerDefence(int side);
// A target point in pixels for an air strike; false when none is worth it.
bool FindAirStrikeTarget(int& x, int& y, int side);
// From a pixel point, the first enemy unit, non-sentry building and sentry that a flood over
// free ground meets (0 where none).
void ScanReachableEnemies(int x, int y, int side, ObjectId& unitId, ObjectId& buildingId,
                          ObjectId& sentryId);
