// The sound service: a sound device with a primary format, static secondary buffers of PCM
// data, duplicated buffers that share the data of their original with a position and state of
// their own, and volume, pan and frequency per buffer. Results are the sound result codes of
// platform/system/result.h.
//
// Every buffer is plain memory, the same in each implementation; the device's mixer
// (platform/audio/mixer.h) renders the playing buffers and the streams. An implementation
// decides when the mixer runs (an audio callback, or a test that renders frames) and may log
// or fail any call.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/audio/mixer.h"
#include "platform/system/result.h"
#include "platform/system/winapi.h"

namespace platform {

constexpr uint16_t WAVE_FORMAT_PCM = 1;

struct WAVEFORMATEX {
  uint16_t wFormatTag = 0;
  uint16_t nChannels = 0;
  uint32_t nSamplesPerSec = 0;
  uint32_t nAvgBytesPerSec = 0;
  uint16_t nBlockAlign = 0;
  uint16_t wBitsPerSample = 0;
  uint16_t cbSize = 0;
};

struct DSBUFFERDESC {
  uint32_t dwSize = 0;
  uint32_t dwFlags = 0;
  uint32_t dwBufferBytes = 0;
  uint32_t dwReserved = 0;
  const WAVEFORMATEX* lpwfxFormat = nullptr;
};

// Cooperative levels.
constexpr uint32_t DSSCL_NORMAL = 1;
constexpr uint32_t DSSCL_PRIORITY = 2;
constexpr uint32_t DSSCL_EXCLUSIVE = 3;

// Buffer capabilities.
constexpr uint32_t DSBCAPS_PRIMARYBUFFER = 0x01;
constexpr uint32_t DSBCAPS_STATIC = 0x02;
constexpr uint32_t DSBCAPS_CTRLFREQUENCY = 0x20;
constexpr uint32_t DSBCAPS_CTRLPAN = 0x40;
constexpr uint32_t DSBCAPS_CTRLVOLUME = 0x80;

constexpr uint32_t DSBLOCK_ENTIREBUFFER = 0x02;
constexpr uint32_t DSBPLAY_LOOPING = 0x01;
constexpr uint32_t DSBSTATUS_PLAYING = 0x01;
constexpr uint32_t DSBSTATUS_LOOPING = 0x04;

constexpr int32_t DSBVOLUME_MIN = -10000;
constexpr int32_t DSBVOLUME_MAX = 0;
constexpr int32_t DSBPAN_LEFT = -10000;
constexpr int32_t DSBPAN_RIGHT = 10000;
constexpr uint32_t DSBFREQUENCY_MIN = 100;
constexpr uint32_t DSBFREQUENCY_MAX = 100000;
constexpr uint32_t DSBSIZE_MIN = 4;
constexpr uint32_t DSBSIZE_MAX = 0x0FFFFFFF;

// True for a format the mixer plays: PCM, 1 or 2 channels, 8 or 16 bits, a block align of
// channels x bytes per sample and a rate of 100..100000 Hz.
bool IsPlayableFormat(const WAVEFORMATEX& format);

class SoundDevice;

class SoundBuffer {
 public:
  SoundBuffer(const SoundBuffer&) = delete;
  SoundBuffer& operator=(const SoundBuffer&) = delete;

