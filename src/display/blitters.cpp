#include "display/blitters.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <type_traits>

#include "display/frame_blocks.h"
#include "display/pixel_ops.h"
#include "display/sprites.h"

int g_ViewX = 0;
int g_ViewY = 0;
uint8_t* g_OcclusionMask = nullptr;
uint8_t* g_ShadeMask = nullptr;
uint8_t g_OcclusionLevel = 1;
uint8_t g_ShadeLevel = 1;
int g_MaskRowLength = 0;
int g_MaskRows = 0;
bool g_UseAvx2Blitters = [] {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx2") != 0;
#else
  return false;
#endif
}();

// The small pieces of the run loops, which must not become calls.
#define KORVANTH_INLINE inline __attribute__((always_inline))

namespace {

using pixel::Lanes8;
using pixel::Pixels8;

// Columns left .. right - 1 and rows top .. bottom - 1 may be written; left is 0 for every
// routine.
struct Clip {
  int left, top, right, bottom;
};

Clip ScreenClip() {
  return Clip{0, 0, g_ViewWidth, g_ScreenHeight};
}

// A block of pixels worked on at once: kHalf lanes taken from element i0 and kHalf more from
// element i1 (the two may overlap or coincide), or for kHalf = 8 all eight from i0.
template <int kHalf>
struct Place {
  int i0, i1;
};

typedef uint64_t Words2 __attribute__((vector_size(16)));
typedef uint8_t Bytes16 __attribute__((vector_size(16)));

// The unsigned integer of kBytes bytes (1, 2, 4 or 8).
template <int kBytes>
using Word = std::conditional_t<
    kBytes == 8, uint64_t,
    std::conditional_t<kBytes == 4, uint32_t, std::conditional_t<kBytes == 2, uint16_t, uint8_t>>>;

// The kBytes bytes at p, zero-extended, and stored back.
template <int kBytes>
KORVANTH_INLINE uint64_t LoadWord(const uint8_t* p) {
  Word<kBytes> w;
  std::memcpy(&w, p, kBytes);
  return w;
}
template <int kBytes>
KORVANTH_INLINE void StoreWord(uint8_t* p, uint64_t v) {
  const Word<kBytes> w = static_cast<Word<kBytes>>(v);
  std::memcpy(p, &w, kBytes);
}

// The block's elements of kSize bytes (2 for pixels, 1 for mask bytes) from base, packed from
// byte 0 of the vector; only the bytes of the block are read. Scalar loads into the low lanes,
// so that a load never waits for narrower stores of the same bytes.
template <int kSize, int kHalf>
KORVANTH_INLINE Words2 LoadPlace(const uint8_t* base, Place<kHalf> at) {
  constexpr int kBytes = kHalf * kSize;  // of each half
  const uint8_t* p0 = base + at.i0 * kSize;
  if constexpr (kHalf == 8) {
    if constexpr (kSize == 2) {
      Words2 v;
      std::memcpy(&v, p0, 16);
      return v;
    } else {
      return Words2{LoadWord<8>(p0), 0};
    }
  } else if constexpr (kBytes == 8) {
    return Words2{LoadWord<8>(p0), LoadWord<8>(base + at.i1 * kSize)};
  } else {
    return Words2{LoadWord<kBytes>(p0) | LoadWord<kBytes>(base + at.i1 * kSize) << (8 * kBytes), 0};
  }
}

template <int kHalf>
KORVANTH_INLINE Pixels8 LoadPixels(const void* base, Place<kHalf> at) {
  return reinterpret_cast<Pixels8>(LoadPlace<2>(static_cast<const uint8_t*>(base), at));
}
template <int kHalf>
KORVANTH_INLINE void StorePixels(void* base, Place<kHalf> at, Pixels8 v) {
  uint8_t* p = static_cast<uint8_t*>(base);
  const Words2 w = reinterpret_cast<Words2>(v);
  if constexpr (kHalf == 8) {
    std::memcpy(p + 2 * at.i0, &w, 16);
  } else if constexpr (kHalf == 4) {
    StoreWord<8>(p + 2 * at.i0, w[0]);
    StoreWord<8>(p + 2 * at.i1, w[1]);
  } else {
    StoreWord<2 * kHalf>(p + 2 * at.i0, w[0]);
    StoreWord<2 * kHalf>(p + 2 * at.i1, w[0] >> (16 * kHalf));
  }
}

// The lanes whose mask byte is below the level.
template <int kHalf>
KORVANTH_INLINE Lanes8 Below(const uint8_t* mask, Place<kHalf> at, uint8_t level) {
  const Bytes16 bytes = reinterpret_cast<Bytes16>(LoadPlace<1>(mask, at));
  const Bytes16 zero{};
  const Lanes8 lanes = reinterpret_cast<Lanes8>(
      __builtin_shufflevector(bytes, zero, 0, 16, 1, 17, 2, 18, 3, 19, 4, 20, 5, 21, 6, 22, 7, 23));
  return lanes < static_cast<int16_t>(level);
}

// Runs a kernel over the n > 0 pixels of a run: k.Get(place) computes a block, k.Put(place, v)
// stores it. Every block is computed from the pixels as they were before the run, so blocks
// may overlap: a run of more than 8 computes its last block, flush with its end, first; a run
// of 8 or fewer is one block of two halves that meet or overlap. No run needs a pixel-by-pixel
// tail, and the lengths of most runs (4 to 8) take the same path.
template <class K>
KORVANTH_INLINE void ForRun(const K& k, int n) {
  if (n > 8) {
    const Pixels8 last = k.Get(Place<8>{n - 8, 0});
    int i = 0;
    for (; i + 16 < n; i += 16) {
      const Pixels8 a = k.Get(Place<8>{i, 0}), b = k.Get(Place<8>{i + 8, 0});
      k.Put(Place<8>{i, 0}, a);
      k.Put(Place<8>{i + 8, 0}, b);
    }
    if (i < n - 8) k.Put(Place<8>{i, 0}, k.Get(Place<8>{i, 0}));
    k.Put(Place<8>{n - 8, 0}, last);
  } else if (n >= 4) {
    const Place<4> at{0, n - 4};
    k.Put(at, k.Get(at));
  } else if (n >= 2) {
    const Place<2> at{0, n - 2};
    k.Put(at, k.Get(at));
  } else {
    const Place<1> at{0, 0};
    k.Put(at, k.Get(at));
  }
}

// The straight copy of a run's pixels.
struct CopyKernel {
  uint16_t* d;
  const uint8_t* s;
  template <int kHalf>
  KORVANTH_INLINE Pixels8 Get(Place<kHalf> at) const {
    return LoadPixels(s, at);
  }
  template <int kHalf>
  KORVANTH_INLINE void Put(Place<kHalf> at, Pixels8 v) const {
    StorePixels(d, at, v);
  }
};

KORVANTH_INLINE void CopyRun(uint16_t* d, const uint8_t* s, int n) {
  ForRun(CopyKernel{d, s}, n);
}

// A member's operation op(d, s) on a run: s from the run's pixel words (kColour) or 0; with
// kMasked only where the occlusion mask is below its level.
template <bool kColour, bool kMasked, class Op>
struct CombineKernel {
  uint16_t* d;
  const uint8_t* s;
  const uint8_t* mask;
  uint8_t level;
  Op op;
  template <int kHalf>
  KORVANTH_INLINE Pixels8 Get(Place<kHalf> at) const {
    const Pixels8 dv = LoadPixels(d, at);
    Pixels8 sv{};
    if constexpr (kColour) sv = LoadPixels(s, at);
    const Pixels8 r = op(dv, sv);
    if constexpr (kMasked) return pixel::Select(Below(mask, at, level), r, dv);
    return r;
  }
  template <int kHalf>
  KORVANTH_INLINE void Put(Place<kHalf> at, Pixels8 v) const {
    StorePixels(d, at, v);
  }
};

// Walks the rows of a frame whose top-left lies at (sx, sy). op(row, col, src, n) receives
// each visible piece of an opaque run: n pixels from screen column col of screen row row, src
// pointing at the first of its pixel words (colour frames). With kTest the runs are cut to the
// clip columns; without it the frame lies wholly between them. False on a bad run type.
//
// A row's runs alternate, so its first run type is checked once and the rest are walked as
// pairs of an opaque run and the transparent run after it. Each row is found through the row
// table (the rows of a valid frame follow on from each other, so this is the same row), which
// lets the processor walk a row before it has finished the one above.
template <bool kColour, bool kTest, class Op>
__attribute__((flatten)) bool WalkRows(const SpriteFrame* f, int sx, int64_t sy, const Clip& c,
                                       Op& op) {
  const int h = FrameHeight(f);
  const int cut = static_cast<int>(sy < c.top ? c.top - sy : 0);
  int row = static_cast<int>(sy + cut);
  const int rows =
      static_cast<int>(std::min<int64_t>(h - cut, static_cast<int64_t>(c.bottom) - row));
  for (int r = 0; r < rows; ++r, ++row) {
    const uint8_t* p = FrameRow(f, cut + r);
    const int runs = ReadU16(p);
    const int type = ReadU16(p + 2);
    if (runs == 0) continue;
    if (type > 1) return false;
    // p steps to the length word of each opaque run in turn; 64-bit counts keep the step from
    // one run to the next a single load and add.
    ptrdiff_t col = sx;
    if (type == 0) col += ReadU16(p + 4);
    p += type == 0 ? 6 : 4;
    for (int i = 1 - type; i < runs; i += 2) {
      const ptrdiff_t n = static_cast<int16_t>(ReadU16(p));
      const uint8_t* pixels = p + 2;
      if (n > 0) {
        if constexpr (kTest) {
          ptrdiff_t a = col, b = col + n;
          const uint8_t* s = pixels;
          if (a < c.left) {
            if constexpr (kColour) s += 2 * (c.left - a);
            a = c.left;
          }
          if (b > c.right) b = c.right;
          if (b > a) op(row, static_cast<int>(a), s, static_cast<int>(b - a));
        } else {
          op(row, static_cast<int>(col), pixels, static_cast<int>(n));
        }
        col += n;
        p = pixels + (kColour ? 2 * n : 0) + 2;
      } else {
        p = pixels + 2;
      }
      if (i + 1 < runs) col += ReadU16(p - 2);
    }
  }
  return true;
}

// The common walk: rejects a frame wholly outside, picks the tested or the untested path. The
// position is 64-bit, so that a frame anywhere in int range is clipped without overflow.
template <bool kColour, class Op>
bool WalkAt(const SpriteFrame* f, int64_t sx, int64_t sy, const Clip& c, Op&& op) {
  if (!f) return false;
  const int w = FrameWidth(f), h = FrameHeight(f);
  if (sx + w < c.left || sx > c.right || sy + h < c.top || sy > c.bottom) return false;
  // From here -w <= sx <= right, so it fits in an int.
  const int x = static_cast<int>(sx);
  if (sx < c.left || sx + w > c.right) return WalkRows<kColour, true>(f, x, sy, c, op);
  return WalkRows<kColour, false>(f, x, sy, c, op);
}

// World drawing: the frame's hot spot at world point (x, y).
template <bool kColour, class Op>
bool Walk(const SpriteFrame* f, int x, int y, Op&& op) {
  if (!f) return false;
  return WalkAt<kColour>(f, static_cast<int64_t>(x) - FrameHotX(f) - g_ViewX,
                         static_cast<int64_t>(y) - FrameHotY(f) - g_ViewY, ScreenClip(), op);
}

// The block form of a frame to be drawn with its top-left at column sx, at `scale` times its
// size, when it has one of the member's kind whose blocks lie inside the clip columns (less
// `margin` on the right); else null.
template <bool kColour>
KORVANTH_INLINE const FrameBlocks* BlocksInside(const SpriteFrame* f, int64_t sx, const Clip& c,
                                                int scale = 1, int margin = 0) {
  const FrameBlocks* b = FrameBlocksOf(f);
  if (!b || (b->colour != 0) != kColour) return nullptr;
  if (sx + scale * int64_t{b->left} < c.left || sx + scale * int64_t{b->right} > c.right - margin)
    return nullptr;
  return b;
}

// How far below the row being drawn the prefetches reach: far enough that a row arrives from
// the last-level cache before the drawing gets there.
constexpr int kPrefetchRows = 12;

// Prefetches the bytes [p + by, p + by + bytes) through kLines of them: with 3 the first,
// middle and last, which lie on every cache line of up to 128 bytes; with 2 the first and
// last, for up to 64. Counted as an address: the row may lie past the surface, where a
// prefetch is harmless but a pointer may not point.
template <int kWrite, int kLines>
KORVANTH_INLINE void PrefetchBytes(const void* p, ptrdiff_t by, int bytes) {
  const uintptr_t a = reinterpret_cast<uintptr_t>(p) + static_cast<uintptr_t>(by);
  __builtin_prefetch(reinterpret_cast<const void*>(a), kWrite);
  if constexpr (kLines == 3)
    __builtin_prefetch(reinterpret_cast<const void*>(a + bytes / 2), kWrite);
  __builtin_prefetch(reinterpret_cast<const void*>(a + bytes - 1), kWrite);
}

// The destination and the masks, copied into the drawing code's own locals: its stores may
// alias any memory, so values read through a reference or a global are read again each row.
struct Surface {
  uint16_t* pixels;
  ptrdiff_t pitch;
  const uint8_t* occlusion;
  const uint8_t* shade;
  ptrdiff_t maskRow;
  static Surface Of(uint16_t* pixels, int pitch) {
    return Surface{pixels, pitch, g_OcclusionMask, g_ShadeMask, g_MaskRowLength};
  }
  uint16_t* At(int row, int col) const { return pixels + row * pitch + col; }
  // By offset from the first pixel (or mask byte), as BlockRows gives them.
  uint16_t* Pixel(ptrdiff_t at) const { return pixels + at; }
  const uint8_t* Occlusion(ptrdiff_t at) const { return occlusion + at; }
  const uint8_t* Shade(ptrdiff_t at) const { return shade + at; }
  const uint8_t* Occlusion(int row, int col) const { return occlusion + row * maskRow + col; }
  const uint8_t* Shade(int row, int col) const { return shade + row * maskRow + col; }
  // Ask ahead of time for the destination (or a mask) kPrefetchRows rows below a row of
  // `width` pixels at d (m): a sprite's rows lie a screen row apart, which the processor's own
  // prefetching does not follow far enough ahead.
  KORVANTH_INLINE void PrefetchBelow(const uint16_t* d, int width) const {
    PrefetchBytes<1, 3>(d, kPrefetchRows * pitch * 2, 2 * width);
  }
  KORVANTH_INLINE void PrefetchMaskBelow(const uint8_t* m, int width) const {
    PrefetchBytes<0, 2>(m, kPrefetchRows * maskRow, width);
  }
};

// Where a row of blocks is drawn: its screen row, and the offsets of its first block's first
// pixel from the destination's first pixel (at) and from the masks' first byte (maskAt).
struct RowPlace {
  int row;
  ptrdiff_t at, maskAt;
};

// Walks the visible rows of a frame's block form, its top-left at (sx, sy) and its blocks
// inside the clip columns: op(place, r) for each row r with blocks. The offsets are stepped
// from row to row, so that a row costs little more than its blocks. False on a stopping row,
// or when the frame lies wholly above or below.
template <class Op>
KORVANTH_INLINE bool BlockRows(const FrameBlocks* b, int sx, int64_t sy, const Clip& c,
                               const Surface& to, Op& op) {
  const int h = static_cast<int>(b->rows);
  if (sy + h < c.top || sy > c.bottom) return false;
  const int cut = static_cast<int>(sy < c.top ? c.top - sy : 0);
  int row = static_cast<int>(sy + cut);
  const int rows = std::min(h - cut, c.bottom - row);
  const FrameBlocks::Row* t = b->RowTable() + cut;
  ptrdiff_t at = row * to.pitch + sx, maskAt = row * to.maskRow + sx;
  for (int r = 0; r < rows; ++r, ++row, ++t, at += to.pitch, maskAt += to.maskRow) {
    if (t->blocks == 0) continue;
    if (t->blocks == kStopRow) return false;
    op(RowPlace{row, at + t->start, maskAt + t->start}, *t);
  }
  return true;
}

// World drawing through the block form where it can be used, else through the runs:
// blockOp(place, r, b) as for BlockRows or runOp(row, col, src, n) as for Walk.
template <bool kColour, class RunOp, class BlockOp>
bool WalkOrBlocks(const SpriteFrame* f, int x, int y, const Surface& to, RunOp&& runOp,
                  BlockOp&& blockOp, int margin = 0) {
  if (!f) return false;
  const int64_t sx = static_cast<int64_t>(x) - FrameHotX(f) - g_ViewX;
  const int64_t sy = static_cast<int64_t>(y) - FrameHotY(f) - g_ViewY;
  const Clip c = ScreenClip();
  if (const FrameBlocks* b = BlocksInside<kColour>(f, sx, c, 1, margin)) {
    auto rowOp = [&](RowPlace place, const FrameBlocks::Row& r) { blockOp(place, r, b); };
    return BlockRows(b, static_cast<int>(sx), sy, c, to, rowOp);
  }
  return WalkAt<kColour>(f, sx, sy, c, runOp);
}

// Vectors of pixels or bytes, loaded and stored: whole, or only their first kBytes (loaded
// with the rest zero).
template <class V, size_t kBytes = sizeof(V)>
KORVANTH_INLINE V LoadVector(const void* p) {
  V v{};
  std::memcpy(&v, p, kBytes);
  return v;
}
template <size_t kBytes = 0, class V>
KORVANTH_INLINE void StoreVector(void* p, V v) {
  std::memcpy(p, &v, kBytes ? kBytes : sizeof v);
}

using pixel::Lanes16;
using pixel::LanesOf;
using pixel::Pixels16;

// The sixteen-pixel code is built for AVX2 by GCC (clang refuses 32-byte vectors outside
// functions built for AVX, so its builds keep to eight).
#if (defined(__x86_64__) || defined(__i386__)) && defined(__GNUC__) && !defined(__clang__)
#define KORVANTH_LANES16 1
// Sixteen bytes widened to sixteen 16-bit lanes: in optimised builds AVX2's one instruction,
// written as assembly as pixel_ops.h does (GCC splits the generic conversion into five).
#if PIXEL_AVX2_ASM
KORVANTH_INLINE Lanes16 WidenBytes(Bytes16 b) {
  Lanes16 r;
  asm("vpmovzxbw %1, %0" : "=x"(r) : "xm"(b));
  return r;
}
#else
KORVANTH_INLINE Lanes16 WidenBytes(Bytes16 b) {
  return __builtin_convertvector(b, Lanes16);
}
#endif
#endif

// The lanes of a block whose mask byte is below the level (the first kUsed of them).
template <class V, int kUsed = sizeof(V) / 2>
KORVANTH_INLINE LanesOf<V> BelowLevel(const uint8_t* mask, uint8_t level) {
  if constexpr (std::is_same_v<V, Pixels8>) {
    return Below(mask, Place<8>{0, 0}, level);
  } else {
#if KORVANTH_LANES16
    return WidenBytes(LoadVector<Bytes16, kUsed>(mask)) < static_cast<int16_t>(level);
#endif
  }
}

// Runs a kernel over the blocks of a row: k.Get<V, n>(at, keep) computes the first n lanes of V
// from pixel `at` of the first block on (all of them when n is left out), keep telling the
// opaque ones; k.Put<V, n>(at, v) stores them. Blocks go left to right, each read before it is
// written. With kLanes 16 (code built for AVX2) the row goes 16 pixels at a time and the last
// 16, flush with its end, are computed first from the pixels as they were, so they may overlap
// the others (as ForRun does); a row of one block is the first half of 16 lanes, so that the
// code has one width and its constants can stay in registers from row to row.
template <int kLanes, class K>
KORVANTH_INLINE void ForBlocks(const K& k, const uint8_t* opaque, int blocks) {
  const int end = 8 * blocks;
  int at = 0;
  if constexpr (kLanes == 16) {
    if (end >= 16) {
      const Pixels16 last =
          k.template Get<Pixels16>(end - 16, LoadVector<Lanes16>(opaque + 2 * (end - 16)));
      for (; at + 16 < end; at += 16)
        k.template Put<Pixels16>(
            at, k.template Get<Pixels16>(at, LoadVector<Lanes16>(opaque + 2 * at)));
      k.template Put<Pixels16>(end - 16, last);
    } else {
      k.template Put<Pixels16, 8>(0,
                                  k.template Get<Pixels16, 8>(0, LoadVector<Lanes16, 16>(opaque)));
    }
    return;
  }
  for (; at < end; at += 8)
    k.template Put<Pixels8>(at, k.template Get<Pixels8>(at, LoadVector<Lanes8>(opaque + 2 * at)));
}

// The block form of CombineKernel: s from the blocks' pixels.
template <bool kColour, bool kMasked, class Op>
struct CombineBlockKernel {
  uint16_t* d;
  const uint8_t* s;
  const uint8_t* mask;
  uint8_t level;
  Op op;
  template <class V, int kUsed = sizeof(V) / 2>
  KORVANTH_INLINE V Get(int at, LanesOf<V> keep) const {
    const V dv = LoadVector<V, 2 * kUsed>(d + at);
    V sv{};
    if constexpr (kColour) sv = LoadVector<V, 2 * kUsed>(s + 2 * at);
    if constexpr (kMasked) keep &= BelowLevel<V, kUsed>(mask + at, level);
    return pixel::Select(keep, op(dv, sv), dv);
  }
  template <class V, int kUsed = sizeof(V) / 2>
  KORVANTH_INLINE void Put(int at, V v) const {
    StoreVector<2 * kUsed>(d + at, v);
  }
};

template <class Fn>
__attribute__((flatten)) void WithLanes8(const Fn& fn) {
  fn(std::integral_constant<int, 8>{});
}
#if KORVANTH_LANES16
template <class Fn>
__attribute__((flatten, target("avx2"))) void WithLanes16(const Fn& fn) {
  fn(std::integral_constant<int, 16>{});
}
#endif
// Calls fn with the lane count of the widest pixel vectors in use (16 with AVX2, else 8),
// everything it calls built for them.
template <class Fn>
KORVANTH_INLINE void Vectorised(const Fn& fn) {
#if KORVANTH_LANES16
  if (g_UseAvx2Blitters) return WithLanes16(fn);
#endif
  WithLanes8(fn);
}

inline uint16_t Src(const uint8_t* s, int i) {
  return ReadU16(s + 2 * i);
}
inline const uint8_t* MaskAt(const uint8_t* mask, int row, int col) {
  return mask + static_cast<size_t>(row) * static_cast<size_t>(g_MaskRowLength) + col;
}

// The copy: the source pixel.
struct SourceOp {
  template <class V>
  KORVANTH_INLINE V operator()(V, V s) const {
    return s;
  }
};

// A member that combines each source pixel with its destination pixel: op(d, s) on the pixel
// vectors.
template <bool kColour, bool kMasked, class Op>
void Combine(int x, int y, const SpriteFrame* f, int pitch, uint16_t* pixels, Op op) {
  const uint8_t drawLevel = g_OcclusionLevel;
  Vectorised([&](auto lanes) {
    const Surface to = Surface::Of(pixels, pitch);
    const uint8_t level = drawLevel;
    WalkOrBlocks<kColour>(
        f, x, y, to,
        [&](int row, int col, const uint8_t* s, int n) {
          uint16_t* d = to.At(row, col);
          const uint8_t* m = kMasked ? to.Occlusion(row, col) : nullptr;
          ForRun(CombineKernel<kColour, kMasked, Op>{d, s, m, level, op}, n);
        },
        [&](RowPlace place, const FrameBlocks::Row& r, const FrameBlocks* b) {
          uint16_t* d = to.Pixel(place.at);
          const uint8_t* m = kMasked ? to.Occlusion(place.maskAt) : nullptr;
          // The masked copy does so little per pixel that, as for the straight copy, asking
          // for the rows below costs more than it saves.
          if constexpr (!std::is_same_v<Op, SourceOp>) {
            to.PrefetchBelow(d, 8 * r.blocks);
            if constexpr (kMasked) to.PrefetchMaskBelow(m, 8 * r.blocks);
          }
          ForBlocks<decltype(lanes)::value>(
              CombineBlockKernel<kColour, kMasked, Op>{d, b->At(r.pixels), m, level, op},
              b->At(r.opaque), r.blocks);
        });
  });
}

// Picks the member's code for the display's pixel format.
template <bool kColour, bool kMasked, template <bool> class Fn>
void CombineInFormat(int x, int y, const SpriteFrame* f, int pitch, uint16_t* pixels) {
  if (g_PixelFormat == kPixelFormat565)
    Combine<kColour, kMasked>(x, y, f, pitch, pixels, Fn<true>{});
  else
    Combine<kColour, kMasked>(x, y, f, pitch, pixels, Fn<false>{});
}

template <bool k565>
struct AddOp {
  template <class V>
  KORVANTH_INLINE V operator()(V d, V s) const {
    return pixel::AddSat<k565>(d, s);
  }
};
template <bool k565>
struct HalfAddOp {
  template <class V>
  KORVANTH_INLINE V operator()(V d, V s) const {
    return pixel::HalfAdd<k565>(d, s);
  }
};
template <bool k565>
struct SubQuarterOp {
  template <class V>
  KORVANTH_INLINE V operator()(V d, V s) const {
    return pixel::SubtractQuarter<k565>(d, s);
  }
};
template <bool k565>
struct SubHalfOp {
  template <class V>
  KORVANTH_INLINE V operator()(V d, V s) const {
    return pixel::SubtractHalf<k565>(d, s);
  }
};
template <bool k565>
struct Blend50Op {
  template <class V>
  KORVANTH_INLINE V operator()(V d, V s) const {
    return pixel::Blend50<k565>(d, s);
  }
};
// The shadows' g_Darken6Table[d].
template <bool k565>
struct DarkenOp {
  template <class V>
  KORVANTH_INLINE V operator()(V d, V) const {
    return pixel::Darken6<k565>(d);
  }
};
// The glyphs' solid colour and added colour.
// A colour in every lane, made once for both widths (built in the loop, GCC remakes the wide
// one lane by lane on every block).
struct Colour {
  Pixels8 lanes8;
  Pixels16 lanes16;
  explicit Colour(uint16_t c)
      : lanes8(pixel::Splat<Pixels8>(c)), lanes16(pixel::Splat<Pixels16>(c)) {}
  template <class V>
  V In() const {
    if constexpr (std::is_same_v<V, Pixels8>)
      return lanes8;
    else
      return lanes16;
  }
};
struct ColourOp {
  Colour colour;
  template <class V>
  KORVANTH_INLINE V operator()(V, V) const {
    return colour.In<V>();
  }
};
template <bool k565>
struct AddColourOp {
  Colour colour;
  template <class V>
  KORVANTH_INLINE V operator()(V d, V) const {
    return pixel::AddSat<k565>(d, colour.In<V>());
  }
};

void StampMask(uint8_t* mask, uint8_t value, int x, int y, const SpriteFrame* f) {
  if (!mask) return;
  Walk<false>(f, x, y, [&](int row, int col, const uint8_t*, int n) {
    std::memset(const_cast<uint8_t*>(MaskAt(mask, row, col)), value, static_cast<size_t>(n));
  });
}

template <bool k565>
void GlyphAdd(int x, int y, const SpriteFrame* f, uint16_t colour, int pitch, uint16_t* pixels) {
  Combine<false, false>(x, y, f, pitch, pixels, AddColourOp<k565>{Colour(colour)});
}

}  // namespace

