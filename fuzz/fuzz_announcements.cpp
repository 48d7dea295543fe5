// The announcement list's savegame block on damaged bytes, then what a loaded list is used for:
// its rows ticked for a while and registered for drawing.
#include <cstdint>

#include "app/game_clock.h"
#include "app/numeric.h"
#include "display/display.h"
#include "fuzz_scratch.h"
#include "ingame/announcements.h"
#include "platform/classlib/archive.h"
#include "platform/classlib/exceptions.h"
#include "platform/classlib/file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Scratch();
  static const bool ready = [] {
    BuildSpeedStepTable();
    g_ScreenWidth = g_ViewWidth = 640;
    g_ScreenHeight = 480;
    return true;
  }();
  (void)ready;
  fuzz::WriteFile("block.bin", data, size);
  CActionSituation list;
  try {
    CFile file("block.bin", CFile::modeRead);
    CArchive ar(&file, CArchive::load);
    list.Serialize(ar);
  } catch (const CException&) {
    return 0;
  }
  g_StepsThisFrame = 60;
  for (int i = 0; i < 60; ++i) g_StepTicks[i] = i;
  for (int frame = 0; frame < 10 && !list.m_Rows.IsEmpty(); ++frame) {
    list.MarkDirty();
    list.Update();
    list.Announce(kEventBuildingLost, -1, -1, 1);
  }
  return 0;
}
