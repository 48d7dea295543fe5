/*
 * Applies blast damage to units and buildings and fills two shared tables: the blast ring offsets
 * and the debris flight paths. BlastDamage first walks the units of all sides, then looks up the
 * one building on the blast's tile. BuildDebrisPaths must run before debris is launched, because
 * CBullet::ComputePath copies its paths from that table.
 */
#include <algorithm>
#include <cstdlib>

#include "app/numeric.h"
#include "app/random.h"
#include "battlefield/buildings/building.h"
#include "battlefield/map/play_map.h"
#include "battlefield/projectiles/bullet.h"
#include "battlefield/projectiles/bullet_kinds.h"
#include "battlefield/registry/registry.h"
#include "battlefield/units/unit.h"

namespace {

constexpr int kBlastRadius = 32;
constexpr int kHitMarkerTicks = 180;
constexpr int kHitBlinkTicks = 5;

// Hit points may fall below zero here; removal is not done at this point. An attackerSide outside
// the valid range still does damage but gets no damage points.
void DamageBuilding(CBuilding& building, int damage, int attackerSide) {
  building.m_HitPoints -= damage;
  if (attackerSide >= 0 && attackerSide < kMaxSides)
    building.m_DamagePoints[attackerSide] += damage;
}

}  // namespace

void BlastDamage(int x, int y, int damage, int attackerSide, int bulletKind) {
  for (int side = 0; side < kMaxSides; ++side) {
    for (int slot = 0; slot < g_UnitCount[side]; ++slot) {
      CUnit* unit = g_Units[side][slot];
      if (!unit || unit->m_Dying) continue;
      // An Achilles blast spares the Achilles units of the side that fired it.
      if (bulletKind == kBulletAchilles && unit->m_Side == attackerSide &&
          unit->m_Type == kKindAchilles)
        continue;
      if (ApproxDistance(static_cast<int>(unit->m_X), static_cast<int>(unit->m_Y), x, y) >=
          kBlastRadius)
        continue;
      if (unit->m_Type >= kKindTopSentryG10 && unit->m_Type <= kKindTopSentryG50) {
        // The sentry may already be gone while its gun top waits for removal.
        if (CBuilding* sentry = FindBuildingById(unit->m_OwningBuilding))
          DamageBuilding(*sentry, damage, attackerSide);
        // A gun top takes no damage or hit marker itself; its sentry takes the damage instead.
        continue;
      }
      unit->m_HitCountdown = kHitMarkerTicks;
      unit->m_SecondHitCountdown = kHitBlinkTicks;
      unit->m_HitPoints -= damage;
    }
  }
  const int tileX = x / 32, tileY = y / 32;
  // Division truncates toward zero, so x = -20 also gives tile 0 and is rejected here with the
  // first column and row. Units have already been hit by then.
  if (tileX <= 0 || tileX >= g_MapWidth || tileY <= 0 || tileY >= g_MapHeight) return;
  CBuilding* building =
      FindBuildingById(static_cast<ObjectId>(g_Map.m_LayerF[MapCell(tileX, tileY)]));
  if (!building) return;
  const bool headquarters = building->m_Kind == kKindHeadquarters;
  int dealt = damage;
  switch (bulletKind) {
    case kBulletTriplerShot:
    case kBulletBomb:
    case kBulletFighterMissile:
      if (headquarters) return;
      break;
    case kBulletMeteorMedium:
    case kBulletMeteorSmall:
    case kBulletRogonChain:
      if (headquarters) return;
      // Halved with integer division: 369 becomes 184.
      dealt = damage / 2;
      break;
    default:
      break;
  }
  DamageBuilding(*building, dealt, attackerSide);
}

void InitBlastRingOffsets() {
  static constexpr int32_t kOffsets[kBlastRingOffsets + 2][2] = {
      {64, 1},    {64, 9},    {59, 18},  {52, 25},  {42, 32},   {32, 36},   {27, 38},   {17, 40},
      {8, 41},    {1, 40},    {64, -9},  {59, -18}, {52, -25},  {42, -32},  {32, -36},  {27, -38},
      {17, -40},  {8, -41},   {-64, -1}, {-64, -9}, {-59, -18}, {-52, -25}, {-42, -32}, {-32, -36},
      {-27, -38}, {-17, -40}, {-8, -41}, {-1, -40}, {-64, 9},   {-59, 18},  {-52, 25},  {-42, 32},
      {-32, 36},  {-27, 38},  {-17, 40}, {-8, 41}};
  std::copy(&kOffsets[0][0], &kOffsets[0][0] + 2 * (kBlastRingOffsets + 2),
            &g_BlastRingOffsets[0][0]);
}

void BuildDebrisPaths() {
  for (DebrisPath& path : g_DebrisPaths) {
    const int ex = SyncRandom(300) - 150;
    const int ey = SyncRandom(300) - 150;
    const int n = BulletLinePoints(0, 0, ex, ey, kMaxDebrisPoints, [&](int j, int x, int y) {
      path.points[j][0] = static_cast<int16_t>(x);
      path.points[j][1] = static_cast<int16_t>(y);
    });
    path.count = n;
    const bool high = SyncRandom(3) != 0;
    for (int j = 0; j < n; ++j) {
      // Both arcs rise and return to about zero: with n = 100 and j = 50 the high one gives 50,
      // the low one 25. With n = 0 the loop never divides.
      const int h = high ? 2 * j - 2 * j * j / n : j - j * j / n;
      path.heights[j] = h;
      // The stored y already includes the height, so users must not subtract it again.
      path.points[j][1] = static_cast<int16_t>(path.points[j][1] - h);
    }
  }
}
