/*
 * Keeps named byte blocks in a sorted map and lays them out as a directory and a blob. Both
 * outputs walk that one map, so the running offsets of the directory match the places of the
 * blocks in the blob. Adding and looking up both go through LowerName, so names differing only in
 * ASCII case meet in one entry.
 */
#include "mkdata/package_writer.h"

#include <stdexcept>

namespace mkdata {

uint8_t StoreNameByte(uint8_t b) {
  // The top bit comes back at the bottom: 0x81 is stored as 0x03, and 'a' (0x61) as 0xC2.
  return static_cast<uint8_t>((b << 1) | (b >> 7));
}

std::string LowerName(std::string_view name) {
  std::string out(name);
  for (size_t i = 0; i < out.size(); ++i) {
    const auto c = static_cast<unsigned char>(out[i]);
    if (c >= 0x81 && c <= 0xFE) {
      ++i;  // the trail byte of a two-byte character stays as it is
    } else if (c >= 'A' && c <= 'Z') {
      out[i] = static_cast<char>(c - 'A' + 'a');
    }
  }
  return out;
}

void PackageWriter::Add(std::string_view name, Bytes bytes) {
  if (name.empty() || name.size() > kMaxPackageName || name.find('\0') != std::string_view::npos)
    throw std::invalid_argument("bad package entry name: " + std::string(name));
  entries_[LowerName(name)] = std::move(bytes);
}

Bytes PackageWriter::DirectoryBytes() const {
  ByteWriter w;
  w.U32(0).I32(static_cast<int32_t>(entries_.size()));
  uint32_t offset = 0;
  for (const auto& [name, bytes] : entries_) {
    for (char c : name) w.U8(StoreNameByte(static_cast<uint8_t>(c)));
    w.U8(0).U32(offset).U32(static_cast<uint32_t>(bytes.size()));
    offset += static_cast<uint32_t>(bytes.size());
  }
  return w.Take();
}

Bytes PackageWriter::BlobBytes() const {
  ByteWriter w;
  for (const auto& entry : entries_) w.Append(entry.second);
  return w.Take();
}

bool PackageWriter::Write(const std::filesystem::path& base, std::string* error) const {
  std::filesystem::path info = base, data = base;
  // Appended rather than replacing an extension, so a base "v1.2" gives "v1.2.info".
  info += ".info";
  data += ".data";
  return WriteBinaryFile(info, DirectoryBytes(), error) &&
         WriteBinaryFile(data, BlobBytes(), error);
}

}  // namespace mkdata
