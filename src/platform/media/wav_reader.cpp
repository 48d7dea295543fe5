/*
 * Walks the chunks of a RIFF file from offset 12 until it reaches the sample data, seeking to each
 * chunk by a computed position. The format chunk has to come before the data chunk, because its
 * block size turns the data's bytes into frames. Result fields are filled as they are read, so
 * after a failure they may hold part of a refused file.
 */
#include "platform/media/wav_reader.h"

#include <algorithm>
#include <cstring>

namespace platform {
namespace {

// The highest rate of PCM files in use.
constexpr uint32_t kMaxRate = 384000;

bool ReadU32(std::FILE* f, uint32_t* v) {
  uint8_t b[4];
  if (std::fread(b, 1, 4, f) != 4) return false;
  *v = b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<uint32_t>(b[3]) << 24);
  return true;
}

uint16_t U16(const uint8_t* p) {
  return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
uint32_t U32(const uint8_t* p) {
  return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

}  // namespace

bool ReadWavHeader(std::FILE* f, WavInfo* info) {
  if (!f || std::fseek(f, 0, SEEK_END) != 0) return false;
  const long end = std::ftell(f);
  if (end < 12 || std::fseek(f, 0, SEEK_SET) != 0) return false;
  char id[4];
  uint32_t riffSize = 0;
  if (std::fread(id, 1, 4, f) != 4 || std::memcmp(id, "RIFF", 4) != 0) return false;
  if (!ReadU32(f, &riffSize)) return false;
  if (std::fread(id, 1, 4, f) != 4 || std::memcmp(id, "WAVE", 4) != 0) return false;
  // The RIFF size leaves out the first 8 bytes; adding them in 64 bits keeps a size near 2^32 from
  // wrapping.
  const uint64_t formEnd = std::min<uint64_t>(static_cast<uint64_t>(riffSize) + 8, end);
  bool haveFormat = false;
  uint64_t pos = 12;
  while (pos + 8 <= formEnd) {
    if (std::fseek(f, static_cast<long>(pos), SEEK_SET) != 0) return false;
    uint32_t size = 0;
    if (std::fread(id, 1, 4, f) != 4 || !ReadU32(f, &size)) return false;
    const uint64_t body = pos + 8;
    // Cannot go below zero: the loop condition has already placed body at or before formEnd.
    const uint64_t left = formEnd - body;
    if (std::memcmp(id, "fmt ", 4) == 0) {
      uint8_t fmt[16];
      if (size < 16 || left < 16 || std::fread(fmt, 1, 16, f) != 16) return false;
      if (U16(fmt) != 1) return false;  // PCM only
      info->channels = U16(fmt + 2);
      info->rate = U32(fmt + 4);
      info->blockAlign = U16(fmt + 12);
      info->bits = U16(fmt + 14);
      if (info->channels < 1 || info->channels > 2) return false;
      if (info->bits != 8 && info->bits != 16) return false;
      // 16-bit stereo needs 2 * 16 / 8 = 4. This also rules out a zero divisor for the frame
      // count.
      if (info->blockAlign != static_cast<uint32_t>(info->channels * info->bits / 8)) return false;
      // The decoder's queue holds a second of frames: the rate is bounded before it sizes it.
      if (info->rate == 0 || info->rate > kMaxRate) return false;
      haveFormat = true;
    } else if (std::memcmp(id, "data", 4) == 0) {
      if (!haveFormat) return false;
      // a size past the end of the file would read beyond it
      const uint64_t bytes = std::min<uint64_t>(size, static_cast<uint64_t>(end) - body);
      info->dataOffset = body;
      info->frames = bytes / info->blockAlign;
      return true;
    }
    // A 5-byte chunk at 12 has its body at 20 and its successor at 26.
    pos = body + size + (size & 1);  // chunks are padded to even sizes
  }
  return false;
}

}  // namespace platform