void AllocateMasks(int width, int height) {
  std::free(g_OcclusionMask);
  std::free(g_ShadeMask);
  const size_t bytes = static_cast<size_t>(height + 26) * static_cast<size_t>(width) + 100;
  g_OcclusionMask = static_cast<uint8_t*>(std::malloc(bytes));
  g_ShadeMask = static_cast<uint8_t*>(std::malloc(bytes));
  g_MaskRowLength = width;
  g_MaskRows = height;
  ClearOcclusionMask();
  ClearShadeMask();
}

void FreeMasks() {
  std::free(g_OcclusionMask);
  std::free(g_ShadeMask);
  g_OcclusionMask = g_ShadeMask = nullptr;
  g_MaskRowLength = g_MaskRows = 0;
}

void ClearOcclusionMask() {
  if (g_OcclusionMask)
    std::memset(g_OcclusionMask, 0, static_cast<size_t>(g_MaskRowLength) * g_MaskRows);
  g_OcclusionLevel = 1;
}

void ClearShadeMask() {
  if (g_ShadeMask) std::memset(g_ShadeMask, 0, static_cast<size_t>(g_MaskRowLength) * g_MaskRows);
  g_ShadeLevel = 1;
}

namespace {

// A run's pixels copied; with kLanes 16, 16 at a time, the last 16 flush with the run's end.
template <int kLanes>
KORVANTH_INLINE void CopyPixels(uint16_t* d, const uint8_t* s, int n) {
  if constexpr (kLanes == 16) {
    if (n >= 16) {
      const Pixels16 last = LoadVector<Pixels16>(s + 2 * (n - 16));
      for (int i = 0; i + 16 < n; i += 16) StoreVector(d + i, LoadVector<Pixels16>(s + 2 * i));
      StoreVector(d + n - 16, last);
      return;
    }
  }
  CopyRun(d, s, n);
}

// The straight copy: a row that is one run is copied, any other row's opaque pixels are
// put in through its blocks.
bool Copy(int x, int y, const SpriteFrame* f, int pitch, uint16_t* pixels) {
  bool drawn = false;
  Vectorised([&](auto lanes) {
    constexpr int kLanes = decltype(lanes)::value;
    const Surface to = Surface::Of(pixels, pitch);
    drawn = WalkOrBlocks<true>(
        f, x, y, to,
        [&](int row, int col, const uint8_t* s, int n) {
          CopyPixels<kLanes>(to.At(row, col), s, n);
        },
        [&](RowPlace place, const FrameBlocks::Row& r, const FrameBlocks* b) {
          uint16_t* d = to.Pixel(place.at);
          if (r.runLength) {
            const int skip = r.runStart - r.start;
            CopyPixels<kLanes>(d + skip, b->At(r.pixels) + 2 * skip, r.runLength);
          } else {
            ForBlocks<kLanes>(
                CombineBlockKernel<true, false, SourceOp>{d, b->At(r.pixels), nullptr, 0, {}},
                b->At(r.opaque), r.blocks);
          }
        });
  });
  return drawn;
}

}  // namespace

