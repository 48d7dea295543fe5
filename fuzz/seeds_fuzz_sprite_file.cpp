// Writes the seed corpus of fuzz_sprite_file into the folder given: colour, shadow, mask and
// ground shape files of the synthetic data, each behind the selector bytes that load it.
#include <cstdio>
#include <filesystem>
#include <string>

#include "mkdata/bytes.h"
#include "mkdata/data_folder.h"
#include "mkdata/level_map.h"
#include "mkdata/sprite_sets_writer.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: seeds_fuzz_sprite_file DIR\n");
    return 2;
  }
  const std::filesystem::path dir = argv[1];
  mkdata::DataFolder folder{dir, {}};
  std::string error;
  if (!mkdata::WriteSpriteSetsStage(folder, &error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  const mkdata::Bytes shapes = mkdata::GroundShapesBytes();
  struct Seed {
    const char* name;
    uint8_t selector;
    const mkdata::Bytes* file;
  };
  const Seed seeds[] = {
      {"loose_colour", 0, folder.sprites.Find("extras\\click.ps6")},
      {"loose_colour_555", 8, folder.sprites.Find("extras\\walker_blast.ps6")},
      {"package_colour", 1 | 16, folder.sprites.Find("extras\\sizer.ps6")},
      {"package_colour_555", 0 | 8 | 16, folder.sprites.Find("extras\\pause.ps6")},
      {"mask", 2, folder.sprites.Find("builds\\mask\\_base.msk")},
      {"shadow", 3 | 16, folder.sprites.Find("builds\\shadow\\_mine.sha")},
      {"ground_shapes", 4, &shapes},
  };
  for (const Seed& s : seeds) {
    if (!s.file) {
      std::fprintf(stderr, "seeds_fuzz_sprite_file: no file for %s\n", s.name);
      return 1;
    }
    mkdata::ByteWriter w;
    w.U8(s.selector).Append(*s.file);
    if (!mkdata::WriteBinaryFile(dir / s.name, w.Take(), &error)) {
      std::fprintf(stderr, "%s\n", error.c_str());
      return 1;
    }
  }
  return 0;
}
