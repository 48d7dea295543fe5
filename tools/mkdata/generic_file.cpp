#include "mkdata/generic_file.h"

namespace mkdata {

Bytes GenericFileBytes(size_t valueCount) {
  ByteWriter w;
  uint32_t state = 0x2545F491u;  // fixed seed: every data folder gets the same table
  for (size_t i = 0; i < valueCount; ++i) {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    w.U16(static_cast<uint16_t>(state >> 16));
  }
  return w.Take();
}

}  // namespace mkdata
