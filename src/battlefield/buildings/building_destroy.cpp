#include "battlefield/buildings/building.h"

void CBuilding::Destroy() {
  // Not built yet.
}

void CBuilding::StartBursts() {
  // Not built yet.
}

bool CBuilding::UpdateBursts() {
  // Not built yet.
  return true;
}
