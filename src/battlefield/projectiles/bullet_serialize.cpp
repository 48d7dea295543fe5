// The bullet's savegame record: schema 3, magic 0x5D2A; int32 x, y, height, path index, path
// end, trail countdown, trail period, heading, kind, reserved 1, damage, speed, reserved 2,
// frame, frame count, frame countdown, frame delay, picture set, reserved 3, target, side,
// variant, chain budget, chain step; per spark dx, dy, frame; the heights (path end / 2); the
// path values from the path index to path end - 1. From schema 2: id, start x, y, end x, y,
// start offset, launch seconds, launch tick, sent, byte first update pending. From schema 3:
// byte ray sound played.
#include "battlefield/projectiles/bullet.h"

void CBullet::Serialize(CArchive&) {
  // Not built yet.
}
