// WAV files on both readers: the sound manager's sample loader (played once and mixed) and the
// stream player of music and speech (run, mixed, sought). Input: the file's bytes.
#include <cstdint>

#include "fuzz_scratch.h"
#include "platform/audio/audio_headless.h"
#include "platform/media/stream_player.h"
#include "sound/sound_sample.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static platform::HeadlessSoundDevice device;
  static platform::SoundDevice* ds = [] {
    platform::SoundDevice* d = nullptr;
    if (platform::SoundCreate(&d) != platform::DS_OK) std::abort();
    return d;
  }();
  fuzz::Scratch();
  fuzz::WriteFile("data\\sounds\\f.wav", data, size);
  {
    CSoundSample sample;
    if (sample.Load("data\\sounds\\f.wav", ds)) {
      if (platform::SoundBuffer* voice = sample.Duplicate(ds)) {
        voice->SetFrequency(44100);
        voice->Play(0, 0, 0);
        device.Render(512);
        voice->Release();
      }
    }
  }
  {
    platform::StreamPlayer player;
    if (player.Open("data\\sounds\\f.wav") == platform::S_OK) {
      player.Run();
      device.Render(512);
      double duration = 0;
      player.GetDuration(&duration);
      player.SetPosition(duration / 2);
      device.Render(512);
      player.Close();
    }
  }
  return 0;
}
