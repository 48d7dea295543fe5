// Writes the seed corpus of fuzz_panel_record into the folder given: records of both schemas,
// with and without strikes in stock.
#include <cstdio>
#include <filesystem>
#include <initializer_list>
#include <string>

#include "mkdata/bytes.h"

namespace {

// Schema word, magic 0x41C2, then the record's 32-bit values.
mkdata::Bytes Record(uint16_t schema, std::initializer_list<int32_t> values) {
  mkdata::ByteWriter w;
  w.U16(schema).U16(0x41C2);
  for (int32_t v : values) w.I32(v);
  return w.Take();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: seeds_fuzz_panel_record DIR\n");
    return 2;
  }
  const std::filesystem::path dir = argv[1];
  const std::pair<const char*, mkdata::Bytes> seeds[] = {
      {"empty_v2", Record(2, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0})},
      {"stock_v2", Record(2, {3, 420, 180, 2, 1, 0, 12, 150, 0, 0, 0, 0, 0})},
      {"stock_v1", Record(1, {1, 60, 5, 0, 7, 0, 0, 0, 0, 0, 0, 0})},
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
