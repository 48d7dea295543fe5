/*
 * Turns game paths into host paths one folder at a time. ResolvePath splits the name at either
 * separator and, starting from the path root or "/", lets MatchInFolder find each part's spelling
 * on disk before going one level deeper.
 */
#include "platform/system/paths.h"

#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>

#include <vector>

namespace platform {
namespace {

std::string& PathRoot() {
  static std::string root;
  return root;
}

bool Exists(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0;
}

// The entry of dir whose name equals part without regard to case, or part itself.
std::string MatchInFolder(const std::string& dir, const std::string& part) {
  const std::string exact = dir.empty() ? part : dir + "/" + part;
  // An exact match wins over names differing only in case and saves reading the folder.
  if (Exists(exact)) return part;
  DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
  if (!d) return part;
  std::string found = part;
  while (dirent* e = ::readdir(d)) {
    if (::strcasecmp(e->d_name, part.c_str()) == 0) {
      found = e->d_name;
      break;
    }
  }
  ::closedir(d);
  return found;
}

}  // namespace

// Trailing slashes go, so "/tmp/x//" becomes "/tmp/x", but a lone "/" stays.
void SetPathRoot(std::string hostFolder) {
  while (hostFolder.size() > 1 && hostFolder.back() == '/') hostFolder.pop_back();
  PathRoot() = std::move(hostFolder);
}

bool IsDrivePath(std::string_view p) {
  return p.size() >= 2 && p[1] == ':' &&
         ((p[0] >= 'a' && p[0] <= 'z') || (p[0] >= 'A' && p[0] <= 'Z'));
}

std::optional<std::string> ResolvePath(std::string_view gamePath) {
  if (gamePath.empty() || IsDrivePath(gamePath)) return std::nullopt;
  const bool absolute = gamePath[0] == '/';
  std::vector<std::string> parts;
  std::string cur;
  for (char c : gamePath) {
    if (c == '\\' || c == '/') {
      // Empty parts are skipped, so doubled, leading and trailing separators add nothing.
      if (!cur.empty()) parts.push_back(cur);
      cur.clear();
    } else {
      cur += c;
    }
  }
  if (!cur.empty()) parts.push_back(cur);
  // A leading backslash names the root of the current drive: the current folder here.
  const std::string& root = PathRoot();
  std::string out = absolute ? "/" : root;
  if (parts.empty()) return absolute || !root.empty() ? out : std::string(".");
  for (const std::string& part : parts) {
    std::string dir = out;
    if (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    std::string name = (part == "." || part == "..") ? part : MatchInFolder(dir, part);
    if (out.empty() || out.back() == '/')
      out += name;
    else
      out += "/" + name;
  }
  return out;
}

}  // namespace platform
