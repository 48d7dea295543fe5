/*
 * Turns a frame's rows of runs into rows of 8-pixel blocks. WalkRow is the one reader of the runs:
 * FrameBlocksBytes measures the form with it, and BuildFrameBlocks walks a row once for its span
 * and again to fill in masks and pixels. The two must count alike, because memory is reserved by
 * the first and the second writes without checking a limit. AppendFrameBlocks and WithFrameBlocks
 * do the reserving, aligning and building, for a shared buffer and for a single frame.
 */
#include "display/frame_blocks.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

struct RowShape {
  bool stop = false;
  int first = 0, end = 0;  // columns of the first opaque pixel and after the last
  int runs = 0;            // opaque runs drawn
};

// Calls run(col, n, pixels) for each drawn opaque run of a row as the blitters walk it.
template <class Fn>
RowShape WalkRow(const SpriteFrame* f, int row, bool colour, Fn&& run) {
  // A row starts with two 16-bit words, the run count and the first run's type, 0 transparent or 1
  // opaque; the types then alternate.
  RowShape shape;
  const uint8_t* p = FrameRow(f, row);
  const int runs = ReadU16(p);
  int type = ReadU16(p + 2);
  if (runs > 0 && type > 1) {
    shape.stop = true;
    return shape;
  }
  p += 4;
  int col = 0;
  for (int i = 0; i < runs; ++i, type ^= 1) {
    const uint16_t word = ReadU16(p);
    p += 2;
    if (type == 0) {
      col += word;
      continue;
    }
    // The length is read as signed, and a run of zero or less draws nothing, though the type still
    // flips for the next one.
    const int n = static_cast<int16_t>(word);
    if (n <= 0) continue;
    if (shape.runs++ == 0) shape.first = col;
    run(col, n, p);
    col += n;
    shape.end = col;
    if (colour) p += 2 * n;
  }
  return shape;
}

int Blocks(const RowShape& s) {
  // Opaque columns 3 to 12 give first 3 and end 13, so (10 + 7) / 8 = 2 blocks.
  return s.runs ? (s.end - s.first + 7) / 8 : 0;
}

// The first block's column: the row's first opaque pixel, moved left where the blocks would
// pass the frame's right edge (as far as column 0).
int BlockStart(const RowShape& s, int blocks, int width) {
  // With width 20, first 10 and 2 blocks, the start is min(10, 4) = 4.
  return std::max(0, std::min(s.first, width - 8 * blocks));
}

size_t Align16(size_t n) {
  return (n + 15) & ~size_t{15};
}

// The first 16-byte boundary at or after p (a buffer has 16 bytes to spare for it).
uint8_t* Aligned16(uint8_t* p) {
  return p + (16 - reinterpret_cast<uintptr_t>(p) % 16) % 16;
}

}  // namespace

size_t FrameBlocksBytes(const SpriteFrame* frame, bool colour) {
  const int h = FrameHeight(frame);
  size_t bytes = sizeof(FrameBlocks) + sizeof(FrameBlocks::Row) * static_cast<size_t>(h);
  for (int r = 0; r < h; ++r) {
    const RowShape s = WalkRow(frame, r, colour, [](int, int, const uint8_t*) {});
    bytes += static_cast<size_t>(Blocks(s)) * (colour ? 32 : 16);
  }
  return Align16(bytes);
}

