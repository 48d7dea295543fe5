// The unit's savegame record: schema 1, magic 0x76BE; int32 x, y, box left, box top, box width,
// box height, max hit points, hit points, death threshold, reveal radius, id, type, reserved 1,
// side, reserved 2, health bar offset, owning building, flash countdown, flash visible, flashes
// left, attack target, air target, hover phase, hover height, idle countdown, hit countdown,
// second hit countdown, dying countdown, wreck weight; bytes bursts done, dying, flashing,
// flying, anti-air, selected[0..2]; byte 1 and the turret's record, or 0; byte 1 and the
// chassis' record, or 0. The caller sets the back pointers of a loaded turret and chassis.
#include "battlefield/units/unit.h"

void CUnit::Serialize(CArchive&) {
  // Not built yet.
}
