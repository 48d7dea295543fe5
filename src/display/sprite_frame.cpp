#include "display/sprite_frame.h"

bool ValidateSpriteFrame(const uint8_t* frame, uint32_t size, bool colour) {
  if (size < kFrameHeaderBytes) return false;
  const uint32_t width = ReadU16(frame);
  const uint32_t height = ReadU16(frame + 2);
  const uint64_t tableEnd = kFrameHeaderBytes + 4ull * height;
  if (tableEnd > size) return false;
  // Rows never reach back into the header, the table or an earlier row: the conversion to
  // RGB555 rewrites pixels in place, and must not change what was checked here.
  uint64_t next = tableEnd;
  // Whether the previous row was walked to its end: the readers then go on where it ended.
  bool chained = false;
  for (uint32_t row = 0; row < height; ++row) {
    const uint64_t start = static_cast<uint64_t>(ReadU32(frame + kFrameHeaderBytes + 4 * row)) * 2;
    if (chained ? start != next : start < next) return false;
    uint64_t pos = start;
    if (pos + 4 > size) return false;
    const uint32_t runs = ReadU16(frame + pos);
    uint32_t type = ReadU16(frame + pos + 2);
    pos += 4;
    if (runs > 0 && type > 1) {
      // A bad run type stops every reader here; a later row is only reached through the table.
      next = pos;
      chained = false;
      continue;
    }
    uint64_t covered = 0;
    for (uint32_t r = 0; r < runs; ++r, type ^= 1) {
      if (pos + 2 > size) return false;
      const uint16_t word = ReadU16(frame + pos);
      pos += 2;
      if (type == 0) {
        covered += word;
      } else {
        // An opaque length of 0 or less draws nothing and carries no pixels.
        const int16_t n = static_cast<int16_t>(word);
        if (n > 0) {
          covered += static_cast<uint64_t>(n);
          if (colour) {
            if (pos + 2ull * static_cast<uint64_t>(n) > size) return false;
            pos += 2ull * static_cast<uint64_t>(n);
          }
        }
      }
      // A row wider than the frame would be drawn past the clip edges.
      if (covered > width) return false;
    }
    next = pos;
    chained = true;
  }
  return true;
}
