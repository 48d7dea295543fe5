#include "datafiles/huffman_decoder.h"

#include <cstring>

namespace {

constexpr int kMaxCodesPerLookUp = 7;

inline uint32_t LoadWord(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
         static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

}  // namespace

bool HuffmanMemoryWords::Next(const uint8_t** begin, const uint8_t** end) {
  if (count_ == 0) return false;
  *begin = words_;
  *end = words_ + 4 * count_;
  count_ = 0;
  return true;
}

void HuffmanDecoder::Build(const HuffNode* nodes, int root) {
  root_ = root;
  for (int i = 0; i <= root; ++i) {
    child_[i][0] = nodes[i].child0;
    child_[i][1] = nodes[i].child1;
    symbol_[i] = nodes[i].symbol;
  }
  for (uint32_t window = 0; window < (1u << kTableBits); ++window) {
    int node = root, taken = 0, count = 0;
    uint64_t bytes = 0;
    for (int bit = 0; bit < kTableBits && count < kMaxCodesPerLookUp; ++bit) {
      node = child_[node][(window >> (kTableBits - 1 - bit)) & 1];
      if (!IsLeaf(node)) continue;
      bytes |= static_cast<uint64_t>(symbol_[node]) << (8 * count);
      ++count;
      taken = bit + 1;
      node = root;
    }
    table_[window] =
        count ? static_cast<uint64_t>(taken) | static_cast<uint64_t>(count) << 4 | bytes << 8
              : static_cast<uint64_t>(kTableBits) | static_cast<uint64_t>(node) << 8;
  }
}

bool HuffmanDecoder::Decode(HuffmanWordSource& words, uint8_t* out, uint32_t length) const {
  const uint8_t *word = nullptr, *end = nullptr;
  uint64_t bits = 0;  // unread bits from bit 63 down
  int count = 0;      // how many
  auto refill = [&] {
    if (word == end && !words.Next(&word, &end)) return false;
    bits |= static_cast<uint64_t>(LoadWord(word)) << (32 - count);
    word += 4;
    count += 32;
    return true;
  };
  // The rest of a code from an inner node, a bit at a time.
  auto walk = [&](int node, uint32_t at) {
    do {
      if (count == 0 && !refill()) return false;
      node = child_[node][bits >> 63];
      bits <<= 1;
      --count;
    } while (!IsLeaf(node));
    out[at] = symbol_[node];
    return true;
  };
  uint32_t stored = 0;
  for (;;) {
    // Whole look-ups while this piece has a word for the refill and the output room for eight
    // bytes; a refill leaves at least 33 bits.
    while (end - word >= 4 && length - stored >= 8) {
      if (count <= 32) {
        bits |= static_cast<uint64_t>(LoadWord(word)) << (32 - count);
        word += 4;
        count += 32;
      }
      const uint64_t entry = table_[bits >> (64 - kTableBits)];
      const uint32_t codes = (entry >> 4) & 7;
      const int taken = static_cast<int>(entry & 15);
      bits <<= taken;
      count -= taken;
      if (codes) {
        const uint64_t bytes = entry >> 8;
        std::memcpy(out + stored, &bytes, 8);
        stored += codes;
      } else {
        if (!walk(static_cast<int>(entry >> 8), stored)) return false;
        ++stored;
      }
    }
    if (stored == length) return true;
    // Near the end of a piece or of the output: one code from the root.
    if (!walk(root_, stored)) return false;
    ++stored;
  }
}
