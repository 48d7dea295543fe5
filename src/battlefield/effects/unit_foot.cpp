#include "battlefield/effects/unit_foot.h"

KORVANTH_IMPLEMENT_SERIAL(CUnitFoot, 1)

CUnitFoot::CUnitFoot(int, int, int, int) {
  // Not built yet.
}

bool CUnitFoot::Update() {
  // Not built yet.
  return false;
}

void CUnitFoot::Draw(int, uint16_t*) {
  // Not built yet.
}

void CUnitFoot::SaveBackground() {
  // Not built yet.
}

void CUnitFoot::Serialize(CArchive&) {
  // Not built yet.
}
