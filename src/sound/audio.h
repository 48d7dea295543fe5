// The sound manager: the sound device, 76 numbered sample slots, 8 channels for effects and 5
// for explosions, the music and speech players, the player's sound settings (three volumes,
// three on/off switches and their block in the options file) and the sound gate that other
// subsystems close around level changes.
#pragma once

#include <cstdint>

#include "platform/audio/audio.h"
#include "platform/classlib/archive.h"
#include "platform/classlib/cstring.h"
#include "platform/classlib/object.h"
#include "platform/system/winapi.h"
#include "sound/music_player.h"
#include "sound/sound_slots.h"

class CSoundSample;

class CAudio : public CObject {
  KORVANTH_DECLARE_SERIAL(CAudio)

 public:
  // Magic word of the sound block in the options file.
  static constexpr uint16_t kSettingsMagic = 0x6121;
  static constexpr uint16_t kSettingsSchema = 1;

  static constexpr int kSampleSlots = 76;
  static constexpr int kEffectChannels = 8;
  static constexpr int kExplosionChannels = 5;
  // The volume of an inaudible place: such an effect is not started.
  static constexpr int kInaudible = 0xFFFF;

  // Installs the registry's link to the selection sounds.
  CAudio();
  ~CAudio() override;
  CAudio(const CAudio&) = delete;
  CAudio& operator=(const CAudio&) = delete;

  // Sets up the device and loads the samples; false after the failing step's box, and the
  // game then runs without sound.
  bool Init(platform::WindowHandle window);
  // Loads "data\" + name into an empty slot while the manager is ready.
  void LoadSample(int slot, const CString& name);
  // Plays a sample on an effect channel; x = y = -1 for a sound without a place.
  bool PlaySfx(int slot, int x, int y, bool pitchJitter, bool loop);
  // The same on the explosion channels; slot -1 picks one of four explosions.
  bool PlayExplosion(int slot, int x, int y, bool pitchJitter, bool loop);
  // Volume in hundredths of a decibel for a map position, or kInaudible.
  int VolumeAt(int x, int y) const;
  int PanAt(int x) const;
  // Stops and releases the channel's buffer when its status can be read.
  void StopChannel(platform::SoundBuffer*& channel);
  // Closes the players, releases the channels, the samples and the device; not ready.
  void Shutdown();

  // The sound gate: while closed, effects, speech and the music rotation are silent.
  void CloseSoundGate() { m_soundGate = false; }
  void OpenSoundGate() { m_soundGate = true; }
  bool IsSoundGateOpen() const { return m_soundGate; }
  bool IsReady() const { return m_ready; }

  // Music and speech.
  void PlayMusic(const CString& track);
  void StopMusic();
  // Once per frame: the rotation of music tracks when a track has ended.
  void UpdateMusic();
  void PlaySpeech(const CString& path);
  void PlaySpeechIfIdle(const CString& path);
  void PlayTune(const CString& name);
  // "data\sounds\music\" + name, or the same below the media root when missing here.
  static CString MusicPath(const CString& name);

  bool IsMusicActive() const { return m_musicActive; }
  const CString& CurrentTrack() const { return m_currentTrack; }
  uint32_t ReplayCounter() const { return m_replayCounter; }
  CMusicPlayer& MusicPlayer() { return m_music; }
  CMusicPlayer& SpeechPlayer() { return m_speech; }
  CSoundSample* Sample(int slot) const {
    return slot >= 0 && slot < kSampleSlots ? m_samples[slot] : nullptr;
  }
  platform::SoundBuffer* EffectChannel(int i) const { return m_effectChannels[i]; }
  platform::SoundBuffer* ExplosionChannel(int i) const { return m_explosionChannels[i]; }

  // Each clamps to 0..100 and stores the value.
  void SetMusicVolume(int volume);
  void SetSpeechVolume(int volume);
  void SetEffectsVolume(int volume);
  int GetMusicVolume() const { return m_musicVolume; }
  int GetSpeechVolume() const { return m_speechVolume; }
  int GetEffectsVolume() const { return m_effectsVolume; }

  // Music on or off.
  void EnableMusic(bool on);
  bool IsMusicEnabled() const { return m_musicOn; }

  // Volumes 100 through the setters, music on through EnableMusic, speech and effects on.
  void SetDefaults();
  // The sound block of the options file, both directions. Loading reads the whole block
  // before it applies anything; a wrong magic word throws CArchiveException::badIndex.
  void SerializeSettings(CArchive& ar);

  // The options screen switches speech and effects directly.
  bool m_speechOn = true;
  bool m_effectsOn = true;

 private:
  // The common path of PlaySfx and PlayExplosion.
  bool PlayOn(platform::SoundBuffer** channels, int count, int slot, int x, int y, bool pitchJitter,
              bool loop, int jitterScale, const char* volumeText);
  // Reports a failed call of a playback once; the device then counts as not ready.
  void PlaybackFailed(const char* context, HRESULT result);

  CMusicPlayer m_music;
  CMusicPlayer m_speech;
  bool m_ready = false;
  bool m_soundGate = true;
  int m_musicVolume = 100;
  int m_speechVolume = 100;
  int m_effectsVolume = 100;
  bool m_musicOn = true;
  bool m_musicActive = false;
  uint32_t m_replayCounter = 0;
  platform::SoundBuffer* m_effectChannels[kEffectChannels] = {};
  platform::SoundBuffer* m_explosionChannels[kExplosionChannels] = {};
  platform::DSBUFFERDESC m_primaryDesc;
  platform::SoundDevice* m_directSound = nullptr;
  platform::SoundBuffer* m_primary = nullptr;
  CString m_currentTrack;
  CSoundSample* m_samples[kSampleSlots] = {};
};

extern CAudio g_Audio;
