// Writes the seed corpus of fuzz_sprite_file into the folder given: colour, shadow, mask and
// ground shape files of the synthetic data, each behind the selector bytes that load it.
#include <cstdlib>
#include <string>

#include "mkdata/data_folder.h"
#include "mkdata/level_map.h"
#include "mkdata/sprite_sets_writer.h"
#include "seed_files.h"

int main(int argc, char** argv) {
  const auto dir = fuzz::SeedFolder(argc, argv, "seeds_fuzz_sprite_file");
  if (!dir) return 2;
  mkdata::DataFolder folder{*dir, {}};
  std::string error;
  if (!mkdata::WriteSpriteSetsStage(folder, &error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  auto entry = [&](const char* name) {
    const mkdata::Bytes* bytes = folder.sprites.Find(name);
    if (!bytes) {
      std::fprintf(stderr, "seeds_fuzz_sprite_file: no entry %s\n", name);
      std::exit(1);
    }
    return *bytes;
  };
  return fuzz::WriteSeeds(
      *dir, {
                {"loose_colour", fuzz::Selected(0, entry("extras\\click.ps6"))},
                {"loose_colour_555", fuzz::Selected(8, entry("extras\\walker_blast.ps6"))},
                {"package_colour", fuzz::Selected(1 | 16, entry("extras\\sizer.ps6"))},
                {"package_colour_555", fuzz::Selected(8 | 16, entry("extras\\pause.ps6"))},
                {"mask", fuzz::Selected(2, entry("builds\\mask\\_base.msk"))},
                {"shadow", fuzz::Selected(3 | 16, entry("builds\\shadow\\_mine.sha"))},
                {"ground_shapes", fuzz::Selected(4, mkdata::GroundShapesBytes())},
            });
}
