// The sound service and its mixer on the headless device: buffer rules, duplicates, and the
// rendered samples under volume, pan, frequency and saturation.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "platform/audio/audio_headless.h"

using namespace platform;

namespace {

// Derives the frame size and byte rate from the other values: 2 channels at 16 bits and 22050 Hz
// give a block of 4 bytes and 88200 bytes per second. Nothing is checked here, so the validation
// test can also build formats that must be refused, such as 3 channels or 24 bits.
WAVEFORMATEX Format(int channels, int bits, uint32_t rate) {
  WAVEFORMATEX f;
  f.wFormatTag = WAVE_FORMAT_PCM;
  f.nChannels = static_cast<uint16_t>(channels);
  f.nSamplesPerSec = rate;
  f.nBlockAlign = static_cast<uint16_t>(channels * bits / 8);
  f.nAvgBytesPerSec = rate * f.nBlockAlign;
  f.wBitsPerSample = static_cast<uint16_t>(bits);
  return f;
}

// The headless device is a member, so it exists before SetUp calls SoundCreate, which reports no
// driver without one. Buffers listed in made belong to the fixture and are released in TearDown.
class MixerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(SoundCreate(&ds), DS_OK);
    ASSERT_EQ(ds->SetCooperativeLevel(1, DSSCL_PRIORITY), DS_OK);
  }
  void TearDown() override {
    // Buffers go before the sound object that created them. A test that releases a listed buffer
    // itself must first take it out of made, or it is released twice here.
    for (SoundBuffer* b : made) b->Release();
    ds->Release();
  }
  // A mono 16-bit buffer at the rate holding the samples.
  SoundBuffer* Buffer16(const std::vector<int16_t>& samples, uint32_t rate = 22050,
                        int channels = 1) {
    const WAVEFORMATEX f = Format(channels, 16, rate);
    DSBUFFERDESC d;
    d.dwSize = 20;
    d.dwFlags = 0xE2;
    // The size counts samples, not frames: 100 samples make 200 bytes. With two channels the
    // samples would have to be interleaved.
    d.dwBufferBytes = static_cast<uint32_t>(samples.size() * 2);
    d.lpwfxFormat = &f;
    SoundBuffer* b = nullptr;
    EXPECT_EQ(ds->CreateSoundBuffer(&d, &b), DS_OK);
    void* p = nullptr;
    uint32_t n = 0;
    EXPECT_EQ(b->Lock(0, 0, &p, &n, nullptr, nullptr, DSBLOCK_ENTIREBUFFER), DS_OK);
    // The lock covers the entire buffer, so n is the byte size requested above and the copy stays
    // within samples.
    std::memcpy(p, samples.data(), n);
    EXPECT_EQ(b->Unlock(p, n, nullptr, 0), DS_OK);
    made.push_back(b);
    return b;
  }
  // Turns hundredths of a decibel into an amplitude factor, 10 to the power of h / 2000, and cuts
  // off the fraction. For 8000 at -600 the factor is about 0.501, which gives 4009.
  static int Expected(double value, int32_t hundredthsDb) {
    return static_cast<int>(value * std::pow(10.0, hundredthsDb / 2000.0));
  }

  HeadlessSoundDevice device;
  SoundDevice* ds = nullptr;
  std::vector<SoundBuffer*> made;
};

