/*
 * Applies the volumes and on/off switches for music, speech and effects, and moves them to and
 * from an archive. Loading goes through the same setters as a direct change, so stored volumes are
 * clamped again and reach the music and speech players at once.
 */
#include <algorithm>

#include "sound/audio.h"

KORVANTH_IMPLEMENT_SERIAL(CAudio, 1)

namespace {

int ClampVolume(int volume) {
  return std::clamp(volume, 0, 100);
}

}  // namespace

void CAudio::SetMusicVolume(int volume) {
  m_musicVolume = ClampVolume(volume);
  m_music.SetVolume(m_musicVolume);
}

void CAudio::SetSpeechVolume(int volume) {
  m_speechVolume = ClampVolume(volume);
  m_speech.SetVolume(m_speechVolume);
}

void CAudio::SetEffectsVolume(int volume) {
  m_effectsVolume = ClampVolume(volume);
}

void CAudio::EnableMusic(bool on) {
  m_musicOn = on;
  if (!on) {
    m_music.Stop();
    return;
  }
  // Opening the current track again keeps a track that was only stopped, so Run resumes it.
  if (!m_musicActive) return;
  if (!m_music.Open(MusicPath(m_currentTrack))) return;
  // The player ignores a volume set while no stream is open, so the stored one is applied again
  // after Open.
  m_music.SetVolume(m_musicVolume);
  m_music.Run();
}

void CAudio::SetDefaults() {
  SetMusicVolume(100);
  SetSpeechVolume(100);
  SetEffectsVolume(100);
  EnableMusic(true);
  m_speechOn = true;
  m_effectsOn = true;
}

void CAudio::SerializeSettings(CArchive& ar) {
  ar.ClassHeader(kSettingsMagic, kSettingsSchema);
  if (ar.IsStoring()) {
    ar << static_cast<int32_t>(m_musicVolume) << static_cast<int32_t>(m_speechVolume)
       << static_cast<int32_t>(m_effectsVolume);
    ar << static_cast<int32_t>(m_musicOn ? 1 : 0) << static_cast<int32_t>(m_speechOn ? 1 : 0)
       << static_cast<int32_t>(m_effectsOn ? 1 : 0);
    return;
  }
  int32_t music = 0, speech = 0, effects = 0, musicOn = 0, speechOn = 0, effectsOn = 0;
  // The order must match the storing branch above: three volumes, then three switches, each a
  // 32-bit integer.
  ar >> music >> speech >> effects >> musicOn >> speechOn >> effectsOn;
  SetMusicVolume(music);
  SetSpeechVolume(speech);
  SetEffectsVolume(effects);
  EnableMusic(musicOn != 0);
  m_speechOn = speechOn != 0;
  m_effectsOn = effectsOn != 0;
}
