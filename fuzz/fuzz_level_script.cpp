// The level script reader on damaged scripts. Input: one selector byte (bit 0: the lobby's
// header read alone, else the create pass; bit 1: the lobby's settings replace the header),
// then the script's bytes. The objects are created on a whole 128 x 128 map and then removed.
#include <cstdint>

#include "battlefield/map/level_script.h"
#include "battlefield/map/play_map.h"
#include "battlefield/registry/registry.h"
#include "fuzz_scratch.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Scratch();
  if (size < 1) return 0;
  fuzz::WriteFile("data/f.net", data + 1, size - 1);
  g_Map.m_Width = g_MapWidth = kMapSize;
  g_Map.m_Height = g_MapHeight = kMapSize;
  CEditorScript script;
  if (data[0] & 1) {
    LevelHeader header{};
    int level = 0;
    script.LoadHeaderFile("data\\f.net", &header, &level);
  } else {
    script.LoadFile("data\\f.net", true, (data[0] & 2) != 0);
  }
  ClearRegistry();
  g_Map.DeleteObjects();
  return 0;
}
