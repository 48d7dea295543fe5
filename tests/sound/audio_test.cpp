// The sound manager: start-up, the sample slots, the channel policy of effects and explosions,
// pitch jitter, failure boxes, and the volume and pan of map positions.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "sound/sound_fixture.h"
#include "sound/sound_sample.h"

using namespace platform;
using soundtest::SoundFixture;

namespace {

using AudioTest = SoundFixture;

bool Playing(SoundBuffer* b) {
  uint32_t status = 0;
  return b && b->GetStatus(&status) == DS_OK && (status & DSBSTATUS_PLAYING);
}

TEST_F(AudioTest, InitLoadsTheSeventyTwoSlotsInTheirOrder) {
  WriteAllSounds();
  // The 55th secondary buffer fails: in the load order that is slot 54 (53 comes after 56).
  device.FailCall("CreateSoundBuffer", DSERR_OUTOFMEMORY, 1 + 53, 1);
  ASSERT_TRUE(g_Audio.Init(1));
  EXPECT_TRUE(g_Audio.IsReady());
  ASSERT_EQ(sys.boxes.size(), 1u);
  EXPECT_NE(sys.boxes[0].text.find("unable to do second buffer creation"), std::string::npos);
  for (int slot = 0; slot < CAudio::kSampleSlots; ++slot) {
    const bool empty = slot == 71 || slot >= 73 || slot == 54;
    EXPECT_EQ(g_Audio.Sample(slot) == nullptr, empty) << slot;
  }
  EXPECT_EQ(device.BufferCount(), 71);
  g_Audio.Shutdown();
  EXPECT_FALSE(g_Audio.IsReady());
  EXPECT_EQ(device.BufferCount(), 0);
  EXPECT_FALSE(device.IsOpen());
}

TEST_F(AudioTest, InitFailuresShowTheirBoxAndLeaveTheGameSilent) {
  struct Case {
    const char* call;
    const char* text;
  } cases[] = {
      {"SoundCreate", "DirectSound: Unable to create DirectSound Object"},
      {"SetCooperativeLevel", "DirectSound: Unable to set cooperative sound level"},
      {"CreateSoundBuffer", "DirectSound: unable to create primary sound buffer"},
  };
  WriteAllSounds();
  for (const Case& c : cases) {
    sys.boxes.clear();
    device.ClearFaults();
    device.FailCall(c.call, DSERR_ALLOCATED);
    EXPECT_FALSE(g_Audio.Init(1)) << c.call;
    ASSERT_EQ(sys.boxes.size(), 1u) << c.call;
    EXPECT_NE(sys.boxes[0].text.find(c.text), std::string::npos) << sys.boxes[0].text;
    EXPECT_NE(sys.boxes[0].text.find("DSERR_ALLOCATED"), std::string::npos);
    EXPECT_FALSE(g_Audio.IsReady());
    EXPECT_FALSE(g_Audio.PlaySfx(29, -1, -1, false, false));
    g_Audio.Shutdown();
  }
  // No device at all: the same box as a failed creation.
  sys.boxes.clear();
  device.ClearFaults();
  device.noOutput = true;
  EXPECT_FALSE(g_Audio.Init(1));
  ASSERT_EQ(sys.boxes.size(), 1u);
  EXPECT_NE(sys.boxes[0].text.find("DSERR_NODRIVER"), std::string::npos);
}

TEST_F(AudioTest, EightEffectChannelsAndFiveExplosionChannels) {
  WriteAllSounds();
  ASSERT_TRUE(g_Audio.Init(1));
  for (int i = 0; i < 8; ++i) EXPECT_TRUE(g_Audio.PlaySfx(29, -1, -1, false, false)) << i;
  // A ninth is dropped; nothing playing is cut off.
  SoundBuffer* before[8];
  for (int i = 0; i < 8; ++i) before[i] = g_Audio.EffectChannel(i);
  EXPECT_FALSE(g_Audio.PlaySfx(30, -1, -1, false, false));
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(g_Audio.EffectChannel(i), before[i]);
    EXPECT_TRUE(Playing(before[i]));
  }
  // The first stopped channel is reused.
  before[5]->Stop();
  before[2]->Stop();
  EXPECT_TRUE(g_Audio.PlaySfx(30, -1, -1, false, false));
  EXPECT_TRUE(Playing(g_Audio.EffectChannel(2)));
  EXPECT_FALSE(Playing(g_Audio.EffectChannel(5)));
  EXPECT_EQ(g_Audio.EffectChannel(5), before[5]);

  // Explosions have channels of their own.
  for (int i = 0; i < 5; ++i) EXPECT_TRUE(g_Audio.PlayExplosion(-1, -1, -1, false, false)) << i;
  EXPECT_FALSE(g_Audio.PlayExplosion(24, -1, -1, false, false));
  EXPECT_TRUE(g_Audio.PlaySfx(29, -1, -1, false, false));  // channel 5 had stopped