void DrawSprite(int x, int y, uint8_t mask, const SpriteFrame* f, int pitch, uint16_t* pixels) {
  if (mask)
    Combine<true, true>(x, y, f, pitch, pixels, SourceOp{});
  else
    Copy(x, y, f, pitch, pixels);
}

bool DrawSpriteOpaque(int x, int y, const SpriteFrame* f, int pitch, uint16_t* pixels) {
  return Copy(x, y, f, pitch, pixels);
}

void DrawSpriteAdditive(int x, int y, uint8_t, const SpriteFrame* f, int pitch, uint16_t* pixels) {
  CombineInFormat<true, false, AddOp>(x, y, f, pitch, pixels);
}

void DrawSpriteAdditiveMasked(int x, int y, uint8_t, const SpriteFrame* f, int pitch,
                              uint16_t* pixels) {
  CombineInFormat<true, true, AddOp>(x, y, f, pitch, pixels);
}

void DrawSpriteHalfAdd(int x, int y, uint8_t, const SpriteFrame* f, int pitch, uint16_t* pixels) {
  CombineInFormat<true, false, HalfAddOp>(x, y, f, pitch, pixels);
}

void DrawSpriteSubtractQuarter(int x, int y, uint8_t mask, const SpriteFrame* f, int pitch,
                               uint16_t* pixels) {
  if (mask)
    CombineInFormat<true, true, SubQuarterOp>(x, y, f, pitch, pixels);
  else
    CombineInFormat<true, false, SubQuarterOp>(x, y, f, pitch, pixels);
}

