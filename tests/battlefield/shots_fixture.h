// A world for bullets and effects: the building world with the ring tables, the blast ring,
// empty effect lists and a crater grid cleared after each test.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

#include "app/random.h"
#include "battlefield/effects/effect_lists.h"
#include "battlefield/projectiles/bullet.h"
#include "battlefield/units/unit.h"
#include "building_fixture.h"

class ShotsTest : public BuildingWorldTest {
 protected:
  void SetUp() override {
    BuildingWorldTest::SetUp();
    BuildSquaresTable();
    InitBlastRingOffsets();
    ClearEffects();
  }
  void TearDown() override {
    ClearEffects();
    BuildingWorldTest::TearDown();
  }

  template <class T>
  static void Empty(CArray<T*>& list) {
    for (T* entry : list) delete entry;
    list.RemoveAll();
  }
  static void ClearEffects() {
    Empty(g_AnimSpritesA);
    Empty(g_AnimSpritesB);
    Empty(g_AnimSpritesC);
    Empty(g_AnimSpritesD);
    Empty(g_TrackMarks);
    Empty(g_Clouds);
    Empty(g_Craters);
    Empty(g_SmokeList);
    std::fill(std::begin(g_CraterGrid), std::end(g_CraterGrid), uint8_t{0});
  }

  // A bullet initialised and registered at the current game time; its slot's bullet.
  static CBullet* Fire(int kind, int damage, int x0, int y0, int x1, int y1, int side = 0,
                       ObjectId target = 0) {
    auto* b = new CBullet;
    b->Init(kind, damage, x0, y0, x1, y1, side);
    b->m_Target = target;
    const int slot = RegisterBullet(b, g_GameTime, 0);
    return g_Bullets[side][slot] == b ? b : nullptr;
  }
  // Frames of `ticks` ticks until the bullet arrives; the number of ticks it flew, or -1 when
  // it is still in flight after `limit` ticks. It stays registered.
  static int FlyTicks(CBullet* b, int limit, int ticks = 1) {
    for (int flown = 0; flown < limit;) {
      AdvanceClock(ticks);
      flown += ticks;
      if (!b->Update()) return flown;
    }
    return -1;
  }
  // Removes the bullet from its table, which runs its impact.
  static void Land(CBullet* b) { RemoveBullet(b->m_Side, ObjectIdSlot(b->m_Id)); }
};
