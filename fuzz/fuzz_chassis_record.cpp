// The chassis' savegame record on damaged input: the record is loaded into a fresh chassis of a
// unit standing on its claimed tile, which then moves a few ticks in single play and in network
// play and is drawn.
#include <cstdint>
#include <memory>
#include <vector>

#include "app/globals.h"
#include "app/numeric.h"
#include "battlefield/effects/effect_lists.h"
#include "battlefield/effects/unit_foot.h"
#include "battlefield/map/map_grids.h"
#include "battlefield/map/play_map.h"
#include "battlefield/registry/registry.h"
#include "battlefield/units/unit.h"
#include "fuzz_scratch.h"
#include "platform/classlib/archive.h"
#include "platform/classlib/file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Scratch();
  static const bool ready = [] {
    BuildCircleTables();
    BuildSpeedStepTable();
    g_MapWidth = g_MapHeight = kMapSize;
    g_TerrainSet = 2;
    return true;
  }();
  (void)ready;
  fuzz::WriteFile("chassis.rec", data, size);
  CUnit unit;
  auto chassis = std::make_unique<CUnitChassis>();
  try {
    CFile file("chassis.rec", CFile::modeRead);
    CArchive ar(&file, CArchive::load);
    chassis->Serialize(ar);
  } catch (const CException&) {
    return 0;
  }
  chassis->m_Owner = &unit;
  unit.m_Type = chassis->m_Type;
  unit.m_Id = chassis->m_Id;
  unit.m_Flying = chassis->m_Type == kKindAdvancer;
  unit.m_X = static_cast<uint32_t>(chassis->m_ClaimedX * 32 + 16);
  unit.m_Y = static_cast<uint32_t>(chassis->m_ClaimedY * 32 + 16);
  unit.m_Chassis = std::move(chassis);
  g_Map.BuildAllGrids();
  CUnitChassis& c = *unit.m_Chassis;
  for (int net = 0; net < 2; ++net) {
    g_NetGame = net;
    for (int t = 0; t < 4; ++t) c.Update(unit.m_X, unit.m_Y, CGameTime{net, t * 17});
  }
  g_NetGame = 0;
  std::vector<uint16_t> pixels(64 * 64);
  c.DrawBody(static_cast<int>(unit.m_X), static_cast<int>(unit.m_Y), true, 64, pixels.data());
  c.DrawShadow(static_cast<int>(unit.m_X), static_cast<int>(unit.m_Y), 64, pixels.data());
  RECT rect;
  c.GetSpriteRect(rect);
  for (CUnitFoot* f : g_TrackMarks) delete f;
  g_TrackMarks.RemoveAll();
  ClearRegistry();
  return 0;
}
