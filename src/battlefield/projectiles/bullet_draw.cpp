#include "battlefield/projectiles/bullet.h"

void CBullet::Draw(int, uint16_t*) {
  // Not built yet.
}

void CBullet::DrawShadow(int, uint16_t*) {
  // Not built yet.
}

void CBullet::DrawBeam(int, uint16_t*) {
  // Not built yet.
}

void CBullet::SaveBackground() {
  // Not built yet.
}
