// Writes the seed corpus of fuzz_turret_record into the folder given: turret records from the
// writer, of a new Light Panzer's turret, a walker turret in mid-cycle and a sentry's gun top
// firing six bursts.
#include <vector>

#include "mkdata/turret_record.h"
#include "seed_files.h"

int main(int argc, char** argv) {
  const auto folder = fuzz::SeedFolder(argc, argv, "seeds_fuzz_turret_record");
  if (!folder) return 2;
  mkdata::TurretRecord panzer;
  mkdata::TurretRecord walker;
  walker.headings = 16, walker.turretSet = 23, walker.flashSet = 8, walker.mountDy = -16;
  walker.heading = walker.desiredHeading = 4, walker.barrelCount = 4, walker.barrelIndex = 2;
  walker.firing = 1, walker.barrelDelay = 2, walker.target = 0x480001;
  walker.barrels[1] = {0, 0, 0, 1};
  walker.barrels[2] = {1, 0, -1, 1};
  walker.barrels[3] = {2, 1, -1, 1};
  walker.weapon = {44, 0, 2, 11, 24, 2, 2, 1, 1, 7, 7, 0, -16, 4, 23, 1};
  mkdata::TurretRecord sentry;
  sentry.turretSet = 19, sentry.flashSet = -1, sentry.mountDy = -31, sentry.barrelCount = 4;
  sentry.barrelDelay = 1;
  for (int i = 1; i < 4; ++i) sentry.barrels[i] = {0, -1, i - 1, 1};
  sentry.weapon = {113, 0, 2, 10, 20, 70, 70, 14, 6, 2, 6, 0, -31, 0, 19, 1};
  const std::pair<const char*, mkdata::TurretRecord*> seeds[] = {
      {"panzer", &panzer}, {"walker", &walker}, {"sentry", &sentry}};
  std::vector<fuzz::Seed> files;
  for (const auto& [name, record] : seeds)
    files.emplace_back(name, mkdata::TurretRecordBytes(*record));
  return fuzz::WriteSeeds(*folder, files);
}
