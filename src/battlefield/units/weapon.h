// The gun of a turret (and the Advancer's work tool): range in rings, spread, reload, bursts,
// the bullet it fires and the state of its firing cycle.
#pragma once

#include <cstdint>

#include "battlefield/registry/object_id.h"
#include "platform/classlib/archive.h"
#include "platform/classlib/object.h"

constexpr uint16_t kWeaponMagic = 0xB377;
// Bounds of a loaded record's loop counts (the types use at most 6 bursts and 3 bullets).
constexpr int kMaxWeaponBursts = 64;
constexpr int kMaxBarrelBullets = 64;

enum WeaponState : int32_t {
  kWeaponIdle = 0,  // idle or scanning
  kWeaponReloadArmed = 2,
  kWeaponAiming = 3,
  kWeaponFiring = 4,     // firing barrels
  kWeaponCountdown = 5,  // counts down like 6 without changing state; nothing sets it
  kWeaponReloading = 6,
};

class CBullet;

class CWeapon : public CObject {
  KORVANTH_DECLARE_SERIAL(CWeapon)

 public:
  // The defaults: enabled, range 0-6, spread 5, reload 10, bullet kind 6, damage 35, state 0.
  void Init(int type, int side);
  void SetParams(int rangeMin, int rangeMax, int spread, int bursts);
  // Countdown and reload := reload.
  void SetReload(int reload, int jitter);
  // One tick: counts the reload down and returns to state 0 when it has run out.
  void Tick();
  // Countdown := reload + SyncRandom(jitter) - jitter / 2; state 2.
  void StartReload();
  // Creates the bullets of one barrel (not on a network client) and plays the shot sound.
  // Each burst draws its aim spread; bullet b flies from the muzzle of .po1 row muzzleRow + b
  // of the muzzle set for the heading, or from the firing point for row -1 or a row the tables
  // lack. Returns the last bullet entered into the table, or null (on a client, or when the
  // table was full), so that the Advancer can play its ray's sound.
  CBullet* Fire(int x, int y, int targetX, int targetY, ObjectId targetId, int heading,
                int muzzleRow, int bullets);
  // Schema 1, magic 0xB377; the int32 fields from unit type to muzzle set, then enabled. A
  // loaded side, range, spread, reload, jitter, count, bullet kind, damage, offset or muzzle
  // set out of range raises CArchiveException::badIndex.
  void Serialize(CArchive& ar) override;

  // Fields, in their declaration order; the defaults are those of Init, but disabled.
  uint8_t m_Enabled = 0;
  int32_t m_UnitType = 0;  // ObjectKind of the owner
  int32_t m_Side = 0;
  int32_t m_RangeMin = 0, m_RangeMax = 6;  // rings of the ring-offset table
  int32_t m_Spread = 5;                    // pixels
  int32_t m_Countdown = 0;                 // reload countdown
  int32_t m_Reload = 10, m_Jitter = 0;     // ticks
  int32_t m_Bursts = 1;
  int32_t m_BulletKind = 6;  // BulletKind
  int32_t m_Damage = 35;
  int32_t m_OffsetX = 0, m_OffsetY = 0;  // added to the firing point
  int32_t m_State = kWeaponIdle;
  int32_t m_MuzzleSet = 0;  // unit sprite set whose .po1/.po2 tables give the muzzle points
};
