// Table-driven decoding of the Huffman codec's code words: 32-bit little-endian words whose
// bits, from bit 31 down, walk a tree from its root to a leaf per byte. One look-up of the next
// 11 bits gives every whole code they hold (up to seven bytes at once); a code longer than that
// walks the tree on from the node the 11 bits reach. Any tree that holds together decodes as the
// bit-by-bit walk does, cycles included.
#pragma once

#include <cstddef>
#include <cstdint>

// The codec's tree: at most 511 nodes, index 511 the sentinel of packing.
constexpr int kHuffmanNodes = 512;

struct HuffNode {
  uint8_t symbol;  // byte value of a leaf, 0 for an inner node
  uint32_t count;  // occurrences or the children's sum; 0 once joined into a parent
  int16_t child0;  // -1 in both children for a leaf
  int16_t child1;
  int16_t parent;  // -1 for the root
};

// Hands the code words to the decoder in pieces of whole words.
class HuffmanWordSource {
 public:
  virtual ~HuffmanWordSource() = default;
  // The next piece of at least one word, [*begin, *end); false when no word is left.
  virtual bool Next(const uint8_t** begin, const uint8_t** end) = 0;
};

// Code words held in memory.
class HuffmanMemoryWords : public HuffmanWordSource {
 public:
  HuffmanMemoryWords(const uint8_t* words, size_t count) : words_(words), count_(count) {}
  bool Next(const uint8_t** begin, const uint8_t** end) override;

 private:
  const uint8_t* words_;
  size_t count_;
};

class HuffmanDecoder {
 public:
  static constexpr int kTableBits = 11;

  // The tree of nodes[0 .. root]: a leaf has -1 in both children, an inner node two children in
  // 0 .. root. The root must be an inner node.
  void Build(const HuffNode* nodes, int root);
  // Decodes length bytes into out; false when the words end before the last byte (the bits of
  // the last word after it are not read).
  bool Decode(HuffmanWordSource& words, uint8_t* out, uint32_t length) const;

 private:
  bool IsLeaf(int node) const { return child_[node][0] < 0; }

  // Per 11-bit window: bits 0-3 the bits taken, 4-6 how many whole codes (0 to 7) they hold,
  // then those bytes from bit 8 on; with no whole code, the node reached after the 11 bits.
  uint64_t table_[1 << kTableBits];
  int16_t child_[kHuffmanNodes][2];
  uint8_t symbol_[kHuffmanNodes];
  int root_ = 0;
};
