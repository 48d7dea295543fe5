// Writes the seed corpus of fuzz_ufo_record into the folder given: air unit records from the
// writer, of a Bomber entering, a CarryAll over its target, a Tripler firing, a crashing
// Fighter and a Meteor Storm.
#include "mkdata/ufo_record.h"
#include "seed_files.h"

int main(int argc, char** argv) {
  const auto dir = fuzz::SeedFolder(argc, argv, "seeds_fuzz_ufo_record");
  if (!dir) return 2;
  mkdata::UfoRecord bomber;
  mkdata::UfoRecord carrier;
  carrier.kind = 31;
  carrier.x = carrier.targetX = 640;
  carrier.altitude = 41;
  carrier.direction = 0;
  carrier.frame = 4;
  carrier.frameCount = 1;
  carrier.frameDelay = 1000;
  carrier.animA[1] = 4, carrier.animA[3] = 2;
  carrier.animB[1] = 2, carrier.animB[3] = 4;
  carrier.drawOffsetX = 0, carrier.drawOffsetY = 32;
  carrier.pack = 3;
  carrier.flags[0] = 1;
  mkdata::UfoRecord tripler;
  tripler.kind = 33;
  tripler.x = 700;
  tripler.targetX = 702;
  tripler.frameCount = 10;
  tripler.frameDelay = 4;
  tripler.stage = 4;
  tripler.firing = 1;
  tripler.drawOffsetX = 0, tripler.drawOffsetY = 35;
  mkdata::UfoRecord fighter;
  fighter.kind = 32;
  fighter.hitPoints = -20;
  fighter.altitude = 120;
  fighter.crashCountdown = 0;
  fighter.frameCount = 1;
  fighter.id = 0x1000000 + 2 * 0x10000 + 29;
  fighter.side = 2;
  mkdata::UfoRecord storm;
  storm.kind = 34;
  storm.x = 1000, storm.y = -8000;
  storm.direction = 0;
  storm.stage = 2;
  storm.shotCountdown = 3;
  return fuzz::WriteSeeds(*dir, {{"bomber", mkdata::UfoRecordBytes(bomber)},
                                 {"carrier", mkdata::UfoRecordBytes(carrier)},
                                 {"tripler", mkdata::UfoRecordBytes(tripler)},
                                 {"fighter", mkdata::UfoRecordBytes(fighter)},
                                 {"storm", mkdata::UfoRecordBytes(storm)}});
}
