#include "battlefield/units/unit.h"

void CUnit::DrawBody(int, uint16_t*) {
  // Not built yet.
}

void CUnit::DrawTurret(int, uint16_t*) {
  // Not built yet.
}

void CUnit::DrawMuzzleFlash(int, uint16_t*) {
  // Not built yet.
}

void CUnit::DrawAirborne(int, uint16_t*) {
  // Not built yet.
}

void CUnit::DrawShadow(int, uint16_t*) {
  // Not built yet.
}

void CUnit::DrawHealthBar(int, uint16_t*) {
  // Not built yet.
}

void CUnit::SaveBackground() {
  // Not built yet.
}

bool CUnit::HitTest(uint32_t, uint32_t) const {
  // Not built yet.
  return false;
}

bool CUnit::IsInRect(int, int, int, int, int, bool) {
  // Not built yet.
  return false;
}

void CUnit::Flash() {
  // Not built yet.
}
