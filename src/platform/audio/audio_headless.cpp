/*
 * Runs the sound device without an output: Render pulls frames straight from the mixer, while
 * Check logs each call that reaches it and then lets the armed faults decide the result. A call
 * that a fault fails is therefore still counted.
 */
#include "platform/audio/audio_headless.h"

#include <algorithm>

namespace platform {

HeadlessSoundDevice::HeadlessSoundDevice(uint32_t rate) : rate_(rate) {
  GetMixer().SetWaitForStreams(true);
  SetSoundDevice(this);
}

HeadlessSoundDevice::~HeadlessSoundDevice() {
  if (InstalledSoundDevice() == this) SetSoundDevice(nullptr);
}

std::vector<int16_t> HeadlessSoundDevice::Render(uint32_t frames) {
  std::vector<int16_t> out(static_cast<size_t>(frames) * 2);
  GetMixer().Render(out.data(), frames);
  return out;
}

void HeadlessSoundDevice::FailCall(const std::string& call, HRESULT result, int skip, int times) {
  faults_.push_back({call, result, skip, times});
}

int HeadlessSoundDevice::CallCount(const std::string& call) const {
  return static_cast<int>(std::count(calls.begin(), calls.end(), call));
}

HRESULT HeadlessSoundDevice::Check(const char* call, const SoundBuffer* buffer) {
  calls.emplace_back(call);
  const bool duplicate = calls.back() == "DuplicateSoundBuffer";
  for (Fault& f : faults_) {
    // With skip 1 and times 2, the first call passes, the next two fail and later ones pass. A
    // skipping or spent fault lets the faults after it act on the same call.
    if (f.call != call) continue;
    if (f.skip > 0) {
      --f.skip;
      continue;
    }
    if (f.times == 0) continue;
    if (f.times > 0) --f.times;
    return f.result;
  }
  if (duplicate) duplicated.push_back(buffer);
  return DS_OK;
}

HRESULT HeadlessSoundDevice::OpenOutput() {
  if (noOutput) return DSERR_NODRIVER;
  GetMixer().SetOutputRate(rate_);
  return DS_OK;
}

}  // namespace platform
