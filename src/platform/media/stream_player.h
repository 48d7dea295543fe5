// The stream player of the media service: plays one music or speech file through a stream
// voice of the installed sound device. A decoder thread keeps about a second of sound queued,
// so that a modal box or a long load on the main thread never starves the output. PCM WAV
// files are read natively.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "platform/audio/mixer.h"
#include "platform/media/wav_reader.h"
#include "platform/system/result.h"

namespace platform {

class SoundDevice;

// Results of the media service with the values of the original interfaces.
constexpr HRESULT VFW_E_NOT_FOUND = static_cast<HRESULT>(0x80040216u);
constexpr HRESULT VFW_E_CANNOT_RENDER = static_cast<HRESULT>(0x80040218u);
constexpr HRESULT VFW_E_WRONG_STATE = static_cast<HRESULT>(0x80040227u);
constexpr HRESULT VFW_E_UNSUPPORTED_STREAM = static_cast<HRESULT>(0x80040265u);
constexpr HRESULT MEDIA_E_FILE_NOT_FOUND = Win32Error(2);

class StreamPlayer {
 public:
  StreamPlayer() = default;
  ~StreamPlayer();
  StreamPlayer(const StreamPlayer&) = delete;
  StreamPlayer& operator=(const StreamPlayer&) = delete;

  // Opens a game path ("data\sounds\music\menu.wav"), stopped at its beginning. The file not
  // found: MEDIA_E_FILE_NOT_FOUND; not decodable: VFW_E_UNSUPPORTED_STREAM.
  HRESULT Open(const std::string& gamePath);
  void Close();
  bool IsOpen() const { return voice_ != nullptr; }

  HRESULT Run();
  // Stops where the stream is; Run goes on from there.
  HRESULT Stop();
  // Seconds from the beginning, limited to the duration.
  HRESULT SetPosition(double seconds);
  HRESULT GetPosition(double* seconds) const;
  HRESULT GetDuration(double* seconds) const;
  // Hundredths of a decibel, -10000..0.
  HRESULT SetVolume(int32_t volume);
  HRESULT GetVolume(int32_t* volume) const;

 private:
  void DecodeLoop();

  WavInfo info_;
  std::FILE* file_ = nullptr;
  std::shared_ptr<StreamVoice> voice_;
  SoundDevice* device_ = nullptr;
  int32_t volume_ = 0;
  std::thread thread_;
  std::mutex decodeMutex_;
  std::condition_variable decodeCv_;
  uint64_t filePos_ = 0;  // next frame the decoder reads
  bool eofSent_ = false;
  bool quit_ = false;
};

}  // namespace platform
