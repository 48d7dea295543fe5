/*
 * Sets up a unit, runs it frame by frame until it is removed, and picks its targets, with the
 * heading arithmetic beside it. Init comes first: it builds the turret and the chassis, drops
 * either one whose own Init fails, and sets the flying and anti-air flags. Update then handles the
 * bomb trigger, dying and timers before it steps turret and chassis once per tick of the frame.
 * The chassis moves the unit through references to m_X and m_Y, and the position grids record
 * which unit or wreck holds a cell. The flags choose the grid in PositionGrid and the scans in
 * FindTarget.
 */
#include "battlefield/units/unit.h"

#include <cmath>

#include "app/error_box.h"
#include "app/game_clock.h"
#include "app/globals.h"
#include "app/random.h"
#include "battlefield/air/ufo.h"
#include "battlefield/map/map_grids.h"
#include "battlefield/registry/registry.h"
#include "battlefield/units/scanners.h"
#include "net/net_exchange.h"

KORVANTH_IMPLEMENT_SERIAL(CUnit, 1)

const UnitTypeRow kUnitTypeTable[kUnitTypes] = {
    {kKindLightAntiAir, 180, kChassisLight, 32, 18, 3, 8, -10, kWeightLight},
    {kKindMediumAntiAir, 400, kChassisMedium, 32, 14, 3, 8, -4, kWeightMedium},
    {kKindHeavyAntiAir, 550, kChassisHeavy, 32, 10, 3, 11, -4, kWeightHeavy},
    {kKindLightArtillery, 180, kChassisLight, 32, 15, 3, 7, -10, kWeightLight},
    {kKindMediumArtillery, 360, kChassisMedium, 32, 12, 3, 8, -4, kWeightMedium},
    {kKindHeavyArtillery, 450, kChassisHeavy, 32, 8, 3, 13, -4, kWeightHeavy},
    {kKindLightPanzer, 180, kChassisLight, 32, 22, 3, 5, -10, kWeightLight},
    {kKindMediumPanzer, 360, kChassisMedium, 32, 18, 3, 6, -4, kWeightMedium},
    {kKindHeavyPanzer, 500, kChassisHeavy, 32, 14, 3, 10, -4, kWeightHeavy},
    {kKindLightFlamer, 240, kChassisLight, 32, 20, 3, 4, -10, kWeightLight},
    {kKindMediumFlamer, 430, kChassisMedium, 32, 17, 3, 8, -4, kWeightMedium},
    {kKindHeavyFlamer, 600, kChassisHeavy, 32, 12, 3, 11, -4, kWeightHeavy},
    {kKindLightSpecial, 210, kChassisLight, 32, 16, 3, 7, -10, kWeightLight},
    {kKindMediumSpecial, 400, kChassisMedium, 32, 15, 3, 8, -4, kWeightMedium},
    {kKindHeavySpecial, 550, kChassisHeavy, 32, 10, 3, 12, -4, kWeightHeavy},
    // The Advancer animates its own body; death threshold 20.
    {kKindAdvancer, 800, kChassisAdvancer, 32, 30, 0, 1000, 0, kWeightNone},
    {kKindKodiak, 1100, kChassisWalker, 16, 20, 10, 8, -16, kWeightHeavy},
    {kKindAAAvenger, 900, kChassisWalker, 16, 15, 10, 6, -16, kWeightHeavy},
    {kKindCougar, 1000, kChassisWalker, 16, 20, 10, 6, -16, kWeightHeavy},
    {kKindGatling, 1100, kChassisWalker, 16, 15, 10, 6, -16, kWeightHeavy},
    {kKindAchilles, 1200, kChassisWalker, 16, 20, 10, 6, -16, kWeightHeavy},
    // Levels 3 and 8: speed 7 and frame delay 13.
    {kKindRogonBomb, 1000, kChassisRogon, 16, 30, 3, 3, -4, kWeightNone},
    {kKindTopSentryG10, 200, kChassisNone, 0, 0, 0, 0, 0, kWeightNone},
    {kKindTopSentryA20, 200, kChassisNone, 0, 0, 0, 0, 0, kWeightNone},
    {kKindTopSentryG30, 200, kChassisNone, 0, 0, 0, 0, 0, kWeightNone},
    {kKindTopSentryG40, 200, kChassisNone, 0, 0, 0, 0, 0, kWeightNone},
    {kKindTopSentryG50, 200, kChassisNone, 0, 0, 0, 0, 0, kWeightNone},
};

