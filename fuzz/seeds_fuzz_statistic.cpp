// Writes the seed corpus of fuzz_statistic into the folder given: a whole record with counters
// in use, one cut short and one with another magic word.
#include <cstdio>
#include <filesystem>
#include <string>

#include "mkdata/bytes.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: seeds_fuzz_statistic DIR\n");
    return 2;
  }
  const std::filesystem::path dir = argv[1];
  mkdata::ByteWriter record;
  record.U16(1).U16(0x18C7);
  for (int c = 0; c < 30; ++c) record.U32(c < 8 ? static_cast<uint32_t>(10 * c + 3) : 0);
  record.U32(0);
  const mkdata::Bytes whole = record.Take();
  mkdata::Bytes shortRecord(whole.begin(), whole.begin() + 40);
  mkdata::Bytes otherMagic = whole;
  otherMagic[2] = 0x41;
  const std::pair<const char*, mkdata::Bytes> seeds[] = {
      {"whole", whole}, {"short", shortRecord}, {"other_magic", otherMagic}};
  for (const auto& [name, bytes] : seeds) {
    std::string error;
    if (!mkdata::WriteBinaryFile(dir / name, bytes, &error)) {
      std::fprintf(stderr, "seeds_fuzz_statistic: %s\n", error.c_str());
      return 1;
    }
  }
  return 0;
}
