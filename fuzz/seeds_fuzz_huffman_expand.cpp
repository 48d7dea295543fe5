// Writes the seed corpus of fuzz_huffman_expand into the folder given: packed files from the
// writer.
#include <cstdio>
#include <filesystem>
#include <string>

#include "mkdata/bytes.h"
#include "mkdata/huffman_pack.h"

// Prepares four plain inputs with very different byte statistics, packs each in memory and writes
// the packed form, stopping with status 1 at the first failed write.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: seeds_fuzz_huffman_expand DIR\n");
    return 2;
  }
  const std::filesystem::path dir = argv[1];
  mkdata::Bytes savegameLike;
  // Mostly zeros: each ninth byte takes i % 50, so i = 9 gives 9 and i = 54 gives 4.
  for (int i = 0; i < 600; ++i)
    savegameLike.push_back(static_cast<uint8_t>(i % 9 == 0 ? i % 50 : 0));
  const std::string text = "abracadabra";
  // The plain inputs range from no symbols at all, through one value repeated 70 times, to a short
  // text of five distinct letters.
  const std::pair<const char*, mkdata::Bytes> seeds[] = {
      {"abracadabra", mkdata::Bytes(text.begin(), text.end())},
      {"empty", {}},
      {"one-value", mkdata::Bytes(70, 'z')},
      {"savegame-like", savegameLike},
  };
  std::string error;
  for (const auto& [name, plain] : seeds) {
    if (!mkdata::WriteBinaryFile(dir / name, *mkdata::HuffmanPack(plain), &error)) {
      std::fprintf(stderr, "%s\n", error.c_str());
      return 1;
    }
  }
  return 0;
}
