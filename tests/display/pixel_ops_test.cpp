// The arithmetic forms of the pixel operations against their definitions, over every pair of
// destination and source pixel: channels taken apart, combined, clamped and packed again, and
// the colour tables as BuildColourTables makes them. Built with optimisation (see
// CMakeLists.txt), as 2^32 pairs take a few seconds per operation then.
#include "display/pixel_ops.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "display/display.h"
#include "display/sprites.h"

namespace {

using pixel::Pixels8;

struct Operation {
  const char* name;
  // The definition on one channel, from the destination and source channel values; before it
  // is clamped.
  std::function<int(int d, int s)> channel;
  // The 555 destination goes through the 6-step darkening table first.
  bool darkenDestination555;
  Pixels8 (*lanes565)(Pixels8, Pixels8);
  Pixels8 (*lanes555)(Pixels8, Pixels8);
  uint16_t (*scalar565)(uint32_t, uint32_t);
  uint16_t (*scalar555)(uint32_t, uint32_t);
};

template <bool k565>
struct AddOp {
  template <class T>
  static T Apply(T d, T s) {
    return pixel::AddSat<k565>(d, s);
  }
};
template <bool k565>
struct HalfAddOp {
  template <class T>
  static T Apply(T d, T s) {
    return pixel::HalfAdd<k565>(d, s);
  }
};
template <bool k565>
struct SubtractQuarterOp {
  template <class T>
  static T Apply(T d, T s) {
    return pixel::SubtractQuarter<k565>(d, s);
  }
};
template <bool k565>
struct SubtractHalfOp {
  template <class T>
  static T Apply(T d, T s) {
    return pixel::SubtractHalf<k565>(d, s);
  }
};
template <bool k565>
struct Blend50Op {
  template <class T>
  static T Apply(T d, T s) {
    return pixel::Blend50<k565>(d, s);
  }
};

template <template <bool> class Op>
Operation Make(const char* name, std::function<int(int, int)> channel, bool darken = false) {
  return Operation{
      name,
      std::move(channel),
      darken,
      [](Pixels8 d, Pixels8 s) { return Op<true>::Apply(d, s); },
      [](Pixels8 d, Pixels8 s) { return Op<false>::Apply(d, s); },
      [](uint32_t d, uint32_t s) { return static_cast<uint16_t>(Op<true>::Apply(d, s)); },
      [](uint32_t d, uint32_t s) { return static_cast<uint16_t>(Op<false>::Apply(d, s)); }};
}

std::vector<Operation> Operations() {
  return {
      Make<AddOp>("AddSat", [](int d, int s) { return d + s; }),
      Make<HalfAddOp>("HalfAdd", [](int d, int s) { return d + s / 2; }),
      Make<SubtractQuarterOp>("SubtractQuarter", [](int d, int s) { return d - s / 4; }),
      Make<SubtractHalfOp>("SubtractHalf", [](int d, int s) { return d - s / 2; }),
      Make<Blend50Op>(
          "Blend50", [](int d, int s) { return (d + s) / 2; }, true),
  };
}

struct Format {
  bool is565;
  int greenMax() const { return is565 ? 63 : 31; }
  int redShift() const { return is565 ? 11 : 10; }
  int Red(int v) const { return (v >> redShift()) & 31; }
  int Green(int v) const { return (v >> 5) & greenMax(); }
  int Blue(int v) const { return v & 31; }
};

class PixelOpsTest : public ::testing::TestWithParam<std::tuple<int, bool>> {
 protected:
  void SetUp() override {
    format.is565 = std::get<1>(GetParam());
    g_PixelFormat = format.is565 ? kPixelFormat565 : kPixelFormat555;
    BuildColourTables();
  }
  Format format;
};

// Every pair (d, s): the lane form on eight sources at a time, the scalar form on every
// 61st source (all of them would take minutes); the first difference is reported.
TEST_P(PixelOpsTest, EveryPairMatchesTheChannelDefinition) {
  const Operation op = Operations()[std::get<0>(GetParam())];
  const Format f = format;
  const int gMax = f.greenMax();
  auto clamp = [](int v, int max) { return std::clamp(v, 0, max); };
  std::vector<uint16_t> want(65536), got(65536);
  Pixels8 iota;
  for (int i = 0; i < 8; ++i) iota[i] = static_cast<uint16_t>(i);
  for (uint32_t d = 0; d < 65536; ++d) {
    const uint32_t base = op.darkenDestination555 && !f.is565 ? g_Darken6Table[d] : d;
    const int dr = f.Red(base), dg = f.Green(base), db = f.Blue(base);
    int red[32], green[64], blue[32];
    for (int c = 0; c < 32; ++c) {
      red[c] = clamp(op.channel(dr, c), 31) << f.redShift();
      blue[c] = clamp(op.channel(db, c), 31);
    }
    for (int c = 0; c <= gMax; ++c) green[c] = clamp(op.channel(dg, c), gMax) << 5;
    // Sources in increasing value: red, then green, then blue; 555 repeats for bit 15.
    size_t i = 0;
    for (int r = 0; r < 32; ++r)
      for (int g = 0; g <= gMax; ++g) {
        const uint16_t rg = static_cast<uint16_t>(red[r] | green[g]);
        for (int b = 0; b < 32; ++b) want[i++] = static_cast<uint16_t>(rg | blue[b]);
      }
    if (!f.is565) std::copy(want.begin(), want.begin() + 32768, want.begin() + 32768);

    const Pixels8 dv = pixel::Splat<Pixels8>(static_cast<uint16_t>(d));
    auto lanes = f.is565 ? op.lanes565 : op.lanes555;
    for (uint32_t s = 0; s < 65536; s += 8) {
      const Pixels8 r = lanes(dv, iota + static_cast<uint16_t>(s));
      std::memcpy(&got[s], &r, sizeof r);
    }
    if (got != want) {
      const size_t at = static_cast<size_t>(
          std::mismatch(got.begin(), got.end(), want.begin()).first - got.begin());
      FAIL() << op.name << " lanes: d " << d << " s " << at << " gives " << got[at] << ", not "
             << want[at];
    }
    auto scalar = f.is565 ? op.scalar565 : op.scalar555;
    for (uint32_t s = d % 61; s < 65536; s += 61)
      ASSERT_EQ(scalar(d, s), want[s]) << op.name << " scalar: d " << d << " s " << s;
  }
}

std::string Name(const ::testing::TestParamInfo<std::tuple<int, bool>>& info) {
  return std::string(Operations()[std::get<0>(info.param)].name) +
         (std::get<1>(info.param) ? "_Rgb565" : "_Rgb555");
}

INSTANTIATE_TEST_SUITE_P(Operations, PixelOpsTest,
                         ::testing::Combine(::testing::Range(0, 5), ::testing::Bool()), Name);

// The arithmetic forms of the colour tables, on every pixel value.
TEST(PixelTablesTest, ArithmeticFormsEqualTheTables) {
  for (bool is565 : {true, false}) {
    g_PixelFormat = is565 ? kPixelFormat565 : kPixelFormat555;
    BuildColourTables();
    for (uint32_t v = 0; v < 65536; v += 8) {
      Pixels8 lanes;
      for (int i = 0; i < 8; ++i) lanes[i] = static_cast<uint16_t>(v + i);
      const Pixels8 d6 = is565 ? pixel::Darken6<true>(lanes) : pixel::Darken6<false>(lanes);
      const Pixels8 d12 = is565 ? pixel::Darken12<true>(lanes) : pixel::Darken12<false>(lanes);
      const Pixels8 br = is565 ? pixel::Brighten<true>(lanes) : pixel::Brighten<false>(lanes);
      for (uint32_t i = 0; i < 8; ++i) {
        const uint32_t x = v + i;
        ASSERT_EQ(d6[i], g_Darken6Table[x]) << is565 << " darken 6 of " << x;
        ASSERT_EQ(d12[i], g_Darken12Table[x]) << is565 << " darken 12 of " << x;
        ASSERT_EQ(br[i], g_BrightenTable[x]) << is565 << " brighten " << x;
        ASSERT_EQ(is565 ? pixel::Darken6<true>(x) : pixel::Darken6<false>(x), g_Darken6Table[x]);
        ASSERT_EQ(is565 ? pixel::Darken12<true>(x) : pixel::Darken12<false>(x), g_Darken12Table[x]);
        ASSERT_EQ(is565 ? pixel::Brighten<true>(x) : pixel::Brighten<false>(x), g_BrightenTable[x]);
      }
    }
  }
}

}  // namespace