// Pan only ever attenuates the far side: a positive value lowers the left, a negative one the
// right. It adds to the volume, so volume -300 with pan 2000 gives -2300 on the left and -300 on
// the right.
TEST_F(MixerTest, VolumeAndPanScaleTheSidesAsComputed) {
  SoundBuffer* b = Buffer16(std::vector<int16_t>(1000, 8000));
  ASSERT_EQ(b->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
  // The output interleaves left and right, so out[0] and out[1] are the two sides of the first
  // frame. A mono buffer reaches both at full level.
  std::vector<int16_t> out = device.Render(4);
  EXPECT_EQ(out[0], 8000);
  EXPECT_EQ(out[1], 8000);

  struct Case {
    int32_t volume, pan;
    int left, right;
  } cases[] = {
      {-600, 0, Expected(8000, -600), Expected(8000, -600)},
      {0, 1200, Expected(8000, -1200), 8000},
      {0, -1200, 8000, Expected(8000, -1200)},
      {-300, 2000, Expected(8000, -2300), Expected(8000, -300)},
      {0, 10000, 0, 8000},
      {-10000, 0, 0, 0},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(b->SetVolume(c.volume), DS_OK);
    ASSERT_EQ(b->SetPan(c.pan), DS_OK);
    out = device.Render(2);
    // The tolerance of 1 allows the mixer to round where Expected truncates.
    EXPECT_NEAR(out[0], c.left, 1) << c.volume << " " << c.pan;
    EXPECT_NEAR(out[1], c.right, 1) << c.volume << " " << c.pan;
  }
  // Volume can only attenuate, so anything above 0 is refused, as is a pan beyond 10000 on either
  // side.
  EXPECT_EQ(b->SetVolume(1), DSERR_INVALIDPARAM);
  EXPECT_EQ(b->SetPan(-10001), DSERR_INVALIDPARAM);
}

TEST_F(MixerTest, FrequencyResamplesWithInterpolation) {
  std::vector<int16_t> ramp(100);
  for (int i = 0; i < 100; ++i) ramp[i] = static_cast<int16_t>(i * 100);
  SoundBuffer* b = Buffer16(ramp);
  ASSERT_EQ(b->SetFrequency(11025), DS_OK);
  ASSERT_EQ(b->Play(0, 0, 0), DS_OK);
  std::vector<int16_t> out = device.Render(6);
  // 11025 Hz is half the output rate, so each output frame advances half a source frame. Frame 1
  // falls midway between 0 and 100 and yields 50.
  const int expected[] = {0, 50, 100, 150, 200, 250};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(out[2 * i], expected[i]) << i;

  // Twice the rate skips every other frame.
  ASSERT_EQ(b->SetFrequency(44100), DS_OK);
  // The change of frequency keeps the play position. Six half steps ended at source frame 3, so
  // the output goes on with 300 and then, two frames further, 500.
  out = device.Render(2);
  EXPECT_EQ(out[0], 300);
  EXPECT_EQ(out[2], 500);
  EXPECT_EQ(b->SetFrequency(99), DSERR_INVALIDPARAM);
  EXPECT_EQ(b->SetFrequency(100001), DSERR_INVALIDPARAM);
  uint32_t f = 0;
  ASSERT_EQ(b->GetFrequency(&f), DS_OK);
  // The refused values left the last accepted frequency in place.
  EXPECT_EQ(f, 44100u);
}

TEST_F(MixerTest, SumsSaturateAndEightBitIsCentred) {
  SoundBuffer* a = Buffer16(std::vector<int16_t>(100, 30000));
  SoundBuffer* b = Buffer16(std::vector<int16_t>(100, 30000));
  ASSERT_EQ(a->Play(0, 0, 0), DS_OK);
  ASSERT_EQ(b->Play(0, 0, 0), DS_OK);
  std::vector<int16_t> out = device.Render(1);
  // The sum of 60000 is clamped to the 16-bit maximum instead of wrapping to a negative sample.
  EXPECT_EQ(out[0], 32767);
  // Both loud buffers must be silent, or they would add to the 8-bit samples checked below.
  ASSERT_EQ(a->Stop(), DS_OK);
  ASSERT_EQ(b->Stop(), DS_OK);

  // 8-bit data is unsigned around 128; stereo keeps its sides.
  const WAVEFORMATEX f = Format(2, 8, 22050);
  DSBUFFERDESC d;
  d.dwSize = 20;
  d.dwFlags = 0xE2;
  d.dwBufferBytes = 4;
  d.lpwfxFormat = &f;
  SoundBuffer* c = nullptr;
  ASSERT_EQ(ds->CreateSoundBuffer(&d, &c), DS_OK);
  made.push_back(c);
  void* p;
  uint32_t n;
  ASSERT_EQ(c->Lock(0, 0, &p, &n, nullptr, nullptr, DSBLOCK_ENTIREBUFFER), DS_OK);
  // Two stereo frames, each with the left at 255 and the right at 0. Centred and widened to 16
  // bits they become 127 * 256 = 32512 and -128 * 256 = -32768.
  const uint8_t bytes[] = {255, 0, 255, 0};
  std::memcpy(p, bytes, 4);
  ASSERT_EQ(c->Unlock(p, n, nullptr, 0), DS_OK);
  ASSERT_EQ(c->Play(0, 0, 0), DS_OK);
  out = device.Render(1);
  EXPECT_EQ(out[0], 127 << 8);
  EXPECT_EQ(out[1], -128 << 8);
}

TEST_F(MixerTest, PlayingEndsAtTheLastFrameUnlessLooping) {
  SoundBuffer* once = Buffer16(std::vector<int16_t>(100, 1000));
  SoundBuffer* loop = Buffer16(std::vector<int16_t>(100, 10));
  ASSERT_EQ(once->Play(0, 0, 0), DS_OK);
  ASSERT_EQ(loop->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
  uint32_t status = 0;
  ASSERT_EQ(loop->GetStatus(&status), DS_OK);
  EXPECT_EQ(status, DSBSTATUS_PLAYING | DSBSTATUS_LOOPING);
  // One frame short of the end, so the single play must still report that it is playing.
  std::vector<int16_t> out = device.Render(99);
  ASSERT_EQ(once->GetStatus(&status), DS_OK);
  EXPECT_EQ(status, DSBSTATUS_PLAYING);
  out = device.Render(2);
  // The 100th frame still holds both buffers, 1000 + 10. The next has only the loop, which has
  // wrapped to its start.
  EXPECT_EQ(out[0], 1010);
  EXPECT_EQ(out[2], 10);  // the single play ended after its 100th frame
  ASSERT_EQ(once->GetStatus(&status), DS_OK);
  EXPECT_EQ(status, 0u);
  device.Render(1000);
  ASSERT_EQ(loop->GetStatus(&status), DS_OK);
  EXPECT_EQ(status, DSBSTATUS_PLAYING | DSBSTATUS_LOOPING);
  // Stop keeps the place; played to the end, a buffer starts again from its beginning.
  ASSERT_EQ(once->Play(0, 0, 0), DS_OK);
  out = device.Render(1);
  EXPECT_EQ(out[0], 1010);
}

TEST_F(MixerTest, DuplicatesShareTheDataButNotTheState) {
  SoundBuffer* original = Buffer16(std::vector<int16_t>(50, 100));
  ASSERT_EQ(original->SetVolume(-600), DS_OK);
  SoundBuffer* dup = nullptr;
  ASSERT_EQ(ds->DuplicateSoundBuffer(original, &dup), DS_OK);
  made.push_back(dup);
  int32_t v = 0;
  ASSERT_EQ(dup->GetVolume(&v), DS_OK);
  EXPECT_EQ(v, -600);
  // The duplicate started with the original's volume. Full volume here lets the samples below be
  // compared exactly.
  ASSERT_EQ(dup->SetVolume(0), DS_OK);
  // Writing through the original changes what the duplicate plays.
  void* p;
  uint32_t n;
  ASSERT_EQ(original->Lock(0, 0, &p, &n, nullptr, nullptr, DSBLOCK_ENTIREBUFFER), DS_OK);
  static_cast<int16_t*>(p)[0] = 4000;
  ASSERT_EQ(original->Unlock(p, n, nullptr, 0), DS_OK);
  ASSERT_EQ(dup->Play(0, 0, 0), DS_OK);
  uint32_t status = 0;
  ASSERT_EQ(original->GetStatus(&status), DS_OK);
  EXPECT_EQ(status, 0u);
  std::vector<int16_t> out = device.Render(1);
  EXPECT_EQ(out[0], 4000);
  // Releasing the original leaves the duplicate's data in place.
  made.erase(made.begin());
  // The original was the first entry of made and is no longer listed, so TearDown does not release
  // it again.
  original->Release();
  out = device.Render(1);
  EXPECT_EQ(out[0], 100);
}

TEST_F(MixerTest, FormatsAndDescriptionsAreValidated) {
  struct Case {
    WAVEFORMATEX format;
    uint32_t bytes;
    HRESULT result;
  } cases[] = {
      {Format(1, 16, 22050), 100, DS_OK},           {Format(2, 8, 11025), 100, DS_OK},
      {Format(3, 16, 22050), 100, DSERR_BADFORMAT}, {Format(1, 24, 22050), 100, DSERR_BADFORMAT},
      {Format(1, 16, 50), 100, DSERR_BADFORMAT},    {Format(1, 16, 22050), 2, DSERR_INVALIDPARAM},
  };
  cases[4].format.nSamplesPerSec = 50;
  WAVEFORMATEX badAlign = Format(2, 16, 22050);
  // 16-bit stereo needs 4 bytes per frame, so this block size contradicts the channels and bits.
  badAlign.nBlockAlign = 2;
  WAVEFORMATEX notPcm = Format(1, 16, 22050);
  notPcm.wFormatTag = 2;
  for (const Case& c : cases) {
    DSBUFFERDESC d;
    d.dwSize = 20;
    d.dwFlags = 0xE2;
    d.dwBufferBytes = c.bytes;
    d.lpwfxFormat = &c.format;
    SoundBuffer* b = nullptr;
    EXPECT_EQ(ds->CreateSoundBuffer(&d, &b), c.result);
    // Accepted buffers are released at once, so that the buffer count at the end of the test can
    // be zero.
    if (b) b->Release();
  }
  for (const WAVEFORMATEX* f : {&badAlign, &notPcm}) {
    DSBUFFERDESC d;
    d.dwSize = 20;
    d.dwBufferBytes = 100;
    d.lpwfxFormat = f;
    SoundBuffer* b = nullptr;
    EXPECT_EQ(ds->CreateSoundBuffer(&d, &b), DSERR_BADFORMAT);
  }
  // The primary takes a format only at the priority level.
  DSBUFFERDESC pd;
  pd.dwSize = 20;
  pd.dwFlags = DSBCAPS_PRIMARYBUFFER;
  SoundBuffer* primary = nullptr;
  ASSERT_EQ(ds->CreateSoundBuffer(&pd, &primary), DS_OK);
  const WAVEFORMATEX stereo = Format(2, 16, 22050);
  EXPECT_EQ(primary->SetFormat(&stereo), DS_OK);
  // The level is checked at the time of the call: the same primary buffer that just took the
  // format now refuses it.
  ASSERT_EQ(ds->SetCooperativeLevel(1, DSSCL_NORMAL), DS_OK);
  EXPECT_EQ(primary->SetFormat(&stereo), DSERR_PRIOLEVELNEEDED);
  primary->Release();
  EXPECT_EQ(device.BufferCount(), 0);
}

TEST_F(MixerTest, InjectedFaultsFailTheChosenCalls) {
  SoundBuffer* b = Buffer16(std::vector<int16_t>(10, 1));
  // The last two arguments are how many calls pass first and how many then fail, so only the
  // second Play fails.
  device.FailCall("Play", DSERR_BUFFERLOST, 1, 1);
  EXPECT_EQ(b->Play(0, 0, 0), DS_OK);
  EXPECT_EQ(b->Play(0, 0, 0), DSERR_BUFFERLOST);
  EXPECT_EQ(b->Play(0, 0, 0), DS_OK);
  device.FailCall("GetStatus", DSERR_GENERIC);
  uint32_t status;
  EXPECT_EQ(b->GetStatus(&status), DSERR_GENERIC);
  device.FailCall("DuplicateSoundBuffer", DSERR_OUTOFMEMORY);
  SoundBuffer* dup = nullptr;
  EXPECT_EQ(ds->DuplicateSoundBuffer(b, &dup), DSERR_OUTOFMEMORY);
  EXPECT_EQ(dup, nullptr);
  // The failed call is counted too.
  EXPECT_EQ(device.CallCount("Play"), 3);
}

// Stands outside the fixture because its first step needs a moment when no headless device exists.
TEST(SoundCreateTest, NoDeviceMeansNoDriver) {
  SoundDevice* ds = nullptr;
  EXPECT_EQ(SoundCreate(&ds), DSERR_NODRIVER);
  HeadlessSoundDevice device;
  device.noOutput = true;
  EXPECT_EQ(SoundCreate(&ds), DSERR_NODRIVER);
  device.noOutput = false;
  // The fault applies to a single call, so the creation after it succeeds and opens the device
  // until the release.
  device.FailCall("SoundCreate", DSERR_ALLOCATED, 0, 1);
  EXPECT_EQ(SoundCreate(&ds), DSERR_ALLOCATED);
  ASSERT_EQ(SoundCreate(&ds), DS_OK);
  EXPECT_TRUE(device.IsOpen());
  ds->Release();
  EXPECT_FALSE(device.IsOpen());
}

}  // namespace
