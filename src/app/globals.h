// Game-wide numbers that many subsystems read.
#pragma once

#include <cstdint>

// 1 in a two-player network game, 0 otherwise.
extern int g_NetGame;
// The player index at this machine: 0 blue, 1 green.
extern int g_LocalPlayer;
