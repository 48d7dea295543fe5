// The sample slots that the sound manager has started on the headless device, in order.
#pragma once

#include <vector>

#include "platform/audio/audio_headless.h"
#include "sound/audio.h"
#include "sound/sound_sample.h"

namespace harness {

inline std::vector<int> PlayedSlots(const platform::HeadlessSoundDevice& device) {
  std::vector<int> slots;
  for (const platform::SoundBuffer* original : device.duplicated) {
    int found = -1;
    for (int slot = 0; slot < CAudio::kSampleSlots && found < 0; ++slot)
      if (g_Audio.Sample(slot) && g_Audio.Sample(slot)->Buffer() == original) found = slot;
    slots.push_back(found);
  }
  return slots;
}

}  // namespace harness
