// Shared set-up of the fuzz targets: a private temporary folder as the current directory, the
// headless system for the error boxes, and whole-file writing.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "platform/system/system_headless.h"

namespace fuzz {

inline std::string& ScratchPath() {
  static std::string path;
  return path;
}

inline platform::HeadlessSystem& Scratch() {
  static platform::HeadlessSystem* system = [] {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "korvanth-fuzz-XXXXXX").string();
    if (!::mkdtemp(pattern.data()) || ::chdir(pattern.c_str()) != 0) std::abort();
    ScratchPath() = pattern;
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(ScratchPath(), ec);
    });
    std::filesystem::create_directories("data");
    return new platform::HeadlessSystem;
  }();
  system->boxes.clear();
  return *system;
}

inline void WriteFile(const char* path, const uint8_t* data, size_t size) {
  std::FILE* f = std::fopen(path, "wb");
  if (!f) std::abort();
  if (size && std::fwrite(data, 1, size, f) != size) std::abort();
  std::fclose(f);
}

}  // namespace fuzz
