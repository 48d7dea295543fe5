// Writes the seed corpus of fuzz_wav into the folder given: tones as the synthetic data has
// them, and the other formats the readers take (8-bit, stereo, an odd data size).
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "mkdata/bytes.h"
#include "mkdata/wav_file.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: seeds_fuzz_wav DIR\n");
    return 2;
  }
  const std::filesystem::path dir = argv[1];
  const std::vector<int16_t> stereo = {0, 0, 1000, -1000, 2000, -2000, 3000, -3000};
  const std::pair<const char*, mkdata::Bytes> seeds[] = {
      {"effect", mkdata::ToneWav(330, 20)},
      {"music", mkdata::ToneWav(220, 30, 22050, 0.15)},
      {"eight_bit", mkdata::WavBytes(1, 8, 11025, mkdata::Bytes{128, 200, 255, 200, 128, 56, 0})},
      {"stereo", mkdata::WavBytes16(2, 44100, stereo)},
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