void DrawSpriteSubtractHalf(int x, int y, uint8_t, const SpriteFrame* f, int pitch,
                            uint16_t* pixels) {
  CombineInFormat<true, false, SubHalfOp>(x, y, f, pitch, pixels);
}

void DrawSpriteBlend50(int x, int y, const SpriteFrame* f, int pitch, uint16_t* pixels) {
  CombineInFormat<true, false, Blend50Op>(x, y, f, pitch, pixels);
}

namespace {

// Where the occlusion mask is below its level: the source, or where the shade mask is at its
// level or above, the source darkened twice (g_Darken12Table).
template <bool k565>
struct ShadedKernel {
  uint16_t* d;
  const uint8_t* s;
  const uint8_t* occlusion;
  const uint8_t* shade;
  uint8_t occlusionLevel, shadeLevel;
  template <int kHalf>
  KORVANTH_INLINE Pixels8 Get(Place<kHalf> at) const {
    const Pixels8 dv = LoadPixels(d, at), sv = LoadPixels(s, at);
    const Pixels8 lit = pixel::Select(Below(shade, at, shadeLevel), sv, pixel::Darken12<k565>(sv));
    return pixel::Select(Below(occlusion, at, occlusionLevel), lit, dv);
  }
  template <int kHalf>
  KORVANTH_INLINE void Put(Place<kHalf> at, Pixels8 v) const {
    StorePixels(d, at, v);
  }
};

// The block form of ShadedKernel.
template <bool k565>
struct ShadedBlockKernel {
  uint16_t* d;
  const uint8_t* s;
  const uint8_t* occlusion;
  const uint8_t* shade;
  uint8_t occlusionLevel, shadeLevel;
  template <class V, int kUsed = sizeof(V) / 2>
  KORVANTH_INLINE V Get(int at, LanesOf<V> keep) const {
    const V dv = LoadVector<V, 2 * kUsed>(d + at), sv = LoadVector<V, 2 * kUsed>(s + 2 * at);
    const V lit =
        pixel::Select(BelowLevel<V, kUsed>(shade + at, shadeLevel), sv, pixel::Darken12<k565>(sv));
    return pixel::Select(keep & BelowLevel<V, kUsed>(occlusion + at, occlusionLevel), lit, dv);
  }
  template <class V, int kUsed = sizeof(V) / 2>
  KORVANTH_INLINE void Put(int at, V v) const {
    StoreVector<2 * kUsed>(d + at, v);
  }
};

template <bool k565>
void Shaded(int x, int y, const SpriteFrame* f, int pitch, uint16_t* pixels) {
  const uint8_t occlusionLevel = g_OcclusionLevel, shadeLevel = g_ShadeLevel;
  Vectorised([&](auto lanes) {
    const Surface to = Surface::Of(pixels, pitch);
    const uint8_t occlusion = occlusionLevel, shade = shadeLevel;
    WalkOrBlocks<true>(
        f, x, y, to,
        [&](int row, int col, const uint8_t* s, int n) {
          ForRun(ShadedKernel<k565>{to.At(row, col), s, to.Occlusion(row, col), to.Shade(row, col),
                                    occlusion, shade},
                 n);
        },
        [&](RowPlace place, const FrameBlocks::Row& r, const FrameBlocks* b) {
          const ShadedBlockKernel<k565> k{
              to.Pixel(place.at),     b->At(r.pixels), to.Occlusion(place.maskAt),
              to.Shade(place.maskAt), occlusion,       shade};
          to.PrefetchBelow(k.d, 8 * r.blocks);
          to.PrefetchMaskBelow(k.occlusion, 8 * r.blocks);
          to.PrefetchMaskBelow(k.shade, 8 * r.blocks);
          ForBlocks<decltype(lanes)::value>(k, b->At(r.opaque), r.blocks);
        });
  });
}

// Each source pixel added to two neighbouring destination pixels: destination pixel i takes
// source pixel i / 2. ForRun starts every block half of a run of even length at an even pixel,
// so a half of k destination pixels takes k / 2 source pixels, each doubled.
template <bool k565>
struct DoubleKernel {
  uint16_t* d;
  const uint8_t* s;
  template <int kHalf>
  KORVANTH_INLINE Pixels8 Get(Place<kHalf> at) const {
    Pixels8 twice;
    if constexpr (kHalf == 1) {
      twice = LoadPixels(s, Place<1>{at.i0 / 2, at.i1 / 2});
    } else {
      constexpr int kSource = kHalf == 8 ? 2 : kHalf / 2;
      const Place<kSource> from = kHalf == 8 ? Place<kSource>{at.i0 / 2, at.i0 / 2 + 2}
                                             : Place<kSource>{at.i0 / 2, at.i1 / 2};
      const Pixels8 sv = LoadPixels(s, from);
      twice = __builtin_shufflevector(sv, sv, 0, 0, 1, 1, 2, 2, 3, 3);
    }
    return pixel::AddSat<k565>(LoadPixels(d, at), twice);
  }
  template <int kHalf>
  KORVANTH_INLINE void Put(Place<kHalf> at, Pixels8 v) const {
    StorePixels(d, at, v);
  }
};

// The blocks of a row at twice their width: source block i (pixels 8 i to 8 i + 7) is added to
// destination pixels 16 i to 16 i + 15, each source pixel to two.
template <int kLanes, bool k565>
KORVANTH_INLINE void DoubleBlocks(uint16_t* d, const uint8_t* s, const uint8_t* opaque,
                                  int blocks) {
  for (int i = 0; i < blocks; ++i, d += 16, s += 16, opaque += 16) {
    const Pixels8 sv = LoadVector<Pixels8>(s);
    const Lanes8 ov = LoadVector<Lanes8>(opaque);
    if constexpr (kLanes == 16) {
      const Pixels16 twice =
          __builtin_shufflevector(sv, sv, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7);
      const Lanes16 keep =
          __builtin_shufflevector(ov, ov, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7);
      const Pixels16 dv = LoadVector<Pixels16>(d);
      StoreVector(d, pixel::Select(keep, pixel::AddSat<k565>(dv, twice), dv));
    } else {
      const Pixels8 twice[2] = {__builtin_shufflevector(sv, sv, 0, 0, 1, 1, 2, 2, 3, 3),
                                __builtin_shufflevector(sv, sv, 4, 4, 5, 5, 6, 6, 7, 7)};
      const Lanes8 keep[2] = {__builtin_shufflevector(ov, ov, 0, 0, 1, 1, 2, 2, 3, 3),
                              __builtin_shufflevector(ov, ov, 4, 4, 5, 5, 6, 6, 7, 7)};
      for (int h = 0; h < 2; ++h) {
        const Pixels8 dv = LoadVector<Pixels8>(d + 8 * h);
        StoreVector(d + 8 * h, pixel::Select(keep[h], pixel::AddSat<k565>(dv, twice[h]), dv));
      }
    }
  }
}

template <bool k565>
void AdditiveDouble(int x, int y, const SpriteFrame* f, int pitch, uint16_t* pixels) {
  const int w = FrameWidth(f), h = FrameHeight(f);
  const int64_t left = static_cast<int64_t>(x) - 2 * FrameHotX(f) - g_ViewX;
  const int64_t top = static_cast<int64_t>(y) - 2 * FrameHotY(f) - g_ViewY;
  const int right = g_ViewWidth, bottom = g_ScreenHeight;
  if (left + 2 * w < 0 || left > right || top + 2 * h < 0 || top > bottom) return;
  // From here the frame's corner lies within twice its size of the screen.
  const int sx = static_cast<int>(left), sy = static_cast<int>(top);
  const bool test = sx < 0 || sx + 2 * w > right;
  const int cut = sy < 0 ? -sy : 0;
  const int firstRow = sy < 0 ? 0 : sy;
  int rows = 2 * h - cut;
  if (firstRow + rows > bottom) rows = bottom - firstRow;
  // Cutting k rows skips k / 2 source rows; the pairs start afresh at the first drawn row.
  if (const FrameBlocks* b = BlocksInside<true>(f, left, Clip{0, 0, right, bottom}, 2)) {
    Vectorised([&](auto lanes) {
      const Surface to = Surface::Of(pixels, pitch);
      for (int j = 0; j < rows; ++j) {
        const FrameBlocks::Row& r = b->RowTable()[cut / 2 + j / 2];
        if (r.blocks == 0) continue;
        if (r.blocks == kStopRow) return;
        uint16_t* d = to.At(firstRow + j, sx + 2 * r.start);
        to.PrefetchBelow(d, 16 * r.blocks);
        DoubleBlocks<decltype(lanes)::value, k565>(d, b->At(r.pixels), b->At(r.opaque), r.blocks);
      }
    });
    return;
  }
  for (int j = 0; j < rows; ++j) {
    const uint8_t* p = FrameRow(f, cut / 2 + j / 2);
    uint16_t* d = pixels + static_cast<ptrdiff_t>(firstRow + j) * pitch;
    const int runs = ReadU16(p);
    int type = ReadU16(p + 2);
    p += 4;
    int col = sx;
    for (int i = 0; i < runs; ++i, type ^= 1) {
      if (type > 1) return;
      if (type == 0) {
        col += 2 * ReadU16(p);
        p += 2;
        continue;
      }
      const int n = static_cast<int16_t>(ReadU16(p));
      p += 2;
      if (n <= 0) continue;
      if (!test) {
        ForRun(DoubleKernel<k565>{d + col, p}, 2 * n);
        col += 2 * n;
      } else {
        for (int k = 0; k < n; ++k, col += 2) {
          const uint16_t s = Src(p, k);
          if (static_cast<unsigned>(col) < static_cast<unsigned>(right))
            d[col] = pixel::AddSat<k565>(d[col], s);
          if (static_cast<unsigned>(col + 1) < static_cast<unsigned>(right))
            d[col + 1] = pixel::AddSat<k565>(d[col + 1], s);
        }
      }
      p += 2 * n;
    }
  }
}

// The back-buffer pixel 2 columns right and 3 rows below, brightened; the sample row of a run
// is given, its column is held at the last one.
template <bool k565>
struct HazeKernel {
  uint16_t* d;
  const uint16_t* sample;  // the sample of the run's first pixel
  template <int kHalf>
  KORVANTH_INLINE Pixels8 Get(Place<kHalf> at) const {
    return pixel::Brighten<k565>(LoadPixels(sample, at));
  }
  template <int kHalf>
  KORVANTH_INLINE void Put(Place<kHalf> at, Pixels8 v) const {
    StorePixels(d, at, v);
  }
};

// The block form of HazeKernel: sample at the block's first pixel, the blocks 2 columns or
// more inside the right edge.
template <bool k565>
struct HazeBlockKernel {
  uint16_t* d;
  const uint16_t* sample;
  template <class V, int kUsed = sizeof(V) / 2>
  KORVANTH_INLINE V Get(int at, LanesOf<V> keep) const {
    return pixel::Select(keep, pixel::Brighten<k565>(LoadVector<V, 2 * kUsed>(sample + at)),
                         LoadVector<V, 2 * kUsed>(d + at));
  }
  template <class V, int kUsed = sizeof(V) / 2>
  KORVANTH_INLINE void Put(int at, V v) const {
    StoreVector<2 * kUsed>(d + at, v);
  }
};

template <bool k565>
void HeatHaze(int x, int y, const SpriteFrame* f, int pitch, uint16_t* pixels) {
  const int viewLastCol = g_ViewWidth - 1, screenLastRow = g_ScreenHeight - 1;
  Vectorised([&](auto lanes) {
    const Surface to = Surface::Of(pixels, pitch);
    const int lastCol = viewLastCol, lastRow = screenLastRow;
    auto sampleRow = [&](int row) { return to.At(row + 3 > lastRow ? lastRow : row + 3, 0); };
    WalkOrBlocks<true>(
        f, x, y, to,
        [&](int row, int col, const uint8_t*, int n) {
          const uint16_t* sample = sampleRow(row);
          uint16_t* d = to.At(row, 0);
          // The samples of pixels whose column + 2 passes the last column are held there.
          const int held = col + n + 2 > lastCol ? std::max(col, lastCol - 1) : col + n;
          if (held > col) ForRun(HazeKernel<k565>{d + col, sample + col + 2}, held - col);
          for (int c = held; c < col + n; ++c)
            d[c] = pixel::Brighten<k565>(uint32_t{sample[lastCol]});
        },
        [&](RowPlace place, const FrameBlocks::Row& r, const FrameBlocks* b) {
          uint16_t* d = to.Pixel(place.at);
          // The sample row is 3 below, or the last row.
          const uint16_t* sample = d + std::min(3, lastRow - place.row) * to.pitch + 2;
          to.PrefetchBelow(d, 8 * r.blocks);
          ForBlocks<decltype(lanes)::value>(HazeBlockKernel<k565>{d, sample}, b->At(r.opaque),
                                            r.blocks);
        },
        2);
  });
}

}  // namespace

