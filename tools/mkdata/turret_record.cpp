/*
 * Packs a turret and its weapon into one flat record, field after field in a fixed order with no
 * padding. The turret writer ends by appending the weapon writer's bytes, so the weapon's own
 * header sits inside the turret record.
 */
#include "mkdata/turret_record.h"

namespace mkdata {

Bytes WeaponRecordBytes(const WeaponRecord& w) {
  ByteWriter out;
  out.U16(1).U16(kWeaponRecordMagic);
  out.I32(w.unitType).I32(w.side).I32(w.rangeMin).I32(w.rangeMax).I32(w.spread);
  out.I32(w.countdown).I32(w.reload).I32(w.jitter).I32(w.bursts).I32(w.bulletKind);
  out.I32(w.damage).I32(w.offsetX).I32(w.offsetY).I32(w.state).I32(w.muzzleSet);
  // The flag is a single byte, making the record 4 + 15 * 4 + 1 = 65 bytes.
  out.U8(w.enabled);
  return out.Take();
}

Bytes TurretRecordBytes(const TurretRecord& t) {
  ByteWriter out;
  out.U16(1).U16(kTurretRecordMagic);
  out.I32(t.headings).I32(t.turretSet).I32(t.flashSet).I32(t.mountDx).I32(t.mountDy);
  out.I32(t.boxWidth).I32(t.boxHeight).I32(t.heading).I32(t.desiredHeading);
  out.I32(t.turnCountdown).I32(t.turnDelay).U32(t.target).I32(t.scanCountdown);
  out.I32(t.targetX).I32(t.targetY).I32(t.idleFrameIndex).I32(t.idleFrameCount);
  out.I32(t.idleCountdown).I32(t.idleDelay).I32(t.barrelIndex).I32(t.barrelCount);
  out.I32(t.barrelCountdown).I32(t.barrelDelay).I32(t.firing);
  for (int32_t frame : t.idleFrames) out.I32(frame);
  // All 20 barrel slots are written whatever barrelCount says, so the record keeps a constant
  // length.
  for (const TurretBarrelRecord& b : t.barrels)
    out.I32(b.frameGroup).I32(b.flashFrame).I32(b.muzzleRow).I32(b.bullets);
  out.Append(WeaponRecordBytes(t.weapon));
  return out.Take();
}

}  // namespace mkdata