  // The whole buffer only (DSBLOCK_ENTIREBUFFER, or offset 0 and the full size); the second
  // part is always empty.
  HRESULT Lock(uint32_t offset, uint32_t bytes, void** part1, uint32_t* bytes1, void** part2,
               uint32_t* bytes2, uint32_t flags);
  HRESULT Unlock(void* part1, uint32_t bytes1, void* part2, uint32_t bytes2);
  // The primary buffer's format; secondary buffers refuse it.
  HRESULT SetFormat(const WAVEFORMATEX* format);
  HRESULT GetFormat(WAVEFORMATEX* format) const;
  // Hundredths of a decibel, -10000 (silence) to 0.
  HRESULT SetVolume(int32_t volume);
  HRESULT GetVolume(int32_t* volume);
  // Hundredths of a decibel taken off the other side: negative lowers the right channel.
  HRESULT SetPan(int32_t pan);
  HRESULT GetPan(int32_t* pan);
  // Playback rate in samples per second, 100..100000.
  HRESULT SetFrequency(uint32_t frequency);
  HRESULT GetFrequency(uint32_t* frequency);
  HRESULT Play(uint32_t reserved1, uint32_t priority, uint32_t flags);
  // Stops where the buffer is; a later Play goes on from there.
  HRESULT Stop();
  HRESULT GetStatus(uint32_t* status);
  HRESULT GetCurrentPosition(uint32_t* playBytes, uint32_t* writeBytes);
  HRESULT SetCurrentPosition(uint32_t playBytes);
  void AddRef() { ++refs_; }
  // Frees the buffer with its last reference.
  void Release();

  bool IsPrimary() const { return primary_; }
  uint32_t Bytes() const { return data_ ? static_cast<uint32_t>(data_->bytes.size()) : 0; }

 private:
  friend class SoundDevice;
  SoundBuffer(SoundDevice* device, bool primary, uint32_t caps);
  ~SoundBuffer();
  HRESULT Enter(const char* call);

  SoundDevice* device_;
  bool primary_;
  uint32_t caps_;
  WAVEFORMATEX format_;
  std::shared_ptr<SampleData> data_;
  Voice voice_;
  int32_t volume_ = 0;
  int32_t pan_ = 0;
  bool locked_ = false;
  int refs_ = 1;
};

// The sound device. The base class holds everything that is the same in every implementation;
// an implementation overrides the hooks at the bottom.
class SoundDevice {
 public:
  SoundDevice();
  virtual ~SoundDevice();
  SoundDevice(const SoundDevice&) = delete;
  SoundDevice& operator=(const SoundDevice&) = delete;

  HRESULT SetCooperativeLevel(WindowHandle window, uint32_t level);
  HRESULT CreateSoundBuffer(const DSBUFFERDESC* desc, SoundBuffer** out, void* outer = nullptr);
  // A new buffer over the original's data, stopped, at position 0, with the original's
  // volume, pan and frequency.
  HRESULT DuplicateSoundBuffer(SoundBuffer* original, SoundBuffer** out);
  // Closes the device with the last reference taken by SoundCreate.
  void Release();

  uint32_t CooperativeLevel() const { return level_; }
  const WAVEFORMATEX& PrimaryFormat() const { return primaryFormat_; }
  bool IsOpen() const { return open_; }
  Mixer& GetMixer() { return mixer_; }
  // Secondary buffers alive (for tests).
  int BufferCount() const { return buffers_; }

 protected:
  // Every call passes here first; a result other than DS_OK ends the call with that result.
  virtual HRESULT Check(const char* call, const SoundBuffer* buffer);
  // Opens the output; DSERR_NODRIVER when there is none. Sets the mixer's output rate.
  virtual HRESULT OpenOutput() = 0;
  virtual void CloseOutput() = 0;

 private:
  friend class SoundBuffer;
  friend HRESULT SoundCreate(SoundDevice** out);
  HRESULT Open();

  Mixer mixer_;
  WAVEFORMATEX primaryFormat_;
  uint32_t level_ = 0;
  bool open_ = false;
  int opens_ = 0;
  int buffers_ = 0;
};

// Hands out the installed device, opened; DSERR_NODRIVER when none is installed or its output
// cannot be opened. Each success takes a reference that Release gives back.
HRESULT SoundCreate(SoundDevice** out);
void SetSoundDevice(SoundDevice* device);
// The installed device, open or not (null when none): the media streams play through it.
SoundDevice* InstalledSoundDevice();

}  // namespace platform
