#include "battlefield/units/unit_chassis.h"

void CUnitChassis::DrawBody(int, int, bool, int, uint16_t*) {
  // Not built yet.
}

void CUnitChassis::DrawAirborne(int, int, bool, int, uint16_t*) {
  // Not built yet.
}

void CUnitChassis::DrawShadow(int, int, int, uint16_t*) {
  // Not built yet.
}

void CUnitChassis::GetSpriteRect(RECT& rect) {
  // Not built yet.
  rect = RECT{};
}
