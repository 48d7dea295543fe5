// The turret's set-up from the type table, its per-tick cycle (search, aim, barrels, reload),
// target tracking and the savegame record: schema 1, magic 0x393D; int32 headings, turret set,
// flash set, mount dx, mount dy, box width, box height, heading, desired heading, turn
// countdown, turn delay, target, scan countdown, target x, target y, idle frame index, idle
// frame count, idle countdown, idle delay, barrel index, barrel count, barrel countdown,
// barrel delay, firing; the 10 idle frames; the 20 barrels of 4 int32; the weapon's record.
#include "battlefield/units/turret.h"

#include "battlefield/air/ufo.h"
#include "battlefield/buildings/building.h"
#include "battlefield/registry/registry.h"
#include "battlefield/units/turret_types.h"
#include "battlefield/units/unit.h"
#include "display/sprite_sets.h"

// Keeps a unit's turret turning, scanning and firing, one step per tick. Update lets the weapon
// tick, has TrackTarget refresh the aim point and heading, then acts on the weapon's state: idle
// searches, aiming waits for the heading, firing walks the barrel cycle and ends in reloading.
// Init must come first, since it fills the counts and delays that the other methods rely on.
// Serialize reads and writes the same fields in one order and checks them after loading.
KORVANTH_IMPLEMENT_SERIAL(CUnitTurret, 1)

namespace {

constexpr TurretBarrel kRestBarrel{0, -1, -1, 1};

bool Within(int value, int low, int high) {
  return value >= low && value <= high;
}

}  // namespace

// Sets every default before the type lookup, so a type without a row still leaves a turret with
// one rest barrel, no sprite sets and an initialised weapon.
bool CUnitTurret::Init(int side, int type) {
  m_Headings = 32;
  m_TurretSet = m_FlashSet = -1;
  m_MountDx = m_MountDy = 0;
  m_BoxWidth = m_BoxHeight = 0;
  m_Heading = m_DesiredHeading = 15;
  m_TurnCountdown = m_TurnDelay = 4;
  m_Target = 0;
  m_ScanCountdown = 0;
  m_TargetX = m_TargetY = 0;
  m_IdleFrameIndex = 0;
  m_IdleFrameCount = 1;
  for (int32_t& frame : m_IdleFrames) frame = 0;
  m_IdleCountdown = m_IdleDelay = 10;
  m_BarrelIndex = 0;
  m_BarrelCount = 1;
  for (TurretBarrel& barrel : m_Barrels) barrel = kRestBarrel;
  m_BarrelCountdown = m_BarrelDelay = 0;
  m_Firing = 0;
  m_Weapon.Init(type, side);

  const TurretTypeRow* row = FindTurretType(type);
  if (!row) return false;
  m_TurretSet = row->turretSet;
  m_FlashSet = row->flashSet;
  // The starting heading 15 is valid for both 16 and 32 headings, so it needs no change here.
  m_Headings = row->headings;
  m_MountDy = row->mountDy;
  // Slot 0 stays the rest barrel and the row's barrels follow it: a row with 3 barrels fills slots
  // 1 to 3 and gives a count of 4. The array leaves room for 19 row barrels.
  m_BarrelCount = 1 + row->barrelCount;
  for (int i = 0; i < row->barrelCount; ++i) {
    const TurretCycleBarrel& b = row->barrels[i];
    m_Barrels[1 + i] = TurretBarrel{b.frameGroup, b.flashFrame, b.muzzleRow, b.bullets};
  }
  m_BarrelDelay = row->barrelDelay;
  // Without a first frame the box size stays 0.
  if (const SpriteFrame* first = g_TurretSpritesBlue[m_TurretSet * kTurretFrames]) {
    const uint8_t* header = FrameBytes(first);
    m_BoxWidth = ReadU16(header + 8) + 1;
    m_BoxHeight = ReadU16(header + 10) + 1;
  }
  m_Weapon.SetParams(row->rangeMin, row->rangeMax, row->spread, row->bursts);
  m_Weapon.SetReload(row->reload, row->jitter);
  m_Weapon.m_BulletKind = row->bulletKind;
  m_Weapon.m_Damage = row->damage;
  // The weapon holds its own copy of the mount offset, so this must come after the mount is set,
  // and a later change to the mount has to be copied again.
  m_Weapon.m_OffsetX = m_MountDx;
  m_Weapon.m_OffsetY = m_MountDy;
  m_Weapon.m_MuzzleSet = m_TurretSet;
  return true;
}

