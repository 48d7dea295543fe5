// The weapon's cycle values, the reload, the bullets of one barrel and the savegame record:
// schema 1, magic 0xB377; int32 unit type, side, range min, range max, spread, countdown,
// reload, jitter, bursts, bullet kind, damage, offset x, offset y, state, muzzle set; then a
// byte "enabled".
#include "battlefield/units/weapon.h"

#include <cstdint>

#include "app/game_clock.h"
#include "app/globals.h"
#include "app/random.h"
#include "battlefield/map/map_grids.h"
#include "battlefield/projectiles/bullet.h"
#include "battlefield/registry/registry.h"
#include "battlefield/units/turret.h"
#include "battlefield/units/turret_types.h"
#include "datafiles/mega_file.h"
#include "net/net_exchange.h"
#include "sound/audio.h"

KORVANTH_IMPLEMENT_SERIAL(CWeapon, 1)

namespace {

constexpr int kPoHeadings = 32;

// Pair `heading` of row `row` of a muzzle table.
void PoPair(const void* table, int row, int heading, int& dx, int& dy) {
  const uint8_t* p = static_cast<const uint8_t*>(table) + row * 128 + heading * 4;
  dx = static_cast<int16_t>(p[0] | p[1] << 8);
  dy = static_cast<int16_t>(p[2] | p[3] << 8);
}

// The muzzle pair (.po1 row `row`) and the aim correction (.po2) of the set for the heading;
// false when the tables lack the set, the row or the heading.
bool MuzzleOffsets(int set, int row, int heading, int& mx, int& my, int& ex, int& ey) {
  if (set < 0 || set >= g_Po1Data.GetSize() || set >= g_Po1Counts.GetSize() ||
      set >= g_Po2Data.GetSize() || heading < 0 || heading >= kPoHeadings || row < 0 ||
      static_cast<uint32_t>(row) >= g_Po1Counts[set] || !g_Po1Data[set] || !g_Po2Data[set])
    return false;
  // Every loaded table holds at least one whole row (LoadPoEntry refuses shorter entries), so
  // the .po2 row and the counted .po1 rows lie inside their buffers.
  PoPair(g_Po1Data[set], row, heading, mx, my);
  PoPair(g_Po2Data[set], 0, heading, ex, ey);
  return true;
}

// +- SyncRandom(spread), the sign drawn first (1 = plus).
int Spread(int spread) {
  const int plus = SyncRandom(2);
  const int magnitude = SyncRandom(static_cast<uint16_t>(spread));
  return plus == 1 ? magnitude : -magnitude;
}

bool Within(int value, int low, int high) {
  return value >= low && value <= high;
}

}  // namespace

void CWeapon::Init(int type, int side) {
  m_Enabled = 1;
  m_UnitType = type;
  m_Side = side;
  m_RangeMin = 0;
  m_RangeMax = 6;
  m_Spread = 5;
  m_Countdown = 0;
  m_Reload = 10;
  m_Jitter = 0;
  m_Bursts = 1;
  m_BulletKind = kBulletPanzerShot;
  m_Damage = 35;
  m_OffsetX = m_OffsetY = 0;
  m_State = kWeaponIdle;
  m_MuzzleSet = 0;
}

void CWeapon::SetParams(int rangeMin, int rangeMax, int spread, int bursts) {
  m_RangeMin = rangeMin;
  m_RangeMax = rangeMax;
  m_Spread = spread;
  m_Bursts = bursts;
}

void CWeapon::SetReload(int reload, int jitter) {
  m_Countdown = m_Reload = reload;
  m_Jitter = jitter;
}

void CWeapon::Tick() {
  if (!m_Enabled) return;
  if (m_Countdown > 2 * m_Reload) m_Countdown = m_Reload;
  if (m_State == kWeaponReloading || m_State == kWeaponCountdown) {
    if (--m_Countdown <= 0) {
      m_Countdown = 0;
      if (m_State == kWeaponReloading) m_State = kWeaponIdle;
    }
  }
}

