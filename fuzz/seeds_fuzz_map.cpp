// Writes the seed corpus of fuzz_map into the folder given: maps and ground indices from the
// writer, each behind its selector byte.
#include "mkdata/level_map.h"
#include "seed_files.h"

int main(int argc, char** argv) {
  const auto dir = fuzz::SeedFolder(argc, argv, "seeds_fuzz_map");
  if (!dir) return 2;
  mkdata::MapFile small = mkdata::PlainMap(3, 2);
  small.objects.push_back({0, 40, 50, 3, 2, 0x800001, 0, 1});
  small.objects.push_back({1, 1, 2, 3, 0, 0, 0, 0});
  mkdata::MapFile bare = mkdata::PlainMap(2, 2);
  bare.scrollBlock = false;
  return fuzz::WriteSeeds(
      *dir, {
                {"map_small", fuzz::Selected(0, mkdata::MapFileBytes(small))},
                {"map_bare", fuzz::Selected(0, mkdata::MapFileBytes(bare))},
                {"tmi_small", fuzz::Selected(1, mkdata::TileIndexBytes(3, 2, {0, 1, 2, 3, 4, 5}))},
                {"tmi_empty", fuzz::Selected(1, mkdata::TileIndexBytes(4, 0, {}))},
            });
}
