// What the seeds_fuzz_<name> programs share: their one argument, the folder the seeds go to,
// and writing the seeds there, each a file of bytes, some behind a selector byte.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "mkdata/bytes.h"

namespace fuzz {

using Seed = std::pair<std::string, mkdata::Bytes>;

// The seed folder named on the command line, or nothing after the usage line.
inline std::optional<std::filesystem::path> SeedFolder(int argc, char** argv, const char* name) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s DIR\n", name);
    return std::nullopt;
  }
  return std::filesystem::path(argv[1]);
}

// A file behind the selector byte that tells the target what it is.
inline mkdata::Bytes Selected(uint8_t selector, const mkdata::Bytes& file) {
  mkdata::ByteWriter w;
  w.U8(selector).Append(file);
  return w.Take();
}

// Writes each seed as a file of the folder; the exit status of the program.
inline int WriteSeeds(const std::filesystem::path& dir, const std::vector<Seed>& seeds) {
  std::string error;
  for (const auto& [name, bytes] : seeds) {
    if (!mkdata::WriteBinaryFile(dir / name, bytes, &error)) {
      std::fprintf(stderr, "%s\n", error.c_str());
      return 1;
    }
  }
  return 0;
}

}  // namespace fuzz
