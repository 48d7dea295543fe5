// Writes the seed corpus of fuzz_picture into the folder given: stored pictures from the writer
// (colour and grey, whole bands and a short last band).
#include <cstdio>
#include <filesystem>
#include <string>

#include "mkdata/bytes.h"
#include "mkdata/picture_writer.h"
#include "seed_files.h"

int main(int argc, char** argv) {
  const auto found = fuzz::SeedFolder(argc, argv, "seeds_fuzz_picture");
  if (!found) return 2;
  const std::filesystem::path dir = *found;
  struct Seed {
    const char* name;
    int width, height, channels;
  };
  const Seed seeds[] = {{"colour", 24, 16, 3}, {"grey", 16, 8, 1}, {"short_band", 20, 13, 3}};
  for (const Seed& s : seeds) {
    std::string error;
    const mkdata::Bytes jpeg = mkdata::EncodeJpeg(
        s.width, s.height, s.channels,
        [](int x, int y) { return static_cast<uint32_t>((x * 40) << 16 | (y * 30) << 8 | 0x80); },
        &error);
    if (jpeg.empty() ||
        !mkdata::WriteBinaryFile(dir / s.name, mkdata::PictureFileBytes(jpeg), &error)) {
      std::fprintf(stderr, "%s\n", error.c_str());
      return 1;
    }
  }
  return 0;
}
