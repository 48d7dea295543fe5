// The target searches of turrets. Each gets the unit's pixel position, the ordered target, the
// turret target (in/out), the weapon's range and the unit's side; ring scans list what they
// meet in g_ScanUnits and g_ScanBuildings.
#pragma once

#include <cstdint>

#include "battlefield/registry/object_id.h"
#include "platform/classlib/collections.h"

extern CArray<ObjectId> g_ScanUnits;
extern CArray<ObjectId> g_ScanBuildings;

// Ground units and buildings of other sides in the rings (range min, range max] of the ground
// position grid; the eight neighbours when range max is 1.
void ScanGroundTargets(int x, int y, ObjectId orderedTarget, ObjectId& turretTarget, int rangeMin,
                       int rangeMax, int side);
// Air units of other sides (not fighters) in the pixel band range x 50; the choice becomes
// both the ordered and the turret target.
void ScanAirTargets(int x, int y, ObjectId& orderedTarget, ObjectId& turretTarget, int rangeMin,
                    int rangeMax, int side);
// Flying units (Advancers) of other sides in the air position grid.
void ScanFlyingUnitTargets(int x, int y, ObjectId orderedTarget, ObjectId& turretTarget,
                           int rangeMin, int rangeMax, int side);
// Anti-air units (kind bits 5) of other sides in the ground position grid.
void ScanAntiAirTargets(int x, int y, ObjectId orderedTarget, ObjectId& turretTarget, int rangeMin,
                        int rangeMax, int side);
