// The savegame records of a bullet, a crater and a cloud on damaged input (the first byte picks
// which), then what a loaded game does with them: store them again, fly the bullet for a few
// frames and land it, draw nothing but run every update.
#include <cstdint>

#include "app/game_clock.h"
#include "app/globals.h"
#include "app/numeric.h"
#include "battlefield/effects/effect_lists.h"
#include "battlefield/map/map_grids.h"
#include "battlefield/map/play_map.h"
#include "battlefield/projectiles/bullet.h"
#include "battlefield/registry/registry.h"
#include "fuzz_scratch.h"
#include "platform/classlib/archive.h"
#include "platform/classlib/file.h"

namespace {

template <class T>
void Empty(CArray<T*>& list) {
  for (T* entry : list) delete entry;
  list.RemoveAll();
}

template <class T>
bool LoadAndStore(T& object) {
  try {
    CFile file("data\\b.rec", CFile::modeRead);
    CArchive ar(&file, CArchive::load);
    object.Serialize(ar);
  } catch (const CException&) {
    return false;
  }
  CFile out("data\\c.rec", CFile::modeCreate | CFile::modeWrite);
  CArchive ar(&out, CArchive::store);
  object.Serialize(ar);
  ar.Close();
  out.Close();
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool tables = [] {
    BuildSpeedStepTable();
    BuildSquaresTable();
    BuildCircleTables();
    InitBlastRingOffsets();
    return true;
  }();
  (void)tables;
  if (size < 1) return 0;
  fuzz::Scratch();
  g_MapWidth = g_MapHeight = g_Map.m_Width = g_Map.m_Height = kMapSize;
  fuzz::WriteFile("data/b.rec", data + 1, size - 1);
  g_StepsThisFrame = 7;
  for (int k = 0; k < 7; ++k) g_StepTicks[k] = k;
  g_PrevGameTime = CGameTime{100, 0};
  g_GameTime = CGameTime{100, 7};
  if (data[0] % 3 == 0) {
    auto* bullet = new CBullet;
    if (LoadAndStore(*bullet)) {
      for (int frame = 0; frame < 20 && bullet->Update(); ++frame) {
      }
      bullet->Impact();
    }
    delete bullet;
  } else if (data[0] % 3 == 1) {
    Crater crater;
    if (LoadAndStore(crater)) g_CraterGrid[0] = 0;
  } else {
    CCloud cloud;
    if (LoadAndStore(cloud)) cloud.Move();
  }
  ClearRegistry();
  Empty(g_AnimSpritesB);
  Empty(g_AnimSpritesC);
  Empty(g_Craters);
  std::fill(std::begin(g_CraterGrid), std::end(g_CraterGrid), uint8_t{0});
  return 0;
}
