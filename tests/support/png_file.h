// Screens written out as PNG files for a person to look at, and read back for a check.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace harness {

// 16-bit pixels (RGB565 or RGB555) to an 8-bit RGB PNG; false when the file cannot be written.
bool WritePng(const std::string& path, const uint16_t* pixels, int width, int height, int pitch,
              bool is565);
// The PNG's RGB bytes, row after row; false when it cannot be read.
bool ReadPng(const std::string& path, int* width, int* height, std::vector<uint8_t>* rgb);

}  // namespace harness