// The pointer leads into the static table, so it stays valid and must not be freed. Callers have
// to handle null, as Init does.
const UnitTypeRow* FindUnitType(int type) {
  for (const UnitTypeRow& row : kUnitTypeTable)
    if (row.type == type) return &row;
  return nullptr;
}

// The second half of the list is the first half negated, so the bob swings equally both ways and
// sums to zero over a cycle. Update steps the phase on ticks divisible by 4, which makes a cycle
// of 42 phases last 168 ticks.
void InitHoverOffsets() {
  static const int32_t kOffsets[kHoverOffsets] = {
      -6, -6, -6, -6, -5, -5, -5, -4, -4, -3, -2, -1, 0, 1,  2,  3,  4,  4,  5,  5,  5,
      6,  6,  6,  6,  5,  5,  5,  4,  4,  3,  2,  1,  0, -1, -2, -3, -4, -4, -5, -5, -5};
  for (int i = 0; i < kHoverOffsets; ++i) g_HoverOffsets[i] = kOffsets[i];
}

int DirectionIndex(int x1, int y1, int x2, int y2, int headings) {
  // kept on purpose: equal points give heading 0 of 16, where the angle 0 would give 4
  if (headings == 16 && x1 == x2 && y1 == y2) return 0;
  // The angle counter-clockwise from the positive x axis with y pointing up.
  const double dx = static_cast<double>(x2) - x1;
  const double up = static_cast<double>(y1) - y2;
  double angle;
  // A vertical line is handled apart because the slope below divides by dx.
  if (dx == 0) {
    angle = up > 0 ? 90.0 : up < 0 ? 270.0 : 0.0;
  } else {
    const double a = std::atan(std::fabs(up) / std::fabs(dx)) * 180.0 / 3.14159265358979323846;
    if (dx > 0)
      angle = up >= 0 ? a : 360.0 - a;
    else
      angle = up >= 0 ? 180.0 - a : 180.0 + a;
  }
  // Adding half a sector before the floor rounds to the nearest heading, and base is the sector
  // number of straight up. With 32 headings, up is 90 degrees: 95.625 / 11.25 floors to 8, and 8 -
  // 8 gives heading 0.
  int k, base;
  switch (headings) {
    case 32:
      k = static_cast<int>(std::floor((angle + 5.625) / 11.25));
      base = 8;
      break;
    case 16:
      k = static_cast<int>(std::floor((angle + 11.25) / 22.5));
      base = 4;
      break;
    case 8:
      k = static_cast<int>(std::floor((angle + 22.5) / 45.0));
      base = 2;
      break;
    default:
      return 0;
  }
  // Headings run clockwise while the angle runs counter-clockwise, hence the subtraction. The
  // result can be negative and C++ keeps the sign in %, so the count is added before the second %.
  // With 32 headings, 270 degrees gives k = 24, then 8 - 24 = -16, which becomes 16, straight
  // down.
  return ((base - k) % headings + headings) % headings;
}

int StepDirectionToward(int& heading, int desired, int headings) {
  if (heading == desired) return 0;
  // d is the distance without crossing 0, headings - d the one across it. From 30 to 2 of 32, d is
  // 28 against 4, so the step is +1 and the heading passes 31 and 0.
  const int d = heading < desired ? desired - heading : heading - desired;
  int step;
  if (d < headings - d)
    step = heading < desired ? 1 : -1;
  else
    step = heading < desired ? -1 : 1;
  heading += step;
  if (heading < 0) heading = headings - 1;
  if (heading > headings - 1) heading = 0;
  return step;
}

