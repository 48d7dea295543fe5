/*
 * Loads a WAV file into a DirectSound buffer in one pass. Load reads the whole file into memory,
 * ReadFormat and FindData walk its RIFF chunks to fill m_format and m_data, and the sample bytes
 * are then copied into the locked buffer. The file bytes are needed only during Load, and its
 * failure paths after a successful OpenFile drop them again through CloseFile. FindData relies on
 * the m_riff that ReadFormat sets, so the two must run in that order.
 */
#include "sound/sound_sample.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <optional>

#include "app/error_box.h"
#include "platform/system/paths.h"

using namespace platform;

namespace {

// Builds the value from little-endian bytes, whatever the byte order of the host. The top byte is
// cast first because shifting it as a signed int could reach the sign bit.
uint32_t U32(const uint8_t* p) {
  return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
uint16_t U16(const uint8_t* p) {
  return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

// The file's bytes; nothing when it cannot be opened.
std::optional<std::vector<uint8_t>> ReadFileBytes(const CString& name) {
  const std::optional<std::string> path = ResolvePath(name.str());
  if (!path) return std::nullopt;
  std::FILE* f = std::fopen(path->c_str(), "rb");
  if (!f) return std::nullopt;
  std::vector<uint8_t> bytes;
  uint8_t block[65536];
  size_t got;
  while ((got = std::fread(block, 1, sizeof block, f)) > 0)
    bytes.insert(bytes.end(), block, block + got);
  // fread returns 0 both at the end of the file and on an error, so ferror tells them apart and a
  // partly read file is not passed on as complete.
  const bool failed = std::ferror(f) != 0;
  std::fclose(f);
  if (failed) return std::nullopt;
  return bytes;
}

}  // namespace

CSoundSample::~CSoundSample() {
  Release();
}

bool CSoundSample::OpenFile() {
  std::optional<std::vector<uint8_t>> bytes = ReadFileBytes(m_name);
  if (!bytes) return false;
  m_fileData = std::move(*bytes);
  m_fileOpen = true;
  return true;
}

void CSoundSample::CloseFile() {
  m_fileData.clear();
  // clear alone would keep the capacity, and with it the memory of the whole file.
  m_fileData.shrink_to_fit();
  m_fileOpen = false;
}

// Walks the chunk headers from one to the next without looking inside the chunks. The position has
// 64 bits so that a huge declared size runs past the end and stops the loop instead of wrapping
// round to an earlier offset.
bool CSoundSample::Descend(uint32_t from, uint32_t end, const char* id, Chunk* out) const {
  uint64_t pos = from;
  while (pos + 8 <= end) {
    const uint8_t* p = m_fileData.data() + pos;
    const uint32_t size = U32(p + 4);
    if (std::memcmp(p, id, 4) == 0) {
      std::memcpy(out->id, p, 4);
      out->offset = static_cast<uint32_t>(pos + 8);
      out->size = size;
      return true;
    }
    // A chunk at 12 with size 5 takes 8 + 5 + 1 bytes, so the next header is at 26.
    pos += 8 + static_cast<uint64_t>(size) + (size & 1);  // chunks are padded to even sizes
  }
  return false;
}

const char* CSoundSample::ReadFormat() {
  const uint32_t fileSize = static_cast<uint32_t>(m_fileData.size());
  if (fileSize < 8 || std::memcmp(m_fileData.data(), "RIFF", 4) != 0)
    return "file is not a riff format";
  m_riff = Chunk{};
  std::memcpy(m_riff.id, "RIFF", 4);
  m_riff.offset = 8;
  m_riff.size = U32(m_fileData.data() + 4);
  if (fileSize < 12 || std::memcmp(m_fileData.data() + 8, "WAVE", 4) != 0)
    return "file is not a wave format";
  std::memcpy(m_riff.form, "WAVE", 4);
  // The form ends with its declared size or with the file, whichever comes first.
  const uint32_t formEnd = static_cast<uint32_t>(
      std::min<uint64_t>(static_cast<uint64_t>(m_riff.offset) + m_riff.size, fileSize));
  if (!Descend(12, formEnd, "fmt ", &m_fmt)) return "cannot read fmt chunk file";
  // The six fields read below take 16 bytes; a larger chunk is accepted and its extra bytes are
  // ignored.
  if (m_fmt.size < 16) return "fmt chunk is corrupted";
  if (static_cast<uint64_t>(m_fmt.offset) + 16 > fileSize) return "error while reading fmn chunk";
  const uint8_t* f = m_fileData.data() + m_fmt.offset;
  m_format.wFormatTag = U16(f);
  m_format.nChannels = U16(f + 2);
  m_format.nSamplesPerSec = U32(f + 4);
  m_format.nAvgBytesPerSec = U32(f + 8);
  m_format.nBlockAlign = U16(f + 12);
  m_format.wBitsPerSample = U16(f + 14);
  m_format.cbSize = 0;
  // The extra 1 accepts a file that ends without the pad byte: data at 20 with size 17 gives 38,
  // which a file of 37 bytes still passes.
  const uint64_t fmtEnd = static_cast<uint64_t>(m_fmt.offset) + m_fmt.size + (m_fmt.size & 1);
  if (fmtEnd > fileSize + 1ull) return "cannot ascend from file";
  return nullptr;
}

bool CSoundSample::FindData() {
  const uint32_t fileSize = static_cast<uint32_t>(m_fileData.size());
  const uint32_t formEnd = static_cast<uint32_t>(
      std::min<uint64_t>(static_cast<uint64_t>(m_riff.offset) + m_riff.size, fileSize));
  // The RIFF data begins with the four bytes of the form type, so the first chunk header is 4
  // further on, at 12.
  if (!Descend(m_riff.offset + 4, formEnd, "data", &m_data)) return false;
  // A size past the end of the file would read beyond it.
  m_data.size = std::min(m_data.size, fileSize - m_data.offset);
  return true;
}

void CSoundSample::ReadData(uint8_t* out, uint32_t bytes) {
  const uint32_t left = static_cast<uint32_t>(m_fileData.size()) - m_data.offset;
  std::memcpy(out, m_fileData.data() + m_data.offset, std::min({bytes, m_data.size, left}));
}

bool CSoundSample::Load(const CString& name, SoundDevice* device) {
  m_name = name;
  if (!device || !OpenFile()) return false;
  if (const char* reason = ReadFormat()) {
    CloseFile();
    CString text;
    text.Format("WAV error: wave file '%s' is corrupted or is missing. (aditional info:%s)",
                m_name.c_str(), reason);
    // ErrorBox returns false, so showing the box also makes Load report the failure; DSErrorBox
    // does the same for the error codes below.
    return ErrorBox(text);
  }
  if (!FindData()) {
    CloseFile();
    return false;
  }
  DSBUFFERDESC desc;
  desc.dwSize = 20;
  desc.dwFlags = DSBCAPS_STATIC | DSBCAPS_CTRLFREQUENCY | DSBCAPS_CTRLPAN | DSBCAPS_CTRLVOLUME;
  desc.dwBufferBytes = m_data.size;
  desc.lpwfxFormat = &m_format;
  HRESULT r = device->CreateSoundBuffer(&desc, &m_buffer);
  if (r != DS_OK) {
    // The other methods take a null pointer to mean that there is no buffer.
    m_buffer = nullptr;
    CloseFile();
    return DSErrorBox("unable to do second buffer creation", r);
  }
  void* p1 = nullptr;
  void* p2 = nullptr;
  uint32_t b1 = 0, b2 = 0;
  r = m_buffer->Lock(0, 0, &p1, &b1, &p2, &b2, DSBLOCK_ENTIREBUFFER);
  if (r != DS_OK) {
    CloseFile();
    return DSErrorBox("Unable to lock sound buffer", r);
  }
  // The lock covers the whole buffer from offset 0, so nothing wraps round and only the first
  // region is filled.
  ReadData(static_cast<uint8_t*>(p1), b1);
  r = m_buffer->Unlock(p1, b1, p2, b2);
  if (r != DS_OK) {
    CloseFile();
    return DSErrorBox("Unable to unlock sound buffer", r);
  }
  // Set only after the copy and the unlock. A fresh sample whose lock failed still holds its
  // buffer, but Duplicate refuses it and Release frees it.
  m_loaded = true;
  CloseFile();
  return true;
}

SoundBuffer* CSoundSample::Duplicate(SoundDevice* device) {
  if (!m_loaded || !m_buffer || !device) return nullptr;
  SoundBuffer* dup = nullptr;
  // No pointer to the duplicate is kept here, so releasing it is up to the caller.
  if (device->DuplicateSoundBuffer(m_buffer, &dup) != DS_OK) return nullptr;
  return dup;
}

bool CSoundSample::IsPlaying() {
  if (!m_buffer) return false;
  uint32_t status = 0;
  if (m_buffer->GetStatus(&status) != DS_OK) return false;
  return (status & DSBSTATUS_PLAYING) != 0;
}

void CSoundSample::Release() {
  if (!m_buffer) return;
  if (IsPlaying()) m_buffer->Stop();
  m_buffer->Release();
  m_buffer = nullptr;
  m_loaded = false;
}

void CSoundSample::Reset() {
  m_buffer = nullptr;
  CloseFile();
  m_name.Empty();
}