void BuildFrameBlocks(SpriteFrame* frame, bool colour, uint8_t* out) {
  const int w = FrameWidth(frame), h = FrameHeight(frame);
  auto* head = reinterpret_cast<FrameBlocks*>(out);
  auto* rows = reinterpret_cast<FrameBlocks::Row*>(head + 1);
  uint32_t next = static_cast<uint32_t>(sizeof(FrameBlocks) + sizeof(FrameBlocks::Row) * h);
  int left = 0, right = 0;
  bool any = false;
  for (int r = 0; r < h; ++r) {
    FrameBlocks::Row& row = rows[r];
    row = {};
    const RowShape s = WalkRow(frame, r, colour, [](int, int, const uint8_t*) {});
    if (s.stop) {
      row.blocks = kStopRow;
      continue;
    }
    const int blocks = Blocks(s);
    if (blocks == 0) continue;
    const int start = BlockStart(s, blocks, w);
    row.start = static_cast<uint16_t>(start);
    row.blocks = static_cast<uint16_t>(blocks);
    if (s.runs == 1) {
      row.runStart = static_cast<uint16_t>(s.first);
      row.runLength = static_cast<uint16_t>(s.end - s.first);
    }
    row.opaque = next;
    uint8_t* opaque = out + next;
    next += 16 * blocks;
    std::memset(opaque, 0, 16 * static_cast<size_t>(blocks));
    uint8_t* pixels = nullptr;
    if (colour) {
      row.pixels = next;
      pixels = out + next;
      next += 16 * blocks;
      std::memset(pixels, 0, 16 * static_cast<size_t>(blocks));
    }
    WalkRow(frame, r, colour, [&](int col, int n, const uint8_t* src) {
      // The start is never right of the first opaque column, so this offset cannot be negative.
      std::memset(opaque + 2 * (col - start), 0xFF, 2 * static_cast<size_t>(n));
      if (colour) std::memcpy(pixels + 2 * (col - start), src, 2 * static_cast<size_t>(n));
    });
    left = any ? std::min(left, start) : start;
    right = any ? std::max(right, start + 8 * blocks) : start + 8 * blocks;
    any = true;
  }
  head->left = left;
  head->right = right;
  head->rows = static_cast<uint32_t>(h);
  head->colour = colour ? 1 : 0;
  std::memset(out + next, 0, Align16(next) - next);
  auto* bytes = const_cast<uint8_t*>(FrameBytes(frame));
  WriteU32(bytes + 12, static_cast<uint32_t>(out - bytes));
}

void ClearFrameBlocks(SpriteFrame* frame) {
  // FrameBlocksOf would follow a leftover nonzero value as a distance.
  std::memset(const_cast<uint8_t*>(FrameBytes(frame)) + 12, 0, 4);
}

uint8_t* AppendFrameBlocks(uint8_t* buffer, size_t size, SpriteFrame** frames, int count,
                           bool colour, size_t budget) {
  std::vector<size_t> bytes(static_cast<size_t>(count));
  const size_t base = Align16(size);
  size_t total = 0;
  int built = 0;
  for (; built < count; ++built) {
    bytes[built] = FrameBlocksBytes(frames[built], colour);
    // Building stops at the first frame that does not fit, even if a later one would. The total
    // never passes the budget, so the subtraction cannot wrap.
    if (bytes[built] > budget - total) break;
    total += bytes[built];
  }
  if (total == 0) return buffer;
  std::vector<size_t> at(static_cast<size_t>(count));
  // realloc may move the buffer, so the frames are kept as offsets and all are rebased afterwards,
  // also those that get no blocks.
  for (int i = 0; i < count; ++i) at[i] = static_cast<size_t>(FrameBytes(frames[i]) - buffer);
  // 16 more bytes than needed, so that the forms can start on a 16-byte boundary wherever
  // realloc puts the buffer.
  auto* grown = static_cast<uint8_t*>(std::realloc(buffer, base + total + 16));
  // A failed realloc leaves the old buffer and its frames valid.
  if (!grown) return buffer;
  for (int i = 0; i < count; ++i) frames[i] = reinterpret_cast<SpriteFrame*>(grown + at[i]);
  uint8_t* out = Aligned16(grown + base);
  for (int i = 0; i < built; ++i) {
    BuildFrameBlocks(frames[i], colour, out);
    out += bytes[i];
  }
  return grown;
}

std::vector<uint8_t> WithFrameBlocks(std::vector<uint8_t> frame, bool colour) {
  auto* f = reinterpret_cast<SpriteFrame*>(frame.data());
  const size_t base = Align16(frame.size()), bytes = FrameBlocksBytes(f, colour);
  frame.resize(base + bytes + 16);
  // resize may have moved the bytes, so the frame is looked up again and f is no longer used.
  BuildFrameBlocks(reinterpret_cast<SpriteFrame*>(frame.data()), colour,
                   Aligned16(frame.data() + base));
  return frame;
}
