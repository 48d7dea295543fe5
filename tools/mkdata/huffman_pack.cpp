/*
 * Builds a Huffman tree over the input's byte counts and writes length, tree and code bits into
 * one buffer. Leaves come first in the node list and joins are appended, so the last node is the
 * root. Parent links yield the codes, while child links go into the output.
 */
#include "mkdata/huffman_pack.h"

#include <array>

namespace mkdata {

std::optional<Bytes> HuffmanPack(const Bytes& plain) {
  struct Node {
    uint8_t symbol = 0;
    uint64_t weight = 0;  // 0: joined already
    int child0 = -1, child1 = -1, parent = -1;
  };
  std::array<uint64_t, 256> histogram{};
  for (uint8_t b : plain) ++histogram[b];
  std::vector<Node> nodes;
  for (int v = 0; v < 256; ++v)
    if (histogram[v]) nodes.push_back(Node{static_cast<uint8_t>(v), histogram[v]});
  if (nodes.empty()) nodes.push_back(Node{});
  const size_t leaves = nodes.size();

  // A zero weight takes a node out of the search, so each pass leaves one live node fewer. For
  // "aab", b (1) becomes child0 and a (2) child1, which gives the bits 110.
  for (;;) {
    int first = -1, second = -1;
    for (int i = 0; i < static_cast<int>(nodes.size()); ++i) {
      if (nodes[i].weight == 0) continue;
      if (first < 0 || nodes[i].weight < nodes[first].weight) {
        second = first;
        first = i;
      } else if (second < 0 || nodes[i].weight < nodes[second].weight) {
        second = i;
      }
    }
    if (second < 0) break;
    const int joined = static_cast<int>(nodes.size());
    nodes.push_back(Node{0, nodes[first].weight + nodes[second].weight, first, second});
    nodes[first].parent = nodes[second].parent = joined;
    nodes[first].weight = nodes[second].weight = 0;
  }
  const int root = static_cast<int>(nodes.size()) - 1;

  // Codes as root-first bit strings.
  std::array<std::vector<bool>, 256> codes;
  for (size_t leaf = 0; leaf < leaves; ++leaf) {
    std::vector<bool> path;
    // A lone leaf is its own root; the walk below would leave its code empty and its bytes without
    // bits.
    if (static_cast<int>(leaf) == root) path.push_back(false);
    for (int cur = static_cast<int>(leaf); cur != root; cur = nodes[cur].parent)
      path.insert(path.begin(), nodes[nodes[cur].parent].child1 == cur);
    if (path.size() > 32) return std::nullopt;
    codes[nodes[leaf].symbol] = std::move(path);
  }

  ByteWriter w;
  w.U32(static_cast<uint32_t>(plain.size())).U16(static_cast<uint16_t>(root));
  for (int i = root; i >= 0; --i)
    w.U8(nodes[i].symbol)
        .U16(static_cast<uint16_t>(nodes[i].child0))
        .U16(static_cast<uint16_t>(nodes[i].child1));
  uint32_t word = 0;
  int used = 0;
  for (uint8_t b : plain) {
    for (bool bit : codes[b]) {
      if (bit) word |= 1u << (31 - used);
      if (++used == 32) {
        w.U32(word);
        word = 0;
        used = 0;
      }
    }
  }
  // Written even with no bits pending: 32 code bits give two words, the second zero.
  w.U32(word);
  return w.Take();
}

}  // namespace mkdata
