/*
 * Keeps a chassis' command queue, turns its head into a destination and runs the Advancer's work
 * on buildings. SetCommand replaces the queue and calls StartCommand, which copies the head's
 * point into m_DestX and m_DestY; AppendCommand leaves the destination alone. ApproachTarget takes
 * the same path, starting from the unit's attack target. The Order methods store an action, its
 * point and a bullet kind, and UpdateAdvancer fires that ray once the unit stands exactly on a
 * destination equal to the action point.
 */
#include <cmath>

#include "app/globals.h"
#include "app/numeric.h"
#include "battlefield/buildings/building.h"
#include "battlefield/map/map_grids.h"
#include "battlefield/map/play_map.h"
#include "battlefield/projectiles/bullet.h"
#include "battlefield/registry/registry.h"
#include "battlefield/units/unit.h"
#include "battlefield/units/unit_chassis.h"
#include "battlefield/units/unit_command.h"
#include "ingame/announcements.h"
#include "ingame/ingame_types.h"
#include "net/net_exchange.h"
#include "sound/audio.h"

KORVANTH_IMPLEMENT_SERIAL(CUnitCommand, 1)

namespace {

constexpr int kSfxAdvancerOrder = 55;
// An idle Advancer is announced after 420 ticks, then every 420 + 840 ticks.
constexpr int kIdleAnnounce = 420;
constexpr int kIdleRestart = -840;
constexpr int kAdvancerFrames = 32;
constexpr int kAdvancerFrameTicks = 2;
constexpr int kRaySoundEvery = 3;

int TileCentre(int tile) {
  return tile * 32 + 16;
}

bool StandsOnDestination(const CUnitChassis& c) {
  return c.m_Owner && c.m_Owner->m_X == c.m_DestX && c.m_Owner->m_Y == c.m_DestY;
}

// Only records the work: the walk there needs its own SetCommand to the same point, or
// UpdateAdvancer holds its fire.
void SetAction(CUnitChassis& c, int action, int bulletKind, int x, int y, ObjectId buildingId) {
  c.m_ActionX = x;
  c.m_ActionY = y;
  c.m_Action = action;
  c.m_ActionBuilding = buildingId;
  c.m_Tool.m_BulletKind = bulletKind;
  if (c.m_Side == g_LocalPlayer) g_Audio.PlaySfx(kSfxAdvancerOrder, -1, -1, false, false);
}

// The building under the Advancer is its work's building, still standing and in need of it.
bool WorkIsPossible(const CUnitChassis& c, int x, int y) {
  const int tx = x / 32, ty = y / 32;
  if (tx < 0 || ty < 0 || tx >= kMapSize || ty >= kMapSize) return false;
  if (static_cast<ObjectId>(g_GroundPathGrid.cells[MapCell(tx, ty)]) != c.m_ActionBuilding)
    return false;
  const CBuilding* building = FindBuildingById(c.m_ActionBuilding);
  if (!building || IsBuildingDestroyed(c.m_ActionBuilding)) return false;
  // Repair ends at full hit points and upgrading once the level reaches m_SlotsConfigured; a
  // capture has no such limit here.
  if (c.m_Action == kActionRepair && building->m_HitPoints >= building->m_MaxHitPoints)
    return false;
  if (c.m_Action == kActionUpgrade && building->m_Level >= building->m_SlotsConfigured)
    return false;
  return true;
}

}  // namespace

void CUnitCommand::Set(int kind, int x, int y, int spare1, int spare2) {
  m_Valid = 1;
  m_Kind = kind;
  m_X = x;
  m_Y = y;
  m_Spare1 = spare1;
  m_Spare2 = spare2;
}

void CUnitCommand::Serialize(CArchive& ar) {
  ar.ClassHeader(kUnitCommandMagic, 1);
  ar.Exchange(m_Kind);
  ar.Exchange(m_X);
  ar.Exchange(m_Y);
  ar.Exchange(m_Spare1);
  ar.Exchange(m_Spare2);
  uint8_t valid = m_Valid ? 1 : 0;
  ar.Exchange(valid);
  m_Valid = valid ? 1 : 0;
}

void InitDirectionRays() {
  // Direction d points d x 45 degrees clockwise from up.
  for (int d = 0; d < 8; ++d) {
    const double a = d * 3.14159265358979323846 / 4.0;
    for (int i = 0; i < 32; ++i) {
      // Screen y grows downwards, hence the minus on the cosine. Rounding keeps diagonals close:
      // for d = 1 and i = 31 the 21.92 becomes 22, which gives (22, -22).
      g_DirRayX[d][i] = static_cast<int32_t>(std::lround(std::sin(a) * i));
      g_DirRayY[d][i] = static_cast<int32_t>(std::lround(-std::cos(a) * i));
    }
  }
}

