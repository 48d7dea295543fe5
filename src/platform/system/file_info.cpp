/*
 * Resolves the game path to a host path and reads the size from the file's status, writing to size
 * only on success.
 */
#include "platform/system/file_info.h"

#include <sys/stat.h>

#include "platform/system/paths.h"

namespace platform {

bool GetFileSize(const char* gamePath, uint64_t* size) {
  if (!gamePath) return false;
  const auto host = ResolvePath(gamePath);
  if (!host) return false;
  struct stat st;
  if (::stat(host->c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  *size = static_cast<uint64_t>(st.st_size);
  return true;
}

}  // namespace platform
