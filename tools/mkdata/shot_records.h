// The savegame records of a bullet, a crater and a cloud: schema and magic words, then the
// fields in the record's order (little-endian int32 unless a byte).
#pragma once

#include <cstdint>
#include <vector>

#include "mkdata/bytes.h"

namespace mkdata {

// Defaults: a blue panzer shot in flight from (100, 100) toward (200, 100), two points flown.
struct BulletRecord {
  uint16_t schema = 3;
  uint16_t magic = 0x5D2A;
  int32_t x = 102, y = 100, height = 0;
  int32_t pathIndex = 4;  // int32 values, two per point
  int32_t trailCountdown = 100, trailPeriod = 100, heading = 0, kind = 6, reserved1 = -1;
  int32_t damage = 40, speed = 1800, reserved2 = 0;
  int32_t frame = 0, frameCount = 1, frameCountdown = 1, frameDelay = 1000;
  int32_t pictureSet = 0, reserved3 = 0;
  uint32_t target = 0;
  int32_t side = 0, variant = 0, chainBudget = 0, chainStep = 0;
  int32_t sparkDx[15] = {}, sparkDy[15] = {}, sparkFrame[15] = {};
  // One height per point; the path's points as (x, y) pairs. Only the points from the path
  // index on are written; the path end written is the number of path values unless given.
  static constexpr int32_t kPathEndFromPoints = INT32_MIN;
  std::vector<int32_t> heights = std::vector<int32_t>(100, 0);
  std::vector<int32_t> path;
  int32_t pathEnd = kPathEndFromPoints;
  // From schema 2.
  uint32_t id = 0x1400000;  // category 5, side 0, slot 0
  int32_t startX = 100, startY = 100, endX = 200, endY = 100, startOffset = 0;
  int32_t launchSeconds = 0, launchTick = 0, sent = 0;
  uint8_t firstUpdatePending = 0;
  // From schema 3.
  uint8_t raySoundPlayed = 0;

  BulletRecord();
};

Bytes BulletRecordBytes(const BulletRecord& bullet);

struct CraterRecord {
  uint16_t magic = 0x57A9;
  int32_t x = 320, y = 240, picture = 2, redrawCountdown = 1;
};
Bytes CraterRecordBytes(const CraterRecord& crater);

struct CloudRecord {
  uint16_t magic = 0x500C;
  int32_t x = -500, y = 1000, speed = 20;
};
Bytes CloudRecordBytes(const CloudRecord& cloud);

}  // namespace mkdata
