// The ground unit's savegame record on damaged input: the record is loaded into a fresh unit,
// which then runs one update, is drawn and hit-tested, and leaves the world.
#include <cstdint>
#include <vector>

#include "app/game_clock.h"
#include "battlefield/effects/effect_lists.h"
#include "battlefield/map/play_map.h"
#include "battlefield/registry/registry.h"
#include "battlefield/units/unit.h"
#include "fuzz_scratch.h"
#include "platform/classlib/archive.h"
#include "platform/classlib/file.h"

namespace {

template <class T>
void ClearList(CArray<T*>& list) {
  for (T* entry : list) delete entry;
  list.RemoveAll();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Scratch();
  static const bool ready = [] {
    InitHoverOffsets();
    g_MapWidth = g_MapHeight = kMapSize;
    return true;
  }();
  (void)ready;
  fuzz::WriteFile("unit.rec", data, size);
  CUnit unit;
  try {
    CFile file("unit.rec", CFile::modeRead);
    CArchive ar(&file, CArchive::load);
    unit.Serialize(ar);
  } catch (const CException&) {
    return 0;
  }
  g_StepsThisFrame = 1;
  g_StepTicks[0] = 0;
  unit.Update();
  std::vector<uint16_t> pixels(64 * 64);
  unit.DrawHealthBar(64, pixels.data());
  unit.HitTest(unit.m_X, unit.m_Y);
  unit.IsInRect(0, 0, 4096, 4096, 0, false);
  unit.Remove();
  ClearRegistry();
  ClearList(g_AnimSpritesA);
  ClearList(g_AnimSpritesB);
  ClearList(g_AnimSpritesC);
  ClearList(g_SmokeList);
  return 0;
}
