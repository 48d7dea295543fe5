// Writer of a turret's savegame record with its weapon's: uint16 schema 1, uint16 magic
// 0x393D; int32 headings, turret set, flash set, mount dx, mount dy, box width, box height,
// heading, desired heading, turn countdown, turn delay, target, scan countdown, target x,
// target y, idle frame index, idle frame count, idle countdown, idle delay, barrel index,
// barrel count, barrel countdown, barrel delay, firing; 10 int32 idle frames; 20 barrels of
// int32 frame group, flash frame, muzzle row, bullets; then the weapon: uint16 schema 1, uint16
// magic 0xB377; int32 unit type, side, range min, range max, spread, countdown, reload,
// jitter, bursts, bullet kind, damage, offset x, offset y, state, muzzle set; byte enabled.
// All integers little-endian.
#pragma once

#include <array>
#include <cstdint>

#include "mkdata/bytes.h"

namespace mkdata {

constexpr uint16_t kTurretRecordMagic = 0x393D;
constexpr uint16_t kWeaponRecordMagic = 0xB377;

struct WeaponRecord {
  int32_t unitType = 7, side = 0, rangeMin = 0, rangeMax = 6, spread = 10;
  int32_t countdown = 72, reload = 72, jitter = 14, bursts = 1, bulletKind = 6, damage = 20;
  int32_t offsetX = 0, offsetY = -10, state = 0, muzzleSet = 2;
  uint8_t enabled = 1;
};

struct TurretBarrelRecord {
  int32_t frameGroup = 0, flashFrame = -1, muzzleRow = -1, bullets = 1;
};

// By default the turret of a new Light Panzer.
struct TurretRecord {
  int32_t headings = 32, turretSet = 2, flashSet = 1, mountDx = 0, mountDy = -10;
  int32_t boxWidth = 13, boxHeight = 13, heading = 15, desiredHeading = 15;
  int32_t turnCountdown = 4, turnDelay = 4;
  uint32_t target = 0;
  int32_t scanCountdown = 0, targetX = 0, targetY = 0;
  int32_t idleFrameIndex = 0, idleFrameCount = 1, idleCountdown = 10, idleDelay = 10;
  int32_t barrelIndex = 0, barrelCount = 3, barrelCountdown = 0, barrelDelay = 10, firing = 0;
  std::array<int32_t, 10> idleFrames{};
  std::array<TurretBarrelRecord, 20> barrels = [] {
    std::array<TurretBarrelRecord, 20> b{};
    b[1] = {0, 0, 0, 1};
    b[2] = {0, 1, -1, 1};
    return b;
  }();
  WeaponRecord weapon;
};

Bytes WeaponRecordBytes(const WeaponRecord& weapon);
Bytes TurretRecordBytes(const TurretRecord& turret);

}  // namespace mkdata