namespace {

bool IsAntiAirType(int type) {
  return type == kKindLightAntiAir || type == kKindMediumAntiAir || type == kKindHeavyAntiAir ||
         type == kKindAAAvenger || type == kKindTopSentryA20;
}

// What hit points a unit of a type outside the table gets after the box.
constexpr int kUnknownUnitHitPoints = 100;

}  // namespace

MapGrid& CUnit::PositionGrid() const {
  return m_Flying ? g_AirPosGrid : g_GroundPosGrid;
}

// The coordinates are unsigned, so a position that went below zero wraps to a huge value and the
// upper bound test catches it too.
int CUnit::PositionCell() const {
  const uint32_t tx = m_X / 32, ty = m_Y / 32;
  // A position off the grid has no cell; loaded and created positions are on it.
  if (tx >= kMapSize || ty >= kMapSize) return -1;
  return MapCell(static_cast<int>(tx), static_cast<int>(ty));
}

CUnit::CUnit() = default;
CUnit::~CUnit() = default;

void CUnit::Init(int cellX, int cellY, int side, int type, int slot, ObjectId id) {
  m_CreationCellX = cellX;
  m_CreationCellY = cellY;
  // kept on purpose: a coordinate 0 is used as 1 for everything else
  if (cellX == 0) cellX = 1;
  if (cellY == 0) cellY = 1;
  m_Type = type;
  m_Side = side;
  m_Dying = m_Flying = m_AntiAir = 0;

  m_AntiAir = IsAntiAirType(type);
  // The slot matters only when a new id is made; an id passed in is kept unchanged.
  m_Id = id != 0 ? id : MakeObjectId(kCategoryUnit, UnitKindBits(type), side, slot);

  // The centre of a 32-pixel cell: cell 5 gives 5 * 32 + 16 = 176, and 176 / 32 leads back to cell
  // 5.
  m_X = static_cast<uint32_t>(cellX * 32 + 16);
  m_Y = static_cast<uint32_t>(cellY * 32 + 16);

  m_Turret = std::make_unique<CUnitTurret>();
  if (m_Turret->Init(side, type))
    m_Turret->m_Unit = this;
  else
    m_Turret.reset();

  const UnitTypeRow* row = FindUnitType(type);
  m_Chassis = std::make_unique<CUnitChassis>();
  if (m_Chassis->Init(side, type, m_Id)) {
    m_Chassis->m_Owner = this;
    // The tile left too: a snapshot may carry the unit before its first update.
    m_Chassis->m_TileLeftX = m_Chassis->m_ClaimedX = m_Chassis->m_ReservedNextX = cellX;
    m_Chassis->m_TileLeftY = m_Chassis->m_ClaimedY = m_Chassis->m_ReservedNextY = cellY;
    m_Chassis->m_DestX = m_X;
    m_Chassis->m_DestY = m_Y;
  } else {
    m_Chassis.reset();
  }

  m_DeathThreshold = 16;
  m_RevealRadius = 5;
  m_HealthBarOffset = -25;
  m_OwningBuilding = 0;
  m_Flashing = 0;
  m_AttackTarget = 0;
  m_AirTarget = 0;
  m_HoverPhase = SyncRandom(20);
  m_HoverHeight = -64;
  m_HitCountdown = m_SecondHitCountdown = 0;
  m_DyingCountdown = 0;
  m_WreckWeight = 0;
  m_BurstsDone = 0;
  for (uint8_t& s : m_Selected) s = 0;

  if (row) {
    m_MaxHitPoints = row->maxHitPoints;
  } else {
    ErrorBox("Unknown unit");
    m_MaxHitPoints = kUnknownUnitHitPoints;
  }
  if (type == kKindAdvancer) {
    m_HealthBarOffset = -23;
    m_DeathThreshold = 20;
    // Must be set before the cell is stamped below, since PositionGrid chooses the air or the
    // ground grid by this flag.
    m_Flying = 1;
  }

  m_BoxLeft = m_BoxTop = -16;
  m_BoxWidth = 32;
  m_BoxHeight = 30;
  m_HitPoints = m_MaxHitPoints;

  if (side == g_LocalPlayer) RevealArea(m_X / 32, m_Y / 32, m_RevealRadius);

  if (m_Chassis) {
    int range = 1;
    if (m_Turret && m_Turret->m_Weapon.m_Enabled) {
      const CWeapon& w = m_Turret->m_Weapon;
      // An armed unit closes in to the middle of its weapon's range, so rings 2 and 7 give 4.
      // Integer division can yield 0, for instance from 0 and 1, and is then raised to 1.
      range = m_AntiAir ? 5 : (w.m_RangeMin + w.m_RangeMax) / 2;
      if (range == 0) range = 1;
    }
    m_Chassis->m_AttackRange = range;
    // Units without a chassis skip this, so a gun top does not write its id over whatever holds
    // the cell.
    PositionGrid().cells[MapCell(cellX, cellY)] = static_cast<int32_t>(m_Id);
  }

  m_IdleCountdown = SyncRandom(900) + 240;
}

