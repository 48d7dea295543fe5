// Writes the seed corpus of fuzz_bullet_record into the folder given: bullet records of the
// writer (a panzer shot, a shell in its arc, a repair ray, a Rogon chain and schemas 1 and 2),
// a crater and a cloud, each behind the byte that selects its reader.
#include <vector>

#include "mkdata/shot_records.h"
#include "seed_files.h"

int main(int argc, char** argv) {
  const auto dir = fuzz::SeedFolder(argc, argv, "seeds_fuzz_bullet_record");
  if (!dir) return 2;
  std::vector<fuzz::Seed> seeds;
  auto bullet = [&](const char* name, const mkdata::BulletRecord& r) {
    seeds.emplace_back(name, fuzz::Selected(0, mkdata::BulletRecordBytes(r)));
  };
  mkdata::BulletRecord shot;
  bullet("shot", shot);
  mkdata::BulletRecord shell = shot;
  shell.kind = 4;
  shell.speed = 120;
  for (int j = 0; j < 100; ++j) shell.heights[static_cast<size_t>(j)] = (j - j * j / 100) * 20 / 13;
  bullet("shell", shell);
  mkdata::BulletRecord ray = shot;
  ray.kind = 19;
  ray.speed = 60;
  ray.variant = 5;
  ray.target = 0x800000;
  bullet("ray", ray);
  mkdata::BulletRecord chain = shot;
  chain.kind = 35;
  chain.speed = 100;
  chain.path.clear();
  chain.pathIndex = 0;
  chain.chainBudget = 20;
  bullet("chain", chain);
  mkdata::BulletRecord old = shot;
  old.schema = 1;
  bullet("schema1", old);
  old.schema = 2;
  bullet("schema2", old);
  seeds.emplace_back("crater", fuzz::Selected(1, mkdata::CraterRecordBytes({})));
  seeds.emplace_back("cloud", fuzz::Selected(2, mkdata::CloudRecordBytes({})));
  return fuzz::WriteSeeds(*dir, seeds);
}
