/*
 * Switches the process into a folder for the object's life, then back, and deletes the folder
 * unless it existed before.
 */
#include "support/temp_dir.h"

#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace harness {

TempDir::TempDir() {
  char cwd[PATH_MAX];
  if (::getcwd(cwd, sizeof cwd)) old_ = cwd;
  std::string tmpl = (std::filesystem::temp_directory_path() / "korvanth-XXXXXX").string();
  // mkdtemp replaces the X's in place, so `tmpl` then names the real folder.
  if (!::mkdtemp(tmpl.data()) || ::chdir(tmpl.c_str()) != 0) {
    std::perror("korvanth test: temporary folder");
    std::abort();
  }
  dir_ = tmpl;
}

TempDir::TempDir(const std::string& existing) : keep_(true) {
  char cwd[PATH_MAX];
  if (::getcwd(cwd, sizeof cwd)) old_ = cwd;
  std::error_code ec;
  // Made absolute before the chdir, after which a relative path would point elsewhere.
  dir_ = std::filesystem::absolute(existing, ec).string();
  if (ec || ::chdir(dir_.c_str()) != 0) {
    std::perror(("korvanth: cannot enter " + existing).c_str());
    std::abort();
  }
}

TempDir::~TempDir() {
  if (!old_.empty() && ::chdir(old_.c_str()) != 0) std::perror("korvanth test: chdir back");
  if (keep_) return;
  std::error_code ec;
  std::filesystem::remove_all(dir_, ec);
}

}  // namespace harness
