#include "battlefield/effects/crater.h"

KORVANTH_IMPLEMENT_SERIAL(Crater, 1)

void Crater::Init(int, int, int) {
  // Not built yet.
}

bool Crater::Draw(int, uint16_t*) {
  // Not built yet.
  return true;
}

void Crater::Serialize(CArchive&) {
  // Not built yet.
}
