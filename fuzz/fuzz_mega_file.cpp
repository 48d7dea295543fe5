// The package reader on a damaged package. Input: uint16 directory length (little-endian), the
// directory file's bytes, then the blob file's bytes.
#include <cstdint>
#include <cstdlib>

#include "datafiles/mega_file.h"
#include "fuzz_scratch.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Scratch();
  if (size < 2) return 0;
  size_t dirLength = data[0] | (data[1] << 8);
  data += 2;
  size -= 2;
  if (dirLength > size) dirLength = size;
  fuzz::WriteFile("data/sprites.info", data, dirLength);
  fuzz::WriteFile("data/sprites.data", data + dirLength, size - dirLength);

  if (g_MegaFile.Open("data\\sprites.inf")) {
    for (int i = 0; i < g_MegaFile.GetEntryCount() && i < 64; ++i) {
      const CString name = g_MegaFile.GetEntryName(i);
      uint32_t length = 0;
      uint8_t* entry = g_MegaFile.ReadEntry(name, &length);
      if (entry && length > 0) {
        // touch the whole buffer so that a wrong size shows up
        volatile uint8_t sink = entry[0] ^ entry[length - 1];
        (void)sink;
      }
      std::free(entry);
      if (LoadPoEntry(name, i % 2 == 0)) {
        // the rows the weapons read
        if (i % 2 == 0) {
          volatile uint8_t sink = static_cast<uint8_t*>(g_Po1Data[0])[g_Po1Counts[0] * 128 - 1];
          (void)sink;
        }
      }
      ReleaseMegaFileBuffers();
      (void)PackageHasEntry(name);
    }
  }
  g_MegaFile.Close();
  return 0;
}