bool CUnit::Update() {
  const int steps = g_StepsThisFrame;

  if (m_Type == kKindRogonBomb) {
    if (m_Chassis) m_Chassis->m_AttackRange = 1;
    // The bomb goes off when its ordered target stands in the 3 by 3 block of cells around it.
    // Zero hit points lead to the ordinary death check further down, so on a network client this
    // alone does not start the death.
    if (m_AttackTarget != 0) {
      const int tx = static_cast<int>(m_X / 32), ty = static_cast<int>(m_Y / 32);
      for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy) {
          const int cx = tx + dx, cy = ty + dy;
          // the block of a bomb at the map's edge reaches past the grid
          if (cx < 0 || cy < 0 || cx >= kMapSize || cy >= kMapSize) continue;
          if (g_GroundPosGrid.cells[MapCell(cx, cy)] == static_cast<int32_t>(m_AttackTarget))
            m_HitPoints = 0;
        }
    }
  }

  if (m_Dying) {
    // Stamped again on every frame of the dying state, replacing the unit's id in its cell. The
    // return below keeps a dying unit from aiming, moving or counting its timers.
    if (const int cell = PositionCell(); cell >= 0) PositionGrid().cells[cell] = kWreckCell;
    return UpdateDying();
  }

  // A frame of several ticks can take the countdown below zero, such as 2 - 3 = -1, so its end is
  // any value not above 0.
  if (m_HitCountdown > 0) m_HitCountdown -= steps;
  if (m_SecondHitCountdown > 0) m_SecondHitCountdown -= steps;

  if (m_HitPoints <= m_DeathThreshold && !IsNetClient(g_LocalPlayer)) {
    // Set before Destroy so that a unit which stays as a wreck takes the dying branch from the
    // next frame on.
    m_Dying = 1;
    return Destroy();
  }

  if (m_Flying)
    for (int i = 0; i < steps; ++i)
      if (g_StepTicks[i] % 4 == 0 && ++m_HoverPhase > kHoverOffsets - 1) m_HoverPhase = 0;

  for (int i = 0; i < steps && m_Flashing; ++i) {
    if (--m_FlashCountdown <= 0) {
      m_FlashVisible = !m_FlashVisible;
      m_FlashCountdown = kUnitFlashTicks;
      if (--m_FlashesLeft <= 0) m_Flashing = 0;
    }
  }

  if (m_Type != kKindAdvancer) {
    for (int i = 0; i < steps; ++i) {
      // With a chassis the current command decides, without one the weapon's state. The countdown
      // pauses while the unit is busy and does not restart.
      const bool idle = m_Chassis ? m_Chassis->m_CurrentCommand.m_Kind == kCommandIdle
                                  : m_Turret && m_Turret->m_Weapon.m_State == kWeaponIdle;
      if (idle && --m_IdleCountdown <= 0) {
        m_IdleCountdown = SyncRandom(900) + 240;
        IdleTurret();
      }
    }
  }

  // The frame's ticks are replayed from the previous game time, so each chassis step gets its own
  // tick; after tick 59 comes tick 0 of the next second. The turret goes first and therefore works
  // from the position before that tick's move.
  CGameTime time = g_PrevGameTime;
  for (int i = 0; i < steps; ++i) {
    if (m_Turret) {
      const bool noSearch = m_Chassis && m_Chassis->m_CurrentCommand.m_Kind == kCommandStraight;
      m_Turret->Update(static_cast<int>(m_X), static_cast<int>(m_Y), 10, 10, noSearch);
    }
    if (m_Chassis) m_Chassis->Update(m_X, m_Y, time);
    if (++time.tick >= 60) {
      time.tick = 0;
      ++time.seconds;
    }
  }
  return true;
}

