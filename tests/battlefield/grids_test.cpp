/*
 * Checks the lookup tables behind circular map scans, the clearing of fog around a point, and the
 * rebuild of the occupancy grids from units and buildings. The fixture builds the tables and
 * resets the map layers and fog lists first, because the tests read these globals directly. The
 * table test pins the ring offsets and edge masks, and the reveal test then looks at the fog layer
 * and the list of changed cells. The last test places units in conflicting or half-moved states,
 * rebuilds the grids once and reads single cells back.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <utility>

#include "battlefield/buildings/building.h"
#include "battlefield/map/map_grids.h"
#include "battlefield/units/unit.h"
#include "battlefield_fixture.h"

namespace {

class GridTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    // A fatal failure in SetUp makes gtest skip the test body, so no test runs against tables that
    // were not built.
    ASSERT_TRUE(BuildCircleTables());
    std::memset(g_Map.m_LayerA, 0, sizeof g_Map.m_LayerA);
    std::memset(g_Map.m_LayerB, 0, sizeof g_Map.m_LayerB);
    // 0xFF is a fully fogged cell and 0 a fully revealed one; values between are partly revealed
    // edges.
    std::memset(g_Map.m_LayerC, 0xFF, sizeof g_Map.m_LayerC);
    g_FogChangedCells[0].clear();
    g_FogChangedCells[1].clear();
    g_FogListIndex = 0;
  }
};

TEST_F(GridTest, RingTablesMatchTheirConstants) {
  // Ends count single numbers, two per offset pair: ring 3 ends at 74, so rings 0 to 3 hold 37
  // pairs, the centre and the 36 listed below.
  const int firstEnds[] = {2, 10, 26, 74, 114, 194, 258, 370, 458, 602, 714, 890, 1026};
  for (int r = 0; r < 13; ++r) EXPECT_EQ(g_RingEnd[r], firstEnds[r]) << "ring " << r;
  EXPECT_EQ(g_RingEnd[kRingCount - 1], 66250);
  EXPECT_EQ(g_RingEnd[kRingCount - 1] / 2, kRingPairs);
  for (int r = 1; r < kRingCount; ++r) EXPECT_GT(g_RingEnd[r], g_RingEnd[r - 1]);

  const int16_t rings123[][2] = {
      {0, -1},  {1, 0},   {0, 1},   {-1, 0}, {0, -2}, {1, -1},  {2, 0},   {1, 1},   {0, 2},
      {-1, 1},  {-2, 0},  {-1, -1}, {1, -2}, {2, -1}, {2, 1},   {1, 2},   {-1, 2},  {-2, 1},
      {-2, -1}, {-1, -2}, {1, -3},  {2, -2}, {3, -1}, {3, 0},   {3, 1},   {2, 2},   {1, 3},
      {0, 3},   {-1, 3},  {-2, 2},  {-3, 1}, {-3, 0}, {-3, -1}, {-2, -2}, {-1, -3}, {0, -3}};
  EXPECT_EQ(g_RingOffsets[0][0], 0);
  EXPECT_EQ(g_RingOffsets[0][1], 0);
  for (int i = 0; i < 36; ++i) {
    EXPECT_EQ(g_RingOffsets[i + 1][0], rings123[i][0]) << i;
    EXPECT_EQ(g_RingOffsets[i + 1][1], rings123[i][1]) << i;
  }
  // every pair once; ring r ends with the octagon O(r, (3r - 1) / 2) complete
  std::set<std::pair<int, int>> seen;
  for (int i = 0; i < kRingPairs; ++i)
    EXPECT_TRUE(seen.emplace(g_RingOffsets[i][0], g_RingOffsets[i][1]).second) << i;
  // For r = 5 the bounds are a = 5 and b = 7: the 11 x 11 square less 6 cells at each corner
  // leaves 97, and 194 / 2 = 97. For r = 97 the count is 33125, which is also 66250 / 2, the end
  // of the last ring.
  for (int r : {5, 20, 97}) {
    const int a = r, b = (3 * r - 1) / 2;
    int inside = 0;
    for (int dx = -a; dx <= a; ++dx)
      for (int dy = -a; dy <= a; ++dy)
        if (std::abs(dx) + std::abs(dy) <= b) ++inside;
    EXPECT_EQ(g_RingEnd[r] / 2, inside) << "ring " << r;
  }

  EXPECT_TRUE(g_RevealMasks[0].empty());
  EXPECT_EQ(g_RevealMasks[1], (std::vector<uint8_t>{249, 126, 159, 231}));
  EXPECT_EQ(g_RevealMasks[2], (std::vector<uint8_t>{225, 249, 120, 126, 30, 159, 135, 231}));
  // From ring 3 on a mask is shorter than its ring: ring 3 adds (74 - 26) / 2 = 24 cells but has
  // 16 mask bytes.
  const size_t lengths[] = {16, 20, 28, 32, 40, 44, 52, 56, 64, 68, 76, 80, 88, 92, 100, 104, 112};
  for (int r = 3; r <= 19; ++r) EXPECT_EQ(g_RevealMasks[r].size(), lengths[r - 3]) << r;
  for (int r = 20; r < kRevealMaskCount; ++r) EXPECT_TRUE(g_RevealMasks[r].empty());
  // ring 3's last cell, (0, -3), is the first of the V8-V1 walk... in reverse: mask starts
  // with the later byte of side V8-V1
  EXPECT_EQ(g_RevealMasks[3][0], 195);
  EXPECT_EQ(g_RevealMasks[3][1], 227);

  // The order is part of the check: the four straight neighbours come before the four diagonal
  // ones.
  const int16_t neighbours[8][2] = {{-1, 0},  {1, 0},  {0, -1}, {0, 1},
                                    {-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
  EXPECT_EQ(std::memcmp(g_NeighbourOffsets, neighbours, sizeof neighbours), 0);
}

TEST_F(GridTest, RevealAreaAtTheCornersAndOnlyOnce) {
  RevealArea(0, 0, 4);
  const auto& changes = g_FogChangedCells[0];
  ASSERT_FALSE(changes.empty());
  for (const FogCell& c : changes) {
    EXPECT_GE(c.x, 0);
    EXPECT_GE(c.y, 0);
  }
  EXPECT_EQ(g_Map.m_LayerC[MapCell(0, 0)], 0);
  EXPECT_EQ(g_Map.m_LayerC[MapCell(3, 0)], 0);  // inside ring 4's octagon
  EXPECT_EQ(g_Map.m_LayerC[MapCell(9, 0)], 0xFF);
  // Revealing the same area again must log nothing, since a cell enters the list only when its fog
  // changes.
  const size_t first = changes.size();
  RevealArea(0, 0, 4);
  EXPECT_EQ(changes.size(), first);

  // Changes go to the list chosen by this index, so the first list must keep its size through the
  // next reveal.
  g_FogListIndex = 1;
  RevealArea(127, 127, 2);
  EXPECT_EQ(g_Map.m_LayerC[MapCell(127, 127)], 0);
  // the outer walk keeps the bits that face outward
  EXPECT_NE(g_Map.m_LayerC[MapCell(125, 127)], 0);
  EXPECT_NE(g_Map.m_LayerC[MapCell(125, 127)], 0xFF);
  for (const FogCell& c : g_FogChangedCells[1]) {
    EXPECT_LE(c.x, 127);
    EXPECT_LE(c.y, 127);
  }
  EXPECT_EQ(g_FogChangedCells[0].size(), first);

  // Radius 0 clears one cell; a radius past the tables clears as far as radius 29.
  RevealArea(60, 60, 0);
  EXPECT_EQ(g_Map.m_LayerC[MapCell(60, 60)], 0);
  EXPECT_EQ(g_Map.m_LayerC[MapCell(61, 60)], 0xFF);
  RevealArea(64, 64, 500);
  EXPECT_EQ(g_Map.m_LayerC[MapCell(64 + 29, 64)], 0);
  EXPECT_EQ(g_Map.m_LayerC[MapCell(64 + 31, 64)], 0xFF);
}

TEST_F(GridTest, RebuildsWriteUnitsInSideAndSlotOrder) {
  // Marks in layer A must turn up in the ground position grid, and marks in layer B in the air
  // one.
  g_Map.m_LayerA[MapCell(50, 50)] = 77;
  g_Map.m_LayerB[MapCell(51, 50)] = 88;
  CUnit* early = CreateUnit(10, 10, 0, kKindLightPanzer, 0);
  // Both units stand on one tile; side 1 is written after side 0, so the later unit's id stays in
  // the cell.
  CUnit* late = CreateUnit(10, 10, 1, kKindLightPanzer, 0);
  CUnit* dying = CreateUnit(12, 10, 0, kKindHeavyPanzer, 0);
  dying->m_Dying = true;
  CUnit* mover = CreateUnit(20, 20, 0, kKindLightPanzer, 0);
  // 675 / 32 = 21, so the three ground grids see this unit at x = 21 by position, 20 by claimed
  // tile and 22 by reserved tile.
  mover->m_X = 21 * 32 + 3;  // has left its claimed tile on the way to the reserved one
  mover->m_Chassis->m_ReservedNextX = 22;
  CUnit* advancer = CreateUnit(30, 30, 1, kKindAdvancer, 0);
  advancer->m_Dying = true;
  CUnit* gunTop = CreateUnit(40, 40, 0, kKindTopSentryG10, 0);
  CBuilding* hq = CreateBuilding(60, 60, 1, kKindHeadquarters, true, 0);

  g_Map.BuildAllGrids();
  EXPECT_EQ(g_GroundPosGrid.cells[MapCell(10, 10)], static_cast<int32_t>(late->m_Id));
  // Equal ids would let the check above pass whichever unit was written last.
  EXPECT_NE(early->m_Id, late->m_Id);
  EXPECT_EQ(g_GroundPosGrid.cells[MapCell(12, 10)], kWreckCell);
  EXPECT_EQ(g_GroundTileGrid.cells[MapCell(12, 10)], kWreckCell);
  EXPECT_EQ(g_GroundPosGrid.cells[MapCell(21, 20)], static_cast<int32_t>(mover->m_Id));
  EXPECT_EQ(g_GroundTileGrid.cells[MapCell(20, 20)], static_cast<int32_t>(mover->m_Id));
  EXPECT_EQ(g_GroundNextTileGrid.cells[MapCell(22, 20)], static_cast<int32_t>(mover->m_Id));
  EXPECT_EQ(g_GroundPosGrid.cells[MapCell(50, 50)], 77);
  // the Advancer flies: only the air grids, with its id in the position grid while dying
  EXPECT_EQ(g_GroundPosGrid.cells[MapCell(30, 30)], 0);
  EXPECT_EQ(g_AirPosGrid.cells[MapCell(30, 30)], static_cast<int32_t>(advancer->m_Id));
  EXPECT_EQ(g_AirTileGrid.cells[MapCell(30, 30)], kWreckCell);
  EXPECT_EQ(g_AirNextTileGrid.cells[MapCell(30, 30)], kWreckCell);
  EXPECT_EQ(g_AirPosGrid.cells[MapCell(51, 50)], 88);
  EXPECT_EQ(g_AirPosGrid.cells[MapCell(10, 10)], 0);
  // gun tops stand in no grid
  EXPECT_EQ(g_GroundPosGrid.cells[MapCell(40, 40)], 0);
  (void)gunTop;
  // the path grid has the buildings stamped again; its first row is free
  EXPECT_EQ(g_GroundPathGrid.cells[MapCell(60, 60)], 0);
  EXPECT_EQ(g_GroundPathGrid.cells[MapCell(61, 61)], static_cast<int32_t>(hq->m_Id));
  EXPECT_EQ(g_Map.m_LayerE[MapCell(63, 63)], 1);
  EXPECT_EQ(g_GroundPosGrid.cells[MapCell(61, 61)], static_cast<int32_t>(hq->m_Id));
  for (const MapGrid* grid :
       {&g_GroundPathGrid, &g_GroundPosGrid, &g_GroundTileGrid, &g_GroundNextTileGrid,
        &g_AirPosGrid, &g_AirTileGrid, &g_AirNextTileGrid})
    EXPECT_EQ(grid->counter, 1u);
}

}  // namespace
