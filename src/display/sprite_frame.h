// The run-length sprite frame, used in place inside the buffer of its file. All fields are
// little-endian 16-bit words and a frame may start at any byte, so they are read by copying.
//
// Header: width, height, hot spot x, hot spot y (signed), four reserved words; then one u32
// per row, the offset of the row's data in words from the frame's start; then the rows in
// order. A row: run count, type of the first run (0 transparent, 1 opaque), then the runs with
// alternating types; a run is its length word, followed in a colour frame by that many pixel
// words when it is opaque.
#pragma once

#include <cstdint>
#include <cstring>

struct SpriteFrame;  // the first byte of a frame; only read through the helpers below

inline uint16_t ReadU16(const uint8_t* p) {
  uint16_t v;
  std::memcpy(&v, p, 2);
  return v;
}
inline void WriteU16(uint8_t* p, uint16_t v) {
  std::memcpy(p, &v, 2);
}
inline uint32_t ReadU32(const uint8_t* p) {
  return static_cast<uint32_t>(ReadU16(p)) | static_cast<uint32_t>(ReadU16(p + 2)) << 16;
}
inline void WriteU32(uint8_t* p, uint32_t v) {
  WriteU16(p, static_cast<uint16_t>(v));
  WriteU16(p + 2, static_cast<uint16_t>(v >> 16));
}
inline const uint8_t* FrameBytes(const SpriteFrame* f) {
  return reinterpret_cast<const uint8_t*>(f);
}
inline int FrameWidth(const SpriteFrame* f) {
  return ReadU16(FrameBytes(f));
}
inline int FrameHeight(const SpriteFrame* f) {
  return ReadU16(FrameBytes(f) + 2);
}
inline int FrameHotX(const SpriteFrame* f) {
  return static_cast<int16_t>(ReadU16(FrameBytes(f) + 4));
}
inline int FrameHotY(const SpriteFrame* f) {
  return static_cast<int16_t>(ReadU16(FrameBytes(f) + 6));
}
// The first byte of a row's data.
inline const uint8_t* FrameRow(const SpriteFrame* f, int row) {
  return FrameBytes(f) + static_cast<size_t>(ReadU32(FrameBytes(f) + 16 + 4 * row)) * 2;
}

constexpr uint32_t kFrameHeaderBytes = 16;

// Checks a frame record of `size` bytes for what would make a reader leave it: header and row
// table inside the record, every row and run inside it, each row where the previous one ends
// (after a row whose bad run type stops the readers, anywhere further on), and no row wider
// than the frame. A bad run type and opaque lengths of 0 or less pass: the readers stop at the
// first and draw nothing for the second. The blitters rely on this.
bool ValidateSpriteFrame(const uint8_t* frame, uint32_t size, bool colour);
