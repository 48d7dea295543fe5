#include "datafiles/huffcomp.h"

#include <cstring>
#include <vector>

#include "app/error_box.h"

KORVANTH_IMPLEMENT_SERIAL(CHuffcomp, 1)

namespace {

constexpr unsigned kBinaryRead = CFile::modeRead | CFile::typeBinary;
constexpr unsigned kBinaryCreate = CFile::modeCreate | CFile::modeWrite | CFile::typeBinary;
constexpr unsigned kArchiveBuffer = 4096;
constexpr uint16_t kNoChild = 0xFFFF;
constexpr uint64_t kNodeRecordBytes = 5;

// The code words of a packed file, read from its archive in pieces of whole words, up to the
// whole words the file holds.
class ArchiveWords : public HuffmanWordSource {
 public:
  ArchiveWords(CArchive& ar, uint64_t words) : ar_(ar), left_(words) {}
  bool Next(const uint8_t** begin, const uint8_t** end) override {
    if (left_ == 0) return false;
    const uint64_t take = left_ < kPieceWords ? left_ : kPieceWords;
    ar_.Read(piece_.data(), static_cast<unsigned>(4 * take));
    left_ -= take;
    *begin = piece_.data();
    *end = piece_.data() + 4 * take;
    return true;
  }

 private:
  static constexpr uint64_t kPieceWords = 16384;
  CArchive& ar_;
  uint64_t left_;
  std::vector<uint8_t> piece_ = std::vector<uint8_t>(4 * kPieceWords);
};

}  // namespace

class CHuffcomp::OperationScope {
 public:
  explicit OperationScope(CHuffcomp& codec) : codec_(codec) {}
  ~OperationScope() {
    codec_.m_data.reset();
    codec_.m_dataLength = 0;
    if (codec_.m_file.IsOpen()) codec_.m_file.Abort();
  }
  OperationScope(const OperationScope&) = delete;
  OperationScope& operator=(const OperationScope&) = delete;

 private:
  CHuffcomp& codec_;
};

CHuffcomp::CHuffcomp() {
  Reset();
}
CHuffcomp::~CHuffcomp() = default;

CObject* CHuffcomp::CreateObject() {
  return new CHuffcomp;
}

void CHuffcomp::Reset() {
  std::memset(m_nodes, 0, sizeof m_nodes);
  std::memset(m_codes, 0, sizeof m_codes);
  m_nodeCount = 0;
  m_leafCount = 0;
  m_root = 0;
  m_maxCodeLength = 32;
}

bool CHuffcomp::AllocateData(uint64_t length) {
  m_data.reset();
  m_dataLength = 0;
  if (length > UINT32_MAX) return false;
  // malloc(0) may give null; empty data still gets a buffer
  m_data.reset(static_cast<uint8_t*>(std::malloc(length ? static_cast<size_t>(length) : 1)));
  if (!m_data) return false;
  m_dataLength = static_cast<uint32_t>(length);
  return true;
}

bool CHuffcomp::CompressFile(const CString& inputPath, const CString& outputPath) {
  OperationScope scope(*this);
  Reset();
  if (!m_file.Open(inputPath, kBinaryRead)) {
    ErrorBox("Cannot open input file");
    return false;
  }
  if (!AllocateData(m_file.GetLength())) {
    ErrorBox("Not enought memory.");
    return false;
  }
  {
    CArchive ar(&m_file, CArchive::load, kArchiveBuffer);
    ar.Read(m_data.get(), m_dataLength);
  }
  m_file.Close();

  // The codes are built before the output is created, so a refused input leaves it untouched.
  CountBytes();
  BuildTree();
  if (!BuildCodes()) return false;

  if (!m_file.Open(outputPath, kBinaryCreate)) {
    ErrorBox("Can't open file '" + outputPath + "'");
    return false;
  }
  CArchive ar(&m_file, CArchive::store, kArchiveBuffer);
  WriteTree(ar);
  WriteCodeWords(ar);
  ar.Close();
  m_file.Close();
  return true;
}

void CHuffcomp::CountBytes() {
  uint32_t counts[256] = {};
  const uint8_t* data = m_data.get();
  for (uint32_t i = 0; i < m_dataLength; ++i) ++counts[data[i]];
  m_nodeCount = 0;
  for (int value = 0; value < 256; ++value) {
    if (counts[value] == 0) continue;
    m_nodes[m_nodeCount] = HuffNode{static_cast<uint8_t>(value), counts[value], -1, -1, -1};
    ++m_nodeCount;
  }
  m_leafCount = m_nodeCount;
}

void CHuffcomp::BuildTree() {
  // Empty data still gets a tree: one leaf that no byte uses.
  if (m_nodeCount == 0) {
    m_nodes[0] = HuffNode{0, 0, -1, -1, -1};
    m_nodeCount = m_leafCount = 1;
  }
  m_nodes[kSentinel].count = 0xFFFFFFFF;
  for (;;) {
    int smallest = kSentinel;
    int second = kSentinel;
    for (int i = 0; i < m_nodeCount; ++i) {
      const uint32_t count = m_nodes[i].count;
      if (count == 0) continue;
      if (count < m_nodes[smallest].count) {
        second = smallest;
        smallest = i;
      } else if (count < m_nodes[second].count) {
        second = i;
      }
    }
    if (second == kSentinel) break;
    const int joined = m_nodeCount;
    m_nodes[joined] = HuffNode{0, m_nodes[smallest].count + m_nodes[second].count,
                               static_cast<int16_t>(smallest), static_cast<int16_t>(second), -1};
    m_nodes[smallest].parent = m_nodes[second].parent = static_cast<int16_t>(joined);
    m_nodes[smallest].count = m_nodes[second].count = 0;
    ++m_nodeCount;
  }
  m_root = static_cast<int16_t>(m_nodeCount - 1);
}

