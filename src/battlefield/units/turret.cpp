#include "battlefield/units/turret.h"

KORVANTH_IMPLEMENT_SERIAL(CUnitTurret, 1)

bool CUnitTurret::Init(int, int) {
  // Not built yet.
  return false;
}

void CUnitTurret::Update(int, int, int, int, bool) {
  // Not built yet.
}

void CUnitTurret::TrackTarget() {
  // Not built yet.
}

void CUnitTurret::SetIdleHeading(int) {
  // Not built yet.
}

void CUnitTurret::Serialize(CArchive&) {
  // Not built yet.
}