void CWeapon::StartReload() {
  m_Countdown = m_Reload + SyncRandom(static_cast<uint16_t>(m_Jitter)) - m_Jitter / 2;
  m_State = kWeaponReloadArmed;
}

CBullet* CWeapon::Fire(int x, int y, int targetX, int targetY, ObjectId targetId, int heading,
                       int muzzleRow, int bullets) {
  const int fireX = x + m_OffsetX, fireY = y + m_OffsetY;
  CBullet* last = nullptr;
  if (!IsNetClient(g_LocalPlayer)) {
    for (int burst = 0; burst < m_Bursts; ++burst) {
      const int aimX = targetX + Spread(m_Spread);
      const int aimY = targetY + Spread(m_Spread);
      for (int b = 0; b < bullets; ++b) {
        int startX = fireX, startY = fireY, endX = aimX, endY = aimY;
        int mx, my, ex, ey;
        // A row the table lacks fires from the firing point, as a barrel without muzzle does.
        if (muzzleRow != -1 && MuzzleOffsets(m_MuzzleSet, muzzleRow + b, heading, mx, my, ex, ey)) {
          startX = fireX - mx;
          startY = fireY - my;
          endX = aimX + ex - mx;
          endY = aimY + ey - my;
        }
        CBullet* bullet = new CBullet;
        bullet->Init(m_BulletKind, m_Damage, startX, startY, endX, endY, m_Side);
        bullet->m_Target = targetId;
        const int side = bullet->m_Side;
        const uintptr_t entered = reinterpret_cast<uintptr_t>(bullet);
        const int slot = RegisterBullet(bullet, g_GameTime, 0);
        // A full table (or a bad side) deletes the bullet; only one in the table is returned.
        if (side >= 0 && side < kMaxSides &&
            reinterpret_cast<uintptr_t>(g_Bullets[side][slot]) == entered)
          last = g_Bullets[side][slot];
      }
    }
  }
  if (const TurretTypeRow* row = FindTurretType(m_UnitType); row && row->shotSound >= 0)
    g_Audio.PlaySfx(row->shotSound, fireX, fireY, row->pitchJitter, false);
  return last;
}

void CWeapon::Serialize(CArchive& ar) {
  ar.ClassHeader(kWeaponMagic, 1);
  ar.Exchange(m_UnitType);
  ar.Exchange(m_Side);
  ar.Exchange(m_RangeMin);
  ar.Exchange(m_RangeMax);
  ar.Exchange(m_Spread);
  ar.Exchange(m_Countdown);
  ar.Exchange(m_Reload);
  ar.Exchange(m_Jitter);
  ar.Exchange(m_Bursts);
  ar.Exchange(m_BulletKind);
  ar.Exchange(m_Damage);
  ar.Exchange(m_OffsetX);
  ar.Exchange(m_OffsetY);
  ar.Exchange(m_State);
  ar.Exchange(m_MuzzleSet);
  ar.Exchange(m_Enabled);
  if (ar.IsLoading()) {
    m_Enabled = m_Enabled ? 1 : 0;
    // The ranges index the ring table, spread and jitter are random bounds, the counts are
    // loop bounds and the rest enters sums of positions and countdowns.
    constexpr int kWide = 1 << 20;
    if (!Within(m_Side, 0, kMaxSides - 1) || !Within(m_RangeMin, 0, kRingCount - 1) ||
        !Within(m_RangeMax, 0, kRingCount - 1) || !Within(m_Spread, 0, 0xFFFF) ||
        !Within(m_Jitter, 0, 0xFFFF) || !Within(m_Reload, 0, 0xFFFF) ||
        !Within(m_Countdown, -kWide, kWide) || !Within(m_Bursts, 0, kMaxWeaponBursts) ||
        !Within(m_BulletKind, kBulletMissile, kBulletRogonChain) || !Within(m_Damage, 0, 0xFFFF) ||
        !Within(m_OffsetX, -kWide, kWide) || !Within(m_OffsetY, -kWide, kWide) ||
        !Within(m_MuzzleSet, -1, kUnitSpriteSets - 1))
      throw CArchiveException(CArchiveException::badIndex);
  }
}
