#include "battlefield/units/scanners.h"

void ScanGroundTargets(int, int, ObjectId, ObjectId&, int, int, int) {
  // Not built yet.
}

void ScanAirTargets(int, int, ObjectId&, ObjectId&, int, int, int) {
  // Not built yet.
}

void ScanFlyingUnitTargets(int, int, ObjectId, ObjectId&, int, int, int) {
  // Not built yet.
}

void ScanAntiAirTargets(int, int, ObjectId, ObjectId&, int, int, int) {
  // Not built yet.
}