void DrawSpriteShaded(int x, int y, uint8_t, const SpriteFrame* f, int pitch, uint16_t* pixels) {
  if (g_PixelFormat == kPixelFormat565)
    Shaded<true>(x, y, f, pitch, pixels);
  else
    Shaded<false>(x, y, f, pitch, pixels);
}

void DrawSpriteAdditiveDouble(int x, int y, uint8_t, const SpriteFrame* f, int pitch,
                              uint16_t* pixels) {
  if (!f) return;
  if (g_PixelFormat == kPixelFormat565)
    AdditiveDouble<true>(x, y, f, pitch, pixels);
  else
    AdditiveDouble<false>(x, y, f, pitch, pixels);
}

void DrawShadow(int x, int y, const SpriteFrame* f, int pitch, uint16_t* pixels,
                uint8_t hasPixels) {
  if (hasPixels)
    CombineInFormat<true, false, DarkenOp>(x, y, f, pitch, pixels);
  else
    CombineInFormat<false, false, DarkenOp>(x, y, f, pitch, pixels);
}

void DrawShadowMasked(int x, int y, const SpriteFrame* f, int pitch, uint16_t* pixels) {
  CombineInFormat<false, true, DarkenOp>(x, y, f, pitch, pixels);
}

void DrawHeatHaze(int x, int y, const SpriteFrame* f, int pitch, uint16_t* pixels) {
  if (g_PixelFormat == kPixelFormat565)
    HeatHaze<true>(x, y, f, pitch, pixels);
  else
    HeatHaze<false>(x, y, f, pitch, pixels);
}

