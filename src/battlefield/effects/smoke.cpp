#include "battlefield/effects/smoke.h"

KORVANTH_IMPLEMENT_SERIAL(Smoke, 1)

void Smoke::Init(int, int, int, int, int, int) {
  // Not built yet.
}

bool Smoke::Update() {
  // Not built yet.
  return false;
}

void Smoke::Serialize(CArchive&) {
  // Not built yet.
}