void CUnitChassis::SetCommand(int kind, int x, int y, int seconds, int tick) {
  m_AttackingBuilding = 0;
  // A net order is stamped 60 ticks, one second, later. The carry comes before the modulo: 10 s
  // and tick 50 make 110 ticks, so 11 s and tick 50.
  if (g_NetGame) tick += 60;
  seconds += tick / 60;
  tick %= 60;
  m_CommandQueue.RemoveAll();
  CUnitCommand command;
  command.Set(kind, x, y, 0, 0);
  m_CommandQueue.Add(command);
  // Tested before StartCommand overwrites the destination: a unit at rest gets a new start time
  // and heading, one under way keeps its old ones.
  if (StandsOnDestination(*this)) {
    m_MoveTime = CGameTime{seconds, tick};
    m_HeadingAtMoveStart = m_Heading;
  }
  StartCommand();
}

void CUnitChassis::AppendCommand(int kind, int x, int y, int spare1, int spare2) {
  CUnitCommand command;
  command.Set(kind, x, y, spare1, spare2);
  m_CommandQueue.Add(command);
}

void CUnitChassis::StartCommand() {
  // Element 0 must exist for the reference below.
  if (m_CommandQueue.IsEmpty()) m_CommandQueue.Add(CUnitCommand{});
  const CUnitCommand& head = m_CommandQueue[0];
  if (head.m_Kind != kCommandMove && head.m_Kind != kCommandScripted &&
      head.m_Kind != kCommandStraight)
    return;
  // compared unsigned: a negative point is refused as well and the old destination stays
  if (static_cast<uint32_t>(head.m_X) < static_cast<uint32_t>(g_MapWidth * 32) &&
      static_cast<uint32_t>(head.m_Y) < static_cast<uint32_t>(g_MapHeight * 32)) {
    m_DestX = static_cast<uint32_t>(head.m_X);
    m_DestY = static_cast<uint32_t>(head.m_Y);
  }
  if (head.m_Kind == kCommandStraight) {
    // A straight command does without replanning: the old path goes, the destination tile is
    // claimed at once and a line is built from the present position. After a refused point it
    // leads to the old destination.
    m_FinePath.RemoveAll();
    m_ReplanCountdown = 0;
    m_ClaimedX = m_ReservedNextX = static_cast<int32_t>(m_DestX / 32);
    m_ClaimedY = m_ReservedNextY = static_cast<int32_t>(m_DestY / 32);
    if (m_Owner)
      BuildLinePath(static_cast<int>(m_Owner->m_X), static_cast<int>(m_Owner->m_Y),
                    static_cast<int>(m_DestX), static_cast<int>(m_DestY));
    return;
  }
  // Gives up a tile reserved ahead and falls back to the claimed one. A move command also zeroes
  // the replan countdown, while a scripted one leaves it running.
  m_ReservedNextX = m_ClaimedX;
  m_ReservedNextY = m_ClaimedY;
  if (head.m_Kind == kCommandMove) m_ReplanCountdown = 0;
  if (StandsOnDestination(*this)) m_FinePath.RemoveAll();
}

void CUnitChassis::ApproachTarget(const CGameTime& time) {
  if (!m_Owner) return;
  CUnit& unit = *m_Owner;
  const ObjectId target = unit.m_AttackTarget;
  if (target == 0) return;
  const bool advancer = m_Type == kKindAdvancer;
  const int category = ObjectIdCategory(target);

  // With the flag set the distance is no longer measured; the target is kept while it can be
  // found. An Advancer keeps a building without a lookup, since UpdateAdvancer checks its work.
  if (m_AttackingBuilding) {
    if (category == kCategoryUnit && FindUnitById(target)) return;
    if (category == kCategoryBuilding && (advancer || FindBuildingById(target))) return;
    unit.m_AttackTarget = 0;
    return;
  }

  int targetX, targetY;
  if (category == kCategoryUnit) {
    const CUnit* other = FindUnitById(target);
    if (!other) {
      unit.m_AttackTarget = 0;
      return;
    }
    targetX = static_cast<int>(other->m_X / 32);
    targetY = static_cast<int>(other->m_Y / 32);
  } else if (category == kCategoryBuilding) {
    if (advancer) return;
    const CBuilding* building = FindBuildingById(target);
    if (!building) {
      unit.m_AttackTarget = 0;
      return;
    }
    targetX = building->m_TileX + building->m_Width / 2;
    targetY = building->m_TileY + building->m_Height / 2;
  } else {
    unit.m_AttackTarget = 0;
    return;
  }

  const int tileX = static_cast<int>(unit.m_X / 32), tileY = static_cast<int>(unit.m_Y / 32);
  // Exactly at the range still counts as too far: with a range of 6, distance 6 looks for a tile
  // and 5 stays put.
  if (ApproxDistance(tileX, tileY, targetX, targetY) >= m_AttackRange) {
    int outX = -1, outY = -1;
    FindApproachTile(tileX, tileY, target, m_AttackRange, outX, outY);
    if (outX == -1 && outY == -1) {
      m_DestX = unit.m_X;
      m_DestY = unit.m_Y;
    } else if (unit.m_X != static_cast<uint32_t>(TileCentre(outX)) ||
               unit.m_Y != static_cast<uint32_t>(TileCentre(outY))) {
      SetCommand(kCommandMove, TileCentre(outX), TileCentre(outY), time.seconds, time.tick);
    }
  }
  // Has to follow SetCommand, which zeroes the flag. A unit target does not set it, so the
  // distance to a moving target is measured again on the next call.
  if (category == kCategoryBuilding) m_AttackingBuilding = 1;
}

