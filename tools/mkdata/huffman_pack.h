// Writer of Huffman-packed files (saved games' data files), for fixtures and fuzz seeds.
//
// Format, little-endian: uint32 plain length L; uint16 root index R; node records for R down
// to 0 of { uint8 symbol, uint16 child0, uint16 child1 } (a leaf has 0xFFFF in both); then
// (total code bits / 32 + 1) uint32 code words filled from bit 31 down, codes root bit first.
// Leaves are the byte values present, in increasing value; each join takes the two live nodes
// of smallest count (lower index first on a tie) as child0 and child1. Fewer than two byte
// values give one leaf as the root, and each byte then takes a single 0 bit.
#pragma once

#include <optional>

#include "mkdata/bytes.h"

namespace mkdata {

// The packed bytes, or nothing when a code would need more than 32 bits.
std::optional<Bytes> HuffmanPack(const Bytes& plain);

}  // namespace mkdata
