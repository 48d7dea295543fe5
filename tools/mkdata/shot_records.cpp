/*
 * Turns the record structs into savegame bytes, each through one ByteWriter whose calls follow the
 * order of the record's fields. Crater and cloud records have a fixed length; a bullet's depends
 * on its schema, path end and path index. Moving or dropping a call shifts the fields after it.
 */
#include "mkdata/shot_records.h"

#include <initializer_list>

namespace mkdata {

BulletRecord::BulletRecord() {
  // The straight line from (100, 100) to (200, 100): one point per pixel to the right.
  for (int x = 101; x <= 200; ++x) path.insert(path.end(), {x, 100});
}

Bytes BulletRecordBytes(const BulletRecord& b) {
  ByteWriter w;
  w.U16(b.schema).U16(b.magic);
  // Sets the count of heights and path values below as well as the stored field; the default path
  // of 100 points gives 200.
  const int32_t pathEnd = b.pathEnd != BulletRecord::kPathEndFromPoints
                              ? b.pathEnd
                              : static_cast<int32_t>(b.path.size());
  for (const int32_t v : {b.x, b.y, b.height, b.pathIndex, pathEnd, b.trailCountdown, b.trailPeriod,
                          b.heading, b.kind, b.reserved1, b.damage, b.speed, b.reserved2, b.frame,
                          b.frameCount, b.frameCountdown, b.frameDelay, b.pictureSet, b.reserved3})
    w.I32(v);
  w.U32(b.target);
  for (const int32_t v : {b.side, b.variant, b.chainBudget, b.chainStep}) w.I32(v);
  for (int i = 0; i < 15; ++i) w.I32(b.sparkDx[i]).I32(b.sparkDy[i]).I32(b.sparkFrame[i]);
  for (int i = 0; i < pathEnd / 2; ++i)
    w.I32(i < static_cast<int>(b.heights.size()) ? b.heights[static_cast<size_t>(i)] : 0);
  // Path index 4 and path end 200 give 196 values; positions outside the vector are written as 0,
  // so the length still fits the two stored numbers.
  for (int i = b.pathIndex; i < pathEnd; ++i)
    w.I32(i >= 0 && i < static_cast<int>(b.path.size()) ? b.path[static_cast<size_t>(i)] : 0);
  if (b.schema >= 2) {
    w.U32(b.id);
    for (const int32_t v :
         {b.startX, b.startY, b.endX, b.endY, b.startOffset, b.launchSeconds, b.launchTick, b.sent})
      w.I32(v);
    w.U8(b.firstUpdatePending);
  }
  if (b.schema >= 3) w.U8(b.raySoundPlayed);
  return w.Take();
}

Bytes CraterRecordBytes(const CraterRecord& c) {
  ByteWriter w;
  w.U16(1).U16(c.magic).I32(c.x).I32(c.y).I32(c.picture).I32(c.redrawCountdown);
  return w.Take();
}

Bytes CloudRecordBytes(const CloudRecord& c) {
  ByteWriter w;
  w.U16(1).U16(c.magic).I32(c.x).I32(c.y).I32(c.speed);
  return w.Take();
}

}  // namespace mkdata
