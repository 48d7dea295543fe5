/*
 * Packs an air unit into a flat record of constant length by appending its fields in the order a
 * reader must take them back.
 */
#include "mkdata/ufo_record.h"

namespace mkdata {

Bytes UfoRecordBytes(const UfoRecord& u) {
  ByteWriter w;
  w.U16(1).U16(kUfoRecordMagic);
  w.I32(u.x).I32(u.y).I32(u.targetX).I32(u.targetY).I32(u.altitude).U32(u.id);
  w.I32(u.side).I32(u.speed).I32(u.kind).I32(u.hitPoints).I32(u.direction);
  w.I32(u.crashCountdown).I32(u.crashTimer);
  w.I32(u.frame).I32(u.frameCount).I32(u.frameCountdown).I32(u.frameDelay);
  // Both animations go out as four plain values each, 32 bytes together.
  for (const int32_t v : u.animA) w.I32(v);
  for (const int32_t v : u.animB) w.I32(v);
  w.I32(u.shotCountdown).I32(u.stage).I32(u.bombOffset).I32(u.drawOffsetX).I32(u.drawOffsetY);
  w.I32(u.xOffset).I32(u.pack);
  w.U8(u.drawn).U8(u.firing);
  for (const uint8_t f : u.flags) w.U8(f);
  return w.Take();
}

}  // namespace mkdata
