#include "datafiles/huffcomp.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "datafiles/scratch_folder.h"
#include "mkdata/bytes.h"
#include "mkdata/huffman_pack.h"

namespace {

using ::testing::ElementsAre;
using Bytes = std::vector<uint8_t>;

Bytes Text(const std::string& s) {
  return Bytes(s.begin(), s.end());
}

class HuffcompTest : public ScratchFolderTest {
 protected:
  // Packs plain through the game's codec and returns the packed file.
  Bytes Pack(const Bytes& plain) {
    WriteFile("plain", plain);
    EXPECT_TRUE(g_Huffcomp.CompressFile("plain", "packed"));
    return ReadFile("packed");
  }
  Bytes Unpack(const Bytes& packed) {
    WriteFile("packed", packed);
    std::filesystem::remove("unpacked");
    EXPECT_TRUE(g_Huffcomp.ExpandFile("packed", "unpacked"));
    return ReadFile("unpacked");
  }
};

TEST_F(HuffcompTest, AbracadabraPacksToTheKnownBytes) {
  const Bytes plain = Text("abracadabra");
  const Bytes expected = {
      0x0B, 0x00, 0x00, 0x00,                                      // plain length 11
      0x08, 0x00,                                                  // root 8
      0x00, 0x00, 0x00, 0x07, 0x00, 0x00, 0x05, 0x00, 0x06, 0x00,  // 8: (a, 7), 7: (5, 6)
      0x00, 0x01, 0x00, 0x04, 0x00, 0x00, 0x02, 0x00, 0x03, 0x00,  // 6: (b, r), 5: (c, d)
      'r',  0xFF, 0xFF, 0xFF, 0xFF, 'd',  0xFF, 0xFF, 0xFF, 0xFF,  // leaves 4, 3
      'c',  0xFF, 0xFF, 0xFF, 0xFF, 'b',  0xFF, 0xFF, 0xFF, 0xFF,  // leaves 2, 1
      'a',  0xFF, 0xFF, 0xFF, 0xFF,                                // leaf 0
      0x00, 0xDC, 0x8A, 0x6E,                                      // the one code word
  };
  const Bytes packed = Pack(plain);
  EXPECT_EQ(packed.size(), 55u);
  EXPECT_EQ(packed, expected);
  const std::pair<char, std::pair<uint32_t, int>> codes[] = {
      {'a', {0b0, 1}}, {'b', {0b110, 3}}, {'c', {0b100, 3}}, {'d', {0b101, 3}}, {'r', {0b111, 3}}};
  for (const auto& [symbol, code] : codes) {
    SCOPED_TRACE(symbol);
    EXPECT_EQ(g_Huffcomp.GetCode(static_cast<uint8_t>(symbol)).bits, code.first);
    EXPECT_EQ(g_Huffcomp.GetCode(static_cast<uint8_t>(symbol)).length, code.second);
  }
  EXPECT_EQ(mkdata::HuffmanPack(plain), expected);
  EXPECT_EQ(Unpack(packed), plain);
  EXPECT_TRUE(BoxTexts().empty());
}

// Two byte values of equal count: the lower one is child0, so 'a' packs as 0 and 'b' as 1.
// 64 bytes of one bit each fill two words exactly, and an all-zero word follows.
TEST_F(HuffcompTest, CodesFillingTwoWordsAreFollowedByAZeroWord) {
  Bytes plain;
  for (int i = 0; i < 32; ++i) plain.insert(plain.end(), {'b', 'a'});
  const Bytes packed = Pack(plain);
  ASSERT_EQ(packed.size(), 4u + 2 + 3 * 5 + 3 * 4);
  const Bytes words(packed.end() - 12, packed.end());
  EXPECT_EQ(words, Bytes({0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0, 0, 0, 0}));
  EXPECT_EQ(g_Huffcomp.GetNode(2).child0, 0);
  EXPECT_EQ(Unpack(packed), plain);
}

Bytes Random(size_t n, uint32_t seed, const std::function<uint8_t(std::mt19937&)>& draw) {
  std::mt19937 rng(seed);
  Bytes out(n);
  for (auto& b : out) b = draw(rng);
  return out;
}

// Round trips over inputs of different shapes; the packed bytes also match the independent
// writer's, and the file holds exactly total bits / 32 + 1 code words.
TEST_F(HuffcompTest, RandomInputsRoundTrip) {
  struct Input {
    const char* what;
    Bytes plain;
  };
  std::vector<Input> inputs = {
      {"uniform bytes", Random(5000, 1, [](std::mt19937& r) { return uint8_t(r()); })},
      {"savegame-like", Random(20000, 2,
                               [](std::mt19937& r) {
                                 const uint32_t v = r() % 100;
                                 return uint8_t(v < 70 ? 0 : v < 95 ? v % 8 : r() % 256);
                               })},
      {"geometric, codes up to ~20 bits", Random(30000, 3,
                                                 [](std::mt19937& r) {
                                                   uint8_t v = 0;
                                                   while (v < 40 && r() % 2) ++v;
                                                   return v;
                                                 })},
      {"abracadabra thrice, codes across a word boundary",
       Text("abracadabraabracadabraabracadabra")},
      {"every byte value once", Random(256, 0, [](std::mt19937&) { return uint8_t(0); })},
      {"one byte", Text("x")},
      {"one value repeated", Bytes(1000, 0x7A)},
      {"empty", {}},
  };
  for (int i = 0; i < 256; ++i) inputs[4].plain[i] = static_cast<uint8_t>(255 - i);
  for (const Input& in : inputs) {
    SCOPED_TRACE(in.what);
    const Bytes packed = Pack(in.plain);
    EXPECT_EQ(mkdata::HuffmanPack(in.plain), packed);
    uint64_t bits = 0;
    for (uint8_t b : in.plain) bits += g_Huffcomp.GetCode(b).length;
    const int root = g_Huffcomp.GetRoot();
    EXPECT_EQ(packed.size(), 6 + 5 * (root + 1) + 4 * (bits / 32 + 1));
    EXPECT_EQ(Unpack(packed), in.plain);
  }
  EXPECT_TRUE(BoxTexts().empty());
}

int ExpandCause(const Bytes& packed);

// A tree of any shape, as a packed file can hold it: nodes numbered at random below the root,
// leaves at every depth from 1 to 32, and random data coded with it.
struct RandomTree {
  struct Node {
    int child0 = -1, child1 = -1;
    uint8_t symbol = 0;
  };
  std::vector<Node> nodes;  // index 0 is the root while building
  std::vector<std::vector<bool>> codes;
  std::vector<int> leaves;

