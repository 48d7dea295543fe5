// The turret's savegame record (with its weapon's) on damaged input: the record is loaded
// into the turret of a unit standing among targets, which then runs its cycle for a while,
// fires, is drawn with every frame present and gives its boxes.
#include <cstdint>
#include <vector>

#include "app/game_clock.h"
#include "app/globals.h"
#include "battlefield/map/map_grids.h"
#include "battlefield/map/play_map.h"
#include "battlefield/registry/registry.h"
#include "battlefield/units/unit.h"
#include "display/blitters.h"
#include "display/save_under.h"
#include "display/sprite_sets.h"
#include "fuzz_scratch.h"
#include "platform/classlib/archive.h"
#include "platform/classlib/file.h"

namespace {

constexpr int kScreen = 64;

// A 1 x 1 opaque frame: header, one row offset (10 words), the row.
alignas(4) uint8_t g_Frame[] = {1, 0, 1,  0, 0, 0, 0, 0, 0, 0, 0, 0, 0,    0,
                                0, 0, 10, 0, 0, 0, 1, 0, 1, 0, 1, 0, 0xFF, 0xFF};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Scratch();
  static const bool ready = [] {
    InitHoverOffsets();
    BuildCircleTables();
    g_MapWidth = g_MapHeight = kMapSize;
    g_Map.m_Width = g_Map.m_Height = kMapSize;
    g_ScreenWidth = g_ViewWidth = g_ScreenHeight = kScreen;
    AllocateMasks(kScreen, kScreen);
    auto* frame = reinterpret_cast<SpriteFrame*>(g_Frame);
    for (SpriteFrame*& f : g_TurretSpritesBlue) f = frame;
    for (SpriteFrame*& f : g_TurretSpritesGreen) f = frame;
    for (SpriteFrame*& f : g_MuzzleFlashSprites) f = frame;
    return true;
  }();
  (void)ready;
  fuzz::WriteFile("turret.rec", data, size);
  CUnit* unit = CreateUnit(10, 10, 0, kKindTopSentryG10, 0);
  CreateUnit(12, 10, 1, kKindLightPanzer, 0);
  CreateUnit(11, 11, 1, kKindAdvancer, 0);
  if (!unit) return 0;
  unit->m_Turret.reset(new CUnitTurret);
  unit->m_Turret->m_Unit = unit;
  try {
    CFile file("turret.rec", CFile::modeRead);
    CArchive ar(&file, CArchive::load);
    unit->m_Turret->Serialize(ar);
  } catch (const CException&) {
    ClearRegistry();
    return 0;
  }
  std::vector<uint16_t> pixels(kScreen * kScreen);
  CUnitTurret& turret = *unit->m_Turret;
  for (int tick = 0; tick < 120; ++tick) {
    turret.Update(static_cast<int>(unit->m_X), static_cast<int>(unit->m_Y), 10, 10, false);
    turret.Draw(32, 32, tick % 2 == 0, kScreen, pixels.data());
    turret.DrawMuzzleFlash(32, 32, kScreen, pixels.data());
    turret.SaveFlashBackground(32, 32);
    RECT rect;
    turret.GetRect(rect);
  }
  g_SavedRects.RemoveAll();
  ClearRegistry();
  for (MapGrid* grid : {&g_GroundPosGrid, &g_AirPosGrid}) *grid = MapGrid{};
  return 0;
}
