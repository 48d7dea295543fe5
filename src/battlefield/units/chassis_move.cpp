// The chassis' tick: in single play a few pixel steps along the fine path, tile by tile with a
// claim on each next tile; in network play the position as a function of the game time since
// the stretch began, so that both machines compute the same place; standing, turning and
// the body animation.
#include <cstdlib>

#include "app/globals.h"
#include "app/numeric.h"
#include "battlefield/effects/effect_lists.h"
#include "battlefield/effects/unit_foot.h"
#include "battlefield/map/map_grids.h"
#include "battlefield/units/unit.h"
#include "battlefield/units/unit_chassis.h"
#include "net/net_exchange.h"
#include "platform/system/log.h"

namespace {

// The unit moves only while its heading is this close to the desired one.
constexpr int kMoveWithinHeadingSteps = 4;
constexpr int kTicksPerSecond = 60;

int Centre(int tile) {
  return tile * 32 + 16;
}

MapGrid& PosGrid(const CUnitChassis& c) {
  return c.IsFlying() ? g_AirPosGrid : g_GroundPosGrid;
}
MapGrid& TileGrid(const CUnitChassis& c) {
  return c.IsFlying() ? g_AirTileGrid : g_GroundTileGrid;
}
MapGrid& NextTileGrid(const CUnitChassis& c) {
  return c.IsFlying() ? g_AirNextTileGrid : g_GroundNextTileGrid;
}

void Put(MapGrid& grid, int x, int y, int32_t value) {
  if (x >= 0 && x < kMapSize && y >= 0 && y < kMapSize) grid.cells[MapCell(x, y)] = value;
}

// Moves the unit to a point, keeping its cell of the position grid with it.
void MoveTo(CUnitChassis& c, uint32_t& x, uint32_t& y, PathPoint p) {
  MapGrid& grid = PosGrid(c);
  Put(grid, static_cast<int>(x / 32), static_cast<int>(y / 32), 0);
  x = static_cast<uint32_t>(p.x);
  y = static_cast<uint32_t>(p.y);
  Put(grid, static_cast<int>(x / 32), static_cast<int>(y / 32), static_cast<int32_t>(c.m_Id));
}

// Heading steps between two headings the shorter way round.
int HeadingGap(int a, int b, int headings) {
  const int d = std::abs(a - b);
  return d < headings - d ? d : headings - d;
}

void AdvanceAnimation(CUnitChassis& c, bool atRest) {
  if (--c.m_AnimCountdown >= 0) return;
  c.m_AnimCountdown = c.m_AnimDelay;
  if (!atRest && ++c.m_AnimFrame >= c.m_AnimFrames) c.m_AnimFrame = 0;
}

void DropHead(CUnitChassis& c) {
  if (!c.m_CommandQueue.IsEmpty()) c.m_CommandQueue.RemoveAt(0);
  c.StartCommand();
}

// The long path is searched again every seventh tile; false when that search fails, after
// which the unit's commands are dropped and it stands idle.
bool Replan(CUnitChassis& c, int x, int y) {
  if (--c.m_ReplanCountdown >= 0) return true;
  c.m_ReplanCountdown = kReplanTiles;
  c.ApproachTarget(c.m_MoveTime);
  if (c.FindPath(x, y, 0, c.IsFlying())) return true;
  c.m_CommandQueue.RemoveAll();
  c.StartCommand();
  return false;
}

// After a failed step: the destination moves to a reachable cell near it, or the unit stops.
void AdjustOrStop(CUnitChassis& c, int x, int y) {
  if (c.AdjustDestination(x, y)) return;
  c.m_DestX = static_cast<uint32_t>(x);
  c.m_DestY = static_cast<uint32_t>(y);
}

// The end of a step to the next tile at (x, y): the fog revealed for the local side, the long
// path's first point done, and the line to the claimed tile's centre; after a failure no line
// and the unit's own tile claimed.
bool FinishTileStep(CUnitChassis& c, int x, int y, bool found) {
  if (c.m_Side == g_LocalPlayer)
    RevealArea(x / 32, y / 32, c.m_Owner ? c.m_Owner->m_RevealRadius : 5);
  if (!c.m_LongPath.IsEmpty()) c.m_LongPath.RemoveAt(0);
  if (found) {
    c.BuildLinePath(x, y, Centre(c.m_ClaimedX), Centre(c.m_ClaimedY));
    return true;
  }
  c.m_FinePath.RemoveAll();
  c.m_ClaimedX = x / 32;
  c.m_ClaimedY = y / 32;
  return false;
}

}  // namespace

