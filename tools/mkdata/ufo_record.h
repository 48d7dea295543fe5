// Writer of an air unit's savegame record: uint16 schema 1, uint16 magic 0xA2E2; 32 int32
// values (x, y, target x, target y, altitude, id, side, speed, kind, hit points, direction,
// crash countdown, crash timer, frame, frame count, frame countdown, frame delay, animation A
// frame, count, countdown, delay, animation B the same, shot countdown, stage, bomb offset,
// draw offset x, draw offset y, x offset, pack); bytes drawn, firing and the 5 flags. All
// integers little-endian; 139 bytes in all.
#pragma once

#include <cstdint>

#include "mkdata/bytes.h"

namespace mkdata {

constexpr uint16_t kUfoRecordMagic = 0xA2E2;

// By default a Bomber of side 0 in air slot 0, flying right toward (800, 640).
struct UfoRecord {
  int32_t x = -400, y = 640, targetX = 800, targetY = 640, altitude = 200;
  uint32_t id = 0x1000000;
  int32_t side = 0, speed = 120, kind = 30, hitPoints = 480, direction = 1;
  int32_t crashCountdown = 180, crashTimer = 0;
  int32_t frame = 0, frameCount = 3, frameCountdown = 0, frameDelay = 2;
  int32_t animA[4] = {0, 0, 0, 0};
  int32_t animB[4] = {0, 0, 0, 0};
  int32_t shotCountdown = 0, stage = 0, bombOffset = 45, drawOffsetX = 75, drawOffsetY = 20;
  int32_t xOffset = 50, pack = 0;
  uint8_t drawn = 0, firing = 0;
  uint8_t flags[5] = {};
};

Bytes UfoRecordBytes(const UfoRecord& ufo);

}  // namespace mkdata
