// Writes the seed corpus of fuzz_video into the folder given: clips from the writer, with and
// without their sound track.
#include <cstdio>
#include <filesystem>
#include <string>

#include "mkdata/video_writer.h"
#include "seed_files.h"

int main(int argc, char** argv) {
  const auto found = fuzz::SeedFolder(argc, argv, "seeds_fuzz_video");
  if (!found) return 2;
  const std::filesystem::path dir = *found;
  std::string error;
  if (!mkdata::WriteVideoClip(dir / "tone", 16, 8, 3, 10, &error, 440) ||
      !mkdata::WriteVideoClip(dir / "silent", 8, 8, 2, 25, &error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  return 0;
}