int64_t SpeedStepsBetween(const CGameTime& from, const CGameTime& to, int speed) {
  if (speed < 0 || speed >= kSpeedStepRows) return 0;
  const int64_t start = static_cast<int64_t>(from.seconds) * kTicksPerSecond + from.tick;
  const int64_t end = static_cast<int64_t>(to.seconds) * kTicksPerSecond + to.tick;
  if (end <= start) return 0;
  // Whole seconds from the row sum, the partial ones from the prefix sums.
  auto split = [](int64_t ticks, int64_t& seconds, int& tick) {
    seconds = ticks / kTicksPerSecond;
    tick = static_cast<int>(ticks % kTicksPerSecond);
    if (tick < 0) {
      tick += kTicksPerSecond;
      --seconds;
    }
  };
  int64_t startSeconds, endSeconds;
  int startTick, endTick;
  split(start, startSeconds, startTick);
  split(end, endSeconds, endTick);
  const int32_t* sums = g_SpeedStepSums[speed];
  return (endSeconds - startSeconds) * sums[kTicksPerSecond] + sums[endTick] - sums[startTick];
}

void CUnitChassis::Update(uint32_t& x, uint32_t& y, const CGameTime& tickTime) {
  if (m_CommandQueue.IsEmpty())
    m_CurrentCommand.m_Kind = kCommandIdle;
  else
    m_CurrentCommand = m_CommandQueue[0];
  if (m_Type == kKindAdvancer) UpdateAdvancer(static_cast<int>(x), static_cast<int>(y));
  if (g_NetGame > 0) {
    if (x != m_DestX || y != m_DestY)
      MoveTimed(x, y, tickTime);
    else
      UpdateIdle(tickTime);
  } else if (m_CurrentCommand.m_Kind != kCommandIdle) {
    MoveStep(x, y, tickTime);
  } else {
    UpdateIdle(tickTime);
  }
}

void CUnitChassis::UpdateIdle(const CGameTime& tickTime) {
  m_CurrentCommand.m_Kind = kCommandIdle;
  if (m_Owner) {
    m_TileLeftX = static_cast<int>(m_Owner->m_X / 32);
    m_TileLeftY = static_cast<int>(m_Owner->m_Y / 32);
  }
  TurnStep();
  SetSpriteIndex(m_Heading + m_AnimFrame * m_Headings);
  if (!IsNetClient(g_LocalPlayer)) ApproachTarget(tickTime);
}