  // A status that cannot be read refuses, even with a stopped channel further on.
  g_Audio.EffectChannel(7)->Stop();
  device.FailCall("GetStatus", DSERR_GENERIC, 0, 1);
  EXPECT_FALSE(g_Audio.PlaySfx(29, -1, -1, false, false));
  EXPECT_TRUE(g_Audio.PlaySfx(29, -1, -1, false, false));

  // Once played to their end, the sounds free their channels.
  device.Render(22050);
  EXPECT_TRUE(g_Audio.PlaySfx(29, -1, -1, false, false));
  EXPECT_TRUE(g_Audio.PlayExplosion(23, -1, -1, false, false));
  EXPECT_TRUE(sys.boxes.empty());
}

TEST_F(AudioTest, RefusalsAreSilent) {
  WriteAllSounds();
  EXPECT_FALSE(g_Audio.PlaySfx(29, -1, -1, false, false));  // not ready
  ASSERT_TRUE(g_Audio.Init(1));
  EXPECT_FALSE(g_Audio.PlaySfx(-1, -1, -1, false, false));
  EXPECT_FALSE(g_Audio.PlaySfx(71, -1, -1, false, false));     // an empty slot
  EXPECT_FALSE(g_Audio.PlaySfx(29, 2000, 240, false, false));  // out of earshot
  g_Audio.CloseSoundGate();
  EXPECT_FALSE(g_Audio.PlaySfx(29, -1, -1, false, false));
  EXPECT_FALSE(g_Audio.PlayExplosion(-1, -1, -1, false, false));
  g_Audio.OpenSoundGate();
  g_Audio.m_effectsOn = false;
  EXPECT_FALSE(g_Audio.PlaySfx(29, -1, -1, false, false));
  g_Audio.m_effectsOn = true;
  EXPECT_TRUE(g_Audio.PlaySfx(29, -1, -1, false, false));
  EXPECT_EQ(g_Audio.EffectChannel(1), nullptr);  // the refusals took no channel
  EXPECT_TRUE(sys.boxes.empty());
}

TEST_F(AudioTest, PitchJitterMovesTheFrequencyBySlotKind) {
  WriteAllSounds();
  ASSERT_TRUE(g_Audio.Init(1));
  uint32_t f = 0;
  // Effects: up to d x 10 with d = 22050 / 100; the first draw picks the direction.
  ScriptRandom({1, 500, 0, 2300});
  ASSERT_TRUE(g_Audio.PlaySfx(29, -1, -1, true, false));
  ASSERT_EQ(g_Audio.EffectChannel(0)->GetFrequency(&f), DS_OK);
  EXPECT_EQ(f, 22550u);
  ASSERT_TRUE(g_Audio.PlaySfx(29, -1, -1, true, false));
  ASSERT_EQ(g_Audio.EffectChannel(1)->GetFrequency(&f), DS_OK);
  EXPECT_EQ(f, 22050u - 100u);  // 2300 modulo 2200
  // Explosions: up to d x 30.
  ScriptRandom({1, 5000});
  ASSERT_TRUE(g_Audio.PlayExplosion(23, -1, -1, true, false));
  ASSERT_EQ(g_Audio.ExplosionChannel(0)->GetFrequency(&f), DS_OK);
  EXPECT_EQ(f, 27050u);
  // A random explosion never picks slot 25: draws 0..3 give 23, 24, 26, 27.
  ScriptRandom({1, 2, 3});
  for (int i = 1; i < 4; ++i) ASSERT_TRUE(g_Audio.PlayExplosion(-1, -1, -1, false, false));
  const int expected[] = {24, 26, 27};
  for (int i = 1; i < 4; ++i) {
    // A duplicate shares the memory of its slot's buffer.
    void* a = nullptr;
    void* b = nullptr;
    uint32_t na = 0, nb = 0;
    SoundBuffer* dup = g_Audio.ExplosionChannel(i);
    SoundBuffer* slot = g_Audio.Sample(expected[i - 1])->Buffer();
    ASSERT_EQ(dup->Lock(0, 0, &a, &na, nullptr, nullptr, DSBLOCK_ENTIREBUFFER), DS_OK);
    ASSERT_EQ(slot->Lock(0, 0, &b, &nb, nullptr, nullptr, DSBLOCK_ENTIREBUFFER), DS_OK);
    EXPECT_EQ(a, b) << i;
    dup->Unlock(a, na, nullptr, 0);
    slot->Unlock(b, nb, nullptr, 0);
  }
}

