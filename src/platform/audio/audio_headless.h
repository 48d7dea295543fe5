// The headless sound device for tests: it installs itself, mixes only when the test renders
// frames (so a sound's end comes at a known frame), logs every call and fails chosen calls.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/audio/audio.h"

namespace platform {

class HeadlessSoundDevice : public SoundDevice {
 public:
  // rate: the output rate of the mixer.
  explicit HeadlessSoundDevice(uint32_t rate = 22050);
  ~HeadlessSoundDevice() override;

  // Renders `frames` stereo frames through the mixer and returns them interleaved.
  std::vector<int16_t> Render(uint32_t frames);

  // Makes calls of that name ("SoundCreate", "SetCooperativeLevel", "CreateSoundBuffer",
  // "DuplicateSoundBuffer", "Lock", "Unlock", "Play", "Stop", "SetVolume", "SetPan",
  // "SetFrequency", "GetFrequency", "GetStatus", ...) fail with `result`: after `skip` calls
  // have passed, for `times` calls (-1: every later call).
  void FailCall(const std::string& call, HRESULT result, int skip = 0, int times = -1);
  void ClearFaults() { faults_.clear(); }
  // How many calls of that name were made.
  int CallCount(const std::string& call) const;

  std::vector<std::string> calls;  // every call, in order
  // The original of every successful duplication, in order: which samples were played.
  std::vector<const SoundBuffer*> duplicated;
  bool noOutput = false;  // SoundCreate finds no device (DSERR_NODRIVER)

 protected:
  HRESULT Check(const char* call, const SoundBuffer* buffer) override;
  HRESULT OpenOutput() override;
  void CloseOutput() override {}

 private:
  struct Fault {
    std::string call;
    HRESULT result;
    int skip;
    int times;
  };
  std::vector<Fault> faults_;
  uint32_t rate_;
};

}  // namespace platform
