#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "battlefield/buildings/building.h"
#include "battlefield/effects/unit_foot.h"
#include "path_grid_fixture.h"
#include "platform/system/log.h"
#include "unit_fixture.h"

namespace {

using pathtest::Centre;

class MoveTest : public UnitTest {
 protected:
  void SetUp() override {
    UnitTest::SetUp();
    BuildSpeedStepTable();
    g_TerrainSet = 0;
    Ground({}, 0, 0, false);
  }
  void TearDown() override {
    for (CUnitFoot* f : g_TrackMarks) delete f;
    g_TrackMarks.RemoveAll();
    platform::SetLogSink(nullptr);
    std::fill(std::begin(g_Map.m_LayerA), std::end(g_Map.m_LayerA), 0);
    g_Map.DeleteObjects();
    UnitTest::TearDown();
  }
  // Layer A drawn as a picture (see pathtest::Paint), then every grid rebuilt from it and the
  // units.
  static void Ground(const std::vector<std::string>& rows, int ox = 1, int oy = 1,
                     bool blockOutside = true) {
    static MapGrid scratch;
    pathtest::Paint(scratch, rows, ox, oy, blockOutside);
    std::memcpy(g_Map.m_LayerA, scratch.cells, sizeof g_Map.m_LayerA);
    g_Map.BuildAllGrids();
  }
  // One frame of one tick: the clock advances and every unit updates, as the world tick runs
  // them; a unit whose update fails is removed.
  static void Frame() {
    g_PrevGameTime = g_GameTime;
    g_StepsThisFrame = 1;
    g_StepTicks[0] = g_GameTime.tick;
    if (++g_GameTime.tick == 60) {
      g_GameTime.tick = 0;
      ++g_GameTime.seconds;
    }
    for (int side = 0; side < kMaxSides; ++side)
      for (int i = 0; i < g_UnitCount[side]; ++i)
        if (CUnit* u = g_Units[side][i]; u && !u->Update()) RemoveUnit(side, i);
  }
  // Frames until `done` holds (true) or the ticks run out (false), checking after each.
  static bool RunUntil(int ticks, const std::function<bool()>& done,
                       const std::function<void()>& each = {}) {
    for (int t = 0; t < ticks; ++t) {
      Frame();
      if (each) each();
      if (done()) return true;
    }
    return false;
  }
  static void Order(CUnit* u, PathPoint tile) {
    u->m_Chassis->SetCommand(kCommandMove, Centre(tile.x), Centre(tile.y), g_GameTime.seconds,
                             g_GameTime.tick);
  }
  static bool Idle(const CUnit* u) {
    return u->m_Chassis->m_CommandQueue[0].m_Kind == kCommandIdle;
  }
  static int Gap(int a, int b, int headings) {
    const int d = std::abs(a - b);
    return std::min(d, headings - d);
  }
};

// What the grids must say about the units after every tick: each unit's claimed tile holds its
// id in its tile grid; every unit id in a position or tile grid belongs to a unit standing or
// claiming there; every search stamp lies below its grid's counter.
::testing::AssertionResult GridsAgreeWithUnits() {
  for (int side = 0; side < kMaxSides; ++side)
    for (int i = 0; i < g_UnitCount[side]; ++i) {
      const CUnit* u = g_Units[side][i];
      if (!u || !u->m_Chassis || u->m_Dying) continue;
      const MapGrid& tiles = u->m_Flying ? g_AirTileGrid : g_GroundTileGrid;
      const CUnitChassis& c = *u->m_Chassis;
      if (tiles.cells[MapCell(c.m_ClaimedX, c.m_ClaimedY)] != static_cast<int32_t>(u->m_Id))
        return ::testing::AssertionFailure()
               << "unit " << std::hex << u->m_Id << std::dec << " does not hold its claimed tile ("
               << c.m_ClaimedX << ", " << c.m_ClaimedY << ")";
    }
  struct Grid {
    const MapGrid& grid;
    bool flying, position;
    const char* name;
  };
  const Grid grids[] = {{g_GroundPosGrid, false, true, "ground position"},
                        {g_GroundTileGrid, false, false, "ground tile"},
                        {g_AirPosGrid, true, true, "air position"},
                        {g_AirTileGrid, true, false, "air tile"}};
  for (const Grid& g : grids)
    for (int cell = 0; cell < kMapCells; ++cell) {
      const uint32_t v = static_cast<uint32_t>(g.grid.cells[cell]);
      if (v < MinObjectId() || v >= static_cast<uint32_t>(kWreckCell) ||
          ObjectIdCategory(v) != kCategoryUnit)
        continue;
      const CUnit* u = FindUnitById(v);
      const int x = cell / kMapSize, y = cell % kMapSize;
      const bool there =
          u && u->m_Chassis && (u->m_Flying != 0) == g.flying &&
          (g.position ? static_cast<int>(u->m_X / 32) == x && static_cast<int>(u->m_Y / 32) == y
                      : u->m_Chassis->m_ClaimedX == x && u->m_Chassis->m_ClaimedY == y);
      if (!there)
        return ::testing::AssertionFailure() << g.name << " grid holds " << std::hex << v
                                             << std::dec << " at (" << x << ", " << y << ")";
    }
  for (const MapGrid* g :
       {&g_GroundPathGrid, &g_GroundPosGrid, &g_GroundTileGrid, &g_GroundNextTileGrid,
        &g_AirPosGrid, &g_AirTileGrid, &g_AirNextTileGrid})
    for (int32_t cell : g->cells) {
      const uint32_t v = static_cast<uint32_t>(cell);
      if (v != 0 && v < MinObjectId() && v >= g->counter)
        return ::testing::AssertionFailure() << "a stamp " << v << " at or above the counter";
    }
  return ::testing::AssertionSuccess();
}

TEST_F(MoveTest, CorridorAtSpeed18CoversSeventeenPixelsASecond) {
  Ground({std::string(60, '.')}, 1, 10);
  CUnit* tank = Make(kKindMediumPanzer, 5, 10);
  g_Map.BuildAllGrids();
  Order(tank, {60, 10});
  // Each tile's first step is spent on the unit's own position: 33 steps per 32 pixels.
  RunUntil(60, [] { return false; });
  EXPECT_EQ(tank->m_X, static_cast<uint32_t>(Centre(5) + 17 - 1));
  RunUntil(
      9 * 60, [] { return false; }, [] { ASSERT_TRUE(GridsAgreeWithUnits()); });
  EXPECT_EQ(tank->m_X, static_cast<uint32_t>(Centre(5) + 170 - 6));
  EXPECT_EQ(tank->m_Y, static_cast<uint32_t>(Centre(10)));
  EXPECT_EQ(tank->m_Chassis->m_Heading, 8);
  EXPECT_EQ(g_GroundPosGrid.cells[MapCell(10, 10)], static_cast<int32_t>(tank->m_Id));
  EXPECT_EQ(tank->m_Chassis->m_ClaimedX, 11);  // on its way to the next tile
  EXPECT_EQ(g_GroundPosGrid.cells[MapCell(5, 10)], 0);
  // On to the end of the corridor, where the command ends.
  EXPECT_TRUE(RunUntil(60 * 120, [tank] { return Idle(tank); }));
  EXPECT_EQ(tank->m_X, static_cast<uint32_t>(Centre(60)));
  EXPECT_EQ(tank->m_X, tank->m_Chassis->m_DestX);
}

TEST_F(MoveTest, LongPathIsSearchedAgainEverySeventhTile) {
  Ground({std::string(60, '.')}, 1, 10);
  CUnit* tank = Make(kKindLightPanzer, 5, 10);
  g_Map.BuildAllGrids();
  Order(tank, {60, 10});
  RunUntil(5, [] { return false; });
  // The way ahead closes in the static grid only: the unit follows its old long path until it
  // searches again on its eighth tile, finds no way and stands.
  g_GroundPathGrid.cells[MapCell(30, 10)] = kBlockedCell;
  ASSERT_TRUE(RunUntil(60 * 60, [tank] { return Idle(tank); }));
  EXPECT_EQ(tank->m_X, static_cast<uint32_t>(Centre(12)));
  EXPECT_EQ(tank->m_Chassis->m_DestX, static_cast<uint32_t>(Centre(60)));
  const uint32_t x = tank->m_X;
  RunUntil(120, [] { return false; });
  EXPECT_EQ(tank->m_X, x);
}

TEST_F(MoveTest, FarTurnsHappenInPlaceNearOnesWhileMoving) {
  struct Case {
    int heading;
    bool turnsInPlace;
  };
  for (const Case c : {Case{8, true}, Case{16, true}, Case{2, false}, Case{29, false}}) {
    SCOPED_TRACE(c.heading);
    Reset();
    g_Map.BuildAllGrids();
    CUnit* tank = Make(kKindLightPanzer, 40, 40);
    CUnitChassis& ch = *tank->m_Chassis;
    ch.m_Heading = c.heading;
    Order(tank, {40, 30});  // straight up: heading 0
    bool standingTicksWithSteps = false;
    bool moved = false;
    for (int t = 0; t < 600 && !moved; ++t) {
      const int before = ch.m_Heading;
      const int points = ch.m_FinePath.GetSize();
      const bool steps = g_SpeedSteps[ch.m_Speed][g_GameTime.tick] > 0;
      Frame();
      // A step takes the next point of the line to the tile above (33 points, the first the
      // unit's own position).
      const int now = ch.m_FinePath.GetSize();
      moved = points > 0 ? now < points : now > 0 && now < 33;
      if (!moved && steps) {
        // a tick with pixel steps that did not move: the heading was too far off
        standingTicksWithSteps = true;
        EXPECT_GE(Gap(before, 0, 32), 5) << t;
      }
      if (moved) {
        EXPECT_LE(Gap(before, 0, 32), 5) << t;
        EXPECT_LE(Gap(ch.m_Heading, 0, 32), 4) << t;
        EXPECT_NE(ch.m_Heading, 0) << "turns and moves in the same tick";
      }
    }
    EXPECT_TRUE(moved);
    EXPECT_EQ(standingTicksWithSteps, c.turnsInPlace);
  }
}

TEST_F(MoveTest, AdvancerFliesStraightOverBuildingsOnTheAirGrids) {
  for (int y = 10; y <= 28; y += 3)
    ASSERT_NE(CreateBuilding(20, y, 1, kKindResearchLab, true, 0), nullptr);
  CUnit* advancer = Make(kKindAdvancer, 10, 20);
  g_Map.BuildAllGrids();
  Order(advancer, {30, 20});
  ASSERT_TRUE(RunUntil(
      60 * 60, [advancer] { return Idle(advancer); },
      [advancer] {
        ASSERT_TRUE(GridsAgreeWithUnits());
        ASSERT_EQ(advancer->m_Y, static_cast<uint32_t>(Centre(20)));  // never round the wall
      }));
  EXPECT_EQ(advancer->m_X, static_cast<uint32_t>(Centre(30)));
  EXPECT_EQ(g_AirPosGrid.cells[MapCell(30, 20)], static_cast<int32_t>(advancer->m_Id));
  EXPECT_EQ(g_GroundPosGrid.cells[MapCell(30, 20)], 0);
  g_Map.DeleteObjects();
}

TEST_F(MoveTest, CommandToTheOwnPositionEndsAtOnce) {
  CUnit* tank = Make(kKindLightPanzer, 20, 20);
  g_Map.BuildAllGrids();
  tank->m_Chassis->SetCommand(kCommandMove, static_cast<int>(tank->m_X),
                              static_cast<int>(tank->m_Y), 0, 0);
  ASSERT_EQ(tank->m_Chassis->m_CommandQueue[0].m_Kind, kCommandMove);
  // the next tick with a pixel step drops it
  EXPECT_TRUE(RunUntil(3, [tank] { return Idle(tank); }));
  EXPECT_EQ(tank->m_X, static_cast<uint32_t>(Centre(20)));
  EXPECT_TRUE(tank->m_Chassis->m_FinePath.IsEmpty());

  // Another pixel of the own tile: the search makes no step and the command ends too.
  tank->m_Chassis->SetCommand(kCommandMove, Centre(20) + 5, Centre(20) + 5, 0, 0);
  EXPECT_TRUE(RunUntil(3, [tank] { return Idle(tank); }));
  EXPECT_EQ(tank->m_X, static_cast<uint32_t>(Centre(20)));
}

TEST_F(MoveTest, TrackMarksOnSoftGroundOnly) {
  struct Case {
    int type, terrain, netGame, every;
  };
  for (const Case c : {Case{kKindHeavyPanzer, 2, 0, 6}, Case{kKindLightPanzer, 2, 0, 4},
                       Case{kKindMediumPanzer, 2, 0, 5}, Case{kKindHeavyPanzer, 1, 0, 0},
                       Case{kKindKodiak, 2, 0, 0}, Case{kKindHeavyPanzer, 2, 1, 0}}) {
    SCOPED_TRACE(c.type);
    Reset();
    for (CUnitFoot* f : g_TrackMarks) delete f;
    g_TrackMarks.RemoveAll();
    g_TerrainSet = c.terrain;
    g_NetGame = c.netGame;
    CUnit* tank = Make(c.type, 10, 10);
    g_Map.BuildAllGrids();
    Order(tank, {40, 10});
    const int seconds = 5;
    int pixelSteps = 0;
    RunUntil(seconds * 60, [] { return false; });
    pixelSteps = g_SpeedStepSums[tank->m_Chassis->m_Speed][60] * seconds;
    // the first step marks at once, then every `every` steps
    EXPECT_EQ(g_TrackMarks.GetSize(), c.every ? 1 + (pixelSteps - 1) / c.every : 0);
    g_NetGame = 0;
  }
}

TEST_F(MoveTest, TimedPositionFollowsTheSumOfSpeedSteps) {
  g_NetGame = 1;
  CUnit* tank = Make(kKindLightPanzer, 10, 10);
  g_Map.BuildAllGrids();
  CUnitChassis& c = *tank->m_Chassis;
  c.m_Speed = 30;
  const CGameTime now{20, 15};
  // Two seconds at 30 px/s: point 60 of a long line.
  c.BuildLinePath(static_cast<int>(tank->m_X), static_cast<int>(tank->m_Y), Centre(10) + 100,
                  Centre(10));
  c.m_DestX = static_cast<uint32_t>(Centre(30));
  c.m_MoveTime = {18, 15};
  c.MoveTimed(tank->m_X, tank->m_Y, now);
  EXPECT_EQ(tank->m_X, static_cast<uint32_t>(Centre(10) + 60));
  EXPECT_EQ(g_GroundPosGrid.cells[MapCell((Centre(10) + 60) / 32, 10)],
            static_cast<int32_t>(tank->m_Id));
  EXPECT_EQ(c.m_TileLeftX, 10);  // the first point's tile, the claimed one: no new heading
  EXPECT_EQ(c.m_Heading, 8);

  // Against the tick-by-tick sum for random speeds, start times and stretches.
  pathtest::MazeRandom r{7};
  for (int i = 0; i < 300; ++i) {
    c.m_Speed = 1 + static_cast<int>(r.Next(60));
    const int length = 2 + static_cast<int>(r.Next(200));
    tank->m_X = static_cast<uint32_t>(Centre(10));
    tank->m_Y = static_cast<uint32_t>(Centre(10));
    c.BuildLinePath(Centre(10), Centre(10), Centre(10) + length - 1, Centre(10) + length / 3);
    c.m_DestX = c.m_DestY = static_cast<uint32_t>(Centre(100));
    const int back = static_cast<int>(r.Next(240));
    CGameTime start{now.seconds, now.tick - back};
    while (start.tick < 0) start.tick += 60, --start.seconds;
    c.m_MoveTime = start;
    int64_t walked = 0;
    for (CGameTime t = start; t.seconds < now.seconds || t.tick < now.tick;) {
      walked += g_SpeedSteps[c.m_Speed][t.tick];
      if (++t.tick == 60) t.tick = 0, ++t.seconds;
    }
    const PathPoint expected =
        c.m_FinePath[static_cast<int>(std::min<int64_t>(walked, length - 1))];
    c.MoveTimed(tank->m_X, tank->m_Y, now);
    ASSERT_EQ(tank->m_X, static_cast<uint32_t>(expected.x)) << i;
    ASSERT_EQ(tank->m_Y, static_cast<uint32_t>(expected.y)) << i;
    if (walked >= length - 1) {
      EXPECT_EQ(c.m_MoveTime.seconds, now.seconds) << i;
    }
  }
}

TEST_F(MoveTest, HostWalksTheNetworkWayToItsDestination) {
  g_NetGame = 1;
  g_LocalPlayer = 0;
  CUnit* tank = Make(kKindLightPanzer, 10, 10);
  g_Map.BuildAllGrids();
  Order(tank, {20, 14});
  EXPECT_EQ(tank->m_Chassis->m_MoveTime.seconds, 1);  // one second later in a network game
  std::vector<PathPoint> tiles;
  ASSERT_TRUE(RunUntil(
      60 * 60, [tank] { return Idle(tank) && tank->m_X == tank->m_Chassis->m_DestX; },
      [&] {
        const CUnitChassis& c = *tank->m_Chassis;
        ASSERT_EQ(g_GroundTileGrid.cells[MapCell(c.m_ClaimedX, c.m_ClaimedY)],
                  static_cast<int32_t>(tank->m_Id));
        ASSERT_EQ(g_GroundNextTileGrid.cells[MapCell(c.m_ReservedNextX, c.m_ReservedNextY)],
                  static_cast<int32_t>(tank->m_Id));
        ASSERT_LE(std::abs(c.m_ReservedNextX - c.m_ClaimedX), 1);
        if (tiles.empty() || tiles.back().x != c.m_ClaimedX || tiles.back().y != c.m_ClaimedY)
          tiles.push_back({c.m_ClaimedX, c.m_ClaimedY});
      }));
  EXPECT_EQ(tank->m_X, static_cast<uint32_t>(Centre(20)));
  EXPECT_EQ(tank->m_Y, static_cast<uint32_t>(Centre(14)));
  EXPECT_EQ(tank->m_Chassis->m_ClaimedX, 20);
  EXPECT_EQ(tank->m_Chassis->m_ReservedNextX, 20);
  // one tile at a time, never back
  for (size_t i = 1; i < tiles.size(); ++i) {
    EXPECT_LE(std::abs(tiles[i].x - tiles[i - 1].x), 1);
    EXPECT_GE(tiles[i].x, tiles[i - 1].x);
  }
  EXPECT_TRUE(system_.boxes.empty());
}

TEST_F(MoveTest, ClientWalksTheHostsTiles) {
  g_NetGame = 1;
  g_LocalPlayer = 1;
  CUnit* tank = Make(kKindLightPanzer, 5, 5, 1);
  CUnitChassis& c = *tank->m_Chassis;
  c.m_ClaimedX = 5;
  c.m_ReservedNextX = 6;
  c.m_DestX = static_cast<uint32_t>(Centre(10));
  c.m_MoveTime = {0, 0};
  c.MoveTimed(tank->m_X, tank->m_Y, CGameTime{0, 1});
  EXPECT_EQ(c.m_TileLeftX, 5);
  EXPECT_EQ(c.m_ClaimedX, 6);
  ASSERT_EQ(c.m_FinePath.GetSize(), 33);
  EXPECT_EQ(c.m_FinePath[32].x, Centre(6));
  EXPECT_EQ(c.m_Heading, 8);
  EXPECT_EQ(c.m_DesiredHeading, 8);
  // and walks it with the time
  c.MoveTimed(tank->m_X, tank->m_Y, CGameTime{1, 1});
  EXPECT_EQ(tank->m_X, static_cast<uint32_t>(Centre(5) + 22));
  g_LocalPlayer = 0;
}

TEST_F(MoveTest, RowZeroIsLoggedOnceWithoutABox) {
  g_NetGame = 1;
  std::vector<std::string> lines;
  platform::SetLogSink([&](const std::string&, const std::string& text) { lines.push_back(text); });
  CUnit* tank = Make(kKindLightPanzer, 5, 1);
  CUnitChassis& c = *tank->m_Chassis;
  tank->m_Y = 10;  // in row 0
  c.m_ClaimedY = c.m_ReservedNextY = 0;
  c.BuildLinePath(static_cast<int>(tank->m_X), 10, static_cast<int>(tank->m_X) + 60, 10);
  c.m_DestX = tank->m_X + 60;
  c.m_DestY = 10;
  for (int t = 1; t < 30; ++t) c.MoveTimed(tank->m_X, tank->m_Y, CGameTime{0, t});
  EXPECT_EQ(lines.size(), 1u);
  EXPECT_TRUE(system_.boxes.empty());
  EXPECT_GT(tank->m_X, static_cast<uint32_t>(Centre(5)));  // play went on
}

TEST_F(MoveTest, UnitsMeetingInAOneTileCorridorStopApart) {
  Ground({std::string(30, '.')}, 1, 10);
  CUnit* a = Make(kKindLightPanzer, 5, 10);
  CUnit* b = Make(kKindLightPanzer, 25, 10);
  g_Map.BuildAllGrids();
  Order(a, {28, 10});
  Order(b, {2, 10});
  EXPECT_TRUE(RunUntil(
      60 * 60, [&] { return Idle(a) && Idle(b); },
      [&] {
        ASSERT_TRUE(GridsAgreeWithUnits());
        ASSERT_LT(a->m_X, b->m_X);
        ASSERT_NE(a->m_Chassis->m_ClaimedX, b->m_Chassis->m_ClaimedX);
      }));
  // each stopped short of the other, its destination moved or given up
  EXPECT_LT(a->m_X / 32 + 1, b->m_X / 32 + 1);
  EXPECT_NE(a->m_Chassis->m_DestX, static_cast<uint32_t>(Centre(28)));
  EXPECT_NE(b->m_Chassis->m_DestX, static_cast<uint32_t>(Centre(2)));
}

// The group order across the map: eight units drive around a wall of buildings to a point
// behind it. The grids agree with the units after every tick; the positions are logged once a
// second to group_move.log in the test's output folder.
TEST_F(MoveTest, GroupDrivesAroundBuildingsToItsGoal) {
  // A wall of research labs across the way, 21 tiles long: the units drive round one end.
  for (int y = 24; y <= 42; y += 3)
    ASSERT_NE(CreateBuilding(40, y, 1, kKindResearchLab, true, 0), nullptr);
  std::vector<CUnit*> group;
  const int types[] = {kKindLightPanzer, kKindMediumPanzer, kKindLightAntiAir, kKindLightFlamer,
                       kKindKodiak,      kKindMediumFlamer, kKindLightSpecial, kKindCougar};
  for (int i = 0; i < 8; ++i) group.push_back(Make(types[i], 24 + i % 4, 33 + i / 4));
  g_Map.BuildAllGrids();
  const PathPoint goal{56, 35};
  for (CUnit* u : group) Order(u, goal);

  std::string log;
  auto note = [&] {
    char line[64];
    std::snprintf(line, sizeof line, "%d:%02d", g_GameTime.seconds, g_GameTime.tick);
    log += line;
    for (const CUnit* u : group) {
      std::snprintf(line, sizeof line, " (%u,%u)", u->m_X, u->m_Y);
      log += line;
    }
    log += "\n";
  };
  note();
  bool roundAnEnd = false;  // a unit passed the wall's columns, which only its ends leave open
  const bool arrived = RunUntil(
      60 * 150,
      [&] {
        return std::all_of(group.begin(), group.end(), [](const CUnit* u) { return Idle(u); });
      },
      [&] {
        ASSERT_TRUE(GridsAgreeWithUnits()) << g_GameTime.seconds << ":" << g_GameTime.tick;
        for (const CUnit* u : group) {
          const int tx = static_cast<int>(u->m_X / 32), ty = static_cast<int>(u->m_Y / 32);
          const int32_t under = g_GroundPathGrid.cells[MapCell(tx, ty)];
          ASSERT_NE(ObjectIdCategory(static_cast<ObjectId>(under)), kCategoryBuilding)
              << "a unit drove into a building";
          if (tx >= 40 && tx <= 42) roundAnEnd = true;
        }
        if (g_GameTime.tick == 0) {
          note();
          g_Map.BuildAllGrids();  // the world tick's once-a-second rebuild
        }
      });
  note();
  if (FILE* f = std::fopen(KORVANTH_TEST_OUTPUT_DIR "/group_move.log", "w")) {
    std::fputs(log.c_str(), f);
    std::fclose(f);
  }
  ASSERT_TRUE(arrived) << log;
  EXPECT_TRUE(roundAnEnd) << log;
  bool onGoal = false;
  for (const CUnit* u : group) {
    EXPECT_LE(std::abs(static_cast<int>(u->m_X / 32) - goal.x), 4) << u->m_Type;
    EXPECT_LE(std::abs(static_cast<int>(u->m_Y / 32) - goal.y), 4) << u->m_Type;
    // each stops on a tile centre, one of them on the goal itself
    EXPECT_EQ(u->m_X % 32, 16u) << u->m_Type;
    EXPECT_EQ(u->m_Y % 32, 16u) << u->m_Type;
    onGoal |= u->m_X / 32 == static_cast<uint32_t>(goal.x) &&
              u->m_Y / 32 == static_cast<uint32_t>(goal.y);
  }
  EXPECT_TRUE(onGoal) << log;
}

}  // namespace
