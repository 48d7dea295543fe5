#include "battlefield/units/unit_chassis.h"

bool CUnitChassis::FindPath(int, int, int, bool) {
  // Not built yet.
  return false;
}

bool CUnitChassis::FindPathAir(int, int, int) {
  // Not built yet.
  return false;
}

bool CUnitChassis::FindDetour(int, int, bool) {
  // Not built yet.
  return false;
}

bool CUnitChassis::FindDetourAir(int, int) {
  // Not built yet.
  return false;
}

bool CUnitChassis::FindDetourReserved(int, int, bool) {
  // Not built yet.
  return false;
}

bool CUnitChassis::FindDetourReservedAir(int, int) {
  // Not built yet.
  return false;
}

bool CUnitChassis::AdjustDestination(int, int) {
  // Not built yet.
  return false;
}

bool CUnitChassis::AdjustDestinationAir() {
  // Not built yet.
  return false;
}

int32_t CUnitChassis::FloodReachable(int, int) {
  // Not built yet.
  return 0;
}

bool CUnitChassis::FindApproachTile(int, int, ObjectId, int, int& outX, int& outY) {
  // Not built yet.
  outX = outY = -1;
  return false;
}

bool CUnitChassis::FindApproachTileAir(int, int, ObjectId, int, int& outX, int& outY) {
  // Not built yet.
  outX = outY = -1;
  return false;
}
