// The chassis' set-up and savegame record. The record: schema 2, magic 0x3462; int32
// headings, type, side, id, speed, chassis kind, frame extent x, y, draw offset x, y, heading,
// desired heading, turn countdown, turn delay, sprite index, animation frame, animation
// frames, animation countdown, animation delay, Advancer frame countdown, reserved,
// destination x, y, tile left x, y, claimed x, y, reserved next x, y, re-plan countdown, action
// x, y, action, action building, idle counter, attack range, move time seconds, tick, heading
// at move start; bytes waiting, upgrade mark, attacking a building (schema 1: only the first
// two); the current command; the queue (count, records); the long path and the fine path
// (count, x, y pairs); for the Advancer the tool's record.
#include "battlefield/units/unit_chassis.h"

KORVANTH_IMPLEMENT_SERIAL(CUnitChassis, kChassisSchema)

bool CUnitChassis::Init(int, int, ObjectId) {
  // Not built yet.
  return false;
}

void CUnitChassis::SetSpriteIndex(int) {
  // Not built yet.
}

void CUnitChassis::Serialize(CArchive&) {
  // Not built yet.
}
