// Writes the seed corpus of fuzz_level_script into the folder given: the scripts of the
// synthetic levels, each behind the selector of the create pass, and one header read.
#include <cstdio>
#include <filesystem>
#include <string>

#include "mkdata/bytes.h"
#include "mkdata/level_script.h"
#include "mkdata/synthetic_levels.h"

namespace {

mkdata::Bytes Selected(uint8_t selector, const mkdata::Bytes& file) {
  mkdata::ByteWriter w;
  w.U8(selector).Append(file);
  return w.Take();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: seeds_fuzz_level_script DIR\n");
    return 2;
  }
  const std::filesystem::path dir = argv[1];
  std::string error;
  for (const mkdata::SyntheticLevel& level : mkdata::SyntheticLevels()) {
    const mkdata::Bytes script = mkdata::LevelScriptBytes(level.script);
    const std::string name = "level_" + std::to_string(level.number);
    const uint8_t selector = level.netName.empty() ? 0 : 2;
    if (!mkdata::WriteBinaryFile(dir / name, Selected(selector, script), &error) ||
        (level.number == 23 &&
         !mkdata::WriteBinaryFile(dir / "header_23", Selected(1, script), &error))) {
      std::fprintf(stderr, "%s\n", error.c_str());
      return 1;
    }
  }
  return 0;
}
