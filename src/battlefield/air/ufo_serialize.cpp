// The air unit's savegame record: schema 1, magic 0xA2E2; int32 x, y, target x, y, altitude,
// id, side, speed, kind, hit points, direction, crash countdown, crash timer, frame, frame
// count, frame countdown, frame delay, the four values of animation A and of animation B, shot
// countdown, stage, bomb offset, draw offset x, y, x offset, pack; bytes drawn, firing, the 5
// flags. A loaded air unit has its first-update flag clear.
#include "battlefield/air/ufo.h"

void CUfo::Serialize(CArchive&) {
  // Not built yet.
}
