#include "battlefield/units/unit.h"

bool CUnit::Destroy() {
  // Not built yet.
  return false;
}

bool CUnit::UpdateDying() {
  // Not built yet.
  return false;
}

void CUnit::Remove() {
  // Partly built: the lost Advancer's record and the position grid cell are still to come.
  m_Turret.reset();
  m_Chassis.reset();
}
