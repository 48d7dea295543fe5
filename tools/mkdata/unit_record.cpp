/*
 * Packs a ground unit into a record whose length varies: a fixed run of values, then two optional
 * parts that the caller has already serialised, each behind a presence byte.
 */
#include "mkdata/unit_record.h"

namespace mkdata {

Bytes UnitRecordBytes(const UnitRecord& u) {
  ByteWriter w;
  w.U16(1).U16(kUnitRecordMagic);
  w.I32(u.x).I32(u.y).I32(u.boxLeft).I32(u.boxTop).I32(u.boxWidth).I32(u.boxHeight);
  w.I32(u.maxHitPoints).I32(u.hitPoints).I32(u.deathThreshold).I32(u.revealRadius);
  w.U32(u.id).I32(u.type).I32(u.reserved1).I32(u.side).I32(u.reserved2);
  w.I32(u.healthBarOffset).U32(u.owningBuilding);
  w.I32(u.flashCountdown).I32(u.flashVisible).I32(u.flashesLeft);
  w.U32(u.attackTarget).U32(u.airTarget);
  w.I32(u.hoverPhase).I32(u.hoverHeight).I32(u.idleCountdown);
  w.I32(u.hitCountdown).I32(u.secondHitCountdown).I32(u.dyingCountdown).I32(u.wreckWeight);
  w.U8(u.burstsDone).U8(u.dying).U8(u.flashing).U8(u.flying).U8(u.antiAir);
  for (uint8_t s : u.selected) w.U8(s);
  // Pointers avoid copying the byte buffers. The turret must come first, since the presence byte
  // doesn't say which part follows.
  for (const std::optional<Bytes>* part : {&u.turret, &u.chassis}) {
    w.U8(part->has_value() ? 1 : 0);
    if (*part) w.Append(**part);
  }
  return w.Take();
}

}  // namespace mkdata
