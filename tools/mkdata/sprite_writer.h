// Writer of sprite files: records of run-length frames, each a u32 byte length followed by the
// frame, and a record of length 0 at the end.
//
// Frame, little-endian words: width, height, hot spot x, hot spot y, four reserved words, one
// u32 row offset per row (in words from the frame's start), then the rows back to back. A row:
// run count, type of the first run (0 transparent, 1 opaque), then the runs with alternating
// types: a length word, followed in a colour frame by the pixels of an opaque run. A shape
// frame's opaque runs carry no pixels.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "mkdata/bytes.h"

namespace mkdata {

constexpr int kTransparent = -1;

struct SpriteRun {
  bool opaque = false;
  int length = 0;
  std::vector<uint16_t> pixels;  // opaque runs of colour frames
};

struct SpriteFrameDesc {
  int width = 0, height = 0, hotX = 0, hotY = 0;
  bool colour = true;
  std::vector<std::vector<SpriteRun>> rows;  // one run list per row
};

// A frame from a picture: pixel(x, y) gives a 16-bit pixel or kTransparent. Runs end at the
// row's last opaque pixel.
SpriteFrameDesc FrameFromPicture(int width, int height, int hotX, int hotY, bool colour,
                                 const std::function<int(int x, int y)>& pixel);
// A rectangle of one colour (a shape frame when colour is false).
SpriteFrameDesc SolidFrame(int width, int height, int hotX, int hotY, uint16_t pixel,
                           bool colour = true);

Bytes SpriteFrameBytes(const SpriteFrameDesc& frame);
// The records of the frames and the end mark.
Bytes SpriteFileBytes(const std::vector<SpriteFrameDesc>& frames);
// One record of raw frame bytes (for damaged frames in tests).
void AppendSpriteRecord(Bytes& file, const Bytes& frame);
void AppendSpriteEnd(Bytes& file);

}  // namespace mkdata
