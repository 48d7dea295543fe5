// Writes the seed corpus of fuzz_sprite_font into the folder given: a shape and two colour fonts
// of the synthetic data with a line of text each.
#include <cstdio>
#include <filesystem>
#include <string>

#include "mkdata/bytes.h"
#include "mkdata/data_folder.h"
#include "mkdata/font_sprites.h"
#include "seed_files.h"

// Exits with 2 when SeedFolder gives no folder, and with 1 when the font stage, a lookup or a
// write fails; nothing here removes the seeds written before a failure.
int main(int argc, char** argv) {
  const auto found = fuzz::SeedFolder(argc, argv, "seeds_fuzz_sprite_font");
  if (!found) return 2;
  const std::filesystem::path dir = *found;
  mkdata::DataFolder folder{dir, {}};
  std::string error;
  // Has to run before the loop: it fills folder.sprites, where each seed's font file is looked up.
  if (!mkdata::WriteFontSpritesStage(folder, &error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  struct Seed {
    const char* name;
    uint8_t font, spacing, flags;
    std::string text;
    const char* entry;
  };
  const Seed seeds[] = {
      {"small_i", 0, 1, 0, "SCORE: 120 |A", "extras\\fonts\\small_i.msk"},
      {"big_o", 5, 0xFD, 1 | 8, "FPS 60", "extras\\fonts\\big_o.msk"},
      {"font02_dark", 8, 2, 2, "HELLO WORLD", "extras\\fonts\\font02_dark.ps6"},
      {"briefing_small", 11, 1, 4, "MISSION 7~", "extras\\fonts\\font_briefing_small.ps6"},
  };
  for (const Seed& s : seeds) {
    const mkdata::Bytes* file = folder.sprites.Find(s.entry);
    if (!file) {
      std::fprintf(stderr, "seeds_fuzz_sprite_font: no entry %s\n", s.entry);
      return 1;
    }
    // Four header bytes, the text without a closing zero, then the font file up to the end. big_o
    // starts with 05 FD 09 06, where 06 is the length of "FPS 60"; that single byte limits a text
    // to 255 characters.
    mkdata::ByteWriter w;
    w.U8(s.font).U8(s.spacing).U8(s.flags).U8(static_cast<uint8_t>(s.text.size()));
    w.Append(mkdata::Bytes(s.text.begin(), s.text.end())).Append(*file);
    if (!mkdata::WriteBinaryFile(dir / s.name, w.Take(), &error)) {
      std::fprintf(stderr, "%s\n", error.c_str());
      return 1;
    }
  }
  return 0;
}
