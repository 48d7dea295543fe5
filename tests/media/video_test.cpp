#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "display/display_fixture.h"
#include "display/video_clip.h"
#include "mkdata/video_writer.h"
#include "platform/audio/audio_headless.h"
#include "platform/media/video_ffmpeg.h"
#include "sound/music_player.h"

namespace {

using displaytest::DisplayTest;

class VideoTest : public DisplayTest {
 protected:
  void SetUp() override {
    DisplayTest::SetUp();
    ASSERT_TRUE(Init());
    std::string why;
    ASSERT_TRUE(mkdata::WriteVideoClip("media/clips/intro.sgv", 32, 24, 6, 10, &why)) << why;
    ASSERT_TRUE(mkdata::WriteVideoClip("media/clips/tone.sgv", 32, 24, 6, 10, &why, 440)) << why;
  }
  // The loudest sample of the next `frames` frames of the sound device's output.
  int Peak(uint32_t frames) {
    int peak = 0;
    for (int16_t v : game.sound.Render(frames)) peak = std::max(peak, std::abs(int{v}));
    return peak;
  }
  void TearDown() override {
    g_VideoClip.Close();
    g_MediaRoot = "";
  }
  platform::FfmpegVideo video;
};

TEST_F(VideoTest, PlaysFromTheMediaRootPacedByTimestampsThenEnds) {
  g_MediaRoot = "media\\";
  ASSERT_TRUE(g_VideoClip.Open("clips\\intro.sgv", 100, 50));
  EXPECT_EQ(std::string(g_VideoClip.m_File.c_str()), "media\\clips\\intro.sgv");
  const uint32_t start = game.sys.TimeGetTime();
  const int presentsBefore = game.draw.presentCount;
  for (int i = 0; i < 6; ++i) {
    ASSERT_TRUE(g_VideoClip.Update(1)) << i;
    // Frame i is due i x 100 ms after the first.
    EXPECT_GE(game.sys.TimeGetTime() - start, static_cast<uint32_t>(100 * i));
    EXPECT_LT(game.sys.TimeGetTime() - start, static_cast<uint32_t>(100 * i + 5));
  }
  EXPECT_GT(game.draw.presentCount, presentsBefore);
  // The frame sits at (100, 50) in the back buffer; the pixels beside it are untouched.
  const uint16_t* p = g_BackBuffer->Pixels();
  const int pitch = g_BackBuffer->PitchPixels();
  EXPECT_NE(p[52 * pitch + 102], 0);
  EXPECT_EQ(p[52 * pitch + 99], 0);
  EXPECT_EQ(p[52 * pitch + 132], 0);
  EXPECT_EQ(p[49 * pitch + 102], 0);
  const int presents = game.draw.presentCount;
  EXPECT_FALSE(g_VideoClip.Update(1));
  EXPECT_EQ(game.draw.presentCount, presents);
  g_VideoClip.Close();
  g_VideoClip.Close();
  EXPECT_FALSE(g_VideoClip.Update(1));
}

TEST_F(VideoTest, WithoutPresentOnlyTheBackBufferChanges) {
  ASSERT_TRUE(g_VideoClip.Open("media\\clips\\intro.sgv", 0, 0));
  const int presents = game.draw.presentCount;
  ASSERT_TRUE(g_VideoClip.Update(0));
  EXPECT_EQ(game.draw.presentCount, presents);
  EXPECT_NE(g_BackBuffer->Pixels()[5 * g_BackBuffer->PitchPixels() + 5], 0);
}

TEST_F(VideoTest, FramesOutsideTheBackBufferAndBadClipsFail) {
  EXPECT_FALSE(g_VideoClip.Open("media\\clips\\intro.sgv", 620, 0));
  EXPECT_FALSE(g_VideoClip.Update(1));
  EXPECT_FALSE(g_VideoClip.Open("media\\clips\\intro.sgv", -1, 0));
  // A clip that cannot be decoded opens and ends at once.
  std::filesystem::create_directories("data");
  FILE* f = std::fopen("data/bad.sgv", "wb");
  std::fputs("not a clip", f);
  std::fclose(f);
  EXPECT_TRUE(g_VideoClip.Open("data\\bad.sgv", 0, 0));
  EXPECT_FALSE(g_VideoClip.Update(1));
  EXPECT_TRUE(g_VideoClip.Open("data\\missing.sgv", 0, 0));
  EXPECT_FALSE(g_VideoClip.Update(1));
}

TEST_F(VideoTest, TheClipsSoundPlaysFromOpenUntilClose) {
  ASSERT_TRUE(g_VideoClip.Open("media\\clips\\tone.sgv", 0, 0));
  ASSERT_TRUE(g_VideoClip.Update(1));
  ASSERT_TRUE(g_VideoClip.Update(1));
  // A tenth of a second of the tone at full volume; the track lasts 0.6 seconds.
  const int peak = Peak(2205);
  EXPECT_GT(peak, mkdata::kClipToneAmplitude * 9 / 10);
  EXPECT_LT(peak, mkdata::kClipToneAmplitude * 11 / 10);
  g_VideoClip.Close();
  EXPECT_EQ(Peak(2205), 0);

  // A clip without a sound track plays all its frames in silence.
  ASSERT_TRUE(g_VideoClip.Open("media\\clips\\intro.sgv", 0, 0));
  for (int i = 0; i < 6; ++i) ASSERT_TRUE(g_VideoClip.Update(1)) << i;
  EXPECT_EQ(Peak(2205), 0);
  EXPECT_FALSE(g_VideoClip.Update(1));
  g_VideoClip.Close();

  // Without a sound device the clip with sound plays silent.
  platform::SetSoundDevice(nullptr);
  ASSERT_TRUE(g_VideoClip.Open("media\\clips\\tone.sgv", 0, 0));
  for (int i = 0; i < 6; ++i) ASSERT_TRUE(g_VideoClip.Update(1)) << i;
  g_VideoClip.Close();
  platform::SetSoundDevice(&game.sound);
  EXPECT_EQ(Peak(2205), 0);
}

}  // namespace
