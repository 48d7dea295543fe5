// The sound device over an SDL audio output: the mixer runs in SDL's audio callback at the
// rate the output grants. It installs itself; the output opens with the first SoundCreate.
#pragma once

#include <cstdint>

#include "platform/audio/audio.h"

namespace platform {

class SdlSoundDevice : public SoundDevice {
 public:
  SdlSoundDevice();
  ~SdlSoundDevice() override;

 protected:
  HRESULT OpenOutput() override;
  void CloseOutput() override;

 private:
  static void Callback(void* self, uint8_t* stream, int bytes);
  uint32_t deviceId_ = 0;
  bool subsystem_ = false;
};

}  // namespace platform
