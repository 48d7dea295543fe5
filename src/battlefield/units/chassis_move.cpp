#include "battlefield/units/unit_chassis.h"

void CUnitChassis::Update(uint32_t&, uint32_t&, const CGameTime&) {
  // Not built yet.
}

void CUnitChassis::MoveStep(uint32_t&, uint32_t&, const CGameTime&) {
  // Not built yet.
}

void CUnitChassis::MoveTimed(uint32_t&, uint32_t&, const CGameTime&) {
  // Not built yet.
}

void CUnitChassis::UpdateIdle(const CGameTime&) {
  // Not built yet.
}

bool CUnitChassis::AdvanceTile(int, int) {
  // Not built yet.
  return false;
}

bool CUnitChassis::AdvanceTileReserved(int, int) {
  // Not built yet.
  return false;
}

void CUnitChassis::BuildLinePath(int, int, int, int) {
  // Not built yet.
}

void CUnitChassis::TurnStep() {
  // Not built yet.
}
