#include "battlefield/buildings/building.h"

void CBuilding::UpdateLensFlare() {
  // Not built yet.
}

void CBuilding::SaveBackground(bool) {
  // Not built yet.
}

void CBuilding::SaveLensFlareBackground() {
  // Not built yet.
}

void CBuilding::SaveSmokeBackground() {
  // Not built yet.
}

void CBuilding::DrawAnimation(int, uint16_t*) {
  // Not built yet.
}

void CBuilding::DrawOverlay(bool, int, uint16_t*) {
  // Not built yet.
}

void CBuilding::DrawLensFlare(int, uint16_t*) {
  // Not built yet.
}
