#include "battlefield/units/turret.h"

void CUnitTurret::Draw(int, int, bool, int, uint16_t*) {
  // Not built yet.
}

void CUnitTurret::DrawMuzzleFlash(int, int, int, uint16_t*) {
  // Not built yet.
}

void CUnitTurret::SaveFlashBackground(int, int) {
  // Not built yet.
}

void CUnitTurret::GetRect(RECT& rect) {
  // Not built yet.
  rect = RECT{};
}
