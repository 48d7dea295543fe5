// The Huffman codec's unpacking of a damaged packed file.
#include <cstdint>

#include "datafiles/huffcomp.h"
#include "fuzz_scratch.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Scratch();
  fuzz::WriteFile("packed", data, size);
  try {
    g_Huffcomp.ExpandFile("packed", "unpacked");
  } catch (const CException&) {
    // a damaged file is refused with the archive's exception, which the loader reports
  }
  return 0;
}
