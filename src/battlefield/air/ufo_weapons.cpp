#include "battlefield/air/ufo.h"

void CUfo::Fire(int) {
  // Not built yet.
}

void CUfo::DropCargo(int, int) {
  // Not built yet.
}

bool CUfo::Crash() {
  // Not built yet.
  return false;
}
