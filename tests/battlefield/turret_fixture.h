// A world for turret tests: the unit world with a shared stream of zeros (no spread, no
// jitter), a shooter's turret run tick by tick, and targets of each class placed in it.
#pragma once

#include <map>
#include <vector>

#include "battlefield/air/ufo.h"
#include "battlefield/buildings/building.h"
#include "battlefield/projectiles/bullet.h"
#include "battlefield/units/scanners.h"
#include "unit_fixture.h"

class TurretTest : public UnitTest {
 protected:
  void SetUp() override {
    UnitTest::SetUp();
    SetSharedRandom(std::vector<uint16_t>(1000, 0));
  }
  void TearDown() override {
    g_ScanUnits.RemoveAll();
    g_ScanBuildings.RemoveAll();
    UnitTest::TearDown();
  }
  // An air unit of the side at the ground point, flying 200 px up.
  static CUfo* Ufo(int side, int x, int y, int kind = kKindBomberAttack) {
    CUfo* ufo = new CUfo;
    ufo->m_Side = side;
    ufo->m_Kind = kind;
    ufo->m_X = x;
    ufo->m_Y = y;
    ufo->m_Altitude = 200;
    ufo->m_HitPoints = 100;
    RegisterAirUnit(ufo, g_GameTime, 0);
    return ufo;
  }
  // A building of the side in construction, its footprint written into the ground position
  // grid as the grid rebuild would.
  static CBuilding* Building(int kind, int tileX, int tileY, int side) {
    CBuilding* b = CreateBuilding(tileX, tileY, side, kind, false, 0);
    if (!b) return nullptr;
    for (int x = b->m_TileX; x < b->m_Right; ++x)
      for (int y = b->m_TileY; y < b->m_Bottom; ++y)
        g_GroundPosGrid.cells[MapCell(x, y)] = static_cast<int32_t>(b->m_Id);
    return b;
  }
  // Runs the unit's turret for `ticks` ticks; the bullets entered on each tick that made any.
  std::map<int, int> Run(CUnit* unit, int ticks, int firstTick = 1) const {
    std::map<int, int> shots;
    for (int t = firstTick; t < firstTick + ticks; ++t) {
      const int before = BulletCount();
      unit->m_Turret->Update(static_cast<int>(unit->m_X), static_cast<int>(unit->m_Y), 10, 10,
                             false);
      if (const int made = BulletCount() - before; made > 0) shots[t] = made;
    }
    return shots;
  }
  // The bullets in the tables, in table order.
  static std::vector<CBullet*> AllBullets() {
    std::vector<CBullet*> all;
    for (int s = 0; s < kMaxSides; ++s)
      for (int i = 0; i < g_BulletCount[s]; ++i)
        if (g_Bullets[s][i]) all.push_back(g_Bullets[s][i]);
    return all;
  }
};
