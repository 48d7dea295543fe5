// Channel arithmetic on packed 16-bit pixels, done on the fields in place, for one pixel (held
// in a uint32_t) or for eight or sixteen at once (Pixels8, Pixels16: one pixel per 16-bit
// lane; Pixels16 is for code built for AVX2). k565: red 5,
// green 6, blue 5 bits; otherwise 5 bits each (RGB555: bit 15 is not read and comes out 0).
// The lane forms mask each field into a lane of its own and let the lane saturate, or hold it
// with a minimum.
#pragma once

#include <concepts>
#include <cstdint>
#include <type_traits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__OPTIMIZE__) && defined(__GNUC__) && !defined(__clang__) && \
    (defined(__x86_64__) || defined(__i386__))
#define PIXEL_AVX2_ASM 1
#else
#define PIXEL_AVX2_ASM 0
#endif

namespace pixel {

// Inlined wherever used: the sixteen-lane forms must end up inside the AVX2 code.
#define PIXEL_INLINE inline __attribute__((always_inline))

typedef uint16_t Pixels8 __attribute__((vector_size(16)));
typedef int16_t Lanes8 __attribute__((vector_size(16)));
typedef uint16_t Pixels16 __attribute__((vector_size(32)));
typedef int16_t Lanes16 __attribute__((vector_size(32)));

template <class V>
concept PixelVector = std::same_as<V, Pixels8> || std::same_as<V, Pixels16>;
// The lane conditions of a pixel vector.
template <PixelVector V>
using LanesOf = std::conditional_t<std::same_as<V, Pixels8>, Lanes8, Lanes16>;

template <bool k565>
struct Masks {
  static constexpr uint16_t r = k565 ? 0xF800 : 0x7C00;
  static constexpr uint16_t g = k565 ? 0x07E0 : 0x03E0;
  static constexpr uint16_t b = 0x001F;
  static constexpr uint16_t all = r | g | b;
  // Each field shifted right by one or two, its upper bits cleared.
  static constexpr uint16_t half = k565 ? 0x7BEF : 0x3DEF;
  static constexpr uint16_t quarter = k565 ? 0x39E7 : 0x1CE7;
};

// One pixel value in every lane of T.
template <class T>
PIXEL_INLINE T Splat(uint16_t v) {
  if constexpr (std::is_same_v<T, uint32_t>)
    return v;
  else
    return T{} + v;
}

// Whole-lane operations of Pixels8 and Pixels16, unsigned: saturating add and subtract, and
// the minimum; for Pixels8 SSE2's own instructions where there are, the same by comparison
// elsewhere.
namespace lanes {

PIXEL_INLINE Pixels8 AddSaturated(Pixels8 a, Pixels8 b) {
#if defined(__SSE2__)
  return reinterpret_cast<Pixels8>(
      _mm_adds_epu16(reinterpret_cast<__m128i>(a), reinterpret_cast<__m128i>(b)));
#else
  const Pixels8 s = a + b;
  return s | reinterpret_cast<Pixels8>(s < a);
#endif
}
PIXEL_INLINE Pixels8 SubSaturated(Pixels8 a, Pixels8 b) {
#if defined(__SSE2__)
  return reinterpret_cast<Pixels8>(
      _mm_subs_epu16(reinterpret_cast<__m128i>(a), reinterpret_cast<__m128i>(b)));
#else
  return (a - b) & reinterpret_cast<Pixels8>(a >= b);
#endif
}
PIXEL_INLINE Pixels8 Min(Pixels8 a, Pixels8 b) {
  return a - SubSaturated(a, b);
}

// Sixteen lanes: AVX2's own instructions in optimised GCC builds, which inline these into the
// AVX2 code (written as assembly: an intrinsic would have to be inlined into a function built
// for AVX2 at every level); elsewhere through the minimum and maximum.
#if PIXEL_AVX2_ASM
PIXEL_INLINE Pixels16 AddSaturated(Pixels16 a, Pixels16 b) {
  Pixels16 r;
  asm("vpaddusw %2, %1, %0" : "=x"(r) : "x"(a), "xm"(b));
  return r;
}
PIXEL_INLINE Pixels16 SubSaturated(Pixels16 a, Pixels16 b) {
  Pixels16 r;
  asm("vpsubusw %2, %1, %0" : "=x"(r) : "x"(a), "xm"(b));
  return r;
}
#else
PIXEL_INLINE Pixels16 AddSaturated(Pixels16 a, Pixels16 b) {
  return a + (b < ~a ? b : ~a);
}
PIXEL_INLINE Pixels16 SubSaturated(Pixels16 a, Pixels16 b) {
  return (a > b ? a : b) - b;
}
#endif
PIXEL_INLINE Pixels16 Min(Pixels16 a, Pixels16 b) {
  return a < b ? a : b;
}

}  // namespace lanes

// Each channel a + b, held at the channel's maximum.
template <bool k565>
PIXEL_INLINE uint16_t AddSat(uint32_t a, uint32_t b) {
  using M = Masks<k565>;
  uint32_t r = (a & M::r) + (b & M::r);
  uint32_t g = (a & M::g) + (b & M::g);
  uint32_t bl = (a & M::b) + (b & M::b);
  if (r > M::r) r = M::r;
  if (g > M::g) g = M::g;
  if (bl > M::b) bl = M::b;
  return static_cast<uint16_t>(r | g | bl);
}
template <bool k565, PixelVector V>
PIXEL_INLINE V AddSat(V a, V b) {
  using M = Masks<k565>;
  // Each field adds in a lane of its own and is held by a minimum; 565's red field, at the top,
  // by the lane's own saturation.
  const V g = lanes::Min((a & M::g) + (b & M::g), Splat<V>(M::g));
  const V bl = lanes::Min((a & M::b) + (b & M::b), Splat<V>(M::b));
  const V r = k565 ? lanes::AddSaturated(a & M::r, b & M::r) & M::r
                   : lanes::Min((a & M::r) + (b & M::r), Splat<V>(M::r));
  return r | g | bl;
}

// Each channel a - b, held at 0.
template <bool k565>
PIXEL_INLINE uint16_t SubFloor(uint32_t a, uint32_t b) {
  using M = Masks<k565>;
  const uint32_t ar = a & M::r, ag = a & M::g, ab = a & M::b;
  const uint32_t br = b & M::r, bg = b & M::g, bb = b & M::b;
  return static_cast<uint16_t>((ar > br ? ar - br : 0) | (ag > bg ? ag - bg : 0) |
                               (ab > bb ? ab - bb : 0));
}
template <bool k565, PixelVector V>
PIXEL_INLINE V SubFloor(V a, V b) {
  using M = Masks<k565>;
  // A field alone in its lane is held at 0 by the lane's own saturation.
  return lanes::SubSaturated(a & M::r, b & M::r) | lanes::SubSaturated(a & M::g, b & M::g) |
         lanes::SubSaturated(a & M::b, b & M::b);
}

// Each channel halved or quartered, rounded down.
template <bool k565>
PIXEL_INLINE uint16_t Half(uint32_t v) {
  return static_cast<uint16_t>((v >> 1) & Masks<k565>::half);
}
template <bool k565, PixelVector V>
PIXEL_INLINE V Half(V v) {
  return (v >> 1) & Masks<k565>::half;
}
template <bool k565>
PIXEL_INLINE uint16_t Quarter(uint32_t v) {
  return static_cast<uint16_t>((v >> 2) & Masks<k565>::quarter);
}
template <bool k565, PixelVector V>
PIXEL_INLINE V Quarter(V v) {
  return (v >> 2) & Masks<k565>::quarter;
}

// Each channel (a + b) / 2.
template <bool k565>
PIXEL_INLINE uint16_t Average(uint32_t a, uint32_t b) {
  using M = Masks<k565>;
  return static_cast<uint16_t>(((((a & M::r) + (b & M::r)) >> 1) & M::r) |
                               ((((a & M::g) + (b & M::g)) >> 1) & M::g) |
                               (((a & M::b) + (b & M::b)) >> 1));
}
template <bool k565, PixelVector V>
PIXEL_INLINE V Average(V a, V b) {
  // The halved difference, its bits that crossed into the next field below cleared, on the
  // common bits: no field carries into another.
  if constexpr (!k565) {
    a &= Masks<false>::all;
    b &= Masks<false>::all;
  }
  return (a & b) + (((a ^ b) >> 1) & Masks<k565>::half);
}

// The colour tables as arithmetic: every channel 6 steps darker (green 12 in 565), 12 steps
// darker (twice that), and one step brighter (green 2 in 565), held at 0 and the maximum.
template <bool k565, class T>
PIXEL_INLINE T Darken6(T v) {
  return SubFloor<k565>(v, Splat<T>(k565 ? 0x3186 : 0x18C6));
}
template <bool k565, class T>
PIXEL_INLINE T Darken12(T v) {
  return SubFloor<k565>(v, Splat<T>(k565 ? 0x630C : 0x318C));
}
template <bool k565, class T>
PIXEL_INLINE T Brighten(T v) {
  return AddSat<k565>(v, Splat<T>(k565 ? 0x0841 : 0x0421));
}

// The members' operations on a destination pixel d and a source pixel s.
template <bool k565, class T>
PIXEL_INLINE T HalfAdd(T d, T s) {
  return AddSat<k565>(d, Half<k565>(s));
}
template <bool k565, class T>
PIXEL_INLINE T SubtractQuarter(T d, T s) {
  return SubFloor<k565>(d, Quarter<k565>(s));
}
template <bool k565, class T>
PIXEL_INLINE T SubtractHalf(T d, T s) {
  return SubFloor<k565>(d, Half<k565>(s));
}
// RGB555 darkens the destination first, as its table does.
template <bool k565, class T>
PIXEL_INLINE T Blend50(T d, T s) {
  if constexpr (k565)
    return Average<true>(d, s);
  else
    return Average<false>(Darken6<false>(d), s);
}

// Lanes where the condition holds take a, the others b.
template <PixelVector V>
PIXEL_INLINE V Select(LanesOf<V> condition, V a, V b) {
  return condition ? a : b;
}

}  // namespace pixel
