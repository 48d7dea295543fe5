/*
 * Serialises a chassis and its commands into savegame records. The chassis writer embeds the
 * command writer's output for the current command and for each queued one. Lists of varying length
 * carry their count in front.
 */
#include "mkdata/chassis_record.h"

namespace mkdata {

Bytes CommandRecordBytes(const CommandRecord& c) {
  ByteWriter w;
  // A command takes 4 + 5 * 4 + 1 = 25 bytes.
  w.U16(1).U16(0x1685).I32(c.kind).I32(c.x).I32(c.y).I32(c.spare1).I32(c.spare2).U8(c.valid);
  return w.Take();
}

Bytes ChassisRecordBytes(const ChassisRecord& c) {
  ByteWriter w;
  w.U16(c.schema).U16(0x3462);
  w.I32(c.headings).I32(c.type).I32(c.side).U32(c.id).I32(c.speed).I32(c.chassisKind);
  w.I32(c.frameExtentX).I32(c.frameExtentY).I32(c.drawOffsetX).I32(c.drawOffsetY);
  w.I32(c.heading).I32(c.desiredHeading).I32(c.turnCountdown).I32(c.turnDelay);
  w.I32(c.spriteIndex).I32(c.animFrame).I32(c.animFrames).I32(c.animCountdown).I32(c.animDelay);
  w.I32(c.advancerFrameCountdown).I32(c.reserved).U32(c.destX).U32(c.destY);
  w.I32(c.tileLeftX).I32(c.tileLeftY).I32(c.claimedX).I32(c.claimedY);
  w.I32(c.reservedNextX).I32(c.reservedNextY).I32(c.replanCountdown);
  w.I32(c.actionX).I32(c.actionY).I32(c.action).U32(c.actionBuilding).I32(c.idleCounter);
  w.I32(c.attackRange).I32(c.moveSeconds).I32(c.moveTick).I32(c.headingAtMoveStart);
  w.U8(c.waiting).U8(c.upgradeMark);
  // Schema 1 records lack this byte, so everything after it sits one byte earlier there.
  if (c.schema >= 2) w.U8(c.attackingBuilding);
  w.Append(CommandRecordBytes(c.current));
  // A count set by hand is written as it is, even when it differs from the number of commands that
  // follow.
  w.I32(c.queueCount >= 0 ? c.queueCount : static_cast<int32_t>(c.queue.size()));
  for (const CommandRecord& command : c.queue) w.Append(CommandRecordBytes(command));
  for (const auto* path : {&c.longPath, &c.finePath}) {
    w.I32(static_cast<int32_t>(path->size()));
    for (const auto& [x, y] : *path) w.I32(x).I32(y);
  }
  w.Append(c.tool);
  return w.Take();
}

}  // namespace mkdata
