// Channel arithmetic on packed 16-bit pixels, done on the fields in place. k565: red 5, green
// 6, blue 5 bits; otherwise 5 bits each (RGB555).
#pragma once

#include <cstdint>

namespace pixel {

template <bool k565>
struct Masks {
  static constexpr uint32_t r = k565 ? 0xF800 : 0x7C00;
  static constexpr uint32_t g = k565 ? 0x07E0 : 0x03E0;
  static constexpr uint32_t b = 0x001F;
};

// Each channel a + b, held at the channel's maximum.
template <bool k565>
inline uint16_t AddSat(uint32_t a, uint32_t b) {
  using M = Masks<k565>;
  uint32_t r = (a & M::r) + (b & M::r);
  uint32_t g = (a & M::g) + (b & M::g);
  uint32_t bl = (a & M::b) + (b & M::b);
  if (r > M::r) r = M::r;
  if (g > M::g) g = M::g;
  if (bl > M::b) bl = M::b;
  return static_cast<uint16_t>(r | g | bl);
}

// Each channel a - b, held at 0.
template <bool k565>
inline uint16_t SubFloor(uint32_t a, uint32_t b) {
  using M = Masks<k565>;
  const uint32_t ar = a & M::r, ag = a & M::g, ab = a & M::b;
  const uint32_t br = b & M::r, bg = b & M::g, bb = b & M::b;
  return static_cast<uint16_t>((ar > br ? ar - br : 0) | (ag > bg ? ag - bg : 0) |
                               (ab > bb ? ab - bb : 0));
}

// Each channel halved or quartered, rounded down.
template <bool k565>
inline uint16_t Half(uint32_t v) {
  using M = Masks<k565>;
  return static_cast<uint16_t>((((v & M::r) >> 1) & M::r) | (((v & M::g) >> 1) & M::g) |
                               ((v & M::b) >> 1));
}
template <bool k565>
inline uint16_t Quarter(uint32_t v) {
  using M = Masks<k565>;
  return static_cast<uint16_t>((((v & M::r) >> 2) & M::r) | (((v & M::g) >> 2) & M::g) |
                               ((v & M::b) >> 2));
}

// Each channel (a + b) / 2.
template <bool k565>
inline uint16_t Average(uint32_t a, uint32_t b) {
  using M = Masks<k565>;
  return static_cast<uint16_t>(((((a & M::r) + (b & M::r)) >> 1) & M::r) |
                               ((((a & M::g) + (b & M::g)) >> 1) & M::g) |
                               (((a & M::b) + (b & M::b)) >> 1));
}

}  // namespace pixel
