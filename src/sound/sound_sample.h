// One WAV file held in a static sound buffer; every playback plays a duplicate of it.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/classlib/cstring.h"

class CSoundSample {
 public:
  CSoundSample() = default;
  ~CSoundSample();
  CSoundSample(const CSoundSample&) = delete;
  CSoundSample& operator=(const CSoundSample&) = delete;

  // Reads the file into a new static buffer of the device. A missing file or one without a
  // data chunk fails without a box; a malformed header shows the "WAV error" box.
  bool Load(const CString& name, platform::SoundDevice* device);
  // A new buffer over this sample's data, or null.
  platform::SoundBuffer* Duplicate(platform::SoundDevice* device);
  bool IsPlaying();
  // Stops the buffer if it plays and releases it.
  void Release();
  // No buffer, no open file, empty name.
  void Reset();

  bool IsLoaded() const { return m_loaded; }
  const platform::WAVEFORMATEX& Format() const { return m_format; }
  platform::SoundBuffer* Buffer() const { return m_buffer; }

 private:
  // A chunk of the RIFF form: its identifier, the offset of its data and its size.
  struct Chunk {
    char id[4] = {0, 0, 0, 0};
    char form[4] = {0, 0, 0, 0};
    uint32_t offset = 0;
    uint32_t size = 0;
  };

  bool OpenFile();
  // The reason of the first failure, or null when the format was read.
  const char* ReadFormat();
  bool FindData();
  void ReadData(uint8_t* out, uint32_t bytes);
  void CloseFile();
  // Finds the chunk `id` among the chunks from `from` to `end`.
  bool Descend(uint32_t from, uint32_t end, const char* id, Chunk* out) const;

  bool m_loaded = false;
  std::vector<uint8_t> m_fileData;  // the open file
  bool m_fileOpen = false;
  Chunk m_riff, m_data, m_fmt;
  platform::SoundBuffer* m_buffer = nullptr;
  platform::WAVEFORMATEX m_format;
  CString m_name;
};