void CUnit::IdleTurret() {
  if (IsNetClient(g_LocalPlayer) || !m_Turret) return;
  // Drawn before the state test, so the call uses up a random number even when the turret is busy
  // and the result is dropped. Moving it into the condition would change the sequence of later
  // draws.
  const int r = SyncRandom(static_cast<uint16_t>(m_Turret->m_Headings));
  if (m_Turret->m_Weapon.m_Enabled && m_Turret->m_Weapon.m_State == kWeaponIdle &&
      m_Turret->m_Target == 0)
    m_Turret->m_DesiredHeading = r;
}

// The order is cleared only for an id without a valid side. Other failed checks return false and
// leave m_AttackTarget set, so callers must go by the result and not by the field.
bool CUnit::IsTargetAlive() {
  if (m_AttackTarget == 0) return false;
  const int side = ObjectIdSide(m_AttackTarget);
  if (side == -1) {
    m_AttackTarget = 0;
    return false;
  }
  switch (ObjectIdCategory(m_AttackTarget)) {
    case kCategoryUnit:
      return ValidateObjectId(m_AttackTarget);
    case kCategoryBuilding:
      return ValidateObjectId(m_AttackTarget) && !IsBuildingDestroyed(m_AttackTarget);
    case kCategoryAirUnit: {
      // the side bits of an id reach 7, past the three tables
      if (side >= kMaxSides) return false;
      // The count is capped at the table's size to keep the loop inside the array.
      const int count = g_AirUnitCount[side] < kMaxAirUnits ? g_AirUnitCount[side] : kMaxAirUnits;
      for (int i = 0; i < count; ++i)
        if (const CUfo* ufo = g_AirUnits[side][i]; ufo && ufo->m_Id == m_AttackTarget)
          return ufo->m_HitPoints > 0;
      return false;
    }
    default:
      return true;
  }
}

// Anti-air units look for air units first, flying units for anti-air; both fall back to flying
// units only while foundId is still 0.
bool CUnit::FindTarget(ObjectId& foundId, int minRange, int maxRange) {
  const int x = static_cast<int>(m_X), y = static_cast<int>(m_Y);
  if (m_AntiAir) {
    ScanAirTargets(x, y, m_AirTarget, foundId, minRange, maxRange, m_Side);
    if (foundId == 0)
      ScanFlyingUnitTargets(x, y, m_AttackTarget, foundId, minRange, maxRange, m_Side);
  } else if (m_Flying) {
    ScanAntiAirTargets(x, y, m_AttackTarget, foundId, minRange, maxRange, m_Side);
    if (foundId == 0)
      ScanFlyingUnitTargets(x, y, m_AttackTarget, foundId, minRange, maxRange, m_Side);
  } else {
    ScanGroundTargets(x, y, m_AttackTarget, foundId, minRange, maxRange, m_Side);
  }
  // False also when the scan found the ordered target itself, as there is then no second target to
  // weigh against it.
  return IsTargetAlive() && m_AttackTarget != 0 && m_AttackTarget != foundId;
}
