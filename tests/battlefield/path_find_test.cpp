#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "battlefield/buildings/building.h"
#include "battlefield/map/map_grids.h"
#include "battlefield/registry/registry.h"
#include "battlefield/units/unit.h"
#include "battlefield/units/unit_chassis.h"
#include "path_grid_fixture.h"

namespace {

using pathtest::Centre;
using pathtest::GridSnapshot;
using pathtest::Paint;
using pathtest::Trace;

constexpr ObjectId kOwnId = 0x480001;

class PathFindTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    ASSERT_TRUE(BuildCircleTables());
    for (MapGrid* g : {&g_GroundPathGrid, &g_GroundPosGrid, &g_GroundTileGrid,
                       &g_GroundNextTileGrid, &g_AirPosGrid, &g_AirTileGrid, &g_AirNextTileGrid})
      Paint(*g, {}, 0, 0, false);
    chassis_.m_Id = kOwnId;
  }
  void Aim(PathPoint tile) {
    chassis_.m_DestX = static_cast<uint32_t>(Centre(tile.x));
    chassis_.m_DestY = static_cast<uint32_t>(Centre(tile.y));
  }
  bool FindPathFrom(PathPoint start, PathPoint goal, bool flying = false) {
    Aim(goal);
    return chassis_.FindPath(Centre(start.x), Centre(start.y), 0, flying);
  }
  void SetLongPath(std::vector<PathPoint> points) {
    chassis_.m_LongPath.RemoveAll();
    for (PathPoint p : points) chassis_.m_LongPath.Add(p);
  }
  PathPoint Claimed() const { return {chassis_.m_ClaimedX, chassis_.m_ClaimedY}; }

  CUnitChassis chassis_;
};

bool Adjacent(PathPoint a, PathPoint b) {
  return (a.x != b.x || a.y != b.y) && std::abs(a.x - b.x) <= 1 && std::abs(a.y - b.y) <= 1;
}

