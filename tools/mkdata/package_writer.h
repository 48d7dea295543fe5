// Writer of the data package: a directory file (".info") and a blob file (".data").
//
// Directory, little-endian: uint32 header word (written as 0, not read by the game), int32
// entry count N, then N entries of { name bytes, a byte 0, uint32 offset, uint32 size }.
// Names are relative paths with backslashes in lower case, at most 260 bytes, sorted by byte
// value. The name transform, which the game's reader undoes: every name byte is stored rotated
// left by one bit (b << 1 | b >> 7), which turns no name byte into the ending 0.
// Blob: the entries' bytes back to back in directory order, no header.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>

#include "mkdata/bytes.h"

namespace mkdata {

constexpr size_t kMaxPackageName = 260;

uint8_t StoreNameByte(uint8_t b);
// ASCII letters to lower case; the trail byte of a two-byte character (lead 0x81..0xFE) is kept.
std::string LowerName(std::string_view name);

class PackageWriter {
 public:
  // Adds an entry, or replaces the one with the same lower-cased name. Throws
  // std::invalid_argument for a name that is empty, holds a byte 0 or is over 260 bytes.
  void Add(std::string_view name, Bytes bytes);
  bool Has(std::string_view name) const { return entries_.count(LowerName(name)) != 0; }
  size_t Count() const { return entries_.size(); }
  // The bytes of an entry, or null.
  const Bytes* Find(std::string_view name) const {
    const auto it = entries_.find(LowerName(name));
    return it == entries_.end() ? nullptr : &it->second;
  }

  Bytes DirectoryBytes() const;
  Bytes BlobBytes() const;
  // Writes <base>.info and <base>.data, base being a host path without extension.
  bool Write(const std::filesystem::path& base, std::string* error) const;

 private:
  std::map<std::string, Bytes> entries_;
};

}  // namespace mkdata
