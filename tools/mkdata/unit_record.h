// Writer of a ground unit's savegame record: uint16 schema 1, uint16 magic 0x76BE; 29 int32
// values (x, y, box left, box top, box width, box height, max hit points, hit points, death
// threshold, reveal radius, id, type, reserved 1, side, reserved 2, health bar offset, owning
// building, flash countdown, flash visible, flashes left, attack target, air target, hover
// phase, hover height, idle countdown, hit countdown, second hit countdown, dying countdown,
// wreck weight); bytes bursts done, dying, flashing, flying, anti-air, selected by players
// 0, 1, 2; then a byte 1 and the turret's record or a byte 0, and the same for the chassis.
// All integers little-endian.
#pragma once

#include <cstdint>
#include <optional>

#include "mkdata/bytes.h"

namespace mkdata {

constexpr uint16_t kUnitRecordMagic = 0x76BE;

// By default a Light Panzer of side 0 at rest in cell (1, 1).
struct UnitRecord {
  int32_t x = 48, y = 48;
  int32_t boxLeft = -16, boxTop = -16, boxWidth = 32, boxHeight = 30;
  int32_t maxHitPoints = 180, hitPoints = 180, deathThreshold = 16, revealRadius = 5;
  uint32_t id = 0x480000;
  int32_t type = 7;
  int32_t reserved1 = 0;
  int32_t side = 0;
  int32_t reserved2 = 0;
  int32_t healthBarOffset = -25;
  uint32_t owningBuilding = 0;
  int32_t flashCountdown = 0, flashVisible = 0, flashesLeft = 0;
  uint32_t attackTarget = 0, airTarget = 0;
  int32_t hoverPhase = 0, hoverHeight = -64, idleCountdown = 300;
  int32_t hitCountdown = 0, secondHitCountdown = 0, dyingCountdown = 0, wreckWeight = 0;
  uint8_t burstsDone = 0, dying = 0, flashing = 0, flying = 0, antiAir = 0;
  uint8_t selected[3] = {};
  // The records of the parts, written behind their present byte; absent parts write a 0.
  std::optional<Bytes> turret, chassis;
};

Bytes UnitRecordBytes(const UnitRecord& unit);

}  // namespace mkdata
