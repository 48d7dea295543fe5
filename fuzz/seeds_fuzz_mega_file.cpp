// Writes the seed corpus of fuzz_mega_file into the folder given: packages from the writer.
#include <cstdio>
#include <filesystem>
#include <string>

#include "mkdata/bytes.h"
#include "mkdata/package_writer.h"

namespace {

// Assembles three packages in memory, frames each as a 16-bit directory length, the directory and
// then the file contents, and writes the results until one fails. The length in front marks where
// the directory ends and the contents begin, so the directory must fit in 65535 bytes.
mkdata::Bytes Framed(const mkdata::PackageWriter& package) {
  const mkdata::Bytes dir = package.DirectoryBytes();
  mkdata::ByteWriter w;
  w.U16(static_cast<uint16_t>(dir.size())).Append(dir).Append(package.BlobBytes());
  return w.Take();
}

// Bytes run 1, 8, 15 and so on, wrapping at 256 (i = 37 gives 4), and repeat only after 256 bytes.
mkdata::Bytes Pattern(size_t n) {
  mkdata::Bytes b(n);
  for (size_t i = 0; i < n; ++i) b[i] = static_cast<uint8_t>(i * 7 + 1);
  return b;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: seeds_fuzz_mega_file DIR\n");
    return 2;
  }
  const std::filesystem::path dir = argv[1];
  mkdata::PackageWriter empty;
  mkdata::PackageWriter sprites;
  sprites.Add("sprites2\\tank_blue.ps6", Pattern(40));
  sprites.Add("sprites2\\tank", Pattern(3));
  sprites.Add("empty.msk", {});
  mkdata::PackageWriter tables;
  tables.Add("gun.po1", Pattern(384));
  tables.Add("gun.po2", Pattern(128));
  // 130 bytes is not a multiple of 128, unlike the 384 and 128 above.
  tables.Add("odd.po1", Pattern(130));
  const std::pair<const char*, const mkdata::PackageWriter*> seeds[] = {
      {"empty", &empty}, {"sprites", &sprites}, {"tables", &tables}};
  std::string error;
  for (const auto& [name, package] : seeds) {
    if (!mkdata::WriteBinaryFile(dir / name, Framed(*package), &error)) {
      std::fprintf(stderr, "%s\n", error.c_str());
      return 1;
    }
  }
  return 0;
}
