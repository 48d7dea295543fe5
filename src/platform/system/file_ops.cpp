#include "platform/system/file_ops.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <optional>
#include <string>

#include "platform/system/paths.h"

namespace platform {
namespace {

// The host path of a game path; nothing (with errno EINVAL) for a null or drive path.
std::optional<std::string> HostPath(const char* gamePath) {
  std::optional<std::string> host;
  if (gamePath) host = ResolvePath(gamePath);
  if (!host) errno = EINVAL;
  return host;
}

}  // namespace

bool RenameFile(const char* fromGamePath, const char* toGamePath) {
  const auto from = HostPath(fromGamePath);
  if (!from) return false;
  const auto to = HostPath(toGamePath);
  if (!to) return false;
  return std::rename(from->c_str(), to->c_str()) == 0;
}

bool RemoveFile(const char* gamePath) {
  const auto host = HostPath(gamePath);
  if (!host) return false;
  return ::unlink(host->c_str()) == 0 || errno == ENOENT;
}

bool CreateFolder(const char* gamePath) {
  const auto host = HostPath(gamePath);
  if (!host) return false;
  if (::mkdir(host->c_str(), 0777) == 0) return true;
  const int err = errno;
  struct stat st;
  if (err == EEXIST && ::stat(host->c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return true;
  errno = err;
  return false;
}

}  // namespace platform
