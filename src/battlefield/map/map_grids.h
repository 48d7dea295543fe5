// The occupancy grids that movement, targeting and placement read, the neighbour and ring
// tables that scans, blasts and searches walk, and the revealing of the shroud.
//
// A grid cell holds a free value (0, or a search stamp below the grid's counter), the id of
// its occupant (MinObjectId and above), kWreckCell or kBlockedCell.
#pragma once

#include <cstdint>
#include <vector>

#include "battlefield/map/play_map.h"

constexpr int32_t kWreckCell = 0xFFFFFD;
constexpr int32_t kBlockedCell = 0xFFFFFE;
// Values below this are free.
constexpr int32_t kFreeCellLimit = 0x200000;

struct MapGrid {
  uint32_t counter = 0;
  int32_t cells[kMapCells] = {};
};

extern MapGrid g_GroundPathGrid;
extern MapGrid g_GroundPosGrid;
extern MapGrid g_GroundTileGrid;
extern MapGrid g_GroundNextTileGrid;
extern MapGrid g_AirPosGrid;
extern MapGrid g_AirTileGrid;
extern MapGrid g_AirNextTileGrid;

constexpr int kRingCount = 98;
constexpr int kRingPairs = 33125;
constexpr int kRevealMaskCount = 30;

extern int16_t g_NeighbourOffsets[8][2];
extern int16_t g_RingOffsets[kRingPairs][2];
// End of ring r counted in 16-bit values (two per pair).
extern int32_t g_RingEnd[kRingCount];
extern std::vector<uint8_t> g_RevealMasks[kRevealMaskCount];

struct FogCell {
  int32_t x, y;
};
extern std::vector<FogCell> g_FogChangedCells[2];
extern int g_FogListIndex;

// Builds the neighbour, ring and reveal-mask tables; true.
bool BuildCircleTables();
// Clears the shroud bits around the tile; radii 1..19 leave a soft edge.
void RevealArea(int x, int y, int radius);
