// Writer of a chassis' savegame record: uint16 schema 2, uint16 magic 0x3462; 39 int32 values
// (headings, type, side, id, speed, chassis kind, frame extent x, y, draw offset x, y, heading,
// desired heading, turn countdown, turn delay, sprite index, animation frame, animation frames,
// animation countdown, animation delay, Advancer frame countdown, reserved, destination x, y,
// tile left x, y, claimed x, y, reserved next x, y, re-plan countdown, action x, y, action,
// action building, idle counter, attack range, move time seconds, tick, heading at move
// start); bytes waiting, upgrade mark and (schema 2) attacking a building; the current
// command's record; int32 queue length and the commands' records; int32 long-path length and
// its x, y pairs; the same for the fine path; then the tool's record for the Advancer, as given.
// A command record: uint16 schema 1, uint16 magic 0x1685, int32 kind, x, y, spare 1, spare 2,
// byte valid. All integers little-endian.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "mkdata/bytes.h"

namespace mkdata {

struct CommandRecord {
  int32_t kind = 0, x = 0, y = 0, spare1 = 0, spare2 = 0;
  uint8_t valid = 1;
};

// By default the chassis of a Light Panzer of side 0 at rest in cell (1, 1).
struct ChassisRecord {
  uint16_t schema = 2;
  int32_t headings = 32, type = 7, side = 0;
  uint32_t id = 0x480000;
  int32_t speed = 22, chassisKind = 0, frameExtentX = 0, frameExtentY = 0;
  int32_t drawOffsetX = 0, drawOffsetY = -10, heading = 8, desiredHeading = 0;
  int32_t turnCountdown = 4, turnDelay = 4, spriteIndex = 8, animFrame = 0, animFrames = 3;
  int32_t animCountdown = 5, animDelay = 5, advancerFrameCountdown = 0, reserved = 0;
  uint32_t destX = 48, destY = 48;
  int32_t tileLeftX = 1, tileLeftY = 1, claimedX = 1, claimedY = 1;
  int32_t reservedNextX = 1, reservedNextY = 1, replanCountdown = 0;
  int32_t actionX = 0, actionY = 0, action = 0;
  uint32_t actionBuilding = 0;
  int32_t idleCounter = 0, attackRange = 1, moveSeconds = 0, moveTick = 0, headingAtMoveStart = 0;
  uint8_t waiting = 0, upgradeMark = 0, attackingBuilding = 0;
  CommandRecord current;
  std::vector<CommandRecord> queue{CommandRecord{}};
  int32_t queueCount = -1;  // the stored count; -1: the number of commands
  std::vector<std::pair<int32_t, int32_t>> longPath, finePath;
  Bytes tool;  // written as it is (the Advancer's weapon record)
};

Bytes CommandRecordBytes(const CommandRecord& command);
Bytes ChassisRecordBytes(const ChassisRecord& chassis);

}  // namespace mkdata