void CUnitChassis::MoveStep(uint32_t& x, uint32_t& y, const CGameTime& tickTime) {
  const int tick = tickTime.tick >= 0 && tickTime.tick < kTicksPerSecond ? tickTime.tick : 0;
  const int steps = m_Speed >= 0 && m_Speed < kSpeedStepRows ? g_SpeedSteps[m_Speed][tick] : 0;
  for (int step = 0; step < steps; ++step) {
    if (m_FinePath.IsEmpty()) {
      if (x == m_DestX && y == m_DestY) {
        DropHead(*this);
        return;
      }
      if (!Replan(*this, static_cast<int>(x), static_cast<int>(y))) return;
      AdvanceTile(static_cast<int>(x), static_cast<int>(y));
    }
    const int cx = Centre(m_ClaimedX), cy = Centre(m_ClaimedY);
    if (static_cast<int>(x) != cx || static_cast<int>(y) != cy)
      m_DesiredHeading =
          DirectionIndex(static_cast<int>(x), static_cast<int>(y), cx, cy, m_Headings);
    TurnStep();
    if (HeadingGap(m_Heading, m_DesiredHeading, m_Headings) > kMoveWithinHeadingSteps) break;
    if (m_FinePath.IsEmpty()) continue;
    const PathPoint next = m_FinePath[0];
    m_FinePath.RemoveAt(0);
    MoveTo(*this, x, y, next);
    if (g_TerrainSet == 2 && m_ChassisKind >= kChassisLight && m_ChassisKind <= kChassisHeavy) {
      const int every = m_ChassisKind + 4;
      if (m_TrackCountdown > every) m_TrackCountdown = every;
      if (--m_TrackCountdown <= 0) {
        m_TrackCountdown = every;
        g_TrackMarks.Add(new CUnitFoot(static_cast<int>(x) + m_DrawOffsetX,
                                       static_cast<int>(y) + m_DrawOffsetY, m_Heading,
                                       m_ChassisKind));
      }
    }
  }
  TurnStep();
  if (m_Heading == m_DesiredHeading) AdvanceAnimation(*this, x == m_DestX && y == m_DestY);
  SetSpriteIndex(m_Heading + m_AnimFrame * m_Headings);
}

void CUnitChassis::MoveTimed(uint32_t& x, uint32_t& y, const CGameTime& tickTime) {
  const int64_t walked = SpeedStepsBetween(m_MoveTime, tickTime, m_Speed);
  const int length = m_FinePath.GetSize();
  if (walked < length - 1) {
    MoveTo(*this, x, y, m_FinePath[static_cast<int>(walked)]);
  } else {
    // The stretch is walked.
    if (length > 0) MoveTo(*this, x, y, m_FinePath[length - 1]);
    m_FinePath.RemoveAll();
    m_MoveTime = tickTime;
    if (IsNetClient(g_LocalPlayer)) {
      // The tiles are the host's; the client only walks between them.
      m_TileLeftX = m_ClaimedX;
      m_TileLeftY = m_ClaimedY;
      m_ClaimedX = m_ReservedNextX;
      m_ClaimedY = m_ReservedNextY;
      if (m_TileLeftX != m_ClaimedX || m_TileLeftY != m_ClaimedY)
        BuildLinePath(Centre(m_TileLeftX), Centre(m_TileLeftY), Centre(m_ClaimedX),
                      Centre(m_ClaimedY));
    } else {
      if (x == m_DestX && y == m_DestY) {
        m_ClaimedX = m_ReservedNextX = static_cast<int>(x / 32);
        m_ClaimedY = m_ReservedNextY = static_cast<int>(y / 32);
        m_LongPath.RemoveAll();
        DropHead(*this);
        return;
      }
      if (!Replan(*this, static_cast<int>(x), static_cast<int>(y))) return;
      AdvanceTileReserved(static_cast<int>(x), static_cast<int>(y));
    }
  }

  if (m_FinePath.IsEmpty()) {
    m_TileLeftX = static_cast<int>(x / 32);
    m_TileLeftY = static_cast<int>(y / 32);
  } else {
    m_TileLeftX = m_FinePath[0].x / 32;
    m_TileLeftY = m_FinePath[0].y / 32;
  }
  if (m_TileLeftY == 0 && !m_RowZeroLogged) {
    // A box here would stop both machines of a network game: the fault is logged once per unit
    // and play goes on.
    m_RowZeroLogged = true;
    platform::LogLine("battlefield", "error in zoneC: unit %08x leaves a tile in row 0",
                      static_cast<unsigned>(m_Id));
  }
  if (m_TileLeftX != m_ClaimedX || m_TileLeftY != m_ClaimedY)
    m_Heading = m_DesiredHeading =
        DirectionIndex(Centre(m_TileLeftX), Centre(m_TileLeftY), Centre(m_ClaimedX),
                       Centre(m_ClaimedY), m_Headings);
  AdvanceAnimation(*this, false);
  SetSpriteIndex(m_Heading + m_AnimFrame * m_Headings);
}

