#include "battlefield/effects/cloud.h"

KORVANTH_IMPLEMENT_SERIAL(CCloud, 1)

CCloud::CCloud() {
  Respawn();
}

void CCloud::Respawn() {
  // Not built yet.
}

void CCloud::Scatter() {
  // Not built yet.
}

bool CCloud::Move() {
  // Not built yet.
  return true;
}

void CCloud::Draw(int, uint16_t*) {
  // Not built yet.
}

void CCloud::DrawShadow(int, uint16_t*) {
  // Not built yet.
}

void CCloud::SaveBackground() {
  // Not built yet.
}

void CCloud::Serialize(CArchive&) {
  // Not built yet.
}
