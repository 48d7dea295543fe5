// Writes the seed corpus of fuzz_wav into the folder given: tones as the synthetic data has
// them, and the other formats the readers take (8-bit, stereo, an odd data size).
#include <vector>

#include "mkdata/wav_file.h"
#include "seed_files.h"

int main(int argc, char** argv) {
  const auto dir = fuzz::SeedFolder(argc, argv, "seeds_fuzz_wav");
  if (!dir) return 2;
  const std::vector<int16_t> stereo = {0, 0, 1000, -1000, 2000, -2000, 3000, -3000};
  return fuzz::WriteSeeds(
      *dir, {
                {"effect", mkdata::ToneWav(330, 20)},
                {"music", mkdata::ToneWav(220, 30, 22050, 0.15)},
                {"eight_bit",
                 mkdata::WavBytes(1, 8, 11025, mkdata::Bytes{128, 200, 255, 200, 128, 56, 0})},
                {"stereo", mkdata::WavBytes16(2, 44100, stereo)},
            });
}
