// Writes the seed corpus of fuzz_chassis_record into the folder given: chassis records from the
// writer, of a tank at rest, a tank on its way with paths and commands, an Advancer with its
// tool and an old record of schema 1.
#include <vector>

#include "mkdata/chassis_record.h"
#include "seed_files.h"

int main(int argc, char** argv) {
  const auto folder = fuzz::SeedFolder(argc, argv, "seeds_fuzz_chassis_record");
  if (!folder) return 2;
  mkdata::ChassisRecord rest;
  mkdata::ChassisRecord moving;
  moving.claimedX = moving.reservedNextX = 2;
  moving.destX = 10 * 32 + 16;
  moving.current = moving.queue[0] = mkdata::CommandRecord{1, 10 * 32 + 16, 48, 0, 0, 1};
  moving.queue.push_back(mkdata::CommandRecord{1, 200, 200, 0, 0, 1});
  moving.longPath = {{1, 1}, {2, 1}, {3, 1}, {4, 2}, {5, 2}, {6, 2}, {7, 1}, {8, 1}};
  for (int x = 48; x <= 80; ++x) moving.finePath.push_back({x, 48});
  moving.moveSeconds = 0;
  moving.moveTick = 10;
  mkdata::ChassisRecord advancer;
  advancer.type = 40;
  advancer.id = 0x600001;
  advancer.chassisKind = 3;
  advancer.speed = 30;
  advancer.animFrames = 0;
  advancer.animDelay = advancer.animCountdown = 1000;
  advancer.turnDelay = advancer.turnCountdown = 0;
  advancer.action = 2;
  advancer.actionX = advancer.actionY = 48;
  mkdata::ByteWriter tool;
  tool.U16(1).U16(0xB377);
  for (int32_t v : {40, 0, 0, 6, 1, 10, 10, 0, 1, 19, 1, 0, 0, 0, 0}) tool.I32(v);
  tool.U8(1);
  advancer.tool = tool.Take();
  mkdata::ChassisRecord old = moving;
  old.schema = 1;
  const std::pair<const char*, mkdata::ChassisRecord*> seeds[] = {
      {"rest", &rest}, {"moving", &moving}, {"advancer", &advancer}, {"schema1", &old}};
  std::vector<fuzz::Seed> files;
  for (const auto& [name, record] : seeds)
    files.emplace_back(name, mkdata::ChassisRecordBytes(*record));
  return fuzz::WriteSeeds(*folder, files);
}
