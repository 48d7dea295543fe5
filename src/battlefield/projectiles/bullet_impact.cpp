#include "battlefield/projectiles/bullet.h"

void CBullet::Impact() {
  // Not built yet.
}
