// Runs each test in a fresh temporary folder (removed afterwards) with the headless system
// installed, so that game paths resolve there and error boxes are recorded.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/system/system_headless.h"

class ScratchFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char cwd[PATH_MAX];
    ASSERT_NE(::getcwd(cwd, sizeof cwd), nullptr);
    old_ = cwd;
    std::string pattern = (std::filesystem::temp_directory_path() / "korvanth-df-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    ASSERT_EQ(::chdir(dir_.c_str()), 0);
  }
  void TearDown() override {
    if (!old_.empty()) {
      EXPECT_EQ(::chdir(old_.c_str()), 0);
    }
    if (!dir_.empty()) std::filesystem::remove_all(dir_);
  }

  const std::filesystem::path& Folder() const { return dir_; }

 public:
  static void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    const std::filesystem::path p(path);
    if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path());
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
  }
  static std::vector<uint8_t> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
  }

 protected:
  // The texts of the boxes shown so far, which all carry the caption "Error".
  std::vector<std::string> BoxTexts() const {
    std::vector<std::string> texts;
    for (const auto& box : system_.boxes) {
      EXPECT_EQ(box.caption, "Error");
      texts.push_back(box.text);
    }
    return texts;
  }
  void ClearBoxes() { system_.boxes.clear(); }

  platform::HeadlessSystem system_;

 private:
  std::string old_;
  std::filesystem::path dir_;
};
