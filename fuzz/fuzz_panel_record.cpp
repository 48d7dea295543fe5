// The side panel's savegame record on damaged input: the record is read as the savegame body
// reads it, then the rebuilt strike column is drawn with its stock counts.
#include <cstdint>
#include <vector>

#include "display/display.h"
#include "fuzz_scratch.h"
#include "ingame/panel.h"
#include "platform/classlib/archive.h"
#include "platform/classlib/exceptions.h"
#include "platform/classlib/file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Scratch();
  g_ScreenWidth = g_ViewWidth = 640;
  g_ScreenHeight = 480;
  fuzz::WriteFile("data/panel.bin", data, size);
  CPanel2& panel = g_Panels[0];
  panel.Reset(0);
  try {
    CFile file("data\\panel.bin", CFile::modeRead);
    CArchive ar(&file, CArchive::load);
    panel.Serialize(ar);
  } catch (const CException&) {
    // a damaged record is refused as a whole
  }
  static std::vector<uint16_t> pixels(640 * 480);
  for (int i = 0; i < panel.m_StrikeButtonCount; ++i) {
    const CPanel2Button& b = panel.m_StrikeButtons[i];
    panel.DrawNumber(b.m_X, b.m_Y, b.m_Number, 640, pixels.data());
  }
  volatile int sink = panel.m_AiTactic + panel.m_StrikeCooldown;
  for (int kind = 30; kind <= 34; ++kind) sink = sink + panel.GetStrikeCount(kind);
  return 0;
}
