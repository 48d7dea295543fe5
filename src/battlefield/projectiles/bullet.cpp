#include "battlefield/projectiles/bullet.h"

KORVANTH_IMPLEMENT_SERIAL(CBullet, kBulletSchema)

void CBullet::Init(int, int, int, int, int, int, int) {
  // Not built yet.
}

void CBullet::Launch() {
  // Not built yet.
}

void CBullet::ComputePath(int, int, int, int, int) {
  // Not built yet.
}

bool CBullet::Update() {
  // Not built yet.
  return true;
}

void CBullet::PlayRaySound() {
  // Not built yet.
}
