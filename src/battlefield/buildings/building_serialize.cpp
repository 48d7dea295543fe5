// The building's savegame record: schema 1, magic 0xEBB9, then
// 1. tile x, tile y, right, bottom, width, height;
// 2. graphics set, the 8 frame-table entries, animation state, frame in state, frame shown,
//    frame countdown, frame delay;
// 3. pending hit points, maximum hit points, hit points, hit points per bar pixel, slots
//    configured, level, upgrade progress;
// 4. side, id, kind, burst mode, burst count, bursts left, burst countdown, health bar y, spawn
//    dx, dy, exit 1 dx, dy, exit 2 dx, dy, reserved 1, computer-player score, satellite
//    protection, alarm, alarm cooldown, lens-flare visible, rally x, rally y, flash countdown,
//    flash visible, flashes left, draw offset x, y, rally flag frame, rally flag countdown,
//    Advancer id, reserved 2;
// 5. bytes: flashing, the kind's shadow flag, constructing, destroyed, damage bursts done,
//    destruction bursts done, silent;
// 6. per side: byte selected, int32 damage points;
// 7. the 25 occupancy-mask ints; 8. the five slots; 9. 8 ring points; 10. 10 lens-flare
//    points; 11. smoke-puff count and 5 ints per puff.
#include "battlefield/buildings/building.h"

void CBuilding::Serialize(CArchive&) {
  // Not built yet.
}
