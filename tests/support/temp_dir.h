// A fresh temporary folder that is the current directory for the object's life.
#pragma once

#include <string>

namespace harness {

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& path() const { return dir_; }

 private:
  std::string old_;
  std::string dir_;
};

}  // namespace harness