void CUnitTurret::Update(int unitX, int unitY, int, int, bool noSearch) {
  m_Weapon.Tick();
  // Tracking runs before the state step so that aiming compares against this tick's desired
  // heading; a target found below is first tracked on the next tick.
  TrackTarget();

  const int state = m_Weapon.m_Enabled ? m_Weapon.m_State : kWeaponIdle;
  const bool idleStep = !m_Weapon.m_Enabled || state == kWeaponIdle || state == kWeaponAiming ||
                        state == kWeaponReloading;
  if (idleStep) {
    m_Firing = 0;
    // With a delay of 10 the countdown passes 9 to 0 and reaches -1, so a frame lasts 11 ticks.
    if (m_IdleFrameCount > 1 && --m_IdleCountdown < 0) {
      m_IdleCountdown = m_IdleDelay;
      if (++m_IdleFrameIndex >= m_IdleFrameCount) m_IdleFrameIndex = 0;
    }
  }
  if (!m_Weapon.m_Enabled) return;

  switch (state) {
    case kWeaponIdle:
      // While noSearch is set the countdown is not touched, because the test stops before the
      // decrement. From 0 the search runs at once; from 30 it runs on the thirtieth tick.
      if (noSearch || !m_Unit || --m_ScanCountdown > 0) break;
      m_ScanCountdown = kTurretScanTicks;
      m_Unit->FindTarget(m_Target, m_Weapon.m_RangeMin, m_Weapon.m_RangeMax);
      if (m_Target != 0) {
        m_Weapon.StartReload();
        m_ScanCountdown = 0;
        // Assigned after StartReload, so aiming holds whatever state that call leaves.
        m_Weapon.m_State = kWeaponAiming;
      }
      break;
    case kWeaponAiming:
      // TrackTarget clears a target it can no longer find, which sends the turret back to
      // searching. Firing also waits for idle frame 0, so a running idle animation finishes its
      // loop first.
      if (m_Target == 0)
        m_Weapon.m_State = kWeaponIdle;
      else if (m_Heading == m_DesiredHeading && m_IdleFrameIndex == 0) {
        m_Weapon.m_State = kWeaponFiring;
        // Zero makes the first firing tick step straight to barrel 1.
        m_BarrelCountdown = 0;
      }
      break;
    case kWeaponFiring: {
      m_Firing = 1;
      if (m_BarrelCount > 1) {
        // A barrel lasts delay + 1 ticks: with a delay of 2 the countdown goes 1, 0, -1 and the
        // third tick moves on. Each barrel therefore fires once, on the tick it is reached.
        if (--m_BarrelCountdown >= 0) break;
        m_BarrelCountdown = m_BarrelDelay;
        if (++m_BarrelIndex >= m_BarrelCount) m_BarrelIndex = 0;
      }
      // Index 0 means the cycle has wrapped, or that there is only the rest barrel, which goes to
      // reloading without a shot.
      if (m_BarrelIndex == 0) {
        m_Firing = 0;
        m_Weapon.m_State = kWeaponReloading;
        break;
      }
      const TurretBarrel& barrel = m_Barrels[m_BarrelIndex];
      // Such a barrel still takes up its time in the cycle.
      if (barrel.muzzleRow == -1) break;
      int hover = 0;
      if (m_Unit && m_Unit->m_Flying)
        hover = m_Unit->m_HoverHeight + g_HoverOffsets[m_Unit->m_HoverPhase];
      // The target is not tested here: if it vanishes during the cycle, the remaining barrels fire
      // at the last aim point with target id 0.
      m_Weapon.Fire(unitX, unitY + hover, m_TargetX, m_TargetY, m_Target, m_Heading,
                    barrel.muzzleRow, barrel.bullets);
      break;
    }
    default:
      break;
  }
}

void CUnitTurret::TrackTarget() {
  if (m_Weapon.m_State != kWeaponIdle && m_Target != 0 && m_Unit) {
    const int fromX = static_cast<int>(m_Unit->m_X) + m_MountDx;
    const int fromY = static_cast<int>(m_Unit->m_Y) + m_MountDy;
    int pointX = 0, pointY = 0;  // where the turret points
    bool found = false;
    switch (ObjectIdCategory(m_Target)) {
      case kCategoryBuilding:
        if (const CBuilding* b = FindBuildingById(m_Target)) {
          // The centre of the building: tile 4 with width 3 gives 128 + 48 = 176.
          m_TargetX = pointX = b->m_TileX * 32 + b->m_Width * 16;
          m_TargetY = pointY = b->m_TileY * 32 + b->m_Height * 16;
          found = true;
        }
        break;
      case kCategoryUnit:
        if (const CUnit* u = FindUnitById(m_Target)) {
          m_TargetX = pointX = static_cast<int>(u->m_X);
          m_TargetY = pointY = static_cast<int>(u->m_Y);
          if (u->m_Flying) {
            const int hover = u->m_HoverHeight + g_HoverOffsets[u->m_HoverPhase];
            // Pointing takes half the hover and the shot all of it: a hover of 20 adds 10 to the
            // heading's point and 20 to the aim point.
            pointY += hover / 2;
            m_TargetY += hover;
          }
          found = true;
        }
        break;
      case kCategoryAirUnit: {
        const int side = ObjectIdSide(m_Target);
        // The side indexes the air unit tables, so it is checked first; a bad one counts as target
        // lost.
        if (side < 0 || side >= kMaxSides) break;
        const int count = g_AirUnitCount[side] < kMaxAirUnits ? g_AirUnitCount[side] : kMaxAirUnits;
        for (int i = 0; i < count && !found; ++i)
          if (const CUfo* ufo = g_AirUnits[side][i]; ufo && ufo->m_Id == m_Target) {
            m_TargetX = pointX = ufo->m_X + ufo->m_XOffset;
            m_TargetY = pointY = ufo->m_Y - ufo->m_Altitude;
            found = true;
          }
        break;
      }
      default:
        break;
    }
    if (found)
      m_DesiredHeading = DirectionIndex(fromX, fromY, pointX, pointY, m_Headings);
    else
      m_Target = 0;
  }
  // Turning also runs without a target, which lets an idle turret follow SetIdleHeading. A delay
  // of 4 gives a step on every fourth call.
  if (--m_TurnCountdown <= 0) {
    m_TurnCountdown = m_TurnDelay;
    StepDirectionToward(m_Heading, m_DesiredHeading, m_Headings);
  }
}

