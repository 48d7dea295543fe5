// Writes the seed corpus of fuzz_building_record into the folder given: building records from
// the writer, a finished factory, a burning Air Navigator with puffs, a sentry under
// construction and a factory whose unit waits at its exit.
#include <cstdio>
#include <filesystem>
#include <string>

#include "mkdata/building_record.h"

// Fills four building records, starting from the record type's defaults and changing just the
// fields that matter to each case, then converts them to bytes one at a time while writing. A
// failed write ends the run with status 1, so later seeds are not written.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: seeds_fuzz_building_record DIR\n");
    return 2;
  }
  const std::filesystem::path dir = argv[1];
  mkdata::BuildingRecord factory;
  factory.slots[0].kind = factory.slots[0].baseKind = 7;
  factory.slots[0].upgradePrice = 500;
  factory.slotsConfigured = 1;
  // Copied after the slot is set up, so this record inherits the configured slot and differs only
  // in its progress and ready values.
  mkdata::BuildingRecord waiting = factory;
  waiting.slots[0].progress = 2000;
  waiting.slots[0].ready = 239;

  mkdata::BuildingRecord navigator;
  navigator.kind = 104;
  navigator.graphicsSet = 5;
  navigator.height = 4;
  navigator.shadowFlag = 1;
  navigator.destroyed = 1;
  navigator.burstMode = 2;
  navigator.burstsLeft = 3;
  navigator.burstCountdown = 1;
  navigator.hitPoints = -40;
  navigator.animState = 5;
  navigator.puffs = {{1, 2, 3, 4, 5}, {6, 7, 8, 9, 10}};
  // Marks entries 3 to 11, nine in all; entries 0 to 2 keep their defaults.
  for (int i = 3; i < 12; ++i) navigator.occupancy[i] = 1;

  mkdata::BuildingRecord sentry;
  sentry.kind = 28;
  // Adds up to 0x9A0005: the 2 times 0x10000 is the side and must agree with the side field below,
  // and the 5 is the lowest part.
  sentry.id = 0x800000 + 3 * 0x80000 + 2 * 0x10000 + 5;
  sentry.side = 2;
  sentry.tileX = 127;
  sentry.tileY = 126;
  sentry.width = 1;
  sentry.height = 2;
  sentry.graphicsSet = 11;
  const int32_t sentryFrames[8] = {0, 1, 2, 3, 4, 5, 5, 6};
  for (int i = 0; i < 8; ++i) sentry.frameTable[i] = sentryFrames[i];
  for (int i = 0; i < 8; ++i) sentry.ringX[i] = sentry.ringY[i] = -1;
  sentry.constructing = 1;
  sentry.pendingHitPoints = 1000;
  sentry.level = 0;
  sentry.animState = 0;
  // Clears the default occupancy first, so that just the two cells of this 1 by 2 building stay
  // marked.
  for (int& v : sentry.occupancy) v = 0;
  sentry.occupancy[0] = sentry.occupancy[1] = 1;

  const std::pair<const char*, mkdata::BuildingRecord*> seeds[] = {
      {"factory", &factory}, {"waiting", &waiting}, {"navigator", &navigator}, {"sentry", &sentry}};
  std::string error;
  for (const auto& [name, record] : seeds) {
    if (!mkdata::WriteBinaryFile(dir / name, mkdata::BuildingRecordBytes(*record), &error)) {
      std::fprintf(stderr, "%s\n", error.c_str());
      return 1;
    }
  }
  return 0;
}
