// An air unit of a strike. This holds what the registry uses; the flight joins it later.
#pragma once

#include <cstdint>

#include "app/game_clock.h"
#include "battlefield/registry/object_id.h"

class CUfo {
 public:
  ObjectId m_Id = 0;
  int m_Side = 0;
  int m_Kind = 0;
  CGameTime m_LaunchTime;
  // Set for an air unit entered with a given id: its first update advances from the launch time.
  bool m_CatchUp = false;
};