  explicit RandomTree(std::mt19937& rng, int extraLeaves) {
    // A spine 32 deep, a leaf off every spine node, two leaves at its end.
    nodes.resize(1);
    int spine = 0;
    std::vector<std::pair<int, int>> open;  // leaves that may still split, with their depth
    for (int depth = 1; depth <= 32; ++depth) {
      const int a = Add(), b = Add();
      nodes[spine].child0 = a;
      nodes[spine].child1 = b;
      const bool down = rng() % 2;
      const int leaf = down ? a : b;
      open.emplace_back(leaf, depth);
      spine = down ? b : a;
      if (depth == 32) open.emplace_back(spine, depth);
    }
    // More leaves by splitting random shallower ones.
    for (int i = 0; i < extraLeaves; ++i) {
      const size_t pick = rng() % open.size();
      const auto [leaf, depth] = open[pick];
      if (depth >= 32) continue;
      const int a = Add(), b = Add();
      nodes[static_cast<size_t>(leaf)].child0 = a;
      nodes[static_cast<size_t>(leaf)].child1 = b;
      open[pick] = {a, depth + 1};
      open.emplace_back(b, depth + 1);
    }
    std::vector<int> values(256);
    for (int v = 0; v < 256; ++v) values[static_cast<size_t>(v)] = v;
    std::shuffle(values.begin(), values.end(), rng);
    for (size_t i = 0; i < open.size(); ++i) {
      nodes[static_cast<size_t>(open[i].first)].symbol = static_cast<uint8_t>(values[i]);
      leaves.push_back(open[i].first);
    }
    codes.resize(nodes.size());
    Codes(0, {});
  }
  int Add() {
    nodes.emplace_back();
    return static_cast<int>(nodes.size()) - 1;
  }
  void Codes(int node, std::vector<bool> path) {
    const Node& n = nodes[static_cast<size_t>(node)];
    codes[static_cast<size_t>(node)] = path;
    if (n.child0 < 0) return;
    path.push_back(false);
    Codes(n.child0, path);
    path.back() = true;
    Codes(n.child1, path);
  }

