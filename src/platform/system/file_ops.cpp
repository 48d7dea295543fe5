/*
 * Carries out file changes and folder listings on game paths. Each operation first turns its names
 * into host paths through HostPath and stops if one maps to nothing, then leaves the work to
 * system calls, whose errno stays for the caller.
 */
#include "platform/system/file_ops.h"

#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/system/paths.h"

namespace platform {
namespace {

// The host path of a game path; nothing (with errno EINVAL) for a null or drive path.
std::optional<std::string> HostPath(const char* gamePath) {
  std::optional<std::string> host;
  if (gamePath) host = ResolvePath(gamePath);
  // ResolvePath reports an unmappable name, an empty one included, only by returning nothing, so
  // errno is set here.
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
  // ENOENT also covers a missing parent folder, so that counts as removed too.
  return ::unlink(host->c_str()) == 0 || errno == ENOENT;
}

bool CreateFolder(const char* gamePath) {
  const auto host = HostPath(gamePath);
  if (!host) return false;
  if (::mkdir(host->c_str(), 0777) == 0) return true;
  // The stat below may overwrite errno, so mkdir's reason is saved and put back. A regular file of
  // that name therefore fails with EEXIST.
  const int err = errno;
  struct stat st;
  if (err == EEXIST && ::stat(host->c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return true;
  errno = err;
  return false;
}

bool WriteNewFile(const char* gamePath, const void* data, size_t size) {
  const auto host = HostPath(gamePath);
  if (!host) return false;
  // O_EXCL makes the existence test and the creation one step, so no other process can slip a file
  // in between.
  const int fd = ::open(host->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
  if (fd < 0) return false;
  const auto* p = static_cast<const char*>(data);
  size_t left = size;
  while (left > 0) {
    // A write may take only part of the bytes: if 4 of 10 go out, p moves by 4 and 6 are left for
    // the next round.
    const ssize_t n = ::write(fd, p, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    p += n;
    left -= static_cast<size_t>(n);
  }
  // close stands first so that it runs even after a short write. The unlink can only hit the file
  // created above, as an existing one already returned.
  const bool ok = ::close(fd) == 0 && left == 0;
  if (!ok) ::unlink(host->c_str());
  return ok;
}

bool RenameFileNoReplace(const char* fromGamePath, const char* toGamePath) {
  const auto from = HostPath(fromGamePath);
  if (!from) return false;
  const auto to = HostPath(toGamePath);
  if (!to) return false;
  // A hard link is made only where no name exists; the old name then goes.
  if (::link(from->c_str(), to->c_str()) != 0) return false;
  ::unlink(from->c_str());
  return true;
}

std::vector<std::string> ListFiles(const char* gameFolder, const char* suffix) {
  std::vector<std::string> names;
  const auto host = HostPath(gameFolder);
  if (!host) return names;
  const size_t suffixLength = std::strlen(suffix);
  std::error_code error;
  for (std::filesystem::directory_iterator it(*host, error), end; !error && it != end;
       it.increment(error)) {
    if (!it->is_regular_file(error)) continue;
    const std::string name = it->path().filename().string();
    // The length test keeps the subtraction from wrapping. For "Units.PS6" and ".ps6", 9 - 4 = 5,
    // so the comparison starts at the dot.
    if (name.size() >= suffixLength &&
        ::strcasecmp(name.c_str() + name.size() - suffixLength, suffix) == 0)
      names.push_back(name);
  }
  return names;
}

}  // namespace platform
