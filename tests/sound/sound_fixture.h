// A headless system and sound device in a fresh folder, the view at the map origin on a
// 640 x 480 screen, and a scripted local random stream.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <new>
#include <string>
#include <vector>

#include "app/random.h"
#include "battlefield/map/play_map.h"
#include "display/display.h"
#include "mkdata/wav_file.h"
#include "platform/audio/audio_headless.h"
#include "platform/system/system_headless.h"
#include "sound/audio.h"
#include "support/temp_dir.h"

namespace soundtest {

inline void WriteBytes(const std::string& path, const mkdata::Bytes& bytes) {
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
}

class SoundFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    // A sound manager as the program starts with it: the replay counter, the current track,
    // the gate and the switches of an earlier test in the same process do not carry over.
    g_Audio.Shutdown();
    g_Audio.~CAudio();
    ::new (&g_Audio) CAudio();
    g_ScreenWidth = 640;
    g_ScreenHeight = 480;
    g_ViewX = g_ViewY = 0;
    ScriptRandom({0});
  }
  void TearDown() override {
    g_Audio.Shutdown();
    g_LocalRandomTable = nullptr;
    g_LocalRandomCount = 0;
  }
  // LocalRandom returns these values (modulo its bound) in turn.
  void ScriptRandom(std::vector<uint16_t> values) {
    random_ = std::move(values);
    g_LocalRandomTable = random_.data();
    g_LocalRandomCount = static_cast<int>(random_.size());
    g_LocalRandom = 0;
  }
  // Every sound file of the synthetic data folder.
  void WriteAllSounds() {
    mkdata::DataFolder folder{dir.path(), {}};
    std::string error;
    ASSERT_TRUE(mkdata::WriteSoundsStage(folder, &error)) << error;
  }
  std::vector<std::string> BoxTexts() const {
    std::vector<std::string> texts;
    for (const auto& b : sys.boxes) texts.push_back(b.text);
    return texts;
  }

  harness::TempDir dir;
  platform::HeadlessSystem sys;
  platform::HeadlessSoundDevice device;

 private:
  std::vector<uint16_t> random_;
};

}  // namespace soundtest
