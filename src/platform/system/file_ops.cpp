#include "platform/system/file_ops.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "platform/system/paths.h"

namespace platform {

bool RenameFile(const char* fromGamePath, const char* toGamePath) {
  if (!fromGamePath || !toGamePath) {
    errno = EINVAL;
    return false;
  }
  const auto from = ResolvePath(fromGamePath);
  const auto to = ResolvePath(toGamePath);
  if (!from || !to) {
    errno = EINVAL;
    return false;
  }
  return std::rename(from->c_str(), to->c_str()) == 0;
}

bool RemoveFile(const char* gamePath) {
  if (!gamePath) {
    errno = EINVAL;
    return false;
  }
  const auto host = ResolvePath(gamePath);
  if (!host) {
    errno = EINVAL;
    return false;
  }
  return ::unlink(host->c_str()) == 0 || errno == ENOENT;
}

bool CreateFolder(const char* gamePath) {
  if (!gamePath) {
    errno = EINVAL;
    return false;
  }
  const auto host = ResolvePath(gamePath);
  if (!host) {
    errno = EINVAL;
    return false;
  }
  if (::mkdir(host->c_str(), 0777) == 0) return true;
  const int err = errno;
  struct stat st;
  if (err == EEXIST && ::stat(host->c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return true;
  errno = err;
  return false;
}

}  // namespace platform
