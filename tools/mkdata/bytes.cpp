/*
 * Saves finished byte buffers to disk and maps game-style paths to host paths.
 */
#include "mkdata/bytes.h"

#include <fstream>
#include <system_error>

namespace mkdata {

bool WriteBinaryFile(const std::filesystem::path& path, const Bytes& bytes, std::string* error) {
  std::error_code ec;
  // The error is dropped because a folder that could not be made also makes the open below fail.
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (out)
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
  // Closing flushes the buffer, so a late write error still reaches the test below.
  if (out) out.close();
  if (!out) {
    if (error) *error = "cannot write " + path.string();
    return false;
  }
  return true;
}

std::filesystem::path HostPath(const std::filesystem::path& root, std::string_view gamePath) {
  std::filesystem::path out = root;
  std::string part;
  for (char c : gamePath) {
    if (c == '\\' || c == '/') {
      // Skipping empty parts lets leading or doubled separators pass.
      if (!part.empty()) out /= part;
      part.clear();
    } else {
      part += c;
    }
  }
  if (!part.empty()) out /= part;
  return out;
}

}  // namespace mkdata
