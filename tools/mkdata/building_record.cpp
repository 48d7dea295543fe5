/*
 * Serialises a building, and a production slot on its own, into flat byte records. Each public
 * function fills a fresh ByteWriter and hands its buffer out. One helper holds the slot layout, so
 * a slot has the same bytes alone or inside a building. The fields carry no tags, so the order of
 * the writes is the format itself.
 */
#include "mkdata/building_record.h"

namespace mkdata {

namespace {

void Slot(ByteWriter& w, const SlotRecord& s) {
  // With the nine int32 below, a slot takes 2 + 2 + 9 * 4 = 40 bytes.
  w.U16(1).U16(s.magic);
  for (const int32_t v : {s.kind, s.baseKind, s.cost, s.progress, s.speedRow, s.ready,
                          s.upgradePrice, s.upgradesDone, s.upgradesAllowed})
    w.I32(v);
}

}  // namespace

Bytes SlotRecordBytes(const SlotRecord& slot) {
  ByteWriter w;
  Slot(w, slot);
  return w.Take();
}

Bytes BuildingRecordBytes(const BuildingRecord& b) {
  ByteWriter w;
  w.U16(1).U16(b.magic);
  // Right and bottom are derived here as exclusive edges, so they cannot disagree with the size:
  // tile 10 with width 3 gives 13.
  for (const int32_t v :
       {b.tileX, b.tileY, b.tileX + b.width, b.tileY + b.height, b.width, b.height, b.graphicsSet})
    w.I32(v);
  for (const int32_t v : b.frameTable) w.I32(v);
  for (const int32_t v : {b.animState, b.frameInState, b.frameShown, b.frameCountdown, b.frameDelay,
                          b.pendingHitPoints, b.maxHitPoints, b.hitPoints, b.hitPointsPerPixel,
                          b.slotsConfigured, b.level, b.upgradeProgress, b.side})
    w.I32(v);
  // The id is unsigned and cannot join the int32 lists, so it is written between them.
  w.U32(b.id);
  for (const int32_t v : {b.kind,         b.burstMode,      b.burstCount,
                          b.burstsLeft,   b.burstCountdown, b.healthBarY,
                          b.spawnDx,      b.spawnDy,        b.exit1Dx,
                          b.exit1Dy,      b.exit2Dx,        b.exit2Dy,
                          b.reserved1,    b.aiScore,        b.satelliteProtection,
                          b.alarm,        b.alarmCooldown,  b.lensFlareVisible,
                          b.rallyX,       b.rallyY,         b.flashCountdown,
                          b.flashVisible, b.flashesLeft,    b.drawOffsetX,
                          b.drawOffsetY,  b.rallyFlagFrame, b.rallyFlagCountdown})
    w.I32(v);
  w.U32(b.advancerId).I32(b.reserved2);
  for (const uint8_t v : {b.flashing, b.shadowFlag, b.constructing, b.destroyed, b.damageBurstsDone,
                          b.destructionBurstsDone, b.silent})
    w.U8(v);
  // Flag and damage alternate side by side, 5 bytes each without padding.
  for (int side = 0; side < 3; ++side) w.U8(b.selected[side]).I32(b.damagePoints[side]);
  for (const int32_t v : b.occupancy) w.I32(v);
  for (const SlotRecord& s : b.slots) Slot(w, s);
  for (int i = 0; i < 8; ++i) w.I32(b.ringX[i]).I32(b.ringY[i]);
  for (int i = 0; i < 10; ++i) w.I32(b.flareX[i]).I32(b.flareY[i]);
  // The count must come first, as it tells where the list ends; an empty list writes just 0.
  w.I32(static_cast<int32_t>(b.puffs.size()));
  for (const SmokePuffRecord& p : b.puffs)
    for (const int32_t v : {p.x, p.y, p.frame, p.countdown, p.reserved}) w.I32(v);
  return w.Take();
}

}  // namespace mkdata
