// A fresh temporary folder that is the current directory for the object's life, or an existing
// folder made the current directory and left in place.
#pragma once

#include <string>

namespace harness {

class TempDir {
 public:
  TempDir();
  // Enters the existing folder (aborts when it cannot) and keeps it at the end.
  explicit TempDir(const std::string& existing);
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& path() const { return dir_; }

 private:
  std::string old_;
  std::string dir_;
  bool keep_ = false;
};

}  // namespace harness
