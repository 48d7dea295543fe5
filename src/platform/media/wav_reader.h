// Reads the header of a PCM WAV file: the format chunk and where the sample data lies. The
// data chunk's size is bounded by the bytes the file really holds.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace platform {

struct WavInfo {
  int channels = 0;   // 1 or 2
  int bits = 0;       // 8 or 16
  uint32_t rate = 0;  // frames per second
  uint32_t blockAlign = 0;
  uint64_t dataOffset = 0;  // byte offset of the first frame
  uint64_t frames = 0;      // whole frames in the data chunk
};

// False when the file is not a RIFF/WAVE file of PCM with 1-2 channels of 8 or 16 bits at a
// rate of 1..384000 frames per second.
bool ReadWavHeader(std::FILE* file, WavInfo* info);

}  // namespace platform