TEST_F(PathFindTest, LongPathsOnPictures) {
  struct Case {
    const char* name;
    std::vector<std::string> picture, expected;
  };
  const Case cases[] = {
      // the descent cuts the corner of a wall diagonally
      {"corner",
       {"#######", "#S...##", "####.##", "####G##", "#######"},
       {"#######", "#S**.##", "####*##", "####G##", "#######"}},
      // diagonal first, then straight along the goal's row
      {"open",
       {"########", "#G.....#", "#......#", "#.....S#", "########"},
       {"########", "#G***..#", "#....*.#", "#.....S#", "########"}},
      {"gap in a wall",
       {"##########", "#S...#...#", "#....#...#", "#........#", "#....#..G#", "##########"},
       {"##########", "#S...#...#", "#.*..#...#", "#..***...#", "#....#**G#", "##########"}},
      {"square",
       {"##########", "#G.......#", "#........#", "#........#", "#........#", "#.......S#",
        "##########"},
       {"##########", "#G***....#", "#....*...#", "#.....*..#", "#......*.#", "#.......S#",
        "##########"}},
      // wrecks and other units' ids block like walls
      {"wreck and unit",
       {"#######", "#S.w..#", "#.u.#.#", "#...#G#", "#######"},
       {"#######", "#S*w*.#", "#.u*#*#", "#...#G#", "#######"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto marks = Paint(g_GroundPathGrid, c.picture);
    GridSnapshot before(g_GroundPathGrid);
    ASSERT_TRUE(FindPathFrom(marks['S'], marks['G']));
    EXPECT_EQ(Trace(c.picture, chassis_.m_LongPath), c.expected);
    EXPECT_EQ(chassis_.m_LongPath[0].x, marks['S'].x);
    EXPECT_EQ(chassis_.m_LongPath[chassis_.m_LongPath.GetUpperBound()].y, marks['G'].y);
    EXPECT_TRUE(before.Clean());
  }
}

TEST_F(PathFindTest, LongPathLimits) {
  // Open ground within the border: the stamp limit is met between L1 distances 62 and 64.
  Paint(g_GroundPathGrid, {}, 0, 0, false);
  EXPECT_TRUE(FindPathFrom({30, 40}, {30 + 31, 40 + 31}));
  EXPECT_EQ(chassis_.m_LongPath.GetSize(), 32);  // diagonal all the way
  {
    GridSnapshot before(g_GroundPathGrid);
    EXPECT_FALSE(FindPathFrom({30, 40}, {30 + 32, 40 + 32}));
    EXPECT_TRUE(chassis_.m_LongPath.IsEmpty());
    EXPECT_TRUE(before.Clean());
  }
  EXPECT_TRUE(FindPathFrom({10, 60}, {72, 60}));
  EXPECT_FALSE(FindPathFrom({10, 60}, {74, 60}));

  // A goal enclosed by walls: the wave dies out.
  auto marks = Paint(g_GroundPathGrid, {"#######", "#S.###.", "#..#G#.", "#..###.", "#######"});
  GridSnapshot enclosed(g_GroundPathGrid);
  EXPECT_FALSE(FindPathFrom(marks['S'], marks['G']));
  EXPECT_TRUE(enclosed.Clean());
  EXPECT_EQ(g_GroundPathGrid.cells[MapCell(marks['G'].x, marks['G'].y)], 0);

  // Start on the goal's tile: no step, no path.
  EXPECT_FALSE(FindPathFrom(marks['S'], marks['S']));
  EXPECT_TRUE(chassis_.m_LongPath.IsEmpty());
  EXPECT_EQ(g_GroundPathGrid.cells[MapCell(marks['S'].x, marks['S'].y)], 0);
}

TEST_F(PathFindTest, LongPathIsCutAtAThousandPoints) {
  // A serpentine corridor: rows 1, 3, 5, ... joined at alternate ends.
  Paint(g_GroundPathGrid, {});
  for (int row = 1; row < 40; row += 2) {
    for (int x = 1; x <= 126; ++x) g_GroundPathGrid.cells[MapCell(x, row)] = 0;
    g_GroundPathGrid.cells[MapCell((row / 2) % 2 == 0 ? 126 : 1, row + 1)] = 0;
  }
  const PathPoint start{1, 1}, goal{60, 21};
  ASSERT_TRUE(FindPathFrom(start, goal));
  ASSERT_EQ(chassis_.m_LongPath.GetSize(), 1000);
  EXPECT_EQ(chassis_.m_LongPath[0].x, start.x);
  for (int i = 1; i < 1000; ++i) {
    const PathPoint p = chassis_.m_LongPath[i];
    ASSERT_TRUE(Adjacent(chassis_.m_LongPath[i - 1], p)) << i;
    ASSERT_EQ(g_GroundPathGrid.cells[MapCell(p.x, p.y)] == kBlockedCell, false) << i;
  }
  const PathPoint last = chassis_.m_LongPath[999];
  EXPECT_FALSE(last.x == goal.x && last.y == goal.y);

  // dropLast takes points off the end
  ASSERT_TRUE(FindPathFrom({1, 1}, {10, 1}));
  ASSERT_EQ(chassis_.m_LongPath.GetSize(), 10);
  Aim({10, 1});
  ASSERT_TRUE(chassis_.FindPath(Centre(1), Centre(1), 3, false));
  EXPECT_EQ(chassis_.m_LongPath.GetSize(), 7);
}

TEST_F(PathFindTest, FullGridIsRebuiltFirstAndAirFormUsesTheAirGrid) {
  // A wall across layer A; the stale grid has no wall but a counter past the limit.
  for (int32_t& cell : g_Map.m_LayerA) cell = 0;
  for (int y = 0; y < kMapSize; ++y)
    if (y != 45) g_Map.m_LayerA[MapCell(20, y)] = kBlockedCell;
  g_GroundPathGrid.counter = 0x200000;
  ASSERT_TRUE(FindPathFrom({15, 50}, {25, 50}));
  EXPECT_LT(g_GroundPathGrid.counter, 9000u);  // stamps start again just above 1
  bool throughGap = false;
  for (const PathPoint& p : chassis_.m_LongPath) throughGap |= p.x == 20 && p.y == 45;
  EXPECT_TRUE(throughGap);

  // The air form ignores the ground grids and walks the air position grid.
  Paint(g_AirPosGrid, {}, 0, 0, false);
  GridSnapshot ground(g_GroundPathGrid);
  ASSERT_TRUE(FindPathFrom({15, 50}, {25, 50}, true));
  EXPECT_EQ(chassis_.m_LongPath.GetSize(), 11);
  EXPECT_TRUE(ground.Unchanged());
}

TEST_F(PathFindTest, DetourToAnAdjacentWaypoint) {
  const PathPoint u{10, 10};
  SetLongPath({u, {11, 11}});
  ASSERT_TRUE(chassis_.FindDetour(Centre(u.x), Centre(u.y), false));
  EXPECT_EQ(Claimed().x, 11);
  EXPECT_EQ(Claimed().y, 11);

  // claimed by another unit: the unit stops where it is
  g_GroundTileGrid.cells[MapCell(11, 11)] = pathtest::kOtherUnit;
  Aim({40, 40});
  chassis_.m_ClaimedX = chassis_.m_ClaimedY = 10;
  EXPECT_FALSE(chassis_.FindDetour(Centre(u.x) + 3, Centre(u.y), false));
  EXPECT_EQ(chassis_.m_DestX, static_cast<uint32_t>(Centre(u.x) + 3));
  EXPECT_EQ(chassis_.m_DestY, static_cast<uint32_t>(Centre(u.y)));
  EXPECT_EQ(Claimed().x, 10);

  // a unit standing on the waypoint fails the search before anything else
  g_GroundTileGrid.cells[MapCell(11, 11)] = 0;
  g_GroundPosGrid.cells[MapCell(11, 11)] = pathtest::kOtherUnit;
  Aim({40, 40});
  EXPECT_FALSE(chassis_.FindDetour(Centre(u.x), Centre(u.y), false));
  EXPECT_EQ(chassis_.m_DestX, static_cast<uint32_t>(Centre(40)));
  // the unit's own id on a waypoint further on is no obstacle
  g_GroundPosGrid.cells[MapCell(11, 11)] = 0;
  g_GroundPosGrid.cells[MapCell(12, 10)] = static_cast<int32_t>(kOwnId);
  SetLongPath({u, {11, 10}, {12, 10}});
  ASSERT_TRUE(chassis_.FindDetour(Centre(u.x), Centre(u.y), false));
  EXPECT_EQ(Claimed().x, 11);
  EXPECT_EQ(Claimed().y, 10);

  // too short a path, and a waypoint on the unit's own tile
  SetLongPath({u});
  EXPECT_FALSE(chassis_.FindDetour(Centre(u.x), Centre(u.y), false));
  SetLongPath({{9, 9}, u});
  EXPECT_FALSE(chassis_.FindDetour(Centre(u.x), Centre(u.y), false));
}

TEST_F(PathFindTest, DetourDoesNotCutACornerAnotherUnitIsCrossing) {
  const PathPoint u{10, 10};
  SetLongPath({u, {9, 9}, {8, 8}});
  GridSnapshot tiles(g_GroundTileGrid);
  ASSERT_TRUE(chassis_.FindDetour(Centre(u.x), Centre(u.y), false));
  EXPECT_EQ(Claimed().x, 9);
  EXPECT_EQ(Claimed().y, 9);
  EXPECT_TRUE(tiles.Clean());

  // Another unit stands left of the unit and has claimed the tile above it.
  constexpr int32_t kCrossing = 0x480777;
  g_GroundPosGrid.cells[MapCell(9, 10)] = kCrossing;
  g_GroundTileGrid.cells[MapCell(10, 9)] = kCrossing;
  GridSnapshot crossing(g_GroundTileGrid);
  ASSERT_TRUE(chassis_.FindDetour(Centre(u.x), Centre(u.y), false));
  EXPECT_EQ(Claimed().x, 9);
  EXPECT_EQ(Claimed().y, 10);
  EXPECT_TRUE(crossing.Clean());
  EXPECT_NE(g_GroundTileGrid.cells[MapCell(9, 9)], kWreckCell);  // the closed corner reopens
}

TEST_F(PathFindTest, ReservedDetourKeepsTheDestinationOnTheGroundOnly) {
  const PathPoint claimed{20, 20};
  SetLongPath({{19, 20}, claimed, {21, 20}});
  ASSERT_TRUE(chassis_.FindDetourReserved(Centre(claimed.x), Centre(claimed.y), false));
  EXPECT_EQ(chassis_.m_ReservedNextX, 21);
  EXPECT_EQ(chassis_.m_ReservedNextY, 20);

  // the adjacent waypoint is claimed in the tile grid: the ground form only fails
  g_GroundTileGrid.cells[MapCell(21, 20)] = pathtest::kOtherUnit;
  Aim({50, 50});
  EXPECT_FALSE(chassis_.FindDetourReserved(Centre(claimed.x), Centre(claimed.y), false));
  EXPECT_EQ(chassis_.m_DestX, static_cast<uint32_t>(Centre(50)));

  // the air form also stops the unit at its position
  CUnit owner;
  owner.m_X = 123;
  owner.m_Y = 456;
  owner.m_Flying = 1;
  chassis_.m_Owner = &owner;
  g_AirTileGrid.cells[MapCell(21, 20)] = pathtest::kOtherUnit;
  EXPECT_FALSE(chassis_.FindDetourReserved(Centre(claimed.x), Centre(claimed.y), true));
  EXPECT_EQ(chassis_.m_DestX, 123u);
  EXPECT_EQ(chassis_.m_DestY, 456u);
  chassis_.m_Owner = nullptr;
}

TEST_F(PathFindTest, FloodAndDestinationMoves) {
  // The destination lies in a closed box; the unit outside it.
  auto marks =
      Paint(g_GroundTileGrid, {"###########", "#.........#", "#...###...#", "#...#D#...#",
                               "#...###...#", "#.........#", "#U........#", "###########"});
  const PathPoint unit = marks['U'], dest = marks['D'];
  Aim(dest);
  GridSnapshot before(g_GroundTileGrid);
  const uint32_t label =
      static_cast<uint32_t>(chassis_.FloodReachable(Centre(unit.x), Centre(unit.y)));
  EXPECT_EQ(label, before.base + 1);
  EXPECT_EQ(g_GroundTileGrid.counter, before.base + 4);
  EXPECT_EQ(static_cast<uint32_t>(g_GroundTileGrid.cells[MapCell(unit.x + 1, unit.y)]), label);
  EXPECT_EQ(g_GroundTileGrid.cells[MapCell(dest.x, dest.y)], 0);  // inside the box: not reached
  EXPECT_TRUE(before.Clean());

  // Ring 2 begins straight above the destination tile.
  ASSERT_TRUE(chassis_.AdjustDestination(Centre(unit.x), Centre(unit.y)));
  EXPECT_EQ(chassis_.m_DestX, static_cast<uint32_t>(Centre(dest.x)));
  EXPECT_EQ(chassis_.m_DestY, static_cast<uint32_t>(Centre(dest.y - 2)));

  // The unit's own claimed tile counts as reachable.
  Aim(dest);
  g_GroundTileGrid.cells[MapCell(dest.x + 1, dest.y - 1)] = static_cast<int32_t>(kOwnId);
  for (int x = 0; x < kMapSize; ++x)  // nothing else reachable: the unit is walled in
    for (int y = 0; y < kMapSize; ++y)
      if (x != dest.x + 1 || y != dest.y - 1) g_GroundTileGrid.cells[MapCell(x, y)] = kBlockedCell;
  ASSERT_TRUE(chassis_.AdjustDestination(Centre(dest.x + 1), Centre(dest.y - 1)));
  EXPECT_EQ(chassis_.m_DestX, static_cast<uint32_t>(Centre(dest.x + 1)));
  EXPECT_EQ(chassis_.m_DestY, static_cast<uint32_t>(Centre(dest.y - 1)));

  // Nothing reachable within the rings: false, the destination stays.
  g_GroundTileGrid.cells[MapCell(dest.x + 1, dest.y - 1)] = 0;
  Aim(dest);
  EXPECT_FALSE(chassis_.AdjustDestination(Centre(dest.x + 1), Centre(dest.y - 1)));
  EXPECT_EQ(chassis_.m_DestY, static_cast<uint32_t>(Centre(dest.y)));
}

TEST_F(PathFindTest, DestinationMovesStayInsideTheMap) {
  // A 40 x 40 map: the only reachable cells lie beyond its right edge.
  g_MapWidth = g_MapHeight = 40;
  Paint(g_GroundTileGrid, {}, 0, 0, false);
  for (int x = 0; x < 41; ++x)
    for (int y = 0; y < kMapSize; ++y) g_GroundTileGrid.cells[MapCell(x, y)] = kBlockedCell;
  Aim({39, 20});
  EXPECT_FALSE(chassis_.AdjustDestination(Centre(60), Centre(20)));
  EXPECT_EQ(chassis_.m_DestX, static_cast<uint32_t>(Centre(39)));

  // Near the corner of the grid the rings reach past it; the first cell inside is taken.
  g_MapWidth = g_MapHeight = kMapSize;
  Paint(g_GroundTileGrid, {}, 0, 0, false);
  g_GroundTileGrid.cells[MapCell(127, 127)] = kBlockedCell;
  Aim({127, 127});
  ASSERT_TRUE(chassis_.AdjustDestination(Centre(120), Centre(120)));
  EXPECT_EQ(chassis_.m_DestX, static_cast<uint32_t>(Centre(127)));
  EXPECT_EQ(chassis_.m_DestY, static_cast<uint32_t>(Centre(126)));

  // The air form takes cells below 70000 and the unit's own id, and has the same bounds.
  CUnit owner;
  owner.m_Flying = 1;
  chassis_.m_Owner = &owner;
  Paint(g_AirTileGrid, {}, 0, 0, false);
  for (int x = 0; x < kMapSize; ++x)
    for (int y = 0; y < kMapSize; ++y) g_AirTileGrid.cells[MapCell(x, y)] = 70000;
  g_AirTileGrid.cells[MapCell(126, 127)] = 69999;
  Aim({127, 127});
  ASSERT_TRUE(chassis_.AdjustDestination(0, 0));
  EXPECT_EQ(chassis_.m_DestX, static_cast<uint32_t>(Centre(126)));
  g_AirTileGrid.cells[MapCell(126, 127)] = 70000;
  EXPECT_FALSE(chassis_.AdjustDestination(0, 0));
  chassis_.m_Owner = nullptr;
}

TEST_F(PathFindTest, ApproachTileAlongTheCheapestRoute) {
  CUnit* target = CreateUnit(30, 20, 1, kKindLightPanzer, 0);
  ASSERT_NE(target, nullptr);
  g_GroundPosGrid.cells[MapCell(30, 20)] = static_cast<int32_t>(target->m_Id);
  struct Case {
    int range, x, y;
  };
  for (const Case c : {Case{4, 26, 20}, Case{1, 29, 20}, Case{0, 29, 20}, Case{20, 20, 20}}) {
    SCOPED_TRACE(c.range);
    GridSnapshot before(g_GroundPosGrid);
    int x = 0, y = 0;
    ASSERT_TRUE(chassis_.FindApproachTile(20, 20, target->m_Id, c.range, x, y));
    EXPECT_EQ(x, c.x);
    EXPECT_EQ(y, c.y);
    EXPECT_TRUE(before.Clean());
    EXPECT_EQ(g_GroundPosGrid.cells[MapCell(30, 20)], static_cast<int32_t>(target->m_Id));
  }

  // A wall with a gap below: the walk back follows the way around it.
  for (int y = 10; y <= 30; ++y)
    if (y != 27) g_GroundPosGrid.cells[MapCell(25, y)] = kBlockedCell;
  int x = 0, y = 0;
  ASSERT_TRUE(chassis_.FindApproachTile(20, 20, target->m_Id, 4, x, y));
  EXPECT_GE(x, 25);
  EXPECT_GT(y, 20);

  // The air form walks the air grid, where the wall is not.
  CUnit* advancer = CreateUnit(30, 20, 1, kKindAdvancer, 0);
  ASSERT_NE(advancer, nullptr);
  ASSERT_EQ(ObjectIdKind(advancer->m_Id), 4);
  ASSERT_TRUE(chassis_.FindApproachTile(20, 20, advancer->m_Id, 4, x, y));
  EXPECT_EQ(x, 26);
  EXPECT_EQ(y, 20);

  // Enclosed or vanished targets give (-1, -1).
  for (int dx = -1; dx <= 1; ++dx)
    for (int dy = -1; dy <= 1; ++dy)
      if (dx || dy) g_GroundPosGrid.cells[MapCell(30 + dx, 20 + dy)] = kBlockedCell;
  EXPECT_FALSE(chassis_.FindApproachTile(20, 20, target->m_Id, 4, x, y));
  EXPECT_EQ(x, -1);
  EXPECT_EQ(y, -1);
  const ObjectId gone = target->m_Id;
  RemoveUnit(1, ObjectIdSlot(gone));
  x = y = 0;
  EXPECT_FALSE(chassis_.FindApproachTile(20, 20, gone, 4, x, y));
  EXPECT_EQ(x, -1);
}

TEST_F(PathFindTest, ApproachTileMayLieOnTheTargetBuilding) {
  std::fill(std::begin(g_Map.m_LayerA), std::end(g_Map.m_LayerA), 0);
  CBuilding* lab = CreateBuilding(30, 19, 1, kKindResearchLab, true, 0);  // 30..32 x 19..21
  ASSERT_NE(lab, nullptr);
  g_Map.BuildAllGrids();
  ASSERT_EQ(g_GroundPosGrid.cells[MapCell(30, 20)], static_cast<int32_t>(lab->m_Id));
  GridSnapshot before(g_GroundPosGrid);
  int x = 0, y = 0;
  // the walk back from the centre tile crosses the building's own cells
  ASSERT_TRUE(chassis_.FindApproachTile(20, 20, lab->m_Id, 1, x, y));
  EXPECT_EQ(x, 30);
  EXPECT_EQ(y, 20);
  ASSERT_TRUE(chassis_.FindApproachTile(20, 20, lab->m_Id, 2, x, y));
  EXPECT_EQ(x, 29);
  EXPECT_EQ(y, 20);
  EXPECT_TRUE(before.Clean());
  EXPECT_EQ(g_GroundPosGrid.cells[MapCell(30, 20)], static_cast<int32_t>(lab->m_Id));
  std::fill(std::begin(g_Map.m_LayerA), std::end(g_Map.m_LayerA), 0);
  g_Map.DeleteObjects();
}

TEST_F(PathFindTest, SearchesLeaveRandomMazesClean) {
  for (uint32_t seed = 1; seed <= 40; ++seed) {
    SCOPED_TRACE(seed);
    pathtest::RandomMaze(g_GroundPathGrid, seed, 30);
    pathtest::MazeRandom r{seed * 7919u};
    // Searches run on a grid that has seen searches before.
    g_GroundPathGrid.counter = 1 + r.Next(1000);
    const PathPoint s{1 + static_cast<int>(r.Next(126)), 1 + static_cast<int>(r.Next(126))};
    const PathPoint g{1 + static_cast<int>(r.Next(126)), 1 + static_cast<int>(r.Next(126))};
    GridSnapshot before(g_GroundPathGrid);
    const bool found = FindPathFrom(s, g);
    ASSERT_TRUE(before.Clean());
    if (found) {
      const CArray<PathPoint>& path = chassis_.m_LongPath;
      ASSERT_EQ(path[0].x, s.x);
      ASSERT_EQ(path[0].y, s.y);
      for (int i = 1; i < path.GetSize(); ++i) {
        ASSERT_TRUE(Adjacent(path[i - 1], path[i])) << i;
        if (i + 1 < path.GetSize()) {  // start and goal may stand on blocked cells
          ASSERT_NE(before.cells[MapCell(path[i].x, path[i].y)], kBlockedCell) << i;
        }
      }
      if (path.GetSize() < 1000) {
        ASSERT_EQ(path[path.GetUpperBound()].x, g.x);
        ASSERT_EQ(path[path.GetUpperBound()].y, g.y);
      }
    }

    // The detour and the flood on the same maze as tile grid.
    pathtest::RandomMaze(g_GroundTileGrid, seed, 30);
    std::memcpy(g_GroundPosGrid.cells, g_GroundTileGrid.cells, sizeof g_GroundPosGrid.cells);
    GridSnapshot tiles(g_GroundTileGrid);
    if (found) chassis_.FindDetour(Centre(s.x), Centre(s.y), false);
    ASSERT_TRUE(tiles.Clean());
    GridSnapshot flooded(g_GroundTileGrid);
    chassis_.AdjustDestination(Centre(s.x), Centre(s.y));
    ASSERT_TRUE(flooded.Clean());

    // The approach on the same maze as position grid, toward a unit at the goal.
    CUnit* target = CreateUnit(g.x, g.y, 1, kKindLightPanzer, 0);
    ASSERT_NE(target, nullptr);
    g_GroundPosGrid.cells[MapCell(g.x, g.y)] = static_cast<int32_t>(target->m_Id);
    GridSnapshot pos(g_GroundPosGrid);
    int ax = 0, ay = 0;
    if (chassis_.FindApproachTile(s.x, s.y, target->m_Id, 1 + static_cast<int>(r.Next(8)), ax,
                                  ay)) {
      if (ax != s.x || ay != s.y) {
        ASSERT_NE(pos.cells[MapCell(ax, ay)], kBlockedCell);
      }
    } else {
      ASSERT_EQ(ax, -1);
    }
    ASSERT_TRUE(pos.Clean());
    RemoveUnit(1, ObjectIdSlot(target->m_Id));
  }
}

TEST_F(PathFindTest, SearchesAtTheGridEdgesStayInsideIt) {
  // Every cell free, the border too: the waves reach the edges of the grid and stop there.
  const PathPoint corners[] = {{1, 0}, {127, 0}, {0, 127}, {127, 127}, {64, 0}, {0, 64}};
  for (const PathPoint from : corners)
    for (const PathPoint to : corners) {
      if (from.x == to.x && from.y == to.y) continue;
      Paint(g_GroundPathGrid, {}, 0, 0, false);
      GridSnapshot before(g_GroundPathGrid);
      if (FindPathFrom(from, to)) {
        const PathPoint last = chassis_.m_LongPath[chassis_.m_LongPath.GetUpperBound()];
        EXPECT_TRUE(chassis_.m_LongPath.GetSize() == 1000 || (last.x == to.x && last.y == to.y));
      }
      EXPECT_TRUE(before.Clean());

      Paint(g_GroundTileGrid, {}, 0, 0, false);
      SetLongPath({from, {from.x + (to.x > from.x) - (to.x < from.x), from.y}, to});
      GridSnapshot tiles(g_GroundTileGrid);
      chassis_.FindDetour(Centre(from.x), Centre(from.y), false);
      EXPECT_TRUE(tiles.Clean());
      Aim(to);
      EXPECT_TRUE(chassis_.AdjustDestination(Centre(from.x), Centre(from.y)));

      Paint(g_GroundPosGrid, {}, 0, 0, false);
      CUnit* target = CreateUnit(to.x, to.y, 1, kKindLightPanzer, 0);
      ASSERT_NE(target, nullptr);
      GridSnapshot pos(g_GroundPosGrid);
      int x = 0, y = 0;
      chassis_.FindApproachTile(from.x, from.y, target->m_Id, 3, x, y);
      EXPECT_TRUE(pos.Clean());
      RemoveUnit(1, ObjectIdSlot(target->m_Id));
    }
  // A full flood from a corner labels the whole grid, its free start too.
  Paint(g_GroundTileGrid, {}, 0, 0, false);
  const int32_t label = chassis_.FloodReachable(0, 0);
  int labelled = 0;
  for (int32_t cell : g_GroundTileGrid.cells) labelled += cell == label;
  EXPECT_EQ(labelled, kMapCells);
}

}  // namespace