void CUnitChassis::OrderRepair(int x, int y, ObjectId buildingId) {
  SetAction(*this, kActionRepair, kBulletRepairRay, x, y, buildingId);
}

void CUnitChassis::OrderUpgrade(int x, int y, ObjectId buildingId) {
  SetAction(*this, kActionUpgrade, kBulletUpgradeRay, x, y, buildingId);
}

void CUnitChassis::OrderCapture(int x, int y, ObjectId buildingId) {
  SetAction(*this, kActionCapture, kBulletCaptureRay, x, y, buildingId);
}

void CUnitChassis::ClearAction() {
  m_Action = kActionNone;
  m_ActionX = m_ActionY = 0;
  m_ActionBuilding = 0;
}

void CUnitChassis::UpdateAdvancer(int x, int y) {
  // Counting 2, 1, 0 and then below zero makes a frame last three calls, so the 32 frames take 96.
  if (--m_AdvancerFrameCountdown < 0) {
    m_AdvancerFrameCountdown = kAdvancerFrameTicks;
    if (++m_SpriteIndex > kAdvancerFrames - 1) m_SpriteIndex = 0;
  }

  const bool idle = m_CurrentCommand.m_Kind == kCommandIdle;
  const bool onWorkTile = x / 32 == m_ActionX / 32 && y / 32 == m_ActionY / 32;
  if (idle && m_Action != kActionNone && !onWorkTile) m_Action = kActionNone;

  // The mark becomes 1 when the tool is seen busy on the work tile and holds between shots until
  // the unit is off that tile.
  if (m_Action == kActionUpgrade) {
    if (!onWorkTile)
      m_UpgradeMark = 0;
    else if (m_Tool.m_State != kWeaponIdle)
      m_UpgradeMark = 1;
  }

  if (idle && m_Tool.m_State == kWeaponIdle && !IsNetClient(g_LocalPlayer)) {
    if (++m_IdleCounter >= kIdleAnnounce) {
      m_IdleCounter = kIdleRestart;
      if (m_Side >= 0 && m_Side < kMaxSides)
        g_ActionSituation[m_Side].Announce(kEventAdvancerDisengaged, x, y, m_Side);
    }
  } else {
    m_IdleCounter = 0;
  }

  // Ticking before the idle test below lets a reload that ends now fire in the same call.
  m_Tool.Tick();

  // Also guarantees m_Owner for the code below, as StandsOnDestination is false without one.
  if (!StandsOnDestination(*this) || m_DestX != static_cast<uint32_t>(m_ActionX) ||
      m_DestY != static_cast<uint32_t>(m_ActionY) || m_Action == kActionNone || !m_Tool.m_Enabled ||
      m_Tool.m_State != kWeaponIdle)
    return;

  if (!WorkIsPossible(*this, x, y)) {
    ClearAction();
    return;
  }
  m_Tool.StartReload();
  const int hover = m_Owner->m_HoverHeight + g_HoverOffsets[m_Owner->m_HoverPhase];
  // Row -1 skips the muzzle tables. Fire returns null on a net client or when no bullet was
  // registered, so the ray is tested before each use.
  CBullet* ray = m_Tool.Fire(x, y + hover, m_ActionX, m_ActionY, m_ActionBuilding, 0, -1, 1);
  if (ray) ray->m_RaySoundPlayed = 0;
  // Tick counts down in this state but not in the armed one set by StartReload; without this line
  // the tool would not get back to idle.
  m_Tool.m_State = kWeaponReloading;
  // The cap bounds a larger starting value; from then on the sound falls on every third shot,
  // counted even when no ray came back.
  if (m_RaySoundCountdown > kRaySoundEvery) m_RaySoundCountdown = kRaySoundEvery;
  if (--m_RaySoundCountdown <= 0) {
    m_RaySoundCountdown = kRaySoundEvery;
    if (ray) ray->PlayRaySound();
  }
}
