// A moving shot. This holds what the registry uses; the flight and the impact join it later.
#pragma once

#include <cstdint>

#include "app/game_clock.h"
#include "battlefield/registry/object_id.h"

class CBullet {
 public:
  // Computes the path once the bullet has its id and launch time.
  void Launch() {}
  // The explosion, damage and craters of the hit; runs whenever the bullet is removed.
  void Impact() {}

  ObjectId m_Id = 0;
  int m_Side = 0;
  int m_Kind = 0;
  CGameTime m_LaunchTime;
  // Set for a bullet entered with a given id: its first update advances from the launch time.
  bool m_CatchUp = false;
  // Set once a host snapshot has carried the bullet.
  bool m_NetSent = false;
};