TEST_F(AudioTest, AFailedPlaybackCallShowsOneBoxThenTheDeviceCountsAsNotReady) {
  WriteAllSounds();
  ASSERT_TRUE(g_Audio.Init(1));
  device.FailCall("SetVolume", DSERR_BUFFERLOST, 0, 1);
  device.FailCall("Play", DSERR_BUFFERLOST, 0, 1);
  EXPECT_TRUE(g_Audio.PlaySfx(29, -1, -1, false, false));
  ASSERT_EQ(sys.boxes.size(), 1u);
  EXPECT_NE(sys.boxes[0].text.find("Can't set the sample volume"), std::string::npos);
  EXPECT_FALSE(g_Audio.IsReady());
  EXPECT_FALSE(g_Audio.PlaySfx(29, -1, -1, false, false));
  EXPECT_EQ(sys.boxes.size(), 1u);
}

// The voice gets the loop flag and the volume and pan of the place: a looping effect left of
// the centre keeps sounding past its end, louder on the left.
TEST_F(AudioTest, AnEffectPlaysWithItsLoopVolumeAndPan) {
  WriteAllSounds();
  ASSERT_TRUE(g_Audio.Init(1));
  device.Render(100);
  ASSERT_TRUE(g_Audio.PlaySfx(29, 100, 240, false, true));
  ASSERT_TRUE(g_Audio.PlaySfx(30, -1, -1, false, false));
  SoundBuffer* looping = g_Audio.EffectChannel(0);
  SoundBuffer* once = g_Audio.EffectChannel(1);
  ASSERT_NE(looping, nullptr);
  ASSERT_NE(once, nullptr);
  int32_t volume = 0, pan = 0;
  uint32_t status = 0;
  ASSERT_EQ(looping->GetVolume(&volume), DS_OK);
  ASSERT_EQ(looping->GetPan(&pan), DS_OK);
  ASSERT_EQ(looping->GetStatus(&status), DS_OK);
  EXPECT_EQ(volume, g_Audio.VolumeAt(100, 240));
  EXPECT_EQ(volume, -(3 * 220 - 500));
  EXPECT_EQ(pan, (100 - 320) * 6);
  EXPECT_EQ(status, DSBSTATUS_PLAYING | DSBSTATUS_LOOPING);
  ASSERT_EQ(once->GetStatus(&status), DS_OK);
  EXPECT_EQ(status, DSBSTATUS_PLAYING);

  // Well past the 150 ms of both effects only the looping one sounds, and more on the left.
  device.Render(22050);
  ASSERT_EQ(once->GetStatus(&status), DS_OK);
  EXPECT_EQ(status, 0u);
  const std::vector<int16_t> out = device.Render(2000);
  int left = 0, right = 0;
  for (size_t i = 0; i < out.size(); i += 2) {
    left = std::max(left, std::abs(int{out[i]}));
    right = std::max(right, std::abs(int{out[i + 1]}));
  }
  EXPECT_GT(right, 0);
  EXPECT_GT(left, right);
}

TEST_F(AudioTest, VolumeAndPanOfMapPositions) {
  struct Case {
    int effects, x, y, volume;
  } volumes[] = {
      {100, -1, -1, 0},
      {50, -1, 300, -1500},
      {0, -1, -1, -3000},
      {100, 320, 240, 0},
      {100, 320 + 166, 240, 0},
      {100, 320 + 200, 240, -100},
      {100, 320, 240 + 666, -1498},
      {100, 320 + 667, 240, CAudio::kInaudible},
      {100, 320 - 700, 240, CAudio::kInaudible},
      {50, 320, 240 + 600, -2800},
      {0, 320, 240, -10000},
      {1, 320, 240, -2970},
      {10, 320 + 500, 240, -3700},
  };
  for (const Case& c : volumes) {
    g_Audio.SetEffectsVolume(c.effects);
    EXPECT_EQ(g_Audio.VolumeAt(c.x, c.y), c.volume) << c.effects << " " << c.x << "," << c.y;
  }
  g_Audio.SetEffectsVolume(1);
  EXPECT_EQ(g_Audio.VolumeAt(320 + 660, 240), -4450);

  struct PanCase {
    int viewX, x, pan;
  } pans[] = {
      {0, -1, 0},    {0, 320, 0},        {0, 1100, 4000}, {0, 0, -1920},
      {100, 420, 0}, {100, -600, -4000}, {0, 400, 480},
  };
  for (const PanCase& c : pans) {
    g_ViewX = c.viewX;
    EXPECT_EQ(g_Audio.PanAt(c.x), c.pan) << c.viewX << " " << c.x;
  }
  // The loudness centre follows the screen size; the stereo centre stays 320 pixels in.
  g_ViewX = 0;
  g_ScreenWidth = 1024;
  g_ScreenHeight = 768;
  g_Audio.SetEffectsVolume(100);
  EXPECT_EQ(g_Audio.VolumeAt(512, 384), 0);
  EXPECT_EQ(g_Audio.VolumeAt(320, 240), -(3 * 240 - 500));  // 240 pixels from (512, 384)
  EXPECT_EQ(g_Audio.PanAt(512), 1152);
}

}  // namespace
