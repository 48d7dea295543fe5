/*
 * Carries out the end of a bullet. Impact plays the kind's sound and animation, then hands direct
 * hits, the ring and the rays to routines of their own, while the other kinds leave ground marks
 * and do area damage. Direct hits and rays look their target up by id only now, so one that has
 * gone since launch takes no damage. Hit points are changed in place, and fires, explosions and
 * craters are added to shared effect lists.
 */
#include "app/globals.h"
#include "app/random.h"
#include "battlefield/air/ufo.h"
#include "battlefield/buildings/building.h"
#include "battlefield/effects/effect_lists.h"
#include "battlefield/map/level_script.h"
#include "battlefield/map/play_map.h"
#include "battlefield/projectiles/bullet.h"
#include "battlefield/projectiles/bullet_kinds.h"
#include "battlefield/registry/registry.h"
#include "battlefield/units/unit.h"
#include "ingame/announcements.h"
#include "ingame/ingame_types.h"
#include "net/net_exchange.h"
#include "sound/audio.h"

namespace {

constexpr int kHitMarkerTicks = 180;
constexpr int kHitBlinkTicks = 5;

void AddFire(int x, int y) {
  auto* fire = new AnimSprite;
  fire->InitFire(x, y);
  g_AnimSpritesC.Add(fire);
}

void AddExplosion(int x, int y, int set) {
  auto* explosion = new AnimSprite;
  explosion->InitExplosion(x, y, set);
  g_AnimSpritesB.Add(explosion);
}

// The tile under a point is open ground: nothing in the ground layer and scorch allowed.
bool OpenGround(int cell) {
  return g_Map.m_LayerA[cell] == 0 && g_Map.m_LayerD[cell] == 0;
}

// The rate of the ray's side, twice: what one ray repairs or takes.
int RayAmount(int side) {
  // A side outside the table gives 0, so its ray repairs or takes nothing; a rate of 5 gives 10
  // hit points per ray.
  return side >= 0 && side < kMaxSides ? 2 * g_AdvancerRate[side] : 0;
}

// Every Advancer (of any side) working on the building stops; with `announce` its side hears
// that the building is repaired.
void StopAdvancersOn(ObjectId building, bool announce, bool sentry) {
  for (int side = 0; side < kMaxSides; ++side) {
    for (int slot = 0; slot < g_UnitCount[side]; ++slot) {
      CUnit* unit = g_Units[side][slot];
      if (!unit || unit->m_Type != kKindAdvancer || !unit->m_Chassis ||
          unit->m_Chassis->m_ActionBuilding != building)
        continue;
      unit->m_Chassis->ClearAction();
      if (announce)
        g_ActionSituation[side].Announce(sentry ? kEventTurretRepaired : kEventBuildingRepaired,
                                         static_cast<int>(unit->m_X), static_cast<int>(unit->m_Y),
                                         side);
    }
  }
}

void DirectHit(const CBullet& b) {
  if (ObjectIdCategory(b.m_Target) == kCategoryAirUnit) {
    // The host's records carry the air units' hit points to the client.
    if (IsNetClient(g_LocalPlayer)) return;
    // The side and slot come out of the id and index g_AirUnits, so both are checked first.
    const int side = ObjectIdSide(b.m_Target), slot = ObjectIdSlot(b.m_Target);
    if (side < 0 || side >= kMaxSides || slot < 0 || slot >= kMaxAirUnits) return;
    // The slot may hold a newer air unit by now; only the one aimed at is hit.
    CUfo* ufo = g_AirUnits[side][slot];
    if (ufo && ufo->m_Id == b.m_Target) ufo->m_HitPoints -= b.m_Damage;
    return;
  }
  if (CUnit* unit = FindUnitById(b.m_Target)) {
    unit->m_HitPoints -= b.m_Damage;
    unit->m_HitCountdown = kHitMarkerTicks;
    unit->m_SecondHitCountdown = kHitBlinkTicks;
  }
}

void RepairRay(const CBullet& b) {
  const BulletSprites& s = GetBulletSprites();
  // A negative count simply skips the loop. The sparks come before the lookup, so they show even
  // when the building is gone.
  const int sparks = b.m_Variant < kBulletSparks ? b.m_Variant : kBulletSparks;
  for (int i = 0; i < sparks; ++i)
    AddBulletAnimation(b.m_X + b.m_SparkDx[i], b.m_Y + b.m_SparkDy[i], 4, s.sparksBlue.Frames(), 6,
                       9);
  CBuilding* building = FindBuildingById(b.m_Target);
  if (!building) return;
  const int amount = RayAmount(b.m_Side);
  building->m_HitPoints += amount;
  if (b.m_Side >= 0 && b.m_Side < kMaxSides) {
    // The repair also takes back damage points of the ray's side, down to 0: with an amount of 10,
    // 25 becomes 15 and 6 becomes 0.
    int32_t& damage = building->m_DamagePoints[b.m_Side];
    damage = damage > amount ? damage - amount : 0;
  }
  // Only a building that reaches its maximum goes on: 995 + 10 of 1000 is cut back to 1000 and the
  // Advancers on it are stopped.
  if (building->m_HitPoints < building->m_MaxHitPoints) return;
  building->m_HitPoints = building->m_MaxHitPoints;
  const bool sentry =
      building->m_Kind >= kKindGuardCannon && building->m_Kind <= kKindDefragmentator;
  StopAdvancersOn(b.m_Target, true, sentry);
}

// The reverse of RepairRay: the hit points go down and the side's damage points go up by the same
// amount.
void CaptureRay(const CBullet& b) {
  AddBulletAnimation(b.m_X, b.m_Y, 2, GetBulletSprites().sparksRed.Frames(), 6, 16);
  CBuilding* building = FindBuildingById(b.m_Target);
  if (!building) return;
  const int amount = RayAmount(b.m_Side);
  building->m_HitPoints -= amount;
  if (b.m_Side >= 0 && b.m_Side < kMaxSides) building->m_DamagePoints[b.m_Side] += amount;
  building->m_Alarm = 1;
}

// The tripler's ring of 34 blasts around the impact.
void Ring(const CBullet& b) {
  for (int i = 0; i < kBlastRingOffsets; ++i) {
    const int dx = g_BlastRingOffsets[i][0], dy = g_BlastRingOffsets[i][1];
    // The random shift moves only the explosion and its fires. The damage uses the plain offset,
    // so it does not depend on these random numbers: with the bullet at (500, 400) and an offset
    // of (32, 0) it falls at (532, 400).
    const int ex = b.m_X + dx + LocalRandom(10) - 5;
    const int ey = b.m_Y + dy + LocalRandom(10) - 5;
    AddExplosion(ex, ey, kExplosionSmall);
    BlastDamage(b.m_X + dx, b.m_Y + dy, 100, b.m_Side, kBulletTriplerShot);
    const int tileX = ex / 32, tileY = ey / 32;
    if (tileX < 0 || tileX >= kMapSize || tileY < 0 || tileY >= kMapSize ||
        !OpenGround(MapCell(tileX, tileY)))
      continue;
    for (int k = 0; k < 2; ++k) {
      const int fx = LocalRandom(20) - 10;
      const int fy = LocalRandom(20) - 10;
      AddFire(ex + fx, ey + fy);
    }
  }
}

// The impact's animation of the kinds that have one of their own.
void ImpactAnimation(const CBullet& b) {
  const BulletSprites& s = GetBulletSprites();
  // The table comes first: the switch below is reached only by kinds whose set is negative. The
  // last two numbers there are first and end, so 0 and 13 play frames 0 to 12.
  const int set = BulletKindOf(b.m_Kind).explosionSet;
  if (set >= 0) {
    AddExplosion(b.m_X, b.m_Y, set);
    return;
  }
  switch (b.m_Kind) {
    case kBulletBomb:
      AddBulletAnimation(b.m_X, b.m_Y, 4, s.bombBlast.Frames(), 0, 13);
      break;
    case kBulletFighterMissile:
      AddBulletAnimation(b.m_X, b.m_Y, 4, s.fighterBlast.Frames(), 0, 45);
      break;
    case kBulletLightSpecial:
      AddBulletAnimation(b.m_X + 2, b.m_Y, 2, s.fallLight.Frames(), 0, 24);
      break;
    case kBulletMediumSpecial:
      AddBulletAnimation(b.m_X + 2, b.m_Y, 2, s.fallMedium.Frames(), 0, 16);
      break;
    case kBulletHeavySpecial:
    case kBulletAchilles:
      AddBulletAnimation(b.m_X, b.m_Y, 2, s.fallHeavy.Frames(), 0, 19);
      break;
    default:
      break;
  }
}

// Craters and fires on open ground inside the map's inner area.
void GroundMarks(const CBullet& b) {
  const int x = b.m_X, y = b.m_Y;
  const int tileX = x / 32, tileY = y / 32;
  // Tile 0 is left out along with everything from the map's size on, so x = 31 leaves no mark and
  // x = 32 can.
  if (tileX <= 0 || tileX >= g_MapWidth || tileY <= 0 || tileY >= g_MapHeight) return;
  const int cell = MapCell(tileX, tileY);
  const bool groundFree = g_Map.m_LayerA[cell] == 0;
  if (OpenGround(cell) && !g_CraterGrid[cell]) {
    g_CraterGrid[cell] = 1;
    auto* crater = new Crater;
    crater->Init(x, y, LocalRandom(9) / 2);
    g_Craters.Add(crater);
  }
  const bool turret = b.m_Kind == kBulletTurretBlue || b.m_Kind == kBulletTurretGreen;
  // SyncRandom(3) stands first, so it is drawn for each bullet that gets here, turret or not.
  // Moving it behind the other tests would change how many numbers are used from that stream.
  if (SyncRandom(3) == 1 && groundFree && turret) {
    for (int k = 0; k < 3; ++k) {
      const int fy = SyncRandom(20);
      const int fx = SyncRandom(20);
      AddFire(x - 10 + fx, y - 10 + fy);
    }
  }
  // The range spans kinds 13 to 16, so it relies on their numbers staying together. A turret can
  // get this fire on top of the three above.
  if (OpenGround(cell) && b.m_Kind >= kBulletDebris && b.m_Kind <= kBulletTurretGreen) {
    const int fx = LocalRandom(20);
    const int fy = LocalRandom(20);
    AddFire(x - 10 + fx, y - 10 + fy);
  }
  if (b.m_Kind == kBulletSmallFlame || b.m_Kind == kBulletFlame) {
    const BulletSprites& s = GetBulletSprites();
    AddBulletAnimation(x, y, 2, (b.m_Kind == kBulletFlame ? s.flamerBig : s.flamerSmall).Frames(),
                       0, 13);
  }
}

}  // namespace

