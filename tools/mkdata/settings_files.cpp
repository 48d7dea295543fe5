/*
 * Writes the options file and the campaign progress file as fixed runs of fields. The progress
 * file spreads its level states among filler bytes drawn from one seeded generator, so the same
 * states and seed give the same file.
 */
#include "mkdata/settings_files.h"

namespace mkdata {

Bytes OptionsFileBytes(const OptionsFile& o) {
  ByteWriter w;
  w.U16(1).U16(0x1D6C);
  w.I32(o.cloudLevel).I32(o.mouseScroll).I32(o.keyScroll).I32(o.width).I32(o.height);
  w.U8(o.minimap).U8(o.shake).U8(o.cursorThread).U8(o.vsyncWait);
  w.U16(1).U16(0x6121);
  w.I32(o.musicVolume).I32(o.speechVolume).I32(o.effectsVolume);
  w.I32(o.musicOn).I32(o.speechOn).I32(o.effectsOn);
  return w.Take();
}

Bytes ProgressFileBytes(const std::array<uint8_t, 50>& states, uint32_t seed) {
  static constexpr uint8_t kCodes[3] = {0x3D, 0xA7, 0x61};
  // A zero seed would keep the xorshift at zero for good.
  uint32_t x = seed ? seed : 1;
  auto filler = [&] {
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    return static_cast<uint8_t>(x);
  };
  ByteWriter w;
  w.U16(1).U16(0x1D6C);
  for (int i = 0; i < 79; ++i) w.U8(filler());
  uint8_t sum = 0;
  for (int i = 0; i < 20; ++i) {
    const uint8_t b = filler();
    sum = static_cast<uint8_t>(sum + b);
    w.U8(b);
  }
  // Brings the 20 bytes before it and itself to 0xC5 modulo 256.
  w.U8(static_cast<uint8_t>(0xC5 - sum));
  for (int level = 0; level < 50; ++level) {
    // States above 2 are stored as 0. Level 9 in state 2 gives 0x61 + 279 = 376, kept as 0x78.
    const uint8_t state = states[static_cast<size_t>(level)] <= 2 ? states[level] : 0;
    w.U8(static_cast<uint8_t>(kCodes[state] + 31 * level)).U8(filler());
  }
  for (int i = 0; i < 113; ++i) w.U8(filler());
  return w.Take();
}

}  // namespace mkdata
