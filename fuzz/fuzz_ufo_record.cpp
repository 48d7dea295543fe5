// The air unit's savegame record on damaged input: the record is loaded into a fresh unit,
// stored again, flown for a second as a loaded game would fly it, drawn and its save-under
// rectangles taken.
#include <cstdint>
#include <vector>

#include "app/game_clock.h"
#include "app/numeric.h"
#include "battlefield/air/ufo.h"
#include "battlefield/effects/effect_lists.h"
#include "battlefield/map/play_map.h"
#include "battlefield/registry/registry.h"
#include "display/save_under.h"
#include "fuzz_scratch.h"
#include "platform/classlib/archive.h"
#include "platform/classlib/file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Scratch();
  static const bool ready = [] {
    BuildSpeedStepTable();
    g_MapWidth = g_MapHeight = kMapSize;
    return true;
  }();
  (void)ready;
  fuzz::WriteFile("ufo.rec", data, size);
  CUfo ufo;
  try {
    CFile file("ufo.rec", CFile::modeRead);
    CArchive ar(&file, CArchive::load);
    ufo.Serialize(ar);
  } catch (const CException&) {
    return 0;
  }
  {
    CFile out("out.rec", CFile::modeCreate | CFile::modeWrite);
    CArchive ar(&out, CArchive::store);
    ufo.Serialize(ar);
    ar.Close();
    out.Close();
  }
  g_PrevGameTime = CGameTime{0, 0};
  g_GameTime = CGameTime{1, 0};
  ufo.Update();
  std::vector<uint16_t> pixels(64 * 64);
  ufo.DrawShadow(64, pixels.data());
  ufo.Draw(64, pixels.data());
  ufo.SaveBackground();
  g_SavedRects.RemoveAll();
  ClearRegistry();
  for (CArray<AnimSprite*>* list : {&g_AnimSpritesA, &g_AnimSpritesB, &g_AnimSpritesC}) {
    for (AnimSprite* a : *list) delete a;
    list->RemoveAll();
  }
  return 0;
}
