// The savegame record of a building (with its five slot records) on damaged input, then what a
// loaded game does with the building: store it again and run a frame of it.
#include <cstdint>

#include "app/game_clock.h"
#include "app/globals.h"
#include "battlefield/buildings/building.h"
#include "battlefield/effects/effect_lists.h"
#include "battlefield/map/play_map.h"
#include "battlefield/registry/registry.h"
#include "fuzz_scratch.h"
#include "platform/classlib/archive.h"
#include "platform/classlib/file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Scratch();
  g_MapWidth = g_MapHeight = kMapSize;
  fuzz::WriteFile("data/b.rec", data, size);
  CBuilding* building = new CBuilding;
  bool loaded = false;
  try {
    CFile file("data\\b.rec", CFile::modeRead);
    CArchive ar(&file, CArchive::load);
    building->Serialize(ar);
    loaded = true;
  } catch (const CException&) {
  }
  if (loaded) {
    CFile out("data\\c.rec", CFile::modeCreate | CFile::modeWrite);
    CArchive ar(&out, CArchive::store);
    building->Serialize(ar);
    ar.Close();
    out.Close();
    // Into its table, as a loaded game puts it, for one frame of two ticks.
    const int side = building->m_Side, slot = ObjectIdSlot(building->m_Id);
    if (slot >= 0 && slot < kMaxBuildings && !g_Buildings[side][slot]) {
      g_Buildings[side][slot] = building;
      g_BuildingCount[side] = slot + 1;
      building->MarkOccupied();
      g_StepsThisFrame = 2;
      g_StepTicks[0] = 0;
      g_StepTicks[1] = 1;
      volatile int sink = building->CentreTileX() + building->DoorTileY();
      (void)sink;
      if (building->Update()) building->UpdateLensFlare();
      RemoveBuilding(side, slot);
      building = nullptr;
    }
  }
  delete building;
  ClearRegistry();
  for (int i = 0; i < g_AnimSpritesB.GetSize(); ++i) delete g_AnimSpritesB[i];
  g_AnimSpritesB.RemoveAll();
  g_Map.DeleteObjects();
  return 0;
}
