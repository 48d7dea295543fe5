/*
 * Builds run lists from a pixel function and encodes them as sprite frames and files.
 * FrameFromPicture makes the description, SpriteFrameBytes turns it into words, and the append
 * functions frame the result as records. The encoder relies on runs that alternate in type,
 * because only the first run's type is stored.
 */
#include "mkdata/sprite_writer.h"

namespace mkdata {

SpriteFrameDesc FrameFromPicture(int width, int height, int hotX, int hotY, bool colour,
                                 const std::function<int(int x, int y)>& pixel) {
  SpriteFrameDesc f;
  f.width = width;
  f.height = height;
  f.hotX = hotX;
  f.hotY = hotY;
  f.colour = colour;
  for (int y = 0; y < height; ++y) {
    // Stays -1 when the row has no opaque pixel; the row then gets no runs and is written as two
    // zero words.
    int last = -1;
    for (int x = 0; x < width; ++x)
      if (pixel(x, y) != kTransparent) last = x;
    std::vector<SpriteRun> runs;
    for (int x = 0; x <= last; ++x) {
      // The second call for the same pixel, so the function must give the same answer both times.
      const int v = pixel(x, y);
      const bool opaque = v != kTransparent;
      if (runs.empty() || runs.back().opaque != opaque) runs.push_back(SpriteRun{opaque, 0, {}});
      ++runs.back().length;
      if (opaque && colour) runs.back().pixels.push_back(static_cast<uint16_t>(v));
    }
    f.rows.push_back(std::move(runs));
  }
  return f;
}

SpriteFrameDesc SolidFrame(int width, int height, int hotX, int hotY, uint16_t pixel, bool colour) {
  // The uint16_t becomes a non-negative int, so even 0xFFFF cannot be taken for kTransparent.
  return FrameFromPicture(width, height, hotX, hotY, colour, [&](int, int) { return pixel; });
}

Bytes SpriteFrameBytes(const SpriteFrameDesc& f) {
  std::vector<Bytes> rows;
  for (const auto& runs : f.rows) {
    ByteWriter row;
    row.U16(static_cast<uint16_t>(runs.size()));
    row.U16(runs.empty() || !runs.front().opaque ? 0 : 1);
    for (const SpriteRun& run : runs) {
      row.U16(static_cast<uint16_t>(run.length));
      if (run.opaque && f.colour)
        for (uint16_t p : run.pixels) row.U16(p);
    }
    rows.push_back(row.Take());
  }
  ByteWriter out;
  out.U16(static_cast<uint16_t>(f.width)).U16(static_cast<uint16_t>(f.height));
  out.I16(static_cast<int16_t>(f.hotX)).I16(static_cast<int16_t>(f.hotY));
  out.U16(0).U16(0).U16(0).U16(0);
  // Eight header words plus two per row offset: with 12 rows the first row starts at word 32, byte
  // 64.
  uint32_t offset = 8 + 2 * static_cast<uint32_t>(rows.size());  // in words
  for (const Bytes& row : rows) {
    out.U32(offset);
    offset += static_cast<uint32_t>(row.size() / 2);
  }
  for (const Bytes& row : rows) out.Append(row);
  return out.Take();
}

void AppendSpriteRecord(Bytes& file, const Bytes& frame) {
  ByteWriter w;
  w.U32(static_cast<uint32_t>(frame.size())).Append(frame);
  file.insert(file.end(), w.bytes().begin(), w.bytes().end());
}

void AppendSpriteEnd(Bytes& file) {
  file.insert(file.end(), {0, 0, 0, 0});
}

Bytes SpriteFileBytes(const std::vector<SpriteFrameDesc>& frames) {
  Bytes file;
  for (const auto& f : frames) AppendSpriteRecord(file, SpriteFrameBytes(f));
  AppendSpriteEnd(file);
  return file;
}

}  // namespace mkdata