bool CUnitChassis::AdvanceTile(int x, int y) {
  MapGrid& tiles = TileGrid(*this);
  Put(tiles, m_ClaimedX, m_ClaimedY, 0);
  const bool found = FindDetour(x, y, IsFlying());
  if (!found) AdjustOrStop(*this, x, y);
  Put(tiles, m_ClaimedX, m_ClaimedY, static_cast<int32_t>(m_Id));
  return FinishTileStep(*this, x, y, found);
}

bool CUnitChassis::AdvanceTileReserved(int x, int y) {
  MapGrid& tiles = TileGrid(*this);
  MapGrid& nextTiles = NextTileGrid(*this);
  Put(tiles, m_ClaimedX, m_ClaimedY, 0);
  Put(nextTiles, m_ReservedNextX, m_ReservedNextY, 0);
  m_ClaimedX = m_ReservedNextX;
  m_ClaimedY = m_ReservedNextY;

  bool found = true;
  if (x / 32 == m_ReservedNextX && y / 32 == m_ReservedNextY) {
    // From rest: the first tile is picked here.
    found = FindDetour(x, y, IsFlying());
    if (!found) AdjustOrStop(*this, x, y);
  }
  if (static_cast<int>(m_DestX / 32) == m_ClaimedX &&
      static_cast<int>(m_DestY / 32) == m_ClaimedY) {
    m_ReservedNextX = m_ClaimedX;
    m_ReservedNextY = m_ClaimedY;
  } else if (!FindDetourReserved(Centre(m_ClaimedX), Centre(m_ClaimedY), IsFlying())) {
    AdjustOrStop(*this, x, y);
  }

  Put(tiles, m_ClaimedX, m_ClaimedY, static_cast<int32_t>(m_Id));
  Put(nextTiles, m_ReservedNextX, m_ReservedNextY, static_cast<int32_t>(m_Id));
  if (FinishTileStep(*this, x, y, found)) return true;
  m_ReservedNextX = m_ClaimedX;
  m_ReservedNextY = m_ClaimedY;
  return false;
}

void CUnitChassis::BuildLinePath(int x1, int y1, int x2, int y2) {
  m_FinePath.RemoveAll();
  m_FinePath.Add({x1, y1});
  const int dx = std::abs(x2 - x1), dy = std::abs(y2 - y1);
  const int sx = x2 > x1 ? 1 : x2 < x1 ? -1 : 0;
  const int sy = y2 > y1 ? 1 : y2 < y1 ? -1 : 0;
  // The long axis advances every step, the short one when the error has reached 0.
  const bool xLong = dy < dx;
  const int along = xLong ? dx : dy, across = xLong ? dy : dx;
  int x = x1, y = y1;
  int error = 2 * across - along;
  for (int i = 0; i < along; ++i) {
    const bool side = error >= 0;
    if (xLong) {
      x += sx;
      if (side) y += sy;
    } else {
      y += sy;
      if (side) x += sx;
    }
    error += side ? 2 * (across - along) : 2 * across;
    m_FinePath.Add({x, y});
  }
}

void CUnitChassis::TurnStep() {
  if (m_Heading == m_DesiredHeading) return;
  if (--m_TurnCountdown >= 0) return;
  m_TurnCountdown = m_TurnDelay;
  StepDirectionToward(m_Heading, m_DesiredHeading, m_Headings);
  if (m_Owner && m_Owner->m_Turret) m_Owner->m_Turret->SetIdleHeading(m_DesiredHeading);
}
