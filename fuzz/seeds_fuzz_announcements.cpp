// Writes the seed corpus of fuzz_announcements into the folder given: announcement lists from
// the savegame record writer.
#include <cstdio>
#include <filesystem>
#include <string>

#include "mkdata/savegame_records.h"

// Builds three announcement lists in memory, turns each into bytes and writes it under its own
// name into the folder. Writing stops at the first file that fails. The exit status is 2 for a
// wrong argument count, 1 for a failed write and 0 once each seed is written.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: seeds_fuzz_announcements DIR\n");
    return 2;
  }
  const std::filesystem::path dir = argv[1];
  using mkdata::AnnouncementListRecord;
  using mkdata::AnnouncementRowRecord;
  // Sets a seventh value, which the rows of the "rows" seed leave at the record's default.
  AnnouncementRowRecord old{"Building lost", -40, -22, 300, 20, 0, 1};
  const std::pair<const char*, mkdata::Bytes> seeds[] = {
      {"empty", mkdata::AnnouncementListBytes(AnnouncementListRecord{100, 200, {}})},
      {"rows",
       mkdata::AnnouncementListBytes(AnnouncementListRecord{
           5,
           6,
           {{"Bomber ready", -90, -42, 480, 0, 17}, {"Turret destroyed", 10, -30, 20, 8, 1}}})},
      {"old row", mkdata::AnnouncementListBytes(AnnouncementListRecord{0, 0, {old}})},
  };
  std::string error;
  for (const auto& [name, bytes] : seeds) {
    if (!mkdata::WriteBinaryFile(dir / name, bytes, &error)) {
      std::fprintf(stderr, "%s\n", error.c_str());
      return 1;
    }
  }
  return 0;
}
