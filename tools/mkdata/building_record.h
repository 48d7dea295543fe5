// The savegame records of a building and of its production slots: schema and magic words, then
// the fields in the record's order (little-endian int32 unless a byte).
#pragma once

#include <cstdint>
#include <vector>

#include "mkdata/bytes.h"

namespace mkdata {

struct SlotRecord {
  uint16_t magic = 0x11B7;
  int32_t kind = 0, baseKind = 0, cost = 2000, progress = 0, speedRow = 30, ready = 0;
  int32_t upgradePrice = 0, upgradesDone = 0, upgradesAllowed = 0;
};

struct SmokePuffRecord {
  int32_t x = 0, y = 0, frame = 0, countdown = 0, reserved = 0;
};

// Defaults: a finished blue Light Factory at tile (10, 10), intact, slot 0 of its table.
struct BuildingRecord {
  uint16_t magic = 0xEBB9;
  int32_t tileX = 10, tileY = 10, width = 3, height = 3;  // right and bottom follow
  int32_t graphicsSet = 1;
  int32_t frameTable[8] = {0, 1, 2, 3, 15, 16, 17, 18};
  int32_t animState = 3, frameInState = 0, frameShown = 0, frameCountdown = 2, frameDelay = 2;
  int32_t pendingHitPoints = 0, maxHitPoints = 13536, hitPoints = 13537, hitPointsPerPixel = 144;
  int32_t slotsConfigured = 0, level = 1, upgradeProgress = 0;
  int32_t side = 0;
  uint32_t id = 0x800000 + 7 * 0x80000;  // category 2, kind bits 7, side 0, slot 0
  int32_t kind = 101;
  int32_t burstMode = 0, burstCount = 5, burstsLeft = 0, burstCountdown = 0;
  int32_t healthBarY = 320;
  int32_t spawnDx = 1, spawnDy = 1, exit1Dx = 3, exit1Dy = 3, exit2Dx = -1, exit2Dy = -1;
  int32_t reserved1 = 1, aiScore = 0, satelliteProtection = 0, alarm = 0, alarmCooldown = 0;
  int32_t lensFlareVisible = 0, rallyX = -1, rallyY = -1;
  int32_t flashCountdown = 0, flashVisible = 0, flashesLeft = 0;
  int32_t drawOffsetX = 48, drawOffsetY = 48, rallyFlagFrame = 0, rallyFlagCountdown = 0;
  uint32_t advancerId = 0;
  int32_t reserved2 = 0;
  uint8_t flashing = 0, shadowFlag = 0, constructing = 0, destroyed = 0;
  uint8_t damageBurstsDone = 0, destructionBurstsDone = 0, silent = 0;
  uint8_t selected[3] = {};
  int32_t damagePoints[3] = {};
  int32_t occupancy[25] = {0, 0, 0, 1, 1, 1, 1, 1, 0};
  SlotRecord slots[5];
  int32_t ringX[8] = {12, 14, 14, 12, 10, 8, 8, 10};
  int32_t ringY[8] = {9, 11, 12, 14, 14, 12, 11, 9};
  int32_t flareX[10] = {}, flareY[10] = {};
  std::vector<SmokePuffRecord> puffs;  // the count is written from the list
};

Bytes SlotRecordBytes(const SlotRecord& slot);
Bytes BuildingRecordBytes(const BuildingRecord& building);

}  // namespace mkdata