void DrawSpriteInRect(int x, int y, RECT clip, const SpriteFrame* f, int pitch, uint16_t* pixels) {
  WalkAt<true>(f, x, y, Clip{0, clip.top, clip.right, clip.bottom},
               [&](int row, int col, const uint8_t* s, int n) {
                 CopyRun(pixels + static_cast<ptrdiff_t>(row) * pitch + col, s, n);
               });
}

void DrawGlyphSolid(int x, int y, const SpriteFrame* f, uint16_t colour, int pitch,
                    uint16_t* pixels) {
  Combine<false, false>(x, y, f, pitch, pixels, ColourOp{Colour(colour)});
}

void DrawGlyphAdd(int x, int y, const SpriteFrame* f, uint16_t colour, int pitch,
                  uint16_t* pixels) {
  if (g_PixelFormat == kPixelFormat565)
    GlyphAdd<true>(x, y, f, colour, pitch, pixels);
  else
    GlyphAdd<false>(x, y, f, colour, pitch, pixels);
}

void DrawGlyphAddHalf(int x, int y, const SpriteFrame* f, uint16_t colour, int pitch,
                      uint16_t* pixels) {
  if (g_PixelFormat == kPixelFormat565)
    GlyphAdd<true>(x, y, f, pixel::Half<true>(colour), pitch, pixels);
  else
    GlyphAdd<false>(x, y, f, pixel::Half<false>(colour), pitch, pixels);
}

void StampOcclusionMask(int x, int y, const SpriteFrame* f) {
  StampMask(g_OcclusionMask, g_OcclusionLevel, x, y, f);
}
void EraseOcclusionMask(int x, int y, const SpriteFrame* f) {
  StampMask(g_OcclusionMask, 0, x, y, f);
}
void StampShadeMask(int x, int y, const SpriteFrame* f) {
  StampMask(g_ShadeMask, g_ShadeLevel, x, y, f);
}
void EraseShadeMask(int x, int y, const SpriteFrame* f) {
  StampMask(g_ShadeMask, 0, x, y, f);
}

uint16_t AddColour565(uint16_t a, uint16_t b) {
  return pixel::AddSat<true>(a, b);
}
uint16_t AddColour555(uint16_t a, uint16_t b) {
  return pixel::AddSat<false>(a, b);
}