void CBullet::Impact() {
  if (m_Kind == kBulletWreckSmoke) return;
  const BulletKindRow& row = BulletKindOf(m_Kind);
  // The random draw is made for bombs only, and a bomb is heard only when it gives 0.
  if (row.impactSound >= 0 && (m_Kind != kBulletBomb || LocalRandom(2) == 0)) {
    const bool jitter = m_Kind == kBulletMeteorMedium || m_Kind == kBulletMeteorSmall;
    g_Audio.PlayExplosion(row.impactSound, m_X, m_Y, jitter, false);
  }
  ImpactAnimation(*this);
  if (m_Kind == kBulletBomb) {
    const int tileX = m_X / 32, tileY = m_Y / 32;
    if (tileX >= 0 && tileX < kMapSize && tileY >= 0 && tileY < kMapSize &&
        OpenGround(MapCell(tileX, tileY))) {
      for (int k = 0; k < 2; ++k) {
        const int fx = LocalRandom(20);
        const int fy = LocalRandom(20);
        AddFire(m_X - 10 + fx, m_Y - 10 + fy);
      }
    }
  }
  // The cases that return skip BlastDamage below: direct hits and rays act on their target alone,
  // and Ring has already done its own area damage.
  switch (m_Kind) {
    case kBulletMissile:
    case kBulletSatelliteLaser:
    case kBulletAdvancerGun:
      DirectHit(*this);
      GroundMarks(*this);
      return;
    case kBulletTriplerShot:
      Ring(*this);
      return;
    case kBulletRepairRay:
      RepairRay(*this);
      return;
    case kBulletUpgradeRay:
      // Once AddUpgradeProgress returns true, the Advancers on the building stop without an
      // announcement.
      if (CBuilding* building = FindBuildingById(m_Target))
        if (building->AddUpgradeProgress()) StopAdvancersOn(m_Target, false, false);
      return;
    case kBulletCaptureRay:
      CaptureRay(*this);
      return;
    default:
      break;
  }
  GroundMarks(*this);
  if (m_Damage >= 1) BlastDamage(m_X, m_Y, m_Damage, m_Side, m_Kind);
}
