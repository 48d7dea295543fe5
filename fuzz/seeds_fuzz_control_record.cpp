// Writes the seed corpus of fuzz_control_record into the folder given: control records from the
// savegame record writer, with and without unit groups.
#include "mkdata/savegame_records.h"
#include "seed_files.h"

int main(int argc, char** argv) {
  const auto dir = fuzz::SeedFolder(argc, argv, "seeds_fuzz_control_record");
  if (!dir) return 2;
  mkdata::ControlRecord groups;
  groups.tabCycle = 3;
  groups.advancerCycle = 999;
  groups.bookmarks[0][0] = -50;
  groups.groups[0] = {0x400001, 0x400402};
  groups.groups[9] = {0x4F03FF};
  return fuzz::WriteSeeds(*dir, {{"fresh", mkdata::ControlRecordBytes({})},
                                 {"groups", mkdata::ControlRecordBytes(groups)}});
}
