// Writes the seed corpus of fuzz_unit_record into the folder given: unit records from the
// writer, of a tank at rest, a wreck, a selected Advancer, a unit with part records and one
// with a whole turret record.
#include <vector>

#include "mkdata/turret_record.h"
#include "mkdata/unit_record.h"
#include "seed_files.h"

int main(int argc, char** argv) {
  const auto folder = fuzz::SeedFolder(argc, argv, "seeds_fuzz_unit_record");
  if (!folder) return 2;
  mkdata::UnitRecord tank;
  mkdata::UnitRecord wreck;
  wreck.dying = 1;
  wreck.dyingCountdown = 40;
  wreck.wreckWeight = 3;
  wreck.type = 8;
  mkdata::UnitRecord advancer;
  advancer.type = 40;
  advancer.id = 0x600001;
  advancer.flying = 1;
  advancer.maxHitPoints = advancer.hitPoints = 800;
  advancer.deathThreshold = 20;
  advancer.hoverPhase = 41;
  advancer.selected[0] = 1;
  mkdata::UnitRecord parts;
  parts.turret = mkdata::Bytes{1, 0, 0x3D, 0x39};
  parts.chassis = mkdata::Bytes{2, 0, 0x62, 0x34};
  mkdata::UnitRecord armed;
  armed.turret = mkdata::TurretRecordBytes({});
  const std::pair<const char*, mkdata::UnitRecord*> seeds[] = {{"tank", &tank},
                                                               {"wreck", &wreck},
                                                               {"advancer", &advancer},
                                                               {"parts", &parts},
                                                               {"armed", &armed}};
  std::vector<fuzz::Seed> files;
  for (const auto& [name, record] : seeds)
    files.emplace_back(name, mkdata::UnitRecordBytes(*record));
  return fuzz::WriteSeeds(*folder, files);
}
