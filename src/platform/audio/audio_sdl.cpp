#include "platform/audio/audio_sdl.h"

#include <SDL.h>

#include <cstdio>

namespace platform {

SdlSoundDevice::SdlSoundDevice() {
  SetSoundDevice(this);
}

SdlSoundDevice::~SdlSoundDevice() {
  CloseOutput();
  if (InstalledSoundDevice() == this) SetSoundDevice(nullptr);
}

void SdlSoundDevice::Callback(void* self, uint8_t* stream, int bytes) {
  auto* device = static_cast<SdlSoundDevice*>(self);
  device->GetMixer().Render(reinterpret_cast<int16_t*>(stream),
                            static_cast<uint32_t>(bytes) / (2 * sizeof(int16_t)));
}

HRESULT SdlSoundDevice::OpenOutput() {
  if (!subsystem_) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      std::fprintf(stderr, "korvanth: no audio: %s\n", SDL_GetError());
      return DSERR_NODRIVER;
    }
    subsystem_ = true;
  }
  SDL_AudioSpec want{};
  want.freq = 22050;
  want.format = AUDIO_S16SYS;
  want.channels = 2;
  want.samples = 512;
  want.callback = &SdlSoundDevice::Callback;
  want.userdata = this;
  SDL_AudioSpec have{};
  // The mixer converts every voice to the output's rate, so any rate the device prefers is fine;
  // the sample format and the channel count stay as asked (SDL converts if it must).
  const SDL_AudioDeviceID id =
      SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  if (id == 0) {
    std::fprintf(stderr, "korvanth: no audio device: %s\n", SDL_GetError());
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    subsystem_ = false;
    return DSERR_NODRIVER;
  }
  deviceId_ = id;
  GetMixer().SetOutputRate(static_cast<uint32_t>(have.freq));
  SDL_PauseAudioDevice(id, 0);
  return DS_OK;
}

void SdlSoundDevice::CloseOutput() {
  if (deviceId_ != 0) {
    SDL_CloseAudioDevice(deviceId_);
    deviceId_ = 0;
  }
  if (subsystem_) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    subsystem_ = false;
  }
}

}  // namespace platform
