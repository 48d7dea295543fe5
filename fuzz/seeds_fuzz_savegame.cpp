// Writes the seed corpus of fuzz_savegame into the folder given: the writer's small world as a
// body, the same body with empty tables, and index files of both versions and pixel formats,
// one with a 255-character name.
#include "mkdata/savegame_records.h"
#include "seed_files.h"

int main(int argc, char** argv) {
  const auto dir = fuzz::SeedFolder(argc, argv, "seeds_fuzz_savegame");
  if (!dir) return 2;
  const mkdata::SavegameBodyRecord small = mkdata::SmallSavegameBody();
  mkdata::SavegameBodyRecord empty = small;
  for (auto* tables : {&empty.units, &empty.buildings, &empty.bullets, &empty.airUnits})
    for (mkdata::SavegameTable& table : *tables) table = {};
  empty.craters.clear();
  empty.clouds.clear();
  mkdata::SavegameInfoRecord info;
  for (size_t i = 0; i < info.thumbnail.size(); ++i)
    info.thumbnail[i] = static_cast<uint16_t>(i * 37);
  mkdata::SavegameInfoRecord columns = info;
  columns.version = 1;
  columns.pixelFormat = 1;
  columns.name = std::string(255, 'n');
  return fuzz::WriteSeeds(*dir, {
                                    {"body_small", fuzz::Selected(1, SavegameBodyBytes(small))},
                                    {"body_empty", fuzz::Selected(1, SavegameBodyBytes(empty))},
                                    {"info_v2", fuzz::Selected(0, SavegameInfoBytes(info))},
                                    {"info_v1", fuzz::Selected(0, SavegameInfoBytes(columns))},
                                });
}