bool CHuffcomp::BuildCodes() {
  for (int leaf = 0; leaf < m_leafCount; ++leaf) {
    HuffCode& code = m_codes[m_nodes[leaf].symbol];
    // A lone leaf is the root: each byte takes one 0 bit, so the code words still bound the
    // plain length the way they do for every other tree.
    if (leaf == m_root) {
      code = HuffCode{0, 1};
      continue;
    }
    uint32_t bits = 0;
    int32_t length = 0;
    int current = leaf;
    for (;;) {
      const int parent = m_nodes[current].parent;
      // the code record holds 32 bits; a longer code cannot be packed
      if (length >= m_maxCodeLength) {
        ErrorBox("Error while compressing/uncompressing file occured");
        return false;
      }
      if (m_nodes[parent].child1 == current) bits |= 1u << length;
      ++length;
      if (parent == m_root) break;
      current = parent;
    }
    code = HuffCode{bits, length};
  }
  return true;
}

void CHuffcomp::WriteTree(CArchive& ar) const {
  ar << m_dataLength << static_cast<uint16_t>(m_root);
  for (int i = m_root; i >= 0; --i) {
    const HuffNode& node = m_nodes[i];
    ar << node.symbol << static_cast<uint16_t>(node.child0) << static_cast<uint16_t>(node.child1);
  }
}

void CHuffcomp::WriteCodeWords(CArchive& ar) const {
  const uint8_t* data = m_data.get();
  int room = 32;
  uint32_t word = 0;
  for (uint32_t i = 0; i < m_dataLength; ++i) {
    const HuffCode& code = m_codes[data[i]];
    if (code.length <= room) {
      word |= code.bits << (room - code.length);
      room -= code.length;
      if (room == 0) {
        ar << word;
        word = 0;
        room = 32;
      }
    } else {
      // the upper part fills this word's low bits, the lower part starts the next at bit 31
      const int k = code.length - room;
      word |= code.bits >> k;
      ar << word;
      word = (code.bits & ((1u << k) - 1)) << (32 - k);
      room = 32 - k;
    }
  }
  ar << word;
}

bool CHuffcomp::ExpandFile(const CString& packedPath, const CString& outputPath) {
  OperationScope scope(*this);
  if (!m_file.Open(packedPath, kBinaryRead)) {
    ErrorBox("Can't open a compressed input file.");
    return false;
  }
  const uint64_t fileLength = m_file.GetLength();
  {
    CArchive ar(&m_file, CArchive::load, kArchiveBuffer);
    uint32_t length = 0;
    uint16_t root = 0;
    ar >> length >> root;
    // The packed file is outside input: the tree must hold together before it is walked.
    if (root > kMaxRoot) throw CArchiveException(CArchiveException::badIndex, packedPath);
    for (int i = root; i >= 0; --i) {
      uint8_t symbol = 0;
      uint16_t child0 = 0, child1 = 0;
      ar >> symbol >> child0 >> child1;
      const bool leaf = child0 == kNoChild && child1 == kNoChild;
      if (!leaf && (child0 > root || child1 > root))
        throw CArchiveException(CArchiveException::badIndex, packedPath);
      m_nodes[i] = HuffNode{symbol, 0, static_cast<int16_t>(leaf ? -1 : child0),
                            static_cast<int16_t>(leaf ? -1 : child1), -1};
    }
    m_root = static_cast<int16_t>(root);
    m_nodeCount = root + 1;
    // Every byte takes at least one code bit: a length beyond the bits present is a short file,
    // refused before its buffer is allocated.
    const uint64_t header = 6 + kNodeRecordBytes * (root + 1u);
    const uint64_t words = (fileLength - header) / 4;
    if (length > 32 * words) throw CArchiveException(CArchiveException::endOfFile, packedPath);
    if (!AllocateData(length)) {
      ErrorBox("Not enought memory.");
      return false;
    }
    uint8_t* out = m_data.get();
    if (IsLeaf(root)) {
      std::memset(out, m_nodes[root].symbol, length);
    } else {
      m_decoder.Build(m_nodes, root);
      ArchiveWords source(ar, words);
      if (!m_decoder.Decode(source, out, length))
        throw CArchiveException(CArchiveException::endOfFile, m_file.GetFilePath());
    }
  }
  m_file.Close();

  if (!m_file.Open(outputPath, kBinaryCreate)) {
    ErrorBox("Can't open output uncomressed file.");
    return false;
  }
  CArchive ar(&m_file, CArchive::store, kArchiveBuffer);
  ar.Write(m_data.get(), m_dataLength);
  ar.Close();
  m_file.Close();
  return true;
}
