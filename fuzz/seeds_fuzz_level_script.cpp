// Writes the seed corpus of fuzz_level_script into the folder given: the scripts of the
// synthetic levels, each behind the selector of the create pass, and one header read.
#include <string>
#include <vector>

#include "mkdata/bytes.h"
#include "mkdata/level_script.h"
#include "mkdata/synthetic_levels.h"
#include "seed_files.h"

int main(int argc, char** argv) {
  const auto folder = fuzz::SeedFolder(argc, argv, "seeds_fuzz_level_script");
  if (!folder) return 2;
  std::vector<fuzz::Seed> seeds;
  for (const mkdata::SyntheticLevel& level : mkdata::SyntheticLevels()) {
    const mkdata::Bytes script = mkdata::LevelScriptBytes(level.script);
    const uint8_t selector = level.netName.empty() ? 0 : 2;
    seeds.emplace_back("level_" + std::to_string(level.number), fuzz::Selected(selector, script));
    if (level.number == 23) seeds.emplace_back("header_23", fuzz::Selected(1, script));
  }
  return fuzz::WriteSeeds(*folder, seeds);
}
