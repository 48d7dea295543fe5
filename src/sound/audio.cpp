/*
 * Sets up the sound device, fills the sample slots and plays effects and explosions as duplicates
 * of a sample's buffer on two separate pools of channels. Init has to succeed first, because
 * m_ready guards both loading and playing. PlaySfx and PlayExplosion pass their own pool to
 * PlayOn, which takes loudness and balance from VolumeAt and PanAt before it looks for a channel.
 * A playback call that fails clears m_ready, which silences later effects, and Shutdown releases
 * the buffers before the device.
 */
#include "sound/audio.h"

#include <algorithm>

#include "app/error_box.h"
#include "app/numeric.h"
#include "app/random.h"
#include "battlefield/map/play_map.h"
#include "battlefield/registry/registry.h"
#include "display/display.h"
#include "sound/sound_sample.h"

using namespace platform;

// The link calls g_Audio and not the object being built, since the lambda captures nothing.
CAudio::CAudio() {
  // The selection sounds have no place on the map.
  g_RegistryLinks.playSfx = [](int slot) { g_Audio.PlaySfx(slot, -1, -1, false, false); };
}

CAudio::~CAudio() {
  if (m_directSound && InstalledSoundDevice() != m_directSound) {
    // The device went first (a test's device at exit): its buffers went with it.
    for (CSoundSample*& s : m_samples) {
      if (s) s->Reset();
      delete s;
      s = nullptr;
    }
    return;
  }
  Shutdown();
}

bool CAudio::Init(WindowHandle window) {
  // The pointers are overwritten without a release, so a repeated Init has to follow Shutdown.
  m_musicActive = false;
  std::fill(std::begin(m_samples), std::end(m_samples), nullptr);
  std::fill(std::begin(m_effectChannels), std::end(m_effectChannels), nullptr);
  std::fill(std::begin(m_explosionChannels), std::end(m_explosionChannels), nullptr);

  HRESULT r = SoundCreate(&m_directSound);
  if (r != DS_OK) {
    m_directSound = nullptr;
    return DSErrorBox("Unable to create DirectSound Object", r);
  }
  r = m_directSound->SetCooperativeLevel(window, DSSCL_PRIORITY);
  if (r != DS_OK) return DSErrorBox("Unable to set cooperative sound level", r);
  m_primaryDesc = DSBUFFERDESC{};
  m_primaryDesc.dwSize = 20;
  m_primaryDesc.dwFlags = DSBCAPS_PRIMARYBUFFER;
  r = m_directSound->CreateSoundBuffer(&m_primaryDesc, &m_primary);
  if (r != DS_OK) {
    m_primary = nullptr;
    m_directSound->Release();
    m_directSound = nullptr;
    return DSErrorBox("unable to create primary sound buffer", r);
  }
  WAVEFORMATEX format;
  format.wFormatTag = WAVE_FORMAT_PCM;
  format.nChannels = 2;
  format.nSamplesPerSec = 22050;
  format.wBitsPerSample = 16;
  // Two channels of 2 bytes make 4 bytes a frame, and 22050 frames make 88200 bytes a second.
  format.nBlockAlign = 4;
  format.nAvgBytesPerSec = 88200;
  m_primary->SetFormat(&format);  // result not tested
  // Has to be set before the loop, because LoadSample does nothing while the manager is not ready.
  m_ready = true;
  for (int slot : kSampleLoadOrder) LoadSample(slot, kSampleFiles[slot]);
  return true;
}

void CAudio::LoadSample(int slot, const CString& name) {
  if (slot < 0 || slot >= kSampleSlots || m_samples[slot] || !m_ready) return;
  auto* sample = new CSoundSample;
  if (sample->Load("data\\" + name, m_directSound)) {
    m_samples[slot] = sample;
  } else {
    // The slot stays null, so PlayOn later drops this sound and the other samples still load.
    delete sample;
  }
}

int CAudio::VolumeAt(int x, int y) const {
  const int effects = GetEffectsVolume();
  if (x == -1 || y == -1) return std::clamp((effects - 100) * 30, -10000, 0);
  if (effects == 0) return -10000;
  const int d = Distance(x, y, g_ViewX + g_ScreenWidth / 2, g_ViewY + g_ScreenHeight / 2);
  // Up to a distance of 166 nothing is taken off; at 400 the cut is 700, so effects volume 80
  // gives -600 - 700 = -1300. From 667 on the cut reaches 1500 and the place is inaudible.
  const int a = std::max(3 * d - 500, 0);
  if (a >= 1500) return kInaudible;
  return std::clamp((effects - 100) * 30 - a, -10000, 0);
}

int CAudio::PanAt(int x) const {
  if (x == -1) return 0;
  // kept on purpose: the centre is 320 pixels right of the view's edge at every screen size
  return std::clamp((x - g_ViewX - 320) * 6, -4000, 4000);
}

