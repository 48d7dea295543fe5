// The player control's savegame record on damaged input: the record is read as the savegame
// body reads it, then the loaded cycle indexes and bookmarks are used by H, Tab and the keypad.
#include <cstdint>
#include <cstring>

#include "display/display.h"
#include "fuzz_scratch.h"
#include "ingame/control.h"
#include "platform/classlib/archive.h"
#include "platform/classlib/exceptions.h"
#include "platform/classlib/file.h"
#include "platform/input/dik.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Scratch();
  g_ScreenWidth = g_ViewWidth = 640;
  g_ScreenHeight = 480;
  fuzz::WriteFile("data/control.bin", data, size);
  CControl& control = g_Controls[0];
  control.Reset();
  try {
    CFile file("data\\control.bin", CFile::modeRead);
    CArchive ar(&file, CArchive::load);
    control.Serialize(ar);
  } catch (const CException&) {
    // a damaged record is refused as a whole
  }
  std::memset(control.m_Keys, 0, sizeof control.m_Keys);
  for (uint8_t key :
       {platform::DIK_H, platform::DIK_TAB, platform::DIK_NUMPAD1, platform::DIK_NUMPAD9})
    control.m_Keys[key] = kKeyPressed;
  control.HandleKeys();
  volatile int sink = control.m_TabCycle + control.m_AdvancerCycle;
  for (const CDWordArray& group : control.m_UnitGroups) sink = sink + group.GetSize();
  return 0;
}
