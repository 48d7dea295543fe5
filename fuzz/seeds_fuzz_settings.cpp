// Writes the seed corpus of fuzz_settings into the folder given: options and progress files from
// the writer, each behind its selector byte.
#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

#include "mkdata/bytes.h"
#include "mkdata/settings_files.h"

namespace {

mkdata::Bytes Selected(uint8_t selector, const mkdata::Bytes& file) {
  mkdata::ByteWriter w;
  w.U8(selector).Append(file);
  return w.Take();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: seeds_fuzz_settings DIR\n");
    return 2;
  }
  const std::filesystem::path dir = argv[1];
  mkdata::OptionsFile odd;
  odd.width = 1024;
  odd.height = 768;
  odd.cloudLevel = 4;
  odd.musicOn = 0;
  std::array<uint8_t, 50> start{}, played{};
  start[1] = start[2] = start[9] = 2;
  for (int l = 1; l <= 22; ++l) played[l] = l < 12 ? 1 : 2;
  const std::pair<const char*, mkdata::Bytes> seeds[] = {
      {"options_default", Selected(0, mkdata::OptionsFileBytes({}))},
      {"options_odd", Selected(0, mkdata::OptionsFileBytes(odd))},
      {"progress_start", Selected(1, mkdata::ProgressFileBytes(start))},
      {"progress_played", Selected(1, mkdata::ProgressFileBytes(played, 9))},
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
