// Writes the seed corpus of fuzz_map into the folder given: maps and ground indices from the
// writer, each behind its selector byte.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "mkdata/bytes.h"
#include "mkdata/level_map.h"

namespace {

mkdata::Bytes Selected(uint8_t selector, const mkdata::Bytes& file) {
  mkdata::ByteWriter w;
  w.U8(selector).Append(file);
  return w.Take();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: seeds_fuzz_map DIR\n");
    return 2;
  }
  const std::filesystem::path dir = argv[1];
  mkdata::MapFile small = mkdata::PlainMap(3, 2);
  small.objects.push_back({0, 40, 50, 3, 2, 0x800001, 0, 1});
  small.objects.push_back({1, 1, 2, 3, 0, 0, 0, 0});
  mkdata::MapFile bare = mkdata::PlainMap(2, 2);
  bare.scrollBlock = false;
  const std::pair<const char*, mkdata::Bytes> seeds[] = {
      {"map_small", Selected(0, mkdata::MapFileBytes(small))},
      {"map_bare", Selected(0, mkdata::MapFileBytes(bare))},
      {"tmi_small", Selected(1, mkdata::TileIndexBytes(3, 2, {0, 1, 2, 3, 4, 5}))},
      {"tmi_empty", Selected(1, mkdata::TileIndexBytes(4, 0, {}))},
  };
  std::string error;
  for (const auto& [name, bytes] : seeds) {
    if (!mkdata::WriteBinaryFile(dir / name, bytes, &error)) {
      std::fprintf(stderr, "%s\n", error.c_str());
      return 1;
    }
  }
  return 0;
}
