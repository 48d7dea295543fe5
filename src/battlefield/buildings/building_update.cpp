#include "battlefield/buildings/building.h"

bool CBuilding::Update() {
  // Not built yet.
  return true;
}

bool CBuilding::ProduceUnit(int, const CGameTime&) {
  // Not built yet.
  return false;
}

bool CBuilding::AddUpgradeProgress() {
  // Not built yet.
  return false;
}

void CBuilding::UpdateHqDefence() {
  // Not built yet.
}
