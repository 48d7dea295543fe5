#include "display/sprite_frame.h"

bool ValidateSpriteFrame(const uint8_t* frame, uint32_t size, bool colour) {
  if (size < kFrameHeaderBytes) return false;
  const uint32_t width = ReadU16(frame);
  const uint32_t height = ReadU16(frame + 2);
  const uint64_t tableEnd = kFrameHeaderBytes + 4ull * height;
  if (tableEnd > size) return false;
  uint64_t pos = 0;  // byte position of the next row
  for (uint32_t row = 0; row < height; ++row) {
    const uint64_t start = static_cast<uint64_t>(ReadU32(frame + kFrameHeaderBytes + 4 * row)) * 2;
    // The readers find only the first drawn row through the table and walk on from there.
    if (row == 0 ? start < tableEnd : start != pos) return false;
    pos = start;
    if (pos + 4 > size) return false;
    const uint32_t runs = ReadU16(frame + pos);
    uint32_t type = ReadU16(frame + pos + 2);
    pos += 4;
    if (type > 1) return false;
    uint64_t covered = 0;
    for (uint32_t r = 0; r < runs; ++r, type ^= 1) {
      if (pos + 2 > size) return false;
      const uint16_t word = ReadU16(frame + pos);
      pos += 2;
      if (type == 0) {
        covered += word;
      } else {
        const int16_t n = static_cast<int16_t>(word);
        if (n < 0) return false;
        covered += static_cast<uint64_t>(n);
        if (colour) {
          if (pos + 2ull * static_cast<uint64_t>(n) > size) return false;
          pos += 2ull * static_cast<uint64_t>(n);
        }
      }
      if (covered > width) return false;
    }
  }
  return true;
}
