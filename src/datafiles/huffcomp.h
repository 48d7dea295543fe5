// Static Huffman packing of whole files over byte values. The packed file holds the plain
// length, the code tree and the code bits in 32-bit words filled from bit 31 down.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <memory>

#include "datafiles/huffman_decoder.h"
#include "platform/classlib/archive.h"
#include "platform/classlib/cstring.h"
#include "platform/classlib/file.h"
#include "platform/classlib/object.h"

struct HuffCode {
  uint32_t bits;  // bit 0 is the leaf's own branch, bit length - 1 the root's
  int32_t length;
};

class CHuffcomp : public CObject {
  KORVANTH_DECLARE_SERIAL(CHuffcomp)

 public:
  static constexpr int kNodes = kHuffmanNodes;
  static constexpr int kSentinel = 511;
  static constexpr int kMaxRoot = 510;

  CHuffcomp();
  ~CHuffcomp() override;
  static CObject* CreateObject();

  // Packs the input file into the output file (created or truncated). A tree whose codes
  // would pass 32 bits is refused with a box before the output is touched.
  bool CompressFile(const CString& inputPath, const CString& outputPath);
  // Unpacks; the output is created or truncated and written in one piece. A damaged packed
  // file raises CArchiveException (endOfFile when it is short of its code words, badIndex for
  // a tree that does not hold together) before any output exists.
  bool ExpandFile(const CString& packedPath, const CString& outputPath);

  void Reset();
  // The steps of packing, over the data read by CompressFile.
  void CountBytes();
  void BuildTree();
  bool BuildCodes();
  void WriteTree(CArchive& ar) const;
  void WriteCodeWords(CArchive& ar) const;

  int GetRoot() const { return m_root; }
  int GetNodeCount() const { return m_nodeCount; }
  int GetLeafCount() const { return m_leafCount; }
  const HuffNode& GetNode(int index) const { return m_nodes[index]; }
  const HuffCode& GetCode(uint8_t symbol) const { return m_codes[symbol]; }

 private:
  struct FreeDeleter {
    void operator()(uint8_t* p) const { std::free(p); }
  };
  // Frees the data and closes the file when an operation ends, by return or by exception.
  class OperationScope;

  bool AllocateData(uint64_t length);
  bool IsLeaf(int index) const { return m_nodes[index].child0 < 0 && m_nodes[index].child1 < 0; }

  int32_t m_nodeCount = 0;
  int32_t m_leafCount = 0;
  int16_t m_root = 0;
  std::unique_ptr<uint8_t, FreeDeleter> m_data;
  uint32_t m_dataLength = 0;
  CFile m_file;
  uint8_t m_maxCodeLength = 32;
  HuffNode m_nodes[kNodes];
  HuffCode m_codes[256];
  HuffmanDecoder m_decoder;
};

extern CHuffcomp g_Huffcomp;