  // The packed file of plain (given as leaf indexes) with the nodes numbered at random, the root
  // last; and the number of code bits.
  Bytes Pack(std::mt19937& rng, const std::vector<int>& plain, uint64_t* bits) const {
    const int count = static_cast<int>(nodes.size());
    std::vector<int> number(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) number[static_cast<size_t>(i)] = i - 1;
    std::shuffle(number.begin() + 1, number.end(), rng);
    number[0] = count - 1;
    std::vector<const Node*> byNumber(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
      byNumber[static_cast<size_t>(number[static_cast<size_t>(i)])] =
          &nodes[static_cast<size_t>(i)];
    mkdata::ByteWriter w;
    w.U32(static_cast<uint32_t>(plain.size())).U16(static_cast<uint16_t>(count - 1));
    for (int i = count - 1; i >= 0; --i) {
      const Node& n = *byNumber[static_cast<size_t>(i)];
      const bool leaf = n.child0 < 0;
      w.U8(leaf ? n.symbol : 0)
          .U16(leaf ? 0xFFFF : static_cast<uint16_t>(number[static_cast<size_t>(n.child0)]))
          .U16(leaf ? 0xFFFF : static_cast<uint16_t>(number[static_cast<size_t>(n.child1)]));
    }
    uint32_t word = 0;
    int used = 0;
    *bits = 0;
    for (int leaf : plain)
      for (bool bit : codes[static_cast<size_t>(leaf)]) {
        ++*bits;
        if (bit) word |= 1u << (31 - used);
        if (++used == 32) {
          w.U32(word);
          word = 0;
          used = 0;
        }
      }
    w.U32(word);
    return w.Take();
  }
};

// Trees of every code length up to 32 in any numbering, short inputs and inputs long enough to
// be read in several pieces; cutting the word that holds the last code bit fails the expand.
TEST_F(HuffcompTest, RandomTreesRoundTrip) {
  std::mt19937 rng(7);
  for (int extra : {0, 5, 60, 223}) {
    const RandomTree tree(rng, extra);
    for (size_t size : {1u, 7u, 8u, 9u, 15u, 1000u, 150000u}) {
      SCOPED_TRACE(std::to_string(tree.leaves.size()) + " leaves, " + std::to_string(size) +
                   " bytes");
      // Mostly the shortest codes, so that look-ups hold several, with every leaf now and then.
      std::vector<int> plain(size);
      for (int& leaf : plain)
        leaf = tree.leaves[rng() % 4 ? rng() % 3 : rng() % tree.leaves.size()];
      Bytes want;
      for (int leaf : plain) want.push_back(tree.nodes[static_cast<size_t>(leaf)].symbol);
      uint64_t bits = 0;
      const Bytes packed = tree.Pack(rng, plain, &bits);
      ASSERT_EQ(Unpack(packed), want);
      const size_t header = 6 + 5 * tree.nodes.size();
      const Bytes cut(packed.begin(),
                      packed.begin() + static_cast<long>(header + 4 * ((bits - 1) / 32)));
      EXPECT_EQ(ExpandCause(cut), CArchiveException::endOfFile);
    }
  }
  EXPECT_TRUE(BoxTexts().empty());
}

TEST_F(HuffcompTest, EmptyAndOneValueInputsUseALoneLeaf) {
  EXPECT_EQ(Pack({}), Bytes({0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0}));
  EXPECT_EQ(g_Huffcomp.GetRoot(), 0);
  EXPECT_TRUE(Unpack(ReadFile("packed")).empty());
  EXPECT_TRUE(std::filesystem::exists("unpacked"));

  const Bytes packed = Pack(Bytes(100, 'z'));
  // 100 one-bit codes: four words
  EXPECT_EQ(packed, mkdata::ByteWriter()
                        .U32(100)
                        .U16(0)
                        .U8('z')
                        .U16(0xFFFF)
                        .U16(0xFFFF)
                        .U32(0)
                        .U32(0)
                        .U32(0)
                        .U32(0)
                        .Take());
  EXPECT_EQ(Unpack(packed), Bytes(100, 'z'));
}

// Counts shaped like the Fibonacci numbers make a chain 33 levels deep; such input is refused
// before the output is created.
TEST_F(HuffcompTest, CodeLongerThan32BitsIsRefused) {
  Bytes plain;
  uint32_t a = 1, b = 1;
  for (int value = 0; value < 34; ++value) {
    plain.insert(plain.end(), a, static_cast<uint8_t>(value));
    const uint32_t next = a + b;
    a = b;
    b = next;
  }
  EXPECT_EQ(mkdata::HuffmanPack(plain), std::nullopt);
  WriteFile("plain", plain);
  EXPECT_FALSE(g_Huffcomp.CompressFile("plain", "packed"));
  EXPECT_THAT(BoxTexts(),
              ElementsAre("Korvanth: Error while compressing/uncompressing file occured"));
  EXPECT_FALSE(std::filesystem::exists("packed"));
}

TEST_F(HuffcompTest, UnopenableFilesShowTheirBoxes) {
  EXPECT_FALSE(g_Huffcomp.CompressFile("missing", "packed"));
  WriteFile("plain", Text("abc"));
  EXPECT_FALSE(g_Huffcomp.CompressFile("plain", "nofolder\\packed"));
  EXPECT_FALSE(g_Huffcomp.ExpandFile("missing", "unpacked"));
  WriteFile("packed", *mkdata::HuffmanPack(Text("abc")));
  EXPECT_FALSE(g_Huffcomp.ExpandFile("packed", "nofolder\\unpacked"));
  EXPECT_THAT(BoxTexts(), ElementsAre("Korvanth: Cannot open input file",
                                      "Korvanth: Can't open file 'nofolder\\packed'",
                                      "Korvanth: Can't open a compressed input file.",
                                      "Korvanth: Can't open output uncomressed file."));
}

// Expands damaged bytes; returns the archive exception's cause, or -1 when none was raised.
int ExpandCause(const Bytes& packed) {
  ScratchFolderTest::WriteFile("packed", packed);
  try {
    g_Huffcomp.ExpandFile("packed", "unpacked");
  } catch (const CArchiveException& e) {
    return e.m_cause;
  }
  return -1;
}

TEST_F(HuffcompTest, DamagedPackedFilesFailCleanly) {
  auto tree = [](uint32_t length, uint16_t root) {
    mkdata::ByteWriter w;
    w.U32(length).U16(root);
    return w;
  };
  auto leaf = [](mkdata::ByteWriter& w, uint8_t symbol) { w.U8(symbol).U16(0xFFFF).U16(0xFFFF); };
  struct Case {
    const char* what;
    Bytes packed;
    int cause;
  };
  std::vector<Case> cases;
  {
    auto w = tree(1, 511);
    cases.push_back({"root 511", w.Take(), CArchiveException::badIndex});
  }
  {
    auto w = tree(1, 0xFFFF);
    cases.push_back({"root 65535", w.Take(), CArchiveException::badIndex});
  }
  {
    auto w = tree(4, 2);
    w.U8(0).U16(0).U16(3);
    leaf(w, 'a');
    leaf(w, 'b');
    w.U32(0);
    cases.push_back({"child past the records", w.Take(), CArchiveException::badIndex});
  }
  {
    auto w = tree(4, 2);
    w.U8(0).U16(0xFFFF).U16(1);
    leaf(w, 'a');
    leaf(w, 'b');
    w.U32(0);
    cases.push_back({"half a leaf", w.Take(), CArchiveException::badIndex});
  }
  {
    auto w = tree(0xFFFFFFFF, 2);
    w.U8(0).U16(0).U16(1);
    leaf(w, 'a');
    leaf(w, 'b');
    w.U32(0).U32(0);
    cases.push_back({"length beyond the code words", w.Take(), CArchiveException::endOfFile});
  }
  {
    auto w = tree(0xFFFFFFFF, 0);
    leaf(w, 'a');
    w.U32(0);
    cases.push_back({"lone leaf, length beyond the words", w.Take(), CArchiveException::endOfFile});
  }
  {
    auto w = tree(8, 1);  // node 1 leads only to itself: no byte ever comes out
    w.U8(0).U16(1).U16(1);
    leaf(w, 'a');
    w.U32(0xFFFFFFFF);
    cases.push_back({"cycle", w.Take(), CArchiveException::endOfFile});
  }
  // Every cut of a packed file whose last word carries code bits (a cut of a trailing
  // all-zero word would lose nothing).
  const Bytes whole = *mkdata::HuffmanPack(Text("abracadabra"));
  for (size_t n = 0; n < whole.size(); ++n) {
    Bytes cut(whole.begin(), whole.begin() + static_cast<long>(n));
    cases.push_back({"cut", cut, CArchiveException::endOfFile});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.what) + ", " + std::to_string(c.packed.size()) + " bytes");
    std::filesystem::remove("unpacked");
    EXPECT_EQ(ExpandCause(c.packed), c.cause);
    EXPECT_FALSE(std::filesystem::exists("unpacked"));
  }
  EXPECT_TRUE(BoxTexts().empty());
  // The codec still works afterwards.
  EXPECT_EQ(Unpack(whole), Text("abracadabra"));
}

}  // namespace
