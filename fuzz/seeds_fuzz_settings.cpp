// Writes the seed corpus of fuzz_settings into the folder given: options and progress files from
// the writer, each behind its selector byte.
#include <array>

#include "mkdata/settings_files.h"
#include "seed_files.h"

int main(int argc, char** argv) {
  const auto dir = fuzz::SeedFolder(argc, argv, "seeds_fuzz_settings");
  if (!dir) return 2;
  mkdata::OptionsFile odd;
  odd.width = 1024;
  odd.height = 768;
  odd.cloudLevel = 4;
  odd.musicOn = 0;
  std::array<uint8_t, 50> start{}, played{};
  start[1] = start[2] = start[9] = 2;
  for (int l = 1; l <= 22; ++l) played[l] = l < 12 ? 1 : 2;
  return fuzz::WriteSeeds(
      *dir, {
                {"options_default", fuzz::Selected(0, mkdata::OptionsFileBytes({}))},
                {"options_odd", fuzz::Selected(0, mkdata::OptionsFileBytes(odd))},
                {"progress_start", fuzz::Selected(1, mkdata::ProgressFileBytes(start))},
                {"progress_played", fuzz::Selected(1, mkdata::ProgressFileBytes(played, 9))},
            });
}