void CAudio::StopChannel(SoundBuffer*& channel) {
  if (!channel) return;
  uint32_t status = 0;
  // The pointer is kept when the status cannot be read; Shutdown then releases the buffer itself.
  if (channel->GetStatus(&status) != DS_OK) return;
  if (status & DSBSTATUS_PLAYING) channel->Stop();
  channel->Release();
  channel = nullptr;
}

void CAudio::PlaybackFailed(const char* context, HRESULT result) {
  // One box, then the device counts as not ready: a broken device would otherwise raise a
  // modal box for every effect.
  if (!m_ready) return;
  DSErrorBox(context, result);
  m_ready = false;
}

bool CAudio::PlayOn(SoundBuffer** channels, int count, int slot, int x, int y, bool pitchJitter,
                    bool loop, int jitterScale, const char* volumeText) {
  if (slot < 0 || slot >= kSampleSlots || !m_ready || !m_soundGate || !m_effectsOn) return false;
  CSoundSample* sample = m_samples[slot];
  if (!sample) return false;
  const int volume = VolumeAt(x, y);
  const int pan = PanAt(x);
  // Tested before a channel is chosen, so a silent sound never takes one up.
  if (volume == kInaudible || volume == -10000) return false;

  SoundBuffer** channel = nullptr;
  for (int i = 0; i < count && !channel; ++i)
    if (!channels[i]) channel = &channels[i];
  if (!channel) {
    // Every channel holds a buffer: the first one that has stopped is reused; nothing playing
    // is cut off, so the new sound is dropped when all play.
    for (int i = 0; i < count && !channel; ++i) {
      uint32_t status = 0;
      if (channels[i]->GetStatus(&status) != DS_OK) return false;
      if (!(status & DSBSTATUS_PLAYING)) {
        channels[i]->Release();
        channels[i] = nullptr;
        channel = &channels[i];
      }
    }
    if (!channel) return false;
  }
  *channel = sample->Duplicate(m_directSound);
  SoundBuffer* buffer = *channel;
  // A failed duplicate leaves null in the channel, which makes it free for the next sound.
  if (!buffer) return false;

  // A failure here does not end the playback steps; PlaybackFailed clears m_ready, so a second
  // failure in the same call shows no further box.
  if (HRESULT r = buffer->SetVolume(volume); r != DS_OK) PlaybackFailed(volumeText, r);
  if (HRESULT r = buffer->SetPan(pan); r != DS_OK) PlaybackFailed("cannot play", r);
  uint32_t frequency = 0;
  if (pitchJitter && buffer->GetFrequency(&frequency) == DS_OK) {
    const uint32_t d = frequency / 100;
    // At 22050 Hz the range is 220 * 10 = 2200 for effects and 6600 for explosions, about 10 and
    // 30 percent either way. The cap keeps the cast to 16 bits from wrapping at high frequencies.
    const uint16_t range = static_cast<uint16_t>(std::min<uint32_t>(d * jitterScale * 10, 0xFFFF));
    if (LocalRandom(2) != 0)
      frequency += LocalRandom(range);
    else
      frequency -= LocalRandom(range);
    buffer->SetFrequency(frequency);
  }
  if (HRESULT r = buffer->Play(0, 0, loop ? DSBPLAY_LOOPING : 0); r != DS_OK)
    PlaybackFailed("cannot play", r);
  return true;
}

bool CAudio::PlaySfx(int slot, int x, int y, bool pitchJitter, bool loop) {
  return PlayOn(m_effectChannels, kEffectChannels, slot, x, y, pitchJitter, loop, 1,
                "Can't set the sample volume");
}

bool CAudio::PlayExplosion(int slot, int x, int y, bool pitchJitter, bool loop) {
  // Has to be resolved here, as PlayOn rejects a negative slot.
  if (slot == -1) {
    static const int kExplosions[4] = {23, 24, 26, 27};
    slot = kExplosions[LocalRandom(4)];
  }
  return PlayOn(m_explosionChannels, kExplosionChannels, slot, x, y, pitchJitter, loop, 3,
                "cannot set sample volume");
}

void CAudio::Shutdown() {
  m_music.Close();
  m_speech.Close();
  for (SoundBuffer*& c : m_effectChannels) {
    StopChannel(c);
    if (c) c->Release();  // a status that cannot be read must not keep the buffer alive
    c = nullptr;
  }
  for (SoundBuffer*& c : m_explosionChannels) {
    StopChannel(c);
    if (c) c->Release();
    c = nullptr;
  }
  for (CSoundSample*& s : m_samples) {
    if (!s) continue;
    s->Release();
    delete s;
    s = nullptr;
  }
  if (m_primary) {
    m_primary->Release();
    m_primary = nullptr;
  }
  if (m_directSound) {
    m_directSound->Release();
    m_directSound = nullptr;
  }
  m_ready = false;
}
