#include "battlefield/air/ufo.h"

void CUfo::Draw(int, uint16_t*) {
  // Not built yet.
}

void CUfo::DrawShadow(int, uint16_t*) {
  // Not built yet.
}

void CUfo::SaveBackground() {
  // Not built yet.
}