void CUnitTurret::SetIdleHeading(int heading) {
  // In other states the desired heading belongs to TrackTarget.
  if (m_Weapon.m_State == kWeaponIdle) m_DesiredHeading = heading;
}

void CUnitTurret::Serialize(CArchive& ar) {
  // The order of the exchanges is the record's layout, so moving one breaks existing saves. The
  // owner is not stored; until m_Unit is set, the turret neither searches nor tracks.
  ar.ClassHeader(kTurretMagic, 1);
  for (int32_t* value :
       {&m_Headings, &m_TurretSet, &m_FlashSet, &m_MountDx, &m_MountDy, &m_BoxWidth, &m_BoxHeight,
        &m_Heading, &m_DesiredHeading, &m_TurnCountdown, &m_TurnDelay})
    ar.Exchange(*value);
  ar.Exchange(m_Target);
  for (int32_t* value : {&m_ScanCountdown, &m_TargetX, &m_TargetY, &m_IdleFrameIndex,
                         &m_IdleFrameCount, &m_IdleCountdown, &m_IdleDelay, &m_BarrelIndex,
                         &m_BarrelCount, &m_BarrelCountdown, &m_BarrelDelay, &m_Firing})
    ar.Exchange(*value);
  for (int32_t& frame : m_IdleFrames) ar.Exchange(frame);
  for (TurretBarrel& b : m_Barrels) {
    ar.Exchange(b.frameGroup);
    ar.Exchange(b.flashFrame);
    ar.Exchange(b.muzzleRow);
    ar.Exchange(b.bullets);
  }
  if (ar.IsLoading()) {
    // Headings, sets, heading and frame groups index the sprite and muzzle tables; the frame
    // and barrel indexes their arrays; the counts bound loops; the rest enters sums of
    // positions and countdowns.
    constexpr int kWide = 1 << 20;
    // With an idle count of 0 or 1 the animation stands still, so the frame index need only fit
    // the array.
    bool good =
        (m_Headings == 16 || m_Headings == 32) && Within(m_TurretSet, -1, kUnitSpriteSets - 1) &&
        Within(m_FlashSet, -1, kMuzzleFlashSets - 1) && Within(m_Heading, 0, m_Headings - 1) &&
        Within(m_DesiredHeading, 0, m_Headings - 1) &&
        Within(m_IdleFrameCount, 0, kTurretIdleFrames) &&
        Within(m_IdleFrameIndex, 0, kTurretIdleFrames - 1) &&
        (m_IdleFrameCount <= 1 || m_IdleFrameIndex < m_IdleFrameCount) &&
        Within(m_BarrelCount, 1, kTurretBarrels) && Within(m_BarrelIndex, 0, m_BarrelCount - 1);
    for (int32_t value :
         {m_MountDx, m_MountDy, m_TargetX, m_TargetY, m_TurnCountdown, m_TurnDelay, m_ScanCountdown,
          m_IdleCountdown, m_IdleDelay, m_BarrelCountdown, m_BarrelDelay})
      good = good && Within(value, -kWide, kWide);
    for (int32_t frame : m_IdleFrames) good = good && Within(frame, 0, kTurretFrames - 1);
    // All 20 slots are checked, including those beyond the barrel count.
    for (const TurretBarrel& b : m_Barrels)
      good = good && Within(b.frameGroup, 0, kTurretFrames - 1) &&
             Within(b.flashFrame, -1, kFireFrames - 1) && Within(b.muzzleRow, -1, kWide) &&
             Within(b.bullets, 0, kMaxBarrelBullets);
    if (!good) throw CArchiveException(CArchiveException::badIndex);
  }
  m_Weapon.Serialize(ar);
}
