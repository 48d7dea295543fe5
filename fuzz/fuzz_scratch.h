// Shared set-up of the fuzz targets: a private scratch folder below TMPDIR that every relative
// game path lies below (the process keeps its current directory, so that libFuzzer's relative
// corpus and artefact paths stay where they were given), the headless system for the error
// boxes, and whole-file writing at game paths.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

#include "platform/system/paths.h"
#include "platform/system/system_headless.h"

namespace fuzz {

inline std::string& ScratchPath() {
  static std::string path;
  return path;
}

// The headless system, made on the first call, with no boxes recorded.
inline platform::HeadlessSystem& Scratch() {
  static platform::HeadlessSystem* system = [] {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "korvanth-fuzz-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) std::abort();
    ScratchPath() = pattern;
    platform::SetPathRoot(pattern);
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(ScratchPath(), ec);
    });
    std::filesystem::create_directories(pattern + "/data");
    std::filesystem::create_directories(pattern + "/savegame");
    return new platform::HeadlessSystem;
  }();
  system->boxes.clear();
  return *system;
}

// The host path of a game path in the scratch folder.
inline std::string HostPath(const char* gamePath) {
  const std::optional<std::string> host = platform::ResolvePath(gamePath);
  if (!host) std::abort();
  return *host;
}

// Writes the bytes as the file at a game path ("data\\f.map") in the scratch folder.
inline void WriteFile(const char* gamePath, const uint8_t* data, size_t size) {
  const std::string host = HostPath(gamePath);
  std::error_code ec;
  std::filesystem::create_directories(std::filesystem::path(host).parent_path(), ec);
  std::FILE* f = std::fopen(host.c_str(), "wb");
  if (!f) std::abort();
  if (size && std::fwrite(data, 1, size, f) != size) std::abort();
  std::fclose(f);
}

}  // namespace fuzz
