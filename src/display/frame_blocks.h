// A second form of a loaded frame for the per-pixel blitters: each row as whole blocks of 8
// pixels covering its opaque pixels, with a word per pixel telling which are opaque (0xFFFF)
// and, for a colour frame, the pixels at their columns (0 where transparent). A blitter then works
// a row as a few blocks in a line instead of one short run after another.
//
// The form is built by the loaders into the frame's own buffer, after the frame, and found
// through the frame's last two reserved words (bytes 12 to 15: its distance in bytes from the
// frame's first byte; 0 when the frame has none), which nothing else reads. A frame without it
// is drawn from its runs, as are frames straddling the clip.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "display/sprite_frame.h"

// Row.blocks of a row whose bad run type stops the readers.
constexpr uint16_t kStopRow = 0xFFFF;

struct FrameBlocks {
  // The columns the blocks of all rows span, from the frame's left edge: a frame is drawn from
  // its blocks when these lie inside the clip.
  int32_t left, right;
  uint32_t rows;
  uint32_t colour;
  struct Row {
    uint16_t start;   // column of the first block's first pixel
    uint16_t blocks;  // 8 pixels each; kStopRow for a stopping row
    // A row whose opaque pixels are one run: its column and length (otherwise length 0).
    uint16_t runStart, runLength;
    uint32_t opaque;  // byte offset from this header of the blocks' opaque words
    uint32_t pixels;  // and of their pixels (colour frames)
  };
  const Row* RowTable() const { return reinterpret_cast<const Row*>(this + 1); }
  const uint8_t* At(uint32_t offset) const {
    return reinterpret_cast<const uint8_t*>(this) + offset;
  }
};

// The bytes the block form of a checked frame takes (a multiple of 16).
size_t FrameBlocksBytes(const SpriteFrame* frame, bool colour);
// Builds it at out (FrameBlocksBytes(frame, colour) bytes, 16-byte aligned, after the frame and
// less than 4 GiB from it) and stores its distance in the frame.
void BuildFrameBlocks(SpriteFrame* frame, bool colour, uint8_t* out);
// Forgets a frame's block form (the loaders clear what a file left in the reserved words).
void ClearFrameBlocks(SpriteFrame* frame);

inline const FrameBlocks* FrameBlocksOf(const SpriteFrame* frame) {
  const uint32_t distance = ReadU32(FrameBytes(frame) + 12);
  return distance ? reinterpret_cast<const FrameBlocks*>(FrameBytes(frame) + distance) : nullptr;
}

// The block forms of the checked frames of one buffer, appended to it: the buffer grows
// (realloc; the frames are moved with it) by at most `budget` bytes, and frames past the
// budget keep only their runs. Returns the buffer, which is the old one when growing failed.
uint8_t* AppendFrameBlocks(uint8_t* buffer, size_t size, SpriteFrame** frames, int count,
                           bool colour, size_t budget);

// A frame's bytes with its block form built after them, as a loader leaves them (the tests'
// and benchmarks' frames); the frame is at the vector's start.
std::vector<uint8_t> WithFrameBlocks(std::vector<uint8_t> frame, bool colour);
