#include "battlefield/projectiles/bullet.h"

void BlastDamage(int, int, int, int, int) {
  // Not built yet.
}

void InitBlastRingOffsets() {
  // Not built yet.
}

void BuildDebrisPaths() {
  // Not built yet.
}
