// The map block and ground index readers on damaged files. Input: one selector byte (even: a
// ".map" file, odd: a ".tmi" file), then the file's bytes.
#include <cstdint>

#include "battlefield/map/play_map.h"
#include "fuzz_scratch.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Scratch();
  if (size < 1) return 0;
  const bool tileIndex = data[0] & 1;
  const char* path = tileIndex ? "data/f.tmi" : "data/f.map";
  fuzz::WriteFile(path, data + 1, size - 1);
  if (tileIndex) {
    g_Map.LoadTileIndex("data\\f.tmi");
  } else if (g_Map.Load("data\\f.map")) {
    // what a loaded map is used for: every object and the whole ground
    // (unsigned: the sum of what was read may wrap)
    volatile uint32_t sink = 0;
    for (const CPlayMapObject* o : g_Map.m_Objects)
      sink = sink + static_cast<uint32_t>(o->m_Frame + o->m_GraphicsKind);
    for (int x = 0; x < g_Map.m_Width; ++x)
      for (int y = 0; y < g_Map.m_Height; ++y)
        sink = sink + static_cast<uint32_t>(g_Map.m_LayerA[MapCell(x, y)]);
  }
  g_Map.DeleteObjects();
  return 0;
}
