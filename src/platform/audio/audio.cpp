/*
 * Implements a DirectSound-style device and its buffers on top of a software mixer. SoundCreate
 * opens the installed device, a cooperative level must then be set, and only after that can
 * buffers be created, filled through Lock and Unlock, and played. Each buffer owns a voice that
 * the mixer reads while it is attached, so voice changes after creation are made under the mixer's
 * mutex. Sample data is reference counted and shared between a buffer and its duplicates. Devices
 * and buffers both count references, and the last Release closes the output or deletes the buffer.
 */
#include "platform/audio/audio.h"

namespace platform {
namespace {

// The device SoundCreate hands out. It is not owned here: SetSoundDevice installs it and its own
// destructor clears it.
SoundDevice* g_soundDevice = nullptr;

// The descriptor sizes of the two interface generations the game may pass.
bool ValidDescSize(uint32_t size) {
  return size == 20 || size == 36;
}

}  // namespace

bool IsPlayableFormat(const WAVEFORMATEX& f) {
  if (f.wFormatTag != WAVE_FORMAT_PCM) return false;
  if (f.nChannels < 1 || f.nChannels > 2) return false;
  if (f.wBitsPerSample != 8 && f.wBitsPerSample != 16) return false;
  // A frame must be tightly packed: 16-bit stereo needs a block align of 2 * 2 = 4. Position
  // arithmetic divides by this value, so it must never be zero.
  if (f.nBlockAlign != f.nChannels * (f.wBitsPerSample / 8)) return false;
  return f.nSamplesPerSec >= DSBFREQUENCY_MIN && f.nSamplesPerSec <= DSBFREQUENCY_MAX;
}

// ---- buffers ----

SoundBuffer::SoundBuffer(SoundDevice* device, bool primary, uint32_t caps)
    : device_(device), primary_(primary), caps_(caps) {}

SoundBuffer::~SoundBuffer() = default;

// Lets the device refuse a call before the buffer acts on it; callers pass any result other than
// DS_OK straight back.
HRESULT SoundBuffer::Enter(const char* call) {
  return device_->Check(call, this);
}

HRESULT SoundBuffer::Lock(uint32_t offset, uint32_t bytes, void** part1, uint32_t* bytes1,
                          void** part2, uint32_t* bytes2, uint32_t flags) {
  if (HRESULT r = Enter("Lock"); r != DS_OK) return r;
  if (primary_) return DSERR_INVALIDCALL;
  if (!part1 || !bytes1) return DSERR_INVALIDPARAM;
  if (locked_) return DSERR_INVALIDCALL;
  const uint32_t size = Bytes();
  // Only the whole buffer can be locked, either by flag or as offset 0 with the full size. It
  // therefore never wraps, and the second part is always returned empty.
  if (!(flags & DSBLOCK_ENTIREBUFFER) && (offset != 0 || bytes != size)) return DSERR_INVALIDPARAM;
  *part1 = data_->bytes.data();
  *bytes1 = size;
  if (part2) *part2 = nullptr;
  if (bytes2) *bytes2 = 0;
  locked_ = true;
  return DS_OK;
}

HRESULT SoundBuffer::Unlock(void* part1, uint32_t, void*, uint32_t) {
  if (HRESULT r = Enter("Unlock"); r != DS_OK) return r;
  if (!locked_) return DSERR_INVALIDCALL;
  // The pointer must be the one Lock gave out; on a mismatch the buffer stays locked. The byte
  // counts are ignored because the caller wrote directly into the sample data.
  if (part1 != data_->bytes.data()) return DSERR_INVALIDPARAM;
  locked_ = false;
  return DS_OK;
}

HRESULT SoundBuffer::SetFormat(const WAVEFORMATEX* format) {
  if (HRESULT r = Enter("SetFormat"); r != DS_OK) return r;
  if (!primary_) return DSERR_INVALIDCALL;
  // Changing the primary format takes at least priority level, which SetCooperativeLevel must have
  // set beforehand.
  if (device_->level_ < DSSCL_PRIORITY) return DSERR_PRIOLEVELNEEDED;
  if (!format || !IsPlayableFormat(*format)) return DSERR_BADFORMAT;
  // The mixer keeps the output's own rate and converts to it.
  device_->primaryFormat_ = *format;
  format_ = *format;
  return DS_OK;
}

HRESULT SoundBuffer::GetFormat(WAVEFORMATEX* format) const {
  if (!format) return DSERR_INVALIDPARAM;
  *format = primary_ ? device_->primaryFormat_ : format_;
  return DS_OK;
}

HRESULT SoundBuffer::SetVolume(int32_t volume) {
  if (HRESULT r = Enter("SetVolume"); r != DS_OK) return r;
  if (!(caps_ & DSBCAPS_CTRLVOLUME)) return DSERR_CONTROLUNAVAIL;
  if (volume < DSBVOLUME_MIN || volume > DSBVOLUME_MAX) return DSERR_INVALIDPARAM;
  std::lock_guard<std::mutex> lock(device_->mixer_.Mutex());
  volume_ = volume;
  // Both gains depend on volume and pan together, so each setter recomputes them from its new
  // value and the other stored one. Holding the mutex keeps the mixer from seeing only one side
  // changed.
  VoiceGains(volume_, pan_, &voice_.gainLeft, &voice_.gainRight);
  return DS_OK;
}

HRESULT SoundBuffer::GetVolume(int32_t* volume) {
  if (HRESULT r = Enter("GetVolume"); r != DS_OK) return r;
  if (!(caps_ & DSBCAPS_CTRLVOLUME)) return DSERR_CONTROLUNAVAIL;
  if (!volume) return DSERR_INVALIDPARAM;
  *volume = volume_;
  return DS_OK;
}

HRESULT SoundBuffer::SetPan(int32_t pan) {
  if (HRESULT r = Enter("SetPan"); r != DS_OK) return r;
  if (!(caps_ & DSBCAPS_CTRLPAN)) return DSERR_CONTROLUNAVAIL;
  if (pan < DSBPAN_LEFT || pan > DSBPAN_RIGHT) return DSERR_INVALIDPARAM;
  std::lock_guard<std::mutex> lock(device_->mixer_.Mutex());
  pan_ = pan;
  VoiceGains(volume_, pan_, &voice_.gainLeft, &voice_.gainRight);
  return DS_OK;
}

HRESULT SoundBuffer::GetPan(int32_t* pan) {
  if (HRESULT r = Enter("GetPan"); r != DS_OK) return r;
  if (!(caps_ & DSBCAPS_CTRLPAN)) return DSERR_CONTROLUNAVAIL;
  if (!pan) return DSERR_INVALIDPARAM;
  *pan = pan_;
  return DS_OK;
}

HRESULT SoundBuffer::SetFrequency(uint32_t frequency) {
  if (HRESULT r = Enter("SetFrequency"); r != DS_OK) return r;
  if (primary_ || !(caps_ & DSBCAPS_CTRLFREQUENCY)) return DSERR_CONTROLUNAVAIL;
  if (frequency == 0) frequency = format_.nSamplesPerSec;  // back to the data's own rate
  if (frequency < DSBFREQUENCY_MIN || frequency > DSBFREQUENCY_MAX) return DSERR_INVALIDPARAM;
  std::lock_guard<std::mutex> lock(device_->mixer_.Mutex());
  voice_.frequency = frequency;
  return DS_OK;
}

HRESULT SoundBuffer::GetFrequency(uint32_t* frequency) {
  if (HRESULT r = Enter("GetFrequency"); r != DS_OK) return r;
  if (primary_ || !(caps_ & DSBCAPS_CTRLFREQUENCY)) return DSERR_CONTROLUNAVAIL;
  if (!frequency) return DSERR_INVALIDPARAM;
  std::lock_guard<std::mutex> lock(device_->mixer_.Mutex());
  *frequency = voice_.frequency;
  return DS_OK;
}

// The first two arguments are ignored. The position is left alone, so playback continues from
// wherever the voice stands; a caller that wants the start calls SetCurrentPosition(0) first.
HRESULT SoundBuffer::Play(uint32_t, uint32_t, uint32_t flags) {
  if (HRESULT r = Enter("Play"); r != DS_OK) return r;
  if (primary_) return DS_OK;  // the primary mixes whenever the device is open
  if (locked_) return DSERR_INVALIDCALL;
  std::lock_guard<std::mutex> lock(device_->mixer_.Mutex());
  voice_.looping = (flags & DSBPLAY_LOOPING) != 0;
  voice_.playing = true;
  device_->mixer_.AttachLocked(&voice_);
  return DS_OK;
}

// Keeps the position, so a later Play resumes from it.
HRESULT SoundBuffer::Stop() {
  if (HRESULT r = Enter("Stop"); r != DS_OK) return r;
  std::lock_guard<std::mutex> lock(device_->mixer_.Mutex());
  voice_.playing = false;
  device_->mixer_.DetachLocked(&voice_);
  return DS_OK;
}

HRESULT SoundBuffer::GetStatus(uint32_t* status) {
  if (HRESULT r = Enter("GetStatus"); r != DS_OK) return r;
  if (!status) return DSERR_INVALIDPARAM;
  std::lock_guard<std::mutex> lock(device_->mixer_.Mutex());
  *status = 0;
  // Looping is reported only while playing; a stopped buffer gives 0 even if it was last played
  // looped.
  if (voice_.playing) *status = DSBSTATUS_PLAYING | (voice_.looping ? DSBSTATUS_LOOPING : 0);
  return DS_OK;
}

HRESULT SoundBuffer::GetCurrentPosition(uint32_t* playBytes, uint32_t* writeBytes) {
  if (HRESULT r = Enter("GetCurrentPosition"); r != DS_OK) return r;
  if (primary_) return DSERR_INVALIDCALL;
  std::lock_guard<std::mutex> lock(device_->mixer_.Mutex());
  // The position counts frames in fixed point with 16 fraction bits. Frame 1000 of a 4-byte format
  // is stored as 1000 << 16 and reported as byte 4000. Both cursors get the same value.
  const uint32_t bytes = static_cast<uint32_t>(voice_.position >> 16) * format_.nBlockAlign;
  if (playBytes) *playBytes = bytes;
  if (writeBytes) *writeBytes = bytes;
  return DS_OK;
}

HRESULT SoundBuffer::SetCurrentPosition(uint32_t playBytes) {
  if (HRESULT r = Enter("SetCurrentPosition"); r != DS_OK) return r;
  if (primary_) return DSERR_INVALIDCALL;
  if (playBytes >= Bytes()) return DSERR_INVALIDPARAM;
  std::lock_guard<std::mutex> lock(device_->mixer_.Mutex());
  // Rounds down to a whole frame and clears the fraction: with 4-byte frames, byte 4003 becomes
  // frame 1000 and reads back as 4000.
  voice_.position = static_cast<uint64_t>(playBytes / format_.nBlockAlign) << 16;
  return DS_OK;
}

void SoundBuffer::Release() {
  if (--refs_ > 0) return;
  {
    // The voice is a member of this buffer, so it must leave the mixer before the delete or the
    // mixer would keep a dangling pointer.
    std::lock_guard<std::mutex> lock(device_->mixer_.Mutex());
    voice_.playing = false;
    device_->mixer_.DetachLocked(&voice_);
  }
  // Primary buffers are not counted when created, so they are not subtracted here either.
  if (!primary_) --device_->buffers_;
  delete this;
}

// ---- the device ----

SoundDevice::SoundDevice() = default;

SoundDevice::~SoundDevice() {
  if (g_soundDevice == this) g_soundDevice = nullptr;
}

// Accepts everything. All buffer calls except GetFormat and Release come through here by way of
// Enter, as do the device's own calls that return an HRESULT.
HRESULT SoundDevice::Check(const char*, const SoundBuffer*) {
  return DS_OK;
}

// Only the first open starts the output and resets the primary format to 22050 Hz 16-bit stereo
// (22050 * 4 = 88200 bytes per second); later ones just add to the count. A failed OpenOutput
// leaves the count unchanged.
HRESULT SoundDevice::Open() {
  if (HRESULT r = Check("SoundCreate", nullptr); r != DS_OK) return r;
  if (!open_) {
    if (HRESULT r = OpenOutput(); r != DS_OK) return r;
    open_ = true;
    primaryFormat_ = WAVEFORMATEX{WAVE_FORMAT_PCM, 2, 22050, 88200, 4, 16, 0};
  }
  ++opens_;
  return DS_OK;
}

// Surplus calls are ignored. The last one also clears the cooperative level, so it must be set
// again after reopening before buffers can be created. The object itself is not deleted.
void SoundDevice::Release() {
  if (opens_ == 0 || --opens_ > 0) return;
  CloseOutput();
  open_ = false;
  level_ = 0;
}

HRESULT SoundDevice::SetCooperativeLevel(WindowHandle, uint32_t level) {
  if (HRESULT r = Check("SetCooperativeLevel", nullptr); r != DS_OK) return r;
  if (level < DSSCL_NORMAL || level > DSSCL_EXCLUSIVE) return DSERR_INVALIDPARAM;
  level_ = level;
  return DS_OK;
}

HRESULT SoundDevice::CreateSoundBuffer(const DSBUFFERDESC* desc, SoundBuffer** out, void* outer) {
  if (HRESULT r = Check("CreateSoundBuffer", nullptr); r != DS_OK) return r;
  if (!out || !desc || !ValidDescSize(desc->dwSize)) return DSERR_INVALIDPARAM;
  *out = nullptr;
  if (outer) return DSERR_NOAGGREGATION;
  if (level_ == 0) return DSERR_UNINITIALIZED;
  if (desc->dwFlags & DSBCAPS_PRIMARYBUFFER) {
    // A primary buffer has no sample data of its own, so a size or format in its description is an
    // error.
    if (desc->dwBufferBytes != 0 || desc->lpwfxFormat) return DSERR_INVALIDPARAM;
    *out = new SoundBuffer(this, true, desc->dwFlags);
    (*out)->format_ = primaryFormat_;
    return DS_OK;
  }
  if (!desc->lpwfxFormat || !IsPlayableFormat(*desc->lpwfxFormat)) return DSERR_BADFORMAT;
  if (desc->dwBufferBytes < DSBSIZE_MIN || desc->dwBufferBytes > DSBSIZE_MAX)
    return DSERR_INVALIDPARAM;
  const WAVEFORMATEX& f = *desc->lpwfxFormat;
  auto data = std::make_shared<SampleData>();
  // Starts as silence: 8-bit PCM is unsigned with its midpoint at 0x80, while 16-bit PCM is signed
  // around 0.
  data->bytes.assign(desc->dwBufferBytes, f.wBitsPerSample == 8 ? 0x80 : 0);
  data->channels = f.nChannels;
  data->bits = f.wBitsPerSample;
  SoundBuffer* b = new SoundBuffer(this, false, desc->dwFlags);
  b->format_ = f;
  b->format_.cbSize = 0;
  b->data_ = std::move(data);
  b->voice_.data = b->data_;
  b->voice_.frequency = f.nSamplesPerSec;
  ++buffers_;
  *out = b;
  return DS_OK;
}

// The copy shares the original's samples, so bytes written through one are heard in both, but it
// has its own voice, volume, pan and frequency. Position and playing state are not copied.
HRESULT SoundDevice::DuplicateSoundBuffer(SoundBuffer* original, SoundBuffer** out) {
  if (HRESULT r = Check("DuplicateSoundBuffer", original); r != DS_OK) return r;
  if (!original || !out) return DSERR_INVALIDPARAM;
  *out = nullptr;
  if (original->primary_) return DSERR_INVALIDCALL;
  SoundBuffer* b = new SoundBuffer(this, false, original->caps_);
  b->format_ = original->format_;
  b->data_ = original->data_;
  {
    std::lock_guard<std::mutex> lock(mixer_.Mutex());
    b->voice_.data = b->data_;
    b->voice_.frequency = original->voice_.frequency;
    b->volume_ = original->volume_;
    b->pan_ = original->pan_;
    VoiceGains(b->volume_, b->pan_, &b->voice_.gainLeft, &b->voice_.gainRight);
  }
  ++buffers_;
  *out = b;
  return DS_OK;
}

// Returns the one installed device rather than a new object, so each success must be matched by a
// Release. On failure *out is null.
HRESULT SoundCreate(SoundDevice** out) {
  if (!out) return DSERR_INVALIDPARAM;
  *out = nullptr;
  if (!g_soundDevice) return DSERR_NODRIVER;
  if (HRESULT r = g_soundDevice->Open(); r != DS_OK) return r;
  *out = g_soundDevice;
  return DS_OK;
}

// Only stores the pointer; it neither opens the new device nor releases the previous one. Null
// makes SoundCreate fail with DSERR_NODRIVER.
void SetSoundDevice(SoundDevice* device) {
  g_soundDevice = device;
}

SoundDevice* InstalledSoundDevice() {
  return g_soundDevice;
}

}  // namespace platform
