// The stream player over the headless device: decoding of PCM WAV files, position and
// duration, stop and resume, seeking, volume, and files that do not decode.
#include <gtest/gtest.h>

#include <fstream>
#include <vector>

#include "mkdata/wav_file.h"
#include "platform/audio/audio_headless.h"
#include "platform/media/stream_player.h"
#include "support/temp_dir.h"

using namespace platform;

namespace {

void WriteFile(const char* name, const mkdata::Bytes& bytes) {
  std::ofstream(name, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
}

class StreamTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(SoundCreate(&ds), DS_OK); }
  void TearDown() override { ds->Release(); }
  harness::TempDir dir;
  HeadlessSoundDevice device;
  SoundDevice* ds = nullptr;
};

TEST_F(StreamTest, PlaysToItsEndStopKeepsThePlaceAndSeeks) {
  // One second of a ramp at 11025 Hz, longer than one queue fill of the decoder.
  std::vector<int16_t> ramp(11025);
  for (size_t i = 0; i < ramp.size(); ++i) ramp[i] = static_cast<int16_t>(i);
  WriteFile("Track.wav", mkdata::WavBytes16(1, 11025, ramp));
  StreamPlayer player;
  ASSERT_EQ(player.Open("track.WAV"), S_OK);
  double duration = 0, position = -1;
  ASSERT_EQ(player.GetDuration(&duration), S_OK);
  EXPECT_DOUBLE_EQ(duration, 1.0);
  ASSERT_EQ(player.GetPosition(&position), S_OK);
  EXPECT_EQ(position, 0.0);

  // Nothing plays before Run.
  std::vector<int16_t> out = device.Render(10);
  EXPECT_EQ(out[0], 0);
  ASSERT_EQ(player.Run(), S_OK);
  out = device.Render(4);  // 22050 Hz output: every source frame and the midpoints
  EXPECT_EQ(out[0], 0);
  EXPECT_EQ(out[2], 0);  // rounds 0.5 down
  EXPECT_EQ(out[4], 1);
  EXPECT_EQ(out[1], out[0]);  // mono on both sides

  device.Render(11025 - 4);  // half a second of output
  ASSERT_EQ(player.GetPosition(&position), S_OK);
  EXPECT_NEAR(position, 0.5, 0.001);
  ASSERT_EQ(player.Stop(), S_OK);
  device.Render(5000);
  double stopped = 0;
  ASSERT_EQ(player.GetPosition(&stopped), S_OK);
  EXPECT_EQ(stopped, position);
  ASSERT_EQ(player.Run(), S_OK);
  out = device.Render(2);
  EXPECT_NEAR(out[0], static_cast<int>(position * 11025), 1);

  ASSERT_EQ(player.SetPosition(0.9), S_OK);
  out = device.Render(2);
  EXPECT_NEAR(out[0], 9922, 1);
  device.Render(2 * 1103 + 10);
  ASSERT_EQ(player.GetPosition(&position), S_OK);
  EXPECT_DOUBLE_EQ(position, duration);
  out = device.Render(3);
  EXPECT_EQ(out[0], 0);

  // Back to the start after the end plays again.
  ASSERT_EQ(player.SetPosition(0), S_OK);
  device.Render(200);
  ASSERT_EQ(player.GetPosition(&position), S_OK);
  EXPECT_NEAR(position, 100.0 / 11025, 1e-6);
}

TEST_F(StreamTest, VolumeScalesTheStream) {
  WriteFile("a.wav", mkdata::WavBytes16(2, 22050, std::vector<int16_t>(2000, 10000)));
  StreamPlayer player;
  ASSERT_EQ(player.Open("a.wav"), S_OK);
  ASSERT_EQ(player.SetVolume(-600), S_OK);
  ASSERT_EQ(player.Run(), S_OK);
  std::vector<int16_t> out = device.Render(2);
  EXPECT_NEAR(out[0], 5012, 1);
  ASSERT_EQ(player.SetVolume(-10000), S_OK);
  out = device.Render(2);
  EXPECT_EQ(out[0], 0);
  EXPECT_EQ(player.SetVolume(10), E_INVALIDARG);
}

TEST_F(StreamTest, OpenFailsWhenTheFileDoesNotDecode) {
  mkdata::Bytes riffOnly = {'R', 'I', 'F', 'F', 4, 0, 0, 0, 'W', 'A', 'V', 'E'};
  WriteFile("empty.wav", riffOnly);
  WriteFile("text.wav", mkdata::Bytes{'h', 'e', 'l', 'l', 'o'});
  mkdata::Bytes adpcm = mkdata::WavBytes(1, 16, 22050, mkdata::Bytes(100, 0));
  adpcm[20] = 2;  // not PCM
  WriteFile("adpcm.wav", adpcm);
  // A rate no sound file has would size the decoder's queue from the header.
  mkdata::Bytes fast = mkdata::WavBytes(1, 16, 0xFFFFFFFFu, mkdata::Bytes(100, 0));
  WriteFile("fast.wav", fast);
  StreamPlayer player;
  EXPECT_EQ(player.Open("missing.wav"), MEDIA_E_FILE_NOT_FOUND);
  EXPECT_EQ(player.Open("empty.wav"), VFW_E_UNSUPPORTED_STREAM);
  EXPECT_EQ(player.Open("text.wav"), VFW_E_UNSUPPORTED_STREAM);
  EXPECT_EQ(player.Open("adpcm.wav"), VFW_E_UNSUPPORTED_STREAM);
  EXPECT_EQ(player.Open("fast.wav"), VFW_E_UNSUPPORTED_STREAM);
  EXPECT_FALSE(player.IsOpen());
  EXPECT_EQ(player.Run(), VFW_E_WRONG_STATE);

  // A data chunk that claims more than the file holds ends at the file's end.
  mkdata::Bytes cut = mkdata::WavBytes16(1, 22050, std::vector<int16_t>(100, 1));
  cut.resize(cut.size() - 100);
  WriteFile("cut.wav", cut);
  ASSERT_EQ(player.Open("cut.wav"), S_OK);
  double duration = 0;
  ASSERT_EQ(player.GetDuration(&duration), S_OK);
  EXPECT_DOUBLE_EQ(duration, 50.0 / 22050);
}

}  // namespace
