// Writes the seed corpus of fuzz_bullet_record into the folder given: bullet records of the
// writer (a panzer shot, a shell in its arc, a repair ray, a Rogon chain and schemas 1 and 2),
// a crater and a cloud, each behind the byte that selects its reader.
#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "mkdata/shot_records.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: seeds_fuzz_bullet_record DIR\n");
    return 2;
  }
  const std::filesystem::path dir = argv[1];
  std::vector<std::pair<std::string, mkdata::Bytes>> seeds;
  auto bullet = [&](const char* name, const mkdata::BulletRecord& r) {
    mkdata::Bytes bytes{0};
    const mkdata::Bytes body = mkdata::BulletRecordBytes(r);
    bytes.insert(bytes.end(), body.begin(), body.end());
    seeds.emplace_back(name, bytes);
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
  mkdata::Bytes crater{1};
  const mkdata::Bytes craterBody = mkdata::CraterRecordBytes({});
  crater.insert(crater.end(), craterBody.begin(), craterBody.end());
  seeds.emplace_back("crater", crater);
  mkdata::Bytes cloud{2};
  const mkdata::Bytes cloudBody = mkdata::CloudRecordBytes({});
  cloud.insert(cloud.end(), cloudBody.begin(), cloudBody.end());
  seeds.emplace_back("cloud", cloud);
  std::string error;
  for (const auto& [name, bytes] : seeds) {
    if (!mkdata::WriteBinaryFile(dir / name, bytes, &error)) {
      std::fprintf(stderr, "%s\n", error.c_str());
      return 1;
    }
  }
  return 0;
}
